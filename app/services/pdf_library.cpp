#include "services/pdf_library.h"

#include "platform/runtime_library.h"

namespace orv {

namespace {

PdfLibrary load()
{
    static const RuntimeLibrary library(ORVANTA_HPDF_SONAME);
    PdfLibrary functions;
#define ORVANTA_HPDF_RESOLVE(name) functions.name = library.function<decltype(&::name)>(#name);
    ORVANTA_HPDF_FUNCTIONS(ORVANTA_HPDF_RESOLVE)
#undef ORVANTA_HPDF_RESOLVE
    return functions;
}

} // namespace

const PdfLibrary& pdfLibrary()
{
    // A failed load throws out of the initialisation, so the next call tries again.
    static const PdfLibrary functions = load();
    return functions;
}

} // namespace orv

#pragma once
// libharu's functions, from the library loaded when the first receipt is drawn. Calls go
// through pdfLibrary(): `pdfLibrary().HPDF_New(...)`.
#include <hpdf.h>

namespace orv {

#define ORVANTA_HPDF_FUNCTIONS(X)                                                                             \
    X(HPDF_New) X(HPDF_Free) X(HPDF_SetCompressionMode) X(HPDF_GetFont) X(HPDF_AddPage) X(HPDF_SaveToStream)   \
    X(HPDF_GetStreamSize) X(HPDF_ResetStream) X(HPDF_ReadFromStream) X(HPDF_Font_GetAscent)                     \
    X(HPDF_Font_GetDescent) X(HPDF_Font_TextWidth) X(HPDF_Page_SetWidth) X(HPDF_Page_SetHeight)                 \
    X(HPDF_Page_SetRGBFill) X(HPDF_Page_SetRGBStroke) X(HPDF_Page_SetLineWidth) X(HPDF_Page_SetDash)            \
    X(HPDF_Page_MoveTo) X(HPDF_Page_LineTo) X(HPDF_Page_CurveTo) X(HPDF_Page_ClosePath) X(HPDF_Page_Rectangle)  \
    X(HPDF_Page_Fill) X(HPDF_Page_Stroke) X(HPDF_Page_FillStroke) X(HPDF_Page_Clip) X(HPDF_Page_EndPath)        \
    X(HPDF_Page_GSave) X(HPDF_Page_GRestore) X(HPDF_Page_BeginText) X(HPDF_Page_EndText)                        \
    X(HPDF_Page_SetFontAndSize) X(HPDF_Page_SetCharSpace) X(HPDF_Page_TextOut)

struct PdfLibrary {
#define ORVANTA_HPDF_POINTER(name) decltype(&::name) name = nullptr;
    ORVANTA_HPDF_FUNCTIONS(ORVANTA_HPDF_POINTER)
#undef ORVANTA_HPDF_POINTER
};

// Loads the library on the first call (from any thread); throws RuntimeLibraryError, naming the
// library or the function, when it cannot.
const PdfLibrary& pdfLibrary();

} // namespace orv

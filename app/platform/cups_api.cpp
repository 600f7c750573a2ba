/*
 * Loads the CUPS client library at run time and fills a table of function pointers from it. The
 * first call to either public function does the work; later calls, from whichever thread, read the
 * same stored result. A failure is stored as well, so it is reported the same way for the rest of
 * the process: one function throws it, the other returns it as text.
 */
#include "platform/cups_api.h"

#include "platform/platform_error.h"

#include <QLibrary>
#include <QString>

namespace orv {

namespace {

struct Loaded {
    CupsApi api{};
    QString failure; // empty when every function was found
};

// Only the first missing name is recorded; the search goes on, leaving a null slot for each miss.
template <class F>
void resolve(QLibrary& library, F& slot, const char* name, QString& failure)
{
    slot = reinterpret_cast<F>(library.resolve(name));
    if (!slot && failure.isEmpty())
        failure = QStringLiteral("the CUPS library has no %1").arg(QLatin1String(name));
}

Loaded load()
{
    Loaded loaded;
    // Kept loaded for the rest of the process: the functions are called from pool threads.
    static QLibrary library(QStringLiteral("cups"), 2);
    if (!library.load()) {
        // The slots stay null here, from the value initialisation in Loaded.
        loaded.failure = QStringLiteral("the CUPS library cannot be loaded: ") + library.errorString();
        return loaded;
    }
    CupsApi& a = loaded.api;
    QString& f = loaded.failure;
    resolve(library, a.lastErrorString, "cupsLastErrorString", f);
    resolve(library, a.lastError, "cupsLastError", f);
    resolve(library, a.httpClose, "httpClose", f);
    resolve(library, a.setServer, "cupsSetServer", f);
    resolve(library, a.server, "cupsServer", f);
    resolve(library, a.ippPort, "ippPort", f);
    resolve(library, a.encryption, "cupsEncryption", f);
    resolve(library, a.httpConnect2, "httpConnect2", f);
    resolve(library, a.getDests2, "cupsGetDests2", f);
    resolve(library, a.freeDests, "cupsFreeDests", f);
    resolve(library, a.createJob, "cupsCreateJob", f);
    resolve(library, a.getNamedDest, "cupsGetNamedDest", f);
    resolve(library, a.cancelJob2, "cupsCancelJob2", f);
    resolve(library, a.startDocument, "cupsStartDocument", f);
    resolve(library, a.writeRequestData, "cupsWriteRequestData", f);
    resolve(library, a.finishDocument, "cupsFinishDocument", f);
    return loaded;
}

const Loaded& loaded()
{
    static const Loaded once = load(); // thread-safe
    return once;
}

} // namespace

const CupsApi& cupsApi()
{
    // Checked on each call, so a caller never receives a table with a null slot in it.
    if (!loaded().failure.isEmpty())
        throw PlatformError(loaded().failure);
    return loaded().api;
}

QString cupsLibraryFailure() { return loaded().failure; }

} // namespace orv

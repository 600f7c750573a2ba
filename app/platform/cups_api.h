#pragma once
// The CUPS client library, opened after the first frame (the host checks it then) or by the
// first printer listing, rather than with the program: it brings eleven libraries of its own
// (GnuTLS and its helpers, Avahi), whose loading and set-up measured 11 ms before main() in
// a start-up of about 130 ms, and 3 MB of resident memory.
#include <QString>

#include <cups/cups.h>

namespace orv {

struct CupsApi {
    decltype(&::cupsLastErrorString) lastErrorString;
    decltype(&::cupsLastError) lastError;
    decltype(&::httpClose) httpClose;
    decltype(&::cupsSetServer) setServer;
    decltype(&::cupsServer) server;
    decltype(&::ippPort) ippPort;
    decltype(&::cupsEncryption) encryption;
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::cupsGetDests2) getDests2;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::cupsCreateJob) createJob;
    decltype(&::cupsGetNamedDest) getNamedDest;
    decltype(&::cupsCancelJob2) cancelJob2;
    decltype(&::cupsStartDocument) startDocument;
    decltype(&::cupsWriteRequestData) writeRequestData;
    decltype(&::cupsFinishDocument) finishDocument;
};

// The library's functions, resolved once from any thread. Throws PlatformError when the
// library or one of its functions is missing.
const CupsApi& cupsApi();

// Opens the library if it is not open yet: what is missing of it, or nothing.
QString cupsLibraryFailure();

} // namespace orv

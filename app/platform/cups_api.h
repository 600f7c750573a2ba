#pragma once
// The CUPS client library, opened on the first print or printer listing rather than at
// process start: loading it pulls in TLS, Kerberos and Avahi, whose set-up every start
// would otherwise pay before the first frame.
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

} // namespace orv

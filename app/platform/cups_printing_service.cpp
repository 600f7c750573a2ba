/*
 * Lists printers and prints PDFs through CUPS, away from the calling thread. The public coroutines
 * copy what they need into a lambda for runInBackground, and the helpers above them run on the
 * pool thread, where blocking is harmless to the UI. Each operation opens its own connection,
 * which its smart pointer closes on return and on a throw alike. A print job is created, started,
 * written and finished in that order, and a failure after its creation cancels it.
 */
#include "platform/cups_printing_service.h"

#include "platform/background_task.h"
#include "platform/cups_api.h"

#include <memory>
#include <string>

namespace orv {
namespace {

// CUPS keeps its last error per thread and later calls replace it, so this must run on the thread
// that failed, before another request is made there.
QString lastCupsError(const char* fallback)
{
    const char* text = cupsApi().lastErrorString();
    return QString::fromUtf8(text && *text ? text : fallback);
}

struct HttpCloser {
    void operator()(http_t* http) const { cupsApi().httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

// A fresh connection per call: the pool thread may differ each time, and a cached
// per-thread connection could have gone stale.
Connection connectTo(const std::string& server)
{
    const CupsApi& cups = cupsApi();
    if (!server.empty())
        cups.setServer(server.c_str());
    // Connects in blocking mode and gives up after 30000 ms.
    http_t* http =
        cups.httpConnect2(cups.server(), cups.ippPort(), nullptr, AF_UNSPEC, cups.encryption(), 1, 30000, nullptr);
    if (!http)
        throw PlatformError(QStringLiteral("Cannot connect to the print service: ") + lastCupsError("unreachable"));
    return Connection(http);
}

std::vector<PrinterInfo> listOn(const std::string& server)
{
    const CupsApi& cups = cupsApi();
    Connection http = connectTo(server);
    cups_dest_t* dests = nullptr;
    const int count = cups.getDests2(http.get(), &dests);
    // Zero can mean no printers or a failed request, so the status decides. "Not found" counts as
    // an empty list.
    if (count == 0) {
        const ipp_status_t status = cups.lastError();
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND)
            throw PlatformError(lastCupsError("printers could not be listed"));
    }
    std::vector<PrinterInfo> printers;
    printers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Instances are option presets of one queue, not printers of their own.
        if (dests[i].instance)
            continue;
        printers.push_back({QString::fromUtf8(dests[i].name), dests[i].is_default != 0});
    }
    // The names have been copied into QStrings. The count must be the full one, including the
    // instances skipped above.
    cups.freeDests(count, dests);
    return printers;
}

void printOn(const std::string& server, const std::string& printer, const std::string& title, const QByteArray& pdf)
{
    const CupsApi& cups = cupsApi();
    Connection http = connectTo(server);
    const int job = cups.createJob(http.get(), printer.c_str(), title.c_str(), 0, nullptr);
    if (job == 0) {
        // Read before the lookup below, whose own request would replace the error. The lookup then
        // tells a refusal by an existing printer from a name that does not exist.
        const QString reason = lastCupsError("the printer refused the job");
        if (cups_dest_t* dest = cups.getNamedDest(http.get(), printer.c_str(), nullptr)) {
            cups.freeDests(1, dest);
            throw PlatformError(reason);
        }
        throw PlatformError(QStringLiteral("The printer \"%1\" is not installed").arg(QString::fromStdString(printer)));
    }

    auto fail = [&](const char* fallback) {
        // The reason is taken first because cancelling is another request and would overwrite it.
        const QString reason = lastCupsError(fallback);
        cups.cancelJob2(http.get(), printer.c_str(), job, 0);
        throw PlatformError(reason);
    };
    // The final 1 marks this as the job's last document, so the job is complete once it is
    // finished.
    if (cups.startDocument(http.get(), printer.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        fail("the document could not be sent");
    if (cups.writeRequestData(http.get(), pdf.constData(), std::size_t(pdf.size())) != HTTP_STATUS_CONTINUE)
        fail("the document could not be sent");
    if (cups.finishDocument(http.get(), printer.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        fail("the printer refused the job");
}

} // namespace

CupsPrintingService::CupsPrintingService(QString server) : m_server(std::move(server)) {}

QCoro::Task<std::vector<PrinterInfo>> CupsPrintingService::listPrinters()
{
    return runInBackground([server = m_server.toStdString()] { return listOn(server); });
}

QCoro::Task<void> CupsPrintingService::printPdf(QString printerName, QString jobName, QByteArray pdf)
{
    // Captures copies and not the service itself, so the work does not depend on the service's
    // lifetime.
    return runInBackground([server = m_server.toStdString(), printer = printerName.toStdString(),
                            title = jobName.toStdString(), pdf = std::move(pdf)] {
        // Thrown inside the work, so it reaches the awaiting caller the same way as a CUPS
        // failure.
        if (printer.empty())
            throw PlatformError(QStringLiteral("No printer was named"));
        printOn(server, printer, title, pdf);
    });
}

} // namespace orv

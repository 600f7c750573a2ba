#include "platform/cups_printing_service.h"

#include "platform/background_task.h"

#include <cups/cups.h>

#include <memory>
#include <string>

namespace orv {
namespace {

QString lastCupsError(const char* fallback)
{
    const char* text = cupsLastErrorString();
    return QString::fromUtf8(text && *text ? text : fallback);
}

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

// A fresh connection per call: the pool thread may differ each time, and a cached
// per-thread connection could have gone stale.
Connection connectTo(const std::string& server)
{
    if (!server.empty())
        cupsSetServer(server.c_str());
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!http)
        throw PlatformError(QStringLiteral("Cannot connect to the print service: ") + lastCupsError("unreachable"));
    return Connection(http);
}

std::vector<PrinterInfo> listOn(const std::string& server)
{
    Connection http = connectTo(server);
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    if (count == 0) {
        const ipp_status_t status = cupsLastError();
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
    cupsFreeDests(count, dests);
    return printers;
}

void printOn(const std::string& server, const std::string& printer, const std::string& title, const QByteArray& pdf)
{
    Connection http = connectTo(server);
    const int job = cupsCreateJob(http.get(), printer.c_str(), title.c_str(), 0, nullptr);
    if (job == 0) {
        const QString reason = lastCupsError("the printer refused the job");
        if (cups_dest_t* dest = cupsGetNamedDest(http.get(), printer.c_str(), nullptr)) {
            cupsFreeDests(1, dest);
            throw PlatformError(reason);
        }
        throw PlatformError(QStringLiteral("The printer \"%1\" is not installed").arg(QString::fromStdString(printer)));
    }

    auto fail = [&](const char* fallback) {
        const QString reason = lastCupsError(fallback);
        cupsCancelJob2(http.get(), printer.c_str(), job, 0);
        throw PlatformError(reason);
    };
    if (cupsStartDocument(http.get(), printer.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        fail("the document could not be sent");
    if (cupsWriteRequestData(http.get(), pdf.constData(), std::size_t(pdf.size())) != HTTP_STATUS_CONTINUE)
        fail("the document could not be sent");
    if (cupsFinishDocument(http.get(), printer.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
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
    return runInBackground([server = m_server.toStdString(), printer = printerName.toStdString(),
                            title = jobName.toStdString(), pdf = std::move(pdf)] {
        if (printer.empty())
            throw PlatformError(QStringLiteral("No printer was named"));
        printOn(server, printer, title, pdf);
    });
}

} // namespace orv

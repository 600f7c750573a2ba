#pragma once
// Printing through CUPS. Every CUPS call runs on a pool thread with its own connection, so a
// slow or unreachable print server never stalls the UI.
#include "platform/printing_service.h"

#include <QString>

namespace orv {

class CupsPrintingService : public PrintingService {
public:
    // `server` is a host name, host:port or a local socket path; empty uses CUPS_SERVER,
    // then the system's client configuration.
    explicit CupsPrintingService(QString server = {});

    QCoro::Task<std::vector<PrinterInfo>> listPrinters() override;
    QCoro::Task<void> printPdf(QString printerName, QString jobName, QByteArray pdf) override;

private:
    QString m_server;
};

} // namespace orv

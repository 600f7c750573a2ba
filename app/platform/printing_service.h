#pragma once
// Installed printers and direct printing of PDF documents. Implementations never block the
// calling (UI) thread; failures are thrown as PlatformError with the printing system's reason.
#include "platform/platform_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <vector>

namespace orv {

struct PrinterInfo {
    QString name;
    bool isDefault = false; // the system's default printer

    bool operator==(const PrinterInfo&) const = default;
};

class PrintingService {
public:
    virtual ~PrintingService() = default;

    // The installed printers, in the printing system's order.
    virtual QCoro::Task<std::vector<PrinterInfo>> listPrinters() = 0;

    // Sends the PDF bytes unchanged as one job to the named printer, with no dialog.
    // Completes once the printing system has accepted the job; a refused job throws.
    virtual QCoro::Task<void> printPdf(QString printerName, QString jobName, QByteArray pdf) = 0;
};

} // namespace orv

#pragma once
// Stand-ins for the platform services the settings panels use: a printing system whose
// printers, failures and timing each test scripts, and an opener that only records.
#include "platform/file_opener.h"
#include "platform/printing_service.h"

#include <QByteArray>
#include <QCoroTimer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace orv::test {

class FakePrinting : public PrintingService {
public:
    struct Job {
        QString printer;
        QString name;
        QByteArray pdf;
    };

    std::vector<PrinterInfo> printers;
    std::optional<QString> listFailure;  // listPrinters throws this reason
    std::optional<QString> printFailure; // printPdf refuses the job with this reason
    bool holdList = false;               // listPrinters waits until cleared
    bool holdPrint = false;              // printPdf waits until cleared
    int listCalls = 0;
    std::vector<Job> jobs;

    QCoro::Task<std::vector<PrinterInfo>> listPrinters() override
    {
        ++listCalls;
        // Like the real service: the answer always comes on a later turn of the event loop.
        do {
            auto sleeping = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await std::move(sleeping);
        } while (holdList);
        if (listFailure)
            throw PlatformError(*listFailure);
        // A copy: QCoro moves from a named member given to co_return.
        std::vector<PrinterInfo> listed = printers;
        co_return listed;
    }

    QCoro::Task<void> printPdf(QString printerName, QString jobName, QByteArray pdf) override
    {
        do {
            auto sleeping = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await std::move(sleeping);
        } while (holdPrint);
        if (printFailure)
            throw PlatformError(*printFailure);
        jobs.push_back({printerName, jobName, pdf});
    }
};

class FakeOpener : public FileOpener {
public:
    QStringList opened;
    QCoro::Task<void> openFile(QString absolutePath) override
    {
        auto sleeping = QCoro::sleepFor(std::chrono::milliseconds(1));
        co_await std::move(sleeping);
        opened << absolutePath;
    }
    QCoro::Task<void> openUrl(QUrl) override { co_return; }
};

} // namespace orv::test

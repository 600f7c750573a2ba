#pragma once
// Receipt files in the receipts folder, and printing them: directly to the chosen receipt
// printer when it is installed, otherwise by opening the saved file.
#include "platform/file_opener.h"
#include "platform/printing_service.h"
#include "services/receipt_data.h"
#include "services/receipt_document.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace orv {

// A receipt that could not be saved (folder or file).
class ReceiptFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReceiptService {
public:
    using PrinterSetting = std::function<QCoro::Task<std::optional<QString>>()>;

    struct Options {
        QString documentsRoot;                     // empty: the user's Documents folder
        std::shared_ptr<PrintingService> printing; // null: the registered platform service
        std::shared_ptr<FileOpener> opener;        // null: the registered platform service
        PrinterSetting selectedPrinter;            // null: the stored "selected_printer"
        std::optional<ReceiptDocumentOptions> document; // absent: from the preferences
    };

    // The preference naming the receipt-verification site of the QR caption; when it is
    // missing or blank, the document's default stands.
    static constexpr const char* kVerificationHostKey = "receipts/verification_host";
    static ReceiptDocumentOptions documentOptionsFromPreferences();

    struct Config; // resolved dependencies, shared with running tasks

    ReceiptService();
    explicit ReceiptService(Options options);

    // Documents / Orvanta_ERP_Documents / Receipts. Builds the path only.
    QString receiptsDirectory() const;
    // Creates the folder with its parents when missing. A failure is logged and given as
    // false, never thrown: start-up goes on and the next save tries again.
    QCoro::Task<bool> ensureReceiptsFolder() const;

    // "receipt-" + the sale number in decimal digits + ".pdf".
    static QString receiptFileName(std::int64_t saleNumber);

    // The PDF bytes of the receipt, built off the UI thread.
    QCoro::Task<QByteArray> generatePdf(ReceiptData data) const;
    // Builds and saves the receipt; gives the file's full path.
    QCoro::Task<QString> saveReceipt(ReceiptData data) const;
    // Builds, saves, then prints or opens the receipt; gives the file's full path.
    // Failures to save throw ReceiptFileError; failures to print or open throw with the reason.
    QCoro::Task<QString> printReceipt(ReceiptData data) const;
    // Writes the bytes atomically as the sale's receipt file, re-creating the folder first.
    QCoro::Task<QString> saveToFile(QByteArray bytes, std::int64_t saleNumber) const;

private:
    std::shared_ptr<const Config> m_config;
};

// The messages the sale-success dialog shows for a failed save or print.
QString pdfErrorMessage(const std::exception& error);
QString printErrorMessage(const std::exception& error);

} // namespace orv

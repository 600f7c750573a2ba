/*
 * Turns receipt data into a PDF, stores it in the receipts folder and passes it to a printer or a
 * viewer. The constructor resolves the dependencies once into a Config that is constant from then
 * on, and tasks work from a shared pointer to it or from values copied out of it. Bytes from
 * buildReceiptPdfAsync go through save, which runs writeReceipt in the background. Printing starts
 * only after that save has succeeded, so a printing failure still leaves the receipt on disk.
 */
#include "services/receipt_service.h"

#include "platform/background_task.h"
#include "platform/platform_registry.h"
#include "services/db_service.h"
#include "services/preferences.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace orv {

// selectedPrinter is a function, not a value, so each print asks for the current choice, while the
// folder and document options stay as they were when the service was constructed.
struct ReceiptService::Config {
    QString receiptsDirectory;
    std::shared_ptr<PrintingService> printing;
    std::shared_ptr<FileOpener> opener;
    PrinterSetting selectedPrinter;
    ReceiptDocumentOptions document;
};

namespace {

QString receiptsUnder(QString documentsRoot)
{
    if (documentsRoot.isEmpty())
        documentsRoot = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no Documents location the path stays empty instead of becoming a folder at the file
    // system root; makeFolder turns the empty path into an error.
    if (documentsRoot.isEmpty())
        return {};
    // cleanPath folds doubled separators, so a root of "/data/" gives
    // "/data/Orvanta_ERP_Documents/Receipts".
    return QDir::cleanPath(documentsRoot + QStringLiteral("/Orvanta_ERP_Documents/Receipts"));
}

void makeFolder(const QString& folder)
{
    if (folder.isEmpty())
        throw ReceiptFileError("The Documents folder could not be found");
    const QFileInfo info(folder);
    if (info.isDir())
        return;
    // A new QFileInfo is used because the one above may have cached that the folder was absent. A
    // regular file occupying the path also ends in this error.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw ReceiptFileError(("Cannot create the receipts folder " + QDir::toNativeSeparators(folder)).toStdString());
}

QString writeReceipt(const QString& folder, const QByteArray& bytes, std::int64_t saleNumber)
{
    makeFolder(folder);
    // The name holds digits only, so the path cannot leave the folder.
    const QString path = QDir(folder).filePath(ReceiptService::receiptFileName(saleNumber));
    // Builds the exception without throwing it, so each call site reads errorString() while the
    // file object still holds the reason.
    const auto failed = [&](const QString& reason) {
        return ReceiptFileError(("Cannot write " + QDir::toNativeSeparators(path) + ": " + reason).toStdString());
    };
    // The bytes go to a temporary file that takes the final name in commit(), so until then an
    // earlier receipt for the same sale stays intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    // A small receipt sits in the write buffer until it is flushed, and commit() does not check
    // that flush: on a full disk it would put an empty file in place and report success. The
    // flush is made and checked here; an unfinished QSaveFile removes its temporary file.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw failed(file.errorString());
    if (!file.commit())
        throw failed(file.errorString());
    // A close that failed (some file systems report a full disk only then) is not seen by
    // commit() either, but it leaves its error behind.
    if (file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        // By now the file has its final name, so it is deleted here; otherwise a possibly
        // incomplete PDF would pass for a saved receipt.
        QFile::remove(path);
        throw failed(reason);
    }
    return path;
}

QCoro::Task<std::optional<QString>> storedPrinter()
{
    auto reading = DbService::getSetting(QStringLiteral("selected_printer"));
    co_return co_await std::move(reading);
}

// Not a coroutine: the folder is copied into the job before this returns, so the config reference
// need not outlive the call. Turning it into a coroutine would make that reference's lifetime
// matter.
QCoro::Task<QString> save(const std::shared_ptr<const ReceiptService::Config>& config, QByteArray bytes,
                          std::int64_t saleNumber)
{
    return runInBackground(
        [folder = config->receiptsDirectory, bytes = std::move(bytes), saleNumber] { return writeReceipt(folder, bytes, saleNumber); });
}

// The config is taken by value so that the coroutine frame keeps it alive across every suspension,
// even if the service is destroyed meanwhile.
QCoro::Task<QString> print(std::shared_ptr<const ReceiptService::Config> config, ReceiptData data)
{
    // Read before data is moved into the builder; the file name and the print job title both need
    // it later.
    const std::int64_t saleNumber = data.saleNumber;
    auto building = buildReceiptPdfAsync(std::move(data), config->document);
    QByteArray bytes = co_await std::move(building);
    // The bytes are copied here, not moved, because printPdf needs them again below.
    auto saving = save(config, bytes, saleNumber);
    QString path = co_await std::move(saving);

    auto reading = config->selectedPrinter();
    const std::optional<QString> stored = co_await std::move(reading);
    std::optional<QString> printer;
    if (stored && !stored->isEmpty()) {
        // Checked only when a printer has been chosen, so a setup without a printing service can
        // still open receipts in a viewer.
        if (!config->printing)
            throw PlatformError(QStringLiteral("No printing service is available"));
        auto listing = config->printing->listPrinters();
        const std::vector<PrinterInfo> installed = co_await std::move(listing);
        for (const PrinterInfo& p : installed) {
            if (p.name == *stored) { // case-sensitive on purpose
                printer = p.name;
                break;
            }
        }
    }

    // A chosen printer that is not installed counts as no choice: with "Till" stored and only
    // "till" listed, the saved file is opened instead.
    if (printer) {
        auto printing = config->printing->printPdf(*printer, QStringLiteral("Receipt #") + QString::number(saleNumber), bytes);
        co_await std::move(printing);
    } else {
        if (!config->opener)
            throw PlatformError(QStringLiteral("No program is available to open the receipt"));
        auto opening = config->opener->openFile(path);
        try {
            co_await std::move(opening);
        } catch (const NoApplicationError&) {
            // What the cashier can do about it, beside where the saved receipt is.
            throw PlatformError(QStringLiteral("no application is set to open PDF files, so the receipt could not be "
                                               "shown. It is saved as %1. To print receipts directly, choose a "
                                               "printer in Settings, under Printers.")
                                    .arg(QDir::toNativeSeparators(path)));
        }
    }
    co_return path;
}

QCoro::Task<QString> buildAndSave(std::shared_ptr<const ReceiptService::Config> config, ReceiptData data)
{
    const std::int64_t saleNumber = data.saleNumber;
    auto building = buildReceiptPdfAsync(std::move(data), config->document);
    QByteArray bytes = co_await std::move(building);
    auto saving = save(config, std::move(bytes), saleNumber);
    co_return co_await std::move(saving);
}

// what() is decoded as UTF-8 to match the toStdString() used when the file errors are built, so
// non-ASCII folder names survive.
QString reasonOf(const std::exception& error) { return QString::fromUtf8(error.what()); }

} // namespace

ReceiptService::ReceiptService() : ReceiptService(Options{}) {}

ReceiptService::ReceiptService(Options options)
{
    auto config = std::make_shared<Config>();
    config->receiptsDirectory = receiptsUnder(options.documentsRoot);
    // The platform lookup can still yield null; print checks both services at the point of use.
    config->printing = options.printing ? std::move(options.printing) : platform().printing();
    config->opener = options.opener ? std::move(options.opener) : platform().fileOpener();
    config->selectedPrinter = options.selectedPrinter ? std::move(options.selectedPrinter) : PrinterSetting(&storedPrinter);
    config->document = options.document ? std::move(*options.document) : documentOptionsFromPreferences();
    m_config = std::move(config);
}

ReceiptDocumentOptions ReceiptService::documentOptionsFromPreferences()
{
    ReceiptDocumentOptions options;
    QString host;
    try {
        host = preferences::open()->value(QLatin1String(kVerificationHostKey)).toString().trimmed();
    } catch (const PreferencesError&) {
        // An unreadable preferences file leaves the built-in site.
    }
    // A missing key, a value of only spaces and a failed read all arrive here as an empty host.
    if (!host.isEmpty())
        options.verificationHost = host;
    return options;
}

QString ReceiptService::receiptsDirectory() const { return m_config->receiptsDirectory; }

QCoro::Task<bool> ReceiptService::ensureReceiptsFolder() const
{
    // The folder is copied into the job, and no member is touched after the first suspension.
    auto create = [folder = m_config->receiptsDirectory] { makeFolder(folder); };
    try {
        auto creating = runInBackground(std::move(create));
        co_await std::move(creating);
        co_return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Receipts folder not ready:" << e.what();
        co_return false;
    }
}

QString ReceiptService::receiptFileName(std::int64_t saleNumber)
{
    // Sale 42 gives "receipt-42.pdf"; the name depends on nothing else, so saving a sale again
    // replaces its file.
    return QStringLiteral("receipt-") + QString::number(saleNumber) + QStringLiteral(".pdf");
}

QCoro::Task<QByteArray> ReceiptService::generatePdf(ReceiptData data) const
{
    return buildReceiptPdfAsync(std::move(data), m_config->document);
}

QCoro::Task<QString> ReceiptService::saveReceipt(ReceiptData data) const { return buildAndSave(m_config, std::move(data)); }

QCoro::Task<QString> ReceiptService::printReceipt(ReceiptData data) const { return print(m_config, std::move(data)); }

QCoro::Task<QString> ReceiptService::saveToFile(QByteArray bytes, std::int64_t saleNumber) const
{
    return save(m_config, std::move(bytes), saleNumber);
}

QString pdfErrorMessage(const std::exception& error) { return QStringLiteral("PDF error: ") + reasonOf(error); }
QString printErrorMessage(const std::exception& error) { return QStringLiteral("Print error: ") + reasonOf(error); }

} // namespace orv

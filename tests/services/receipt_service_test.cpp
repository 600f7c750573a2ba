// Receipt files in the receipts folder, and printing them through a private CUPS scheduler
// or opening them through a fake desktop opener on PATH.
#include "services/receipt_service.h"

#include "platform/cups_printing_service.h"
#include "platform/desktop_file_opener.h"
#include "services/preferences.h"
#include "support/async.h"
#include "support/await_failure.h"
#include "support/file_modes.h"
#include "support/full_disk.h"
#include "support/private_cupsd.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace orv {
namespace {

// A small valid sale in which the tests vary just the number, because the file name and the print
// title depend on it.
ReceiptData sale(std::int64_t number)
{
    ReceiptData d;
    d.saleNumber = number;
    d.date = DateTime(2025, 3, 5, 10, 0, 0, 0, false);
    d.items = {{QStringLiteral("Test Product"), std::nullopt, 1, 100, 0, 0, 100}};
    d.subtotal = d.total = d.amountTendered = 100;
    d.paymentMethod = QStringLiteral("Cash");
    d.orgName = QStringLiteral("Orvanta ERP \u2014 Test Print");
    d.orgAddress = QStringLiteral("Nairobi, Kenya");
    return d;
}

// A file that can't be opened reads as empty, the same as an empty file. A test comparing two
// results should first make sure that one isn't empty.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ReceiptFilesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    // No printing service, opener or stored printer is supplied, since these tests generate and
    // save but do not print. The root is a temporary folder, so the real documents stay untouched.
    ReceiptService service() const { return ReceiptService({m_root.path(), nullptr, nullptr, nullptr, {}}); }
    // Spelled out here and not asked of the service, so that a change of the folder layout shows
    // up as a failure.
    QString receipts() const { return m_root.path() + QStringLiteral("/Orvanta_ERP_Documents/Receipts"); }

    QTemporaryDir m_root;
};

TEST_F(ReceiptFilesTest, FileIsNamedAfterTheSaleNumberInsideTheReceiptsFolder)
{
    // Sale number 0 is an ordinary number and gets a file of its own.
    const std::pair<std::int64_t, const char*> rows[] = {{1042, "receipt-1042.pdf"}, {0, "receipt-0.pdf"}, {7, "receipt-7.pdf"}};
    const ReceiptService s = service();
    EXPECT_EQ(s.receiptsDirectory(), receipts());
    for (const auto& [number, name] : rows) {
        // Nothing has created the folder at this point, so saving has to do it.
        const QString path = test::await(s.saveReceipt(sale(number)));
        EXPECT_EQ(path, receipts() + QLatin1Char('/') + QString::fromLatin1(name));
        // Canonical paths have links and ".." resolved, which shows that the file really lies in
        // the folder and doesn't just have a path that looks so.
        EXPECT_EQ(QFileInfo(path).canonicalPath(), QFileInfo(receipts()).canonicalFilePath());
        // Works because the same receipt gives the same bytes each time it is generated.
        EXPECT_EQ(contents(path), test::await(s.generatePdf(sale(number))));
    }
}

TEST_F(ReceiptFilesTest, VerificationHostOfTheQrCaptionComesFromThePreferences)
{
    ReceiptData d = sale(12);
    d.etimsReceiptNumber = QStringLiteral("KRACU0100001234/117");
    // The receipt needs a link, because the host is printed in the caption of the QR code; without
    // one the preference would have no effect on the page.
    d.etimsVerificationUrl = QStringLiteral("https://verify.example.test/receipt?Data=P051234567Q");
    const QString key = QLatin1String(ReceiptService::kVerificationHostKey);
    // A missing preference and one of blanks both fall back to the default host, and blanks around
    // a stored host are cut off.
    const struct {
        const char* stored; // nullptr: no preference at all
        const char* shown;
    } cases[] = {{nullptr, "etims.kra.go.ke"}, {"   ", "etims.kra.go.ke"}, {" verify.example.test ", "verify.example.test"}};
    for (const auto& c : cases) {
        // Stored and removed through the real preferences, the same way the service gets at them.
        const auto settings = preferences::open();
        if (c.stored)
            settings->setValue(key, QString::fromLatin1(c.stored));
        else
            settings->remove(key);
        // Writes the change to permanent storage before the service reads the preference.
        settings->sync();
        EXPECT_EQ(ReceiptService::documentOptionsFromPreferences().verificationHost, QLatin1String(c.shown));
        ReceiptDocumentOptions expected;
        expected.verificationHost = QLatin1String(c.shown);
        // Checks the service from end to end: the PDF must equal one built directly with the
        // expected host, so reading the preference but not passing it on would fail.
        EXPECT_EQ(test::await(service().generatePdf(d)), buildReceiptPdf(d, expected)) << c.shown;
    }
    // The preference outlives this test's folder, so it is removed here to give later tests the
    // default host again. The EXPECT checks above don't leave the test early, so a failed one
    // still gets here.
    preferences::open()->remove(key);
}

TEST_F(ReceiptFilesTest, StartUpCreatesTheFolderAndSaveRecreatesIt)
{
    const ReceiptService s = service();
    EXPECT_TRUE(test::await(s.ensureReceiptsFolder()));
    EXPECT_TRUE(QFileInfo(receipts()).isDir());
    EXPECT_TRUE(test::await(s.ensureReceiptsFolder())); // already there

    // The folder disappears while the service is in use. It must not rely on having created it
    // once, or the save below would fail.
    ASSERT_TRUE(QDir(m_root.path() + QStringLiteral("/Orvanta_ERP_Documents")).removeRecursively());
    const QString path = test::await(s.saveReceipt(sale(3)));
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(ReceiptFilesTest, FolderThatCannotBeCreatedDoesNotStopStartUpAndTheNextSaveRetries)
{
    const QString blocker = m_root.path() + QStringLiteral("/Orvanta_ERP_Documents");
    // A plain file of that name stops the folder from being created whatever rights the user has,
    // which file permissions would not do for root.
    QFile(blocker).open(QIODevice::WriteOnly); // a file where the folder belongs
    const ReceiptService s = service();
    // Reported as false and not thrown, so start-up can go on without the folder. The save below
    // does throw, because there the user would lose a receipt.
    EXPECT_FALSE(test::await(s.ensureReceiptsFolder()));

    const std::exception_ptr failure = test::awaitFailure(s.saveReceipt(sale(5)));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const ReceiptFileError& e) {
        EXPECT_TRUE(pdfErrorMessage(e).startsWith(QStringLiteral("PDF error: Cannot create the receipts folder")))
            << pdfErrorMessage(e).toStdString();
    }

    QFile::remove(blocker);
    // The same service object as before: the earlier failure must not be remembered.
    EXPECT_TRUE(QFileInfo(test::await(s.saveReceipt(sale(5)))).isFile());
}

TEST_F(ReceiptFilesTest, LaterReceiptReplacesTheWholeFileAtomically)
{
    const ReceiptService s = service();
    // Much longer than the second content, so writing over the old file without cutting it would
    // leave a tail of x bytes behind.
    const QString first = test::await(s.saveToFile(QByteArray(100000, 'x'), 9));
    const QByteArray shorter("%PDF-short");
    const QString second = test::await(s.saveToFile(shorter, 9));
    EXPECT_EQ(first, second);
    // The number alone decides the file, so the second save replaces the first and doesn't get a
    // new name.
    EXPECT_EQ(contents(second), shorter);
    // No temporary file is left next to it.
    EXPECT_EQ(QDir(receipts()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("receipt-9.pdf")});
}

// On a full disk a save fails with the reason, whether the receipt would have waited in the write
// buffer or gone straight to the disk, and leaves nothing where the receipt would be: no empty
// file, no temporary one, and an earlier receipt of the same number as it was.
TEST_F(ReceiptFilesTest, OnAFullDiskASaveFailsAndLeavesNoFileBehind)
{
    // While no folder is named, the test hands over to runChild() and ends. The steps below run
    // just where folder() gives one.
    const QString documents = test::FullDisk::folder();
    if (documents.isEmpty())
        return test::FullDisk::runChild();
    const ReceiptService s({documents, nullptr, nullptr, nullptr, {}});
    ASSERT_TRUE(test::await(s.ensureReceiptsFolder()));
    // Has to be written before fill(), while there is still room. It is what the third case tries
    // to replace.
    const QByteArray earlier("%PDF-1.4 the earlier receipt of sale 5");
    const QString earlierPath = test::await(s.saveToFile(earlier, 5));
    test::FullDisk::fill();

    // 2 KiB can fail as late as the moment the buffer is written out, 256 KiB already during the
    // write. Both must reach the caller as an error.
    const struct {
        const char* name;
        qsizetype bytes;
        std::int64_t saleNumber;
    } cases[] = {
        {"small enough to wait in the write buffer", 2 * 1024, 6},
        {"larger than the write buffer", 256 * 1024, 7},
        {"in place of an earlier receipt", 2 * 1024, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::exception_ptr failure = test::awaitFailure(s.saveToFile(QByteArray(c.bytes, 'x'), c.saleNumber));
        // A save that ignored the error of the final flush would end up here without an exception.
        ASSERT_TRUE(failure) << "the save reported success";
        try {
            std::rethrow_exception(failure);
        } catch (const ReceiptFileError& e) {
            EXPECT_TRUE(pdfErrorMessage(e).startsWith(QStringLiteral("PDF error: Cannot write ")))
                << pdfErrorMessage(e).toStdString();
        }
    }
    // Hidden entries are listed too, so a leftover temporary file would show. Of the sales 5, 6
    // and 7 just the one saved before the disk filled up may be there.
    EXPECT_EQ(QDir(s.receiptsDirectory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("receipt-5.pdf")});
    EXPECT_EQ(contents(earlierPath), earlier);
}

// The receipts are the user's documents: they get the mode the user's umask gives, unlike the
// preferences and the local cache.
TEST_F(ReceiptFilesTest, AReceiptKeepsTheUsersUsualPermissions)
{
    const int umask = test::currentUmask();
    ASSERT_GE(umask, 0);
    const QString path = test::await(service().saveReceipt(sale(3)));
    // With a umask of 022 this is 0644. A receipt written to a private temporary file of mode 0600
    // and then renamed would fail here unless its mode is set.
    EXPECT_EQ(test::modeOf(path), 0666 & ~umask);
}

// --- Printing -----------------------------------------------------------------------------

class ReceiptPrintingTest : public testing::Test {
protected:
    // Starts one scheduler for the whole suite. Problems are stored as text, and SetUp turns them
    // into a skip or a failure for the single test.
    static void SetUpTestSuite()
    {
        if (test::PrivateCupsd::cupsdProgram().isEmpty()) {
            s_skip = "cupsd is not installed (packages cups, cups-daemon, cups-client)";
            return;
        }
        s_cupsd = std::make_unique<test::PrivateCupsd>();
        // The chain stops at the first step that fails, so error() is read right after it.
        // "Closed" must exist before it can be told to reject jobs.
        const bool ready = s_cupsd->start() && s_cupsd->addPrinter(QStringLiteral("Receipt80"))
            && s_cupsd->addPrinter(QStringLiteral("Closed"))
            && s_cupsd->rejectJobs(QStringLiteral("Closed"), QStringLiteral("Out of paper"));
        s_setupError = ready ? QString() : s_cupsd->error();
    }
    static void TearDownTestSuite() { s_cupsd.reset(); }

    void SetUp() override
    {
        // A missing cupsd skips the test, but one that is installed and doesn't come up fails it.
        if (!s_skip.isEmpty())
            GTEST_SKIP() << s_skip.toStdString();
        ASSERT_TRUE(s_setupError.isEmpty()) << s_setupError.toStdString();
        ASSERT_TRUE(m_dir.isValid());
        // A Documents folder whose path a shell would misread.
        m_documents = m_dir.path() + QStringLiteral("/Docs \"quoted\" $(touch pwned) it's");
        m_bin = m_dir.path() + QStringLiteral("/bin");
        m_record = m_dir.path() + QStringLiteral("/opened");
        QDir().mkpath(m_bin);
        // Stands in for the desktop opener and writes down its arguments, each followed by a NUL.
        // No argument can contain a NUL, so blanks and quotes in a path can't blur where one ends.
        // Appending makes repeated calls visible.
        writeScript(QStringLiteral("xdg-open"), "printf '%s\\0' \"$@\" >> '" + m_record.toUtf8() + "'\nexit 0\n");
        // The two failing openers differ in their exit code: 4 is reported as a number, while 3 is
        // taken to mean that no application handles the file.
        writeScript(QStringLiteral("broken-opener"), "exit 4\n");
        writeScript(QStringLiteral("no-pdf-application"), "exit 3\n");
        m_oldPath = qgetenv("PATH");
        // Put in front, so the fake xdg-open is found before an installed one while the other
        // programs stay reachable.
        qputenv("PATH", m_bin.toUtf8() + ':' + m_oldPath);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp. The saved value is still null then, and
        // restoring it would wipe out PATH.
        if (!m_oldPath.isNull())
            qputenv("PATH", m_oldPath);
    }

    void writeScript(const QString& name, const QByteArray& body)
    {
        QFile f(m_bin + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        // Closed before anyone runs it: the text must be on disk, and Linux refuses to execute a
        // file that is open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Builds a service with the real printing and opening code. `stored` is the printer chosen in
    // the settings, with nullopt for no choice.
    ReceiptService service(std::optional<QString> stored, const QString& opener = QStringLiteral("xdg-open")) const
    {
        ReceiptService::Options o;
        o.documentsRoot = m_documents;
        // Talks to the private scheduler's socket, so no job can reach a printer of the machine.
        o.printing = std::make_shared<CupsPrintingService>(s_cupsd->socketPath());
        o.opener = std::make_shared<DesktopFileOpener>(opener);
        // The coroutine reads `stored` from the lambda object, which lives in the service. The
        // service must therefore exist until the task has finished; a temporary one is fine when
        // it is awaited in the same expression.
        o.selectedPrinter = [stored]() -> QCoro::Task<std::optional<QString>> { co_return stored; };
        return ReceiptService(std::move(o));
    }

    QStringList opened() const
    {
        QFile f(m_record);
        // No record means that the opener was not run.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList args;
        for (const QByteArray& a : f.readAll().split('\0'))
            args << QString::fromUtf8(a);
        // Every argument ends in a NUL, so the split leaves one empty piece after the last: "a",
        // NUL gives "a" and "". That piece is no argument.
        args.removeLast();
        return args;
    }

    static inline std::unique_ptr<test::PrivateCupsd> s_cupsd;
    static inline QString s_skip;
    static inline QString s_setupError;
    // Jobs printed so far by the tests of this suite. The scheduler is shared and keeps them, so a
    // test that prints must add its own here before it waits.
    static inline int s_jobs = 0;
    QTemporaryDir m_dir;
    QString m_documents, m_bin, m_record;
    QByteArray m_oldPath;
};

TEST_F(ReceiptPrintingTest, StoredInstalledPrinterGetsTheSavedBytesUnderTheReceiptTitle)
{
    const ReceiptService s = service(QStringLiteral("Receipt80"));
    // Printed twice to show that a reprint uses the same file and still makes a job of its own.
    const QString first = test::await(s.printReceipt(sale(1042)));
    const QString second = test::await(s.printReceipt(sale(1042)));
    EXPECT_EQ(first, second);
    s_jobs += 2;
    const auto jobs = s_cupsd->waitForJobs(s_jobs);
    ASSERT_TRUE(jobs.has_value());
    const QByteArray saved = contents(first);
    // A missing file would read as empty and could then match an empty job.
    ASSERT_FALSE(saved.isEmpty());
    // The last two are this test's own; jobs of earlier tests may stand before them.
    for (std::size_t i = jobs->size() - 2; i < jobs->size(); ++i) {
        EXPECT_EQ((*jobs)[i].title, QStringLiteral("Receipt #1042"));
        EXPECT_EQ((*jobs)[i].bytes, saved);
    }
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(ReceiptPrintingTest, WithoutAMatchingInstalledPrinterTheFileOpens)
{
    // No choice, an empty one, the right name in the wrong case and a printer that isn't
    // installed. The third row shows that names are compared with regard to case.
    const std::optional<QString> rows[] = {std::nullopt, QString(), QStringLiteral("receipt80"), QStringLiteral("Uninstalled")};
    for (const auto& stored : rows) {
        SCOPED_TRACE(stored.value_or(QStringLiteral("<none>")).toStdString());
        // Clears the record, so that opened() shows the call of this row alone.
        QFile::remove(m_record);
        const QString path = test::await(service(stored).printReceipt(sale(0)));
        EXPECT_EQ(path, m_documents + QStringLiteral("/Orvanta_ERP_Documents/Receipts/receipt-0.pdf"));
        // Exactly one argument equal to the whole path, so the blanks and quotes in it did not
        // split it.
        EXPECT_EQ(opened(), QStringList{path});
    }
    EXPECT_FALSE(QFile::exists(m_dir.path() + QStringLiteral("/pwned")));
    // Counts on top of s_jobs, so the check holds whether or not the printing test has run before.
    EXPECT_FALSE(s_cupsd->waitForJobs(s_jobs + 1, 1000).has_value()); // nothing was printed
}

TEST_F(ReceiptPrintingTest, RefusedJobsAndBrokenOpenersAreReportedAsPrintErrors)
{
    struct Row {
        const char* name;
        std::optional<QString> stored;
        QString opener;
        const char* reason;
    };
    // In the first row the printer is installed but refuses the job, and the opener would work.
    // The refusal must still be reported and not be covered up by opening the file.
    const Row rows[] = {
        {"printer not accepting jobs", QStringLiteral("Closed"), QStringLiteral("xdg-open"), "not accepting jobs"},
        {"opener exits with an error", std::nullopt, QStringLiteral("broken-opener"), "exit code 4"},
        {"opener missing", std::nullopt, QStringLiteral("no-opener-installed"), "Cannot start"},
        {"no application for PDF files", std::nullopt, QStringLiteral("no-pdf-application"),
         "no application is set to open PDF files"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReceiptService s = service(row.stored, row.opener);
        const std::exception_ptr failure = test::awaitFailure(s.printReceipt(sale(77)));
        ASSERT_TRUE(failure) << "reported as success";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            const QString message = printErrorMessage(e);
            EXPECT_TRUE(message.startsWith(QStringLiteral("Print error: "))) << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromLatin1(row.reason))) << message.toStdString();
        }
        // The receipt was saved before printing failed.
        EXPECT_TRUE(QFileInfo(m_documents + QStringLiteral("/Orvanta_ERP_Documents/Receipts/receipt-77.pdf")).isFile());
    }
}

TEST_F(ReceiptPrintingTest, WithoutAnApplicationForPdfFilesTheMessageSaysWhatToDo)
{
    const ReceiptService s = service(std::nullopt, QStringLiteral("no-pdf-application"));
    const std::exception_ptr failure = test::awaitFailure(s.printReceipt(sale(78)));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        const QString message = printErrorMessage(e);
        const QString path = m_documents + QStringLiteral("/Orvanta_ERP_Documents/Receipts/receipt-78.pdf");
        // Compared in full, since the user needs every part of it: what failed, where the receipt
        // is and how to print without an opener.
        EXPECT_EQ(message, QStringLiteral("Print error: no application is set to open PDF files, so the receipt could "
                                          "not be shown. It is saved as %1. To print receipts directly, choose a "
                                          "printer in Settings, under Printers.")
                               .arg(path))
            << message.toStdString();
        // Exit code 3 gets an explanation in place of the number, which would mean nothing to the
        // user.
        EXPECT_FALSE(message.contains(QStringLiteral("exit code"))) << message.toStdString();
        // The message says the receipt is saved, so the file has to be there.
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
}

} // namespace
} // namespace orv

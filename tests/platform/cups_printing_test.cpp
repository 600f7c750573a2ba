// CUPS printing against a private scheduler started by the test itself.
#include "platform/cups_printing_service.h"

#include "support/async.h"
#include "support/await_failure.h"
#include "support/private_cupsd.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv {
namespace {

// One scheduler serves the whole suite, so it is held in a static along with the outcome of its
// setup, while each test builds its own service on the scheduler's socket. Jobs from earlier tests
// therefore stay visible to later ones.
class CupsPrintingTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (test::PrivateCupsd::cupsdProgram().isEmpty()) {
            s_skip = "cupsd is not installed (packages cups, cups-daemon, cups-client)";
            return;
        }
        s_cupsd = std::make_unique<test::PrivateCupsd>();
        // The chain stops at the first step that fails, and error() is read afterwards. The
        // printers come first because rejectJobs and setDefault refer to them by name: Closed
        // exists but takes no jobs, and Office_Laser becomes the default.
        const bool ready = s_cupsd->start() && s_cupsd->addPrinter(QStringLiteral("Receipt80"))
            && s_cupsd->addPrinter(QStringLiteral("Office_Laser")) && s_cupsd->addPrinter(QStringLiteral("Closed"))
            && s_cupsd->rejectJobs(QStringLiteral("Closed"), QStringLiteral("Out of paper"))
            && s_cupsd->setDefault(QStringLiteral("Office_Laser"));
        s_setupError = ready ? QString() : s_cupsd->error();
    }
    static void TearDownTestSuite() { s_cupsd.reset(); }

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so s_cupsd, which is still null in this case, is not
        // dereferenced below.
        if (!s_skip.isEmpty())
            GTEST_SKIP() << s_skip.toStdString();
        ASSERT_TRUE(s_setupError.isEmpty()) << s_setupError.toStdString();
        m_service = std::make_unique<CupsPrintingService>(s_cupsd->socketPath());
    }

    static QByteArray samplePdf()
    {
        // The body must not survive any text conversion. Since 7 and 256 share no factor, i * 7 %
        // 256 passes through all 256 byte values, NUL and newline included, and 4096 bytes repeat
        // that cycle 16 times.
        QByteArray bytes("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        for (int i = 0; i < 4096; ++i)
            bytes.append(char(i * 7 % 256));
        bytes.append("\n%%EOF\n");
        return bytes;
    }

    static inline std::unique_ptr<test::PrivateCupsd> s_cupsd;
    static inline QString s_skip;
    static inline QString s_setupError;
    // Jobs printed by the suite so far. A test that prints successfully must add its own jobs, or
    // the waits in other tests would count wrongly.
    static inline int s_jobsSoFar = 0;
    std::unique_ptr<CupsPrintingService> m_service;
};

TEST_F(CupsPrintingTest, ListsInstalledPrintersWithTheDefault)
{
    const std::vector<PrinterInfo> printers = test::await(m_service->listPrinters());
    auto find = [&](const QString& name) -> const PrinterInfo* {
        for (const PrinterInfo& p : printers)
            if (p.name == name)
                return &p;
        return nullptr;
    };
    ASSERT_NE(find(QStringLiteral("Receipt80")), nullptr);
    ASSERT_NE(find(QStringLiteral("Office_Laser")), nullptr);
    EXPECT_FALSE(find(QStringLiteral("Receipt80"))->isDefault);
    EXPECT_TRUE(find(QStringLiteral("Office_Laser"))->isDefault);
}

TEST_F(CupsPrintingTest, JobCarriesTheBytesUnchangedUnderItsTitle)
{
    const QByteArray pdf = samplePdf();
    test::await(m_service->printPdf(QStringLiteral("Receipt80"), QStringLiteral("Receipt #42"), pdf));
    test::await(m_service->printPdf(QStringLiteral("Receipt80"), QStringLiteral("Receipt #42"), pdf));
    s_jobsSoFar += 2;
    const auto jobs = s_cupsd->waitForJobs(s_jobsSoFar);
    ASSERT_TRUE(jobs.has_value()) << "the backend received no job";
    // Only the last two entries are compared, which leaves aside whatever earlier tests printed.
    for (std::size_t i = jobs->size() - 2; i < jobs->size(); ++i) {
        EXPECT_EQ((*jobs)[i].title, QStringLiteral("Receipt #42"));
        EXPECT_EQ((*jobs)[i].bytes, pdf);
    }
}

TEST_F(CupsPrintingTest, RefusedJobsAreReportedWithTheReason)
{
    struct Row {
        const char* printer;
        const char* reason;
    };
    for (const Row& row : {Row{"Closed", "not accepting jobs"}, Row{"NotInstalled", "is not installed"},
                           Row{"", "No printer was named"}}) {
        SCOPED_TRACE(row.printer);
        const auto failure = test::awaitFailureText(
            m_service->printPdf(QString::fromLatin1(row.printer), QStringLiteral("Receipt #1"), samplePdf()));
        ASSERT_TRUE(failure.has_value()) << "a refused job was reported as printed";
        EXPECT_NE(failure->find(row.reason), std::string::npos) << *failure;
    }
    // Nothing reached the backend.
    EXPECT_FALSE(s_cupsd->waitForJobs(s_jobsSoFar + 1, 1500).has_value());
}

TEST_F(CupsPrintingTest, UnreachableServerFailsInsteadOfListingNothing)
{
    // Nothing listens on this path. An empty printer list here would look the same as a computer
    // without printers, so the call has to fail.
    CupsPrintingService nowhere(QStringLiteral("/nonexistent/orvanta/cups.sock"));
    EXPECT_TRUE(test::awaitFailureText(nowhere.listPrinters()).has_value());
    EXPECT_TRUE(
        test::awaitFailureText(nowhere.printPdf(QStringLiteral("Receipt80"), QStringLiteral("Receipt #1"), samplePdf()))
            .has_value());
}

} // namespace
} // namespace orv

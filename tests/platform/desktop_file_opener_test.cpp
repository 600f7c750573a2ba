// The desktop opener started with argument lists: a fake opener on PATH records what it got.
#include "platform/desktop_file_opener.h"

#include "support/async.h"
#include "support/await_failure.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace orv {
namespace {

using namespace std::chrono_literals;

// The fixture puts small shell scripts in a temporary bin directory at the front of PATH. A test
// runs the opener under test, then reads the record file to see which arguments arrived, or that
// no process wrote one.
class DesktopFileOpenerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_bin = m_dir.path() + QStringLiteral("/bin");
        QDir().mkpath(m_bin);
        m_record = m_dir.path() + QStringLiteral("/record");
        // Each argument on its own, NUL-terminated, so spaces and newlines stay visible.
        script(QStringLiteral("xdg-open"), "printf '%s\\0' \"$@\" > '" + m_record.toUtf8() + "'\nexit 0\n");
        script(QStringLiteral("failing-opener"), "exit 3\n");
        script(QStringLiteral("lingering-opener"), "sleep 3\nexit 0\n");
        m_oldPath = qgetenv("PATH");
        // The temporary directory goes first so that the fake xdg-open is found before an
        // installed one. The old entries stay because the scripts still need programs such as
        // sleep.
        qputenv("PATH", m_bin.toUtf8() + ':' + m_oldPath);
    }
    // The environment belongs to the whole process, so later tests would otherwise search a
    // directory that has been deleted.
    void TearDown() override { qputenv("PATH", m_oldPath); }

    void script(const QString& name, const QByteArray& body)
    {
        QFile f(m_bin + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        // Without the execute permission the script could not be started, and every test would see
        // a start failure instead of the behaviour it is after.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The arguments the fake opener received; nullopt when it never ran.
    std::optional<QStringList> recorded() const
    {
        QFile f(m_record);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QStringList args;
        // Two arguments arrive as "a", NUL, "b", NUL, which splits into "a", "b" and an empty
        // tail. The tail is dropped below, while an argument that is itself empty would be kept.
        for (const QByteArray& a : f.readAll().split('\0'))
            args << QString::fromUtf8(a);
        args.removeLast(); // after the last terminator
        return args;
    }

    QTemporaryDir m_dir;
    QString m_bin, m_record;
    QByteArray m_oldPath;
};

TEST_F(DesktopFileOpenerTest, PassesAwkwardPathsAsOneArgument)
{
    // The folder name holds quotes, two forms of command substitution and a semicolon. Were the
    // path handed to a shell, it would be split or the touch would run, leaving the file "pwned"
    // that is looked for below.
    const QString folder = m_dir.path() + QStringLiteral("/My \"Docs\" $(touch pwned) `id` 'x'; rm -rf ~");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/receipt-12.pdf");
    QFile(path).open(QIODevice::WriteOnly);

    DesktopFileOpener opener; // found on PATH
    test::await(opener.openFile(path));
    EXPECT_EQ(recorded(), QStringList{path});
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFile::exists(m_dir.path() + QStringLiteral("/pwned")));
}

TEST_F(DesktopFileOpenerTest, OpensOnlyWebLinks)
{
    struct Row {
        const char* url;
        const char* passed; // nullptr: refused before anything starts
    };
    const Row rows[] = {
        {"https://etims.kra.go.ke/verify?Data=A B&x=1", "https://etims.kra.go.ke/verify?Data=A%20B&x=1"},
        {"HTTP://Example.com/", "http://example.com/"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.com/file", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"https://", nullptr},
        {"--help", nullptr},
    };
    DesktopFileOpener opener;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        // Each row starts without a record. Otherwise a refused link would appear to have been
        // opened, because the record of an earlier row would still be there.
        QFile::remove(m_record);
        const auto failure = test::awaitFailureText(opener.openUrl(QUrl(QString::fromLatin1(row.url))));
        if (row.passed) {
            // The streamed part is evaluated only when the expectation fails, which is when
            // failure holds a text, so the dereference is valid.
            EXPECT_FALSE(failure.has_value()) << *failure;
            EXPECT_EQ(recorded(), QStringList{QString::fromLatin1(row.passed)});
        } else {
            EXPECT_TRUE(failure.has_value());
            EXPECT_EQ(recorded(), std::nullopt);
        }
    }
}

TEST_F(DesktopFileOpenerTest, RefusesPathsThatAreNotAbsolute)
{
    DesktopFileOpener opener;
    // An empty path, a relative one, and one that an opener could take for an option.
    for (const QString& path : {QString(), QStringLiteral("receipt-1.pdf"), QStringLiteral("-n")}) {
        EXPECT_TRUE(test::awaitFailureText(opener.openFile(path)).has_value()) << path.toStdString();
        EXPECT_EQ(recorded(), std::nullopt);
    }
}

TEST_F(DesktopFileOpenerTest, OpenerFailuresAreReported)
{
    struct Row {
        QString program;
        const char* reason;
    };
    // The first program starts and exits with code 3; the second cannot be started at all. The two
    // must give different messages.
    const Row rows[] = {
        {QStringLiteral("failing-opener"), "No application is set to open"},
        {QStringLiteral("no-such-opener-anywhere"), "Cannot start no-such-opener-anywhere"},
    };
    for (const Row& row : rows) {
        DesktopFileOpener opener(row.program);
        const auto failure = test::awaitFailureText(opener.openFile(m_dir.path() + QStringLiteral("/r.pdf")));
        ASSERT_TRUE(failure.has_value()) << row.program.toStdString();
        EXPECT_NE(failure->find(row.reason), std::string::npos) << *failure;
    }
}

TEST_F(DesktopFileOpenerTest, NoApplicationForTheTypeIsItsOwnError)
{
    DesktopFileOpener opener(QStringLiteral("failing-opener")); // exits with xdg-open's code 3
    auto opening = opener.openFile(m_dir.path() + QStringLiteral("/r.pdf"));
    const std::exception_ptr failure = test::awaitFailure(std::move(opening));
    ASSERT_TRUE(failure);
    // The exception is rethrown so that its type is checked. Its text alone would not show that
    // callers can catch this case separately.
    EXPECT_THROW(std::rethrow_exception(failure), NoApplicationError);
}

TEST_F(DesktopFileOpenerTest, OpenerStillRunningAfterTheSettleTimeCountsAsOpened)
{
    // The script sleeps for 3 seconds but the settle time is 200 ms. The limit of 2500 ms below
    // lies between them, so an opener that waited for the process to end would miss it.
    DesktopFileOpener opener(QStringLiteral("lingering-opener"), 200ms);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(test::awaitFailureText(opener.openFile(m_dir.path() + QStringLiteral("/r.pdf"))).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
}

} // namespace
} // namespace orv

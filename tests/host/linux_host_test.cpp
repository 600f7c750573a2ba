// The Linux executable, started as a user would start it: its first frame, its exit codes and
// the folders it names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Every field is overwritten by run() before it returns, so a test works on plain values after the
// process object is gone.
struct Outcome {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// googletest builds a fresh fixture for each test, so every test has its own temporary home tree,
// and nothing written by one run is seen by the next.
class LinuxHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes googletest skip the test body, so no program is started
        // against a folder that does not exist.
        ASSERT_TRUE(m_root.isValid());
        QDir root(m_root.path());
        root.mkpath(QStringLiteral("home/.config"));
        root.mkpath(QStringLiteral("home/Documents"));
        root.mkpath(QStringLiteral("elsewhere"));
        // This comes after the mkpath() calls because opening a file does not create its parent
        // folder home/.config.
        writeDocumentsFolder(m_root.filePath(QStringLiteral("home/Documents")));
    }

    QString configHome() const { return m_root.filePath(QStringLiteral("home/.config")); }

    // Truncating lets a later call replace the entry that SetUp() wrote, which is how a test
    // redirects the Documents folder. The file is flushed and closed when dirs goes out of scope,
    // before run() starts the program that reads it.
    void writeDocumentsFolder(const QString& path)
    {
        QFile dirs(configHome() + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + path.toUtf8() + "\"\n");
    }

    // Works on a copy of the system environment that is given only to the child, so the test
    // process keeps its own HOME and a test may alter the result further before passing it to
    // run().
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("home/.local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_root.filePath(QStringLiteral("home/.cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Nothing is signed in, so no request goes out; a closed port keeps it that way.
        env.insert(QStringLiteral("ORVANTA_API_BASE_URL"), QStringLiteral("http://127.0.0.1:9/api/v1"));
        // The program has to end by itself, because run() only waits for it and counts a program
        // still running after 60 s as a failure.
        env.insert(QStringLiteral("ORVANTA_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("close"));
        return env;
    }

    // Started from a folder of its own, not the executable's.
    Outcome run(const QProcessEnvironment& env, const QStringList& arguments = {})
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_root.filePath(QStringLiteral("elsewhere")));
        process.start(QStringLiteral(ORVANTA_HOST_EXECUTABLE), arguments);
        Outcome outcome;
        // After the kill, the second wait lets the process end before its status and output are
        // read. ADD_FAILURE() does not return, so the caller still gets whatever the program had
        // printed by then.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the program did not end";
        }
        // Qt defines the exit code only for a normal exit, which is why the tests look at crashed
        // as well as at exitCode.
        outcome.crashed = process.exitStatus() == QProcess::CrashExit;
        outcome.exitCode = process.exitCode();
        outcome.out = QString::fromUtf8(process.readAllStandardOutput());
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    // Picks one name=value field from the line that contains "first-frame". The value ends at the
    // first white space, so it is expected percent-encoded and is decoded here:
    // "arguments=Caf%C3%A9" gives "Café". A missing field gives an empty string. The name goes
    // into the pattern unescaped and must consist of word characters.
    static QString detail(const QString& out, const QString& name)
    {
        const QRegularExpression field(QStringLiteral("first-frame .*\\b%1=(\\S*)").arg(name));
        return QUrl::fromPercentEncoding(field.match(out).captured(1).toUtf8());
    }

    // Its destructor removes the whole tree, including the database and settings that the program
    // left there.
    QTemporaryDir m_root;
};

TEST_F(LinuxHostTest, FirstFrameHasTheRootAndClosingEndsWithZero)
{
    // The accented argument checks that text outside ASCII survives the way into the program and
    // back out through its standard output.
    const Outcome outcome = run(environment(), {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("Caf\u00e9")});
    EXPECT_FALSE(outcome.crashed) << outcome.err.toStdString();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(detail(outcome.out, QStringLiteral("root")), QStringLiteral("1")) << outcome.out.toStdString();
    // Qt takes "-style fusion" for itself; the application still receives it.
    EXPECT_EQ(detail(outcome.out, QStringLiteral("arguments")), QStringLiteral("-style|fusion|Caf\u00e9"));
    EXPECT_EQ(detail(outcome.out, QStringLiteral("session_file")), configHome() + QStringLiteral("/Orvanta/Orvanta ERP.ini"));
    // The local database lands in the Documents folder, not the working directory.
    EXPECT_TRUE(QFile::exists(m_root.filePath(QStringLiteral("home/Documents/OrvantaERP/orvanta_erp.db"))));
    EXPECT_TRUE(QDir(m_root.filePath(QStringLiteral("elsewhere"))).isEmpty());
}

TEST_F(LinuxHostTest, AFailingStartUpStepEndsWithOneAndNamesTheStep)
{
    // A Documents folder inside a plain file cannot be made, not even by root.
    QFile blocker(m_root.filePath(QStringLiteral("home/blocker")));
    // Opening for writing and closing at once leaves an empty plain file, which is all that is
    // needed to block the path.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Replaces the folder entry from SetUp(), so this has to happen before environment() and run()
    // start the program.
    writeDocumentsFolder(blocker.fileName() + QStringLiteral("/Documents"));

    const Outcome outcome = run(environment());
    EXPECT_FALSE(outcome.crashed);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("Orvanta ERP could not start: opening the local database failed")))
        << outcome.err.toStdString();
    // The failed step must stop the start-up before any frame is reported, not merely change the
    // exit code.
    EXPECT_FALSE(outcome.out.contains(QStringLiteral("first-frame"))) << outcome.out.toStdString();
}

TEST_F(LinuxHostTest, NoDisplayEndsWithOneAndTheReason)
{
    QProcessEnvironment env = environment();
    // environment() selects the offscreen platform, which needs no display. The two variables
    // below are then removed because the copied system environment may name a working display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    const Outcome outcome = run(env);
    EXPECT_FALSE(outcome.crashed) << outcome.err.toStdString();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.err.contains(
        QStringLiteral("Orvanta ERP could not start: connecting to the display failed: could not connect to display")))
        << outcome.err.toStdString();
}

} // namespace

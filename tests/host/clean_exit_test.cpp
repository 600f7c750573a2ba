// A whole session ends cleanly: the Linux host's own entry, started as a program of its own, signs
// in against the stand-in service, opens the dashboard, the till and every module's first list,
// and is closed with the title bar's close button; it must then end by itself, with code 0.
//
// The same executable is both sides. As the child (ORVANTA_CLEAN_EXIT_CHILD set) it runs the
// host's entry with a driver that Qt starts with the application object, so the product itself
// carries nothing for this test.
#include "dev_service.h"
#include "linux_host.h"
#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/login_screen.h"
#include "shell/navigation.h"
#include "shell/title_bar.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kChildVariable = "ORVANTA_CLEAN_EXIT_CHILD";
const std::string kEmail = "demo@orvanta.test";
const std::string kPassword = "demo-till-2026";
// Fewer under the sanitizers, where each run takes several times as long.
#ifdef ORVANTA_CLEAN_EXIT_RUNS
constexpr int kRuns = ORVANTA_CLEAN_EXIT_RUNS;
#else
constexpr int kRuns = 50;
#endif
constexpr int kAtOnce = 4;
// Normally a run ends well under a second after its close; past this its stacks are taken.
constexpr qint64 kSlowExitMs = 5000;
// A run not ended this long after its close is stuck.
constexpr qint64 kStuckExitMs = 30000;

// ---- the child: drives the program it runs in ----

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

[[noreturn]] void giveUp(const QString& why)
{
    std::fprintf(stderr, "driver: %s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(3);
}

orv::OrvantaErpApp* findRoot()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* root = top->findChild<orv::OrvantaErpApp*>())
            return root;
    }
    return nullptr;
}

// One step per tick of the event loop, each waiting (within its own limit) for what it needs.
class Driver final : public QObject {
public:
    explicit Driver(int run) : m_run(run)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
        m_stepClock.start();
    }

private:
    enum class Step { FindSignIn, SigningIn, Visiting, Close, Done };

    void next(Step step)
    {
        m_step = step;
        m_stepClock.restart();
    }

    void tick()
    {
        if (m_step != Step::Done && m_stepClock.hasExpired(15000))
            giveUp(QStringLiteral("step %1 did not finish").arg(int(m_step)));
        switch (m_step) {
        case Step::FindSignIn: {
            m_root = findRoot();
            if (!m_root)
                return;
            auto* login = qobject_cast<orv::LoginScreen*>(m_root->router().loginScreen());
            if (!login || !login->isVisible())
                return;
            login->emailField()->setText(QString::fromStdString(kEmail));
            login->passwordField()->setText(QString::fromStdString(kPassword));
            login->submit();
            next(Step::SigningIn);
            return;
        }
        case Step::SigningIn:
            if (!m_root)
                giveUp(QStringLiteral("the root went away"));
            if (m_root->router().location() != QStringLiteral("/"))
                return;
            say("signed-in");
            m_visit = 0; // the dashboard first, then the till and each module's first list
            m_dwell.start();
            next(Step::Visiting);
            return;
        case Step::Visiting: {
            if (!m_root)
                giveUp(QStringLiteral("the root went away"));
            // A little longer on each screen from run to run: some runs close with requests
            // still in flight, others after every list has its rows.
            const int dwellMs = 20 + (m_run * 37 + m_visit * 11) % 180;
            if (!m_dwell.hasExpired(dwellMs))
                return;
            ++m_visit;
            if (m_visit >= int(orv::kBranchPaths.size())) {
                next(Step::Close);
                return;
            }
            m_root->router().go(orv::kBranchPaths[m_visit]);
            if (m_root->router().path() != orv::kBranchPaths[m_visit])
                giveUp(QStringLiteral("%1 did not open").arg(orv::kBranchPaths[m_visit]));
            m_dwell.restart();
            m_stepClock.restart();
            return;
        }
        case Step::Close: {
            auto* bar = m_root ? m_root->window()->findChild<orv::AppTitleBar*>() : nullptr;
            auto* close = bar ? bar->findChild<QAbstractButton*>(QStringLiteral("closeButton")) : nullptr;
            if (!close || !close->isVisible())
                giveUp(QStringLiteral("no title bar close button"));
            say("closing");
            next(Step::Done);
            m_timer.stop();
            close->click();
            // Still turning long after the close: the loop was never asked to end. Name what
            // keeps it going, for the failure message.
            QTimer::singleShot(3000, this, [] {
                QStringList shown;
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->isVisible())
                        shown << QString::fromLatin1(top->metaObject()->className()) + QLatin1Char(' ') +
                                     top->objectName();
                }
                std::fprintf(stderr, "driver: the loop still runs 3 s after the close; shown: %s\n",
                             shown.join(QStringLiteral(", ")).toLocal8Bit().constData());
                std::fflush(stderr);
            });
            return;
        }
        case Step::Done: return;
        }
    }

    int m_run;
    Step m_step = Step::FindSignIn;
    QTimer m_timer;
    QElapsedTimer m_stepClock;
    QElapsedTimer m_dwell;
    QPointer<orv::OrvantaErpApp> m_root;
    int m_visit = 0;
};

// Started by the application object's constructor; the driver itself begins once the loop runs.
void startDriver()
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        return;
    const int run = qEnvironmentVariableIntValue(kChildVariable);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [run] {
            // Stopped before the window closes; goes with the application object.
            (new Driver(run))->setParent(QCoreApplication::instance());
        },
        Qt::QueuedConnection);
}
Q_COREAPP_STARTUP_FUNCTION(startDriver)

// ---- the test: the stand-in service and the runs ----

class StandIn {
public:
    StandIn() : m_service(devserver::makeDevData(kEmail, kPassword, "clean-exit-token"))
    {
        m_service.registerRoutes(m_server);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~StandIn()
    {
        m_server.stop();
        m_thread.join();
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api/v1").arg(m_port); }

private:
    devserver::DevService m_service;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

struct ChildRun {
    int index = 0;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QProcess> process;
    QString out;
    QElapsedTimer sinceClose; // started when the child says it clicked close
    QElapsedTimer sinceStart;
    bool finished = false;
    bool killed = false;
    qint64 exitMs = -1;
    QString stacks;
    int looks = 0; // stack samples taken
};

// Every thread's stack of a child that did not end in time, so a hang names where it waits.
// Needs gdb; without it the run says so. Symbols only (--readnever): the split debug info of
// this build stops gdb before it prints the main thread otherwise.
QString stacksOf(qint64 pid)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return QStringLiteral("(no gdb on this machine: no stacks)\n");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gdb, {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"), QStringLiteral("-nx"),
                  QStringLiteral("--readnever"), QStringLiteral("-ex"), QStringLiteral("thread apply all bt 40")});
    if (!p.waitForFinished(60000))
        p.kill();
    return QString::fromLocal8Bit(p.readAll());
}

QProcessEnvironment childEnvironment(const ChildRun& run, const QString& baseUrl)
{
    const QString home = run.home->path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QString::number(run.index));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVANTA_API_BASE_URL"), baseUrl);
    // No credential store: the session is held in memory, and no test keyring is touched.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/orvanta-no-bus"));
    env.remove(QStringLiteral("ORVANTA_EXIT_AFTER_FIRST_FRAME"));
    return env;
}

TEST(CleanExitTest, SignInVisitEveryModuleAndCloseEndsByItselfWithZero)
{
    StandIn service;
    std::vector<std::unique_ptr<ChildRun>> runs;
    int started = 0;
    int live = 0;
    const auto startNext = [&] {
        auto run = std::make_unique<ChildRun>();
        run->index = started++;
        run->home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(run->home->isValid());
        QDir(run->home->path()).mkpath(QStringLiteral("Documents"));
        run->process = std::make_unique<QProcess>();
        run->process->setProcessEnvironment(childEnvironment(*run, service.baseUrl()));
        run->process->setWorkingDirectory(run->home->path());
        run->process->start(QCoreApplication::applicationFilePath(), {});
        run->sinceStart.start();
        ++live;
        runs.push_back(std::move(run));
    };

    while (started < kRuns || live > 0) {
        while (live < kAtOnce && started < kRuns)
            startNext();
        for (auto& run : runs) {
            if (run->finished)
                continue;
            QProcess& p = *run->process;
            p.waitForFinished(5);
            run->out += QString::fromUtf8(p.readAllStandardOutput());
            if (!run->sinceClose.isValid() && run->out.contains(QStringLiteral("closing\n")))
                run->sinceClose.start();
            if (p.state() == QProcess::NotRunning) {
                run->finished = true;
                run->exitMs = run->sinceClose.isValid() ? run->sinceClose.elapsed() : -1;
                --live;
                continue;
            }
            // A run still going 5 s after its close has its stacks taken, and again at 10 s:
            // on a machine loaded far past its cores a slow teardown (seen once, freeing memory
            // with every other thread idle) and a hang look alike until the second look. Only a
            // run that has not ended 30 s after its close is stuck; the session has a minute.
            if (run->sinceClose.isValid() && run->looks < 2 && run->sinceClose.hasExpired(kSlowExitMs * (run->looks + 1))) {
                run->stacks += QStringLiteral("---- %1 ms after the close:\n").arg(run->sinceClose.elapsed());
                run->stacks += stacksOf(p.processId());
                ++run->looks;
            }
            const bool late = run->sinceClose.isValid() ? run->sinceClose.hasExpired(kStuckExitMs)
                                                        : run->sinceStart.hasExpired(60000);
            if (late) {
                run->killed = true;
                p.kill();
                p.waitForFinished();
                run->finished = true;
                --live;
            }
        }
    }

    int clean = 0;
    qint64 slowest = 0;
    for (const auto& run : runs) {
        slowest = std::max(slowest, run->exitMs);
        QProcess& p = *run->process;
        const QString err = QString::fromUtf8(p.readAllStandardError());
        const std::string about = "run " + std::to_string(run->index) + ": " + run->out.toStdString() + err.toStdString();
        EXPECT_TRUE(run->out.contains(QStringLiteral("closing\n"))) << about;
        EXPECT_FALSE(run->killed) << "did not end by itself within " << kStuckExitMs / 1000 << " s of the close; "
                                  << about << "\n"
                                  << run->stacks.toStdString();
        if (!run->killed && run->looks > 0) {
            std::printf("run %d ended by itself %lld ms after its close, slower than %lld ms; its stacks then:\n%s\n",
                        run->index, static_cast<long long>(run->exitMs), static_cast<long long>(kSlowExitMs),
                        run->stacks.toLocal8Bit().constData());
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << about;
        EXPECT_EQ(p.exitCode(), 0) << about;
        if (!run->killed && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && run->exitMs >= 0)
            ++clean;
    }
    EXPECT_EQ(clean, kRuns);
    std::printf("%d of %d runs ended by themselves with 0; the slowest %lld ms after its close\n", clean, kRuns,
                static_cast<long long>(slowest));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return orv::host::runLinuxHost(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

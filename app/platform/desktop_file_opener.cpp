/*
 * Hands a path or link to the opener program as its single argument and judges success by how that
 * program behaves. Both public methods check their input and then await run, which waits in two
 * stages: first for the process to start, then for it to exit or for the settle time to pass. An
 * early exit is judged by its status and code, while a program still running counts as success and
 * outlives the call. The waits rely on a running event loop.
 */
#include "platform/desktop_file_opener.h"

#include <QCoroFuture>
#include <QCoroProcess>
#include <QFuture>
#include <QPromise>
#include <QProcess>

#include <memory>

namespace orv {

DesktopFileOpener::DesktopFileOpener(QString program, std::chrono::milliseconds settleTime)
    : m_program(std::move(program)), m_settleTime(settleTime)
{
}

QCoro::Task<void> DesktopFileOpener::openFile(QString absolutePath)
{
    if (!isOpenablePath(absolutePath))
        throw PlatformError(QStringLiteral("Only local files with an absolute path can be opened"));
    auto running = run(absolutePath);
    co_await std::move(running);
}

QCoro::Task<void> DesktopFileOpener::openUrl(QUrl url)
{
    if (!isOpenableLink(url))
        throw PlatformError(QStringLiteral("Only http and https links can be opened"));
    // The encoded form keeps the link in plain ASCII; a space in its path is passed as %20.
    auto running = run(url.toString(QUrl::FullyEncoded));
    co_await std::move(running);
}

namespace {

// Resolves once the program is running (true) or could not be started (false).
QFuture<bool> startOutcome(QProcess& process)
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto settle = [promise](bool started) {
        // The state check and a later signal may both report; the first outcome stands.
        if (promise->future().isFinished())
            return;
        promise->addResult(started);
        promise->finish();
    };
    // The process may have settled before the connections below exist, and that signal would be
    // missed. A process still starting falls through and is settled by a signal.
    if (process.state() == QProcess::Running)
        settle(true);
    else if (process.state() == QProcess::NotRunning)
        settle(false);
    QObject::connect(&process, &QProcess::started, &process, [settle] { settle(true); });
    // Other errors do not decide the start; a crash is read from the exit status in run.
    QObject::connect(&process, &QProcess::errorOccurred, &process, [settle](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            settle(false);
    });
    return promise->future();
}

} // namespace

QCoro::Task<void> DesktopFileOpener::run(QString argument)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(m_program);
    process->setArguments({argument});
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    // Copied before the first suspension, so nothing after it reads the object's members.
    const QString program = m_program;
    const auto settle = m_settleTime;

    process->start(QIODevice::ReadOnly);
    auto starting = startOutcome(*process);
    if (!co_await std::move(starting))
        throw PlatformError(QStringLiteral("Cannot start %1: %2").arg(program, process->errorString()));
    auto watched = qCoro(*process);
    auto finishing = watched.waitForFinished(settle);
    if (!co_await std::move(finishing)) {
        // Still running, so the viewer is up. Destroying the QProcess would kill it:
        // let it delete itself when it ends.
        QProcess* running = process.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        co_return;
    }
    // Tested before the exit code, which means something only after a normal exit.
    if (process->exitStatus() == QProcess::CrashExit)
        throw PlatformError(QStringLiteral("%1 stopped unexpectedly").arg(program));
    // xdg-open's code for "no application found" (the desktop has none set for the type).
    constexpr int kNoApplication = 3;
    if (process->exitCode() == kNoApplication)
        throw NoApplicationError(QStringLiteral("No application is set to open %1").arg(argument));
    // With xdg-open, code 3 has already become NoApplicationError, while 4 gives "xdg-open failed
    // with exit code 4".
    if (process->exitCode() != 0)
        throw PlatformError(QStringLiteral("%1 failed with exit code %2").arg(program).arg(process->exitCode()));
}

} // namespace orv

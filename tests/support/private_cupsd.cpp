/*
 * Runs a throwaway cupsd as a child process inside a temporary folder and lets tests read back
 * what was printed. start() lays out the folder tree, writes the backend script and two
 * configuration files, launches the scheduler and polls for its socket. The queue methods run the
 * CUPS command-line tools against that socket, so they need a successful start() first. A printed
 * job goes from the scheduler through the shell backend into the capture folder, where
 * waitForJobs() finds it. A failed start or tool call leaves its reason in m_error.
 */
#include "support/private_cupsd.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace orv::test {
namespace {

// A short write counts as a failure. Empty perms keep the mode the file already has after opening;
// otherwise the call also fails when the mode cannot be set.
bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions perms = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return false;
    f.close();
    return perms == QFile::Permissions{} || f.setPermissions(perms);
}

// Looks in PATH first, then in the two fixed folders, because an ordinary user's PATH often leaves
// out /usr/sbin. Empty when neither search finds the program.
QString sbin(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return found;
}

// Stores the job's data and then its title; the title file marks a finished job.
const char kCaptureBackend[] = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Test capture"'
  exit 0
fi
dir="${DEVICE_URI#capture:}"
if [ $# -ge 6 ]; then cat "$6" > "$dir/job-$1.part"; else cat > "$dir/job-$1.part"; fi
mv "$dir/job-$1.part" "$dir/job-$1.pdf"
printf '%s' "$3" > "$dir/job-$1.title.part"
mv "$dir/job-$1.title.part" "$dir/job-$1.title"
exit 0
)";

} // namespace

QString PrivateCupsd::cupsdProgram() { return sbin(QStringLiteral("cupsd")); }

// The path must stay short: socketPath() lies in this folder, and a Unix socket address holds only
// about a hundred bytes.
PrivateCupsd::PrivateCupsd() : m_dir(QStringLiteral("/tmp/orvanta-cupsd-XXXXXX")) {}

// Asks cupsd to exit and kills it only after five seconds. The process should be gone before m_dir
// is destroyed, since that removes the folder the scheduler works in.
PrivateCupsd::~PrivateCupsd()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(2000);
        }
    }
}

QString PrivateCupsd::socketPath() const { return m_dir.path() + QStringLiteral("/cups.sock"); }

bool PrivateCupsd::start()
{
    const QString cupsd = cupsdProgram();
    if (cupsd.isEmpty() || !m_dir.isValid()) {
        m_error = QStringLiteral("cupsd is not installed");
        return false;
    }
    const QString root = m_dir.path();
    // QTemporaryDir makes the folder private to its owner. Mode 0755 opens it for traversal, so
    // helpers that a root scheduler runs under an unprivileged account can still reach what lies
    // below.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QDir dir(root);
    for (const char* sub : {"etc", "etc/ppd", "etc/ssl", "lib", "lib/backend", "spool", "spool/tmp", "cache", "state",
                            "log", "capture"})
        dir.mkpath(QString::fromLatin1(sub));
    // The scheduler's helpers come from the system; only the backend is ours.
    for (const char* sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub), root + QStringLiteral("/lib/") + QString::fromLatin1(sub));
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Others may write here too, so jobs can be stored even if the backend runs as a different
    // user from the test.
    QFile::setPermissions(root + QStringLiteral("/capture"), ownerOnly | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    // CUPS picks a backend by the scheme of the device URI, so this file name has to match the
    // "capture:" in addPrinter().
    if (!writeFile(root + QStringLiteral("/lib/backend/capture"), kCaptureBackend, ownerOnly)) {
        m_error = QStringLiteral("cannot write the capture backend");
        return false;
    }

    const QByteArray r = root.toUtf8();
    // With the socket as the only Listen line no network port is opened. No authentication and an
    // allow-all policy let the admin tools change queues without a password prompt.
    const QByteArray conf = "Listen " + socketPath().toUtf8() + "\n"
                            "LogLevel warn\n"
                            "Browsing No\n"
                            "BrowseLocalProtocols none\n"
                            "DefaultAuthType None\n"
                            "WebInterface No\n"
                            "JobRetryLimit 0\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n"
                            "DefaultPolicy default\n";
    // Apart from DataDir, which is the installed shared data, the paths lie under root, so the
    // system's own scheduler files are not used. start() reads ErrorLog back when the socket fails
    // to appear.
    const QByteArray files = "ServerRoot " + r + "/etc\n"
                             "ServerBin " + r + "/lib\n"
                             "DataDir /usr/share/cups\n"
                             "RequestRoot " + r + "/spool\n"
                             "TempDir " + r + "/spool/tmp\n"
                             "CacheDir " + r + "/cache\n"
                             "StateDir " + r + "/state\n"
                             "ErrorLog " + r + "/log/error_log\n"
                             "AccessLog " + r + "/log/access_log\n"
                             "PageLog " + r + "/log/page_log\n"
                             "ServerKeychain " + r + "/etc/ssl\n"
                             "SystemGroup root\n"
                             "FileDevice No\n";
    if (!writeFile(root + QStringLiteral("/etc/cupsd.conf"), conf) || !writeFile(root + QStringLiteral("/etc/cups-files.conf"), files)) {
        m_error = QStringLiteral("cannot write the scheduler configuration");
        return false;
    }

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground. If it went to the background, m_cupsd would follow a
    // process that has already exited, and the destructor could not stop the real scheduler.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
    if (!m_cupsd.waitForStarted(5000)) {
        m_error = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }
    // A started process has not necessarily opened its socket yet, so the socket file gets up to
    // 15 seconds to appear.
    QDeadlineTimer deadline(15000);
    while (!QFileInfo::exists(socketPath())) {
        if (m_cupsd.state() == QProcess::NotRunning || deadline.hasExpired()) {
            QFile log(root + QStringLiteral("/log/error_log"));
            log.open(QIODevice::ReadOnly);
            m_error = QStringLiteral("cupsd did not open its socket: ") + QString::fromUtf8(m_cupsd.readAll())
                + QString::fromUtf8(log.readAll());
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// Runs one CUPS tool to its end. The socket is passed both as -h and in CUPS_SERVER, so the tool
// talks to this scheduler and not the system's; -h stands before args so that it holds when the
// queue options are handled.
bool PrivateCupsd::admin(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    p.setProcessEnvironment(env);
    p.start(sbin(program), QStringList{QStringLiteral("-h"), socketPath()} + args);
    // Covers a tool that cannot be started, takes over 20 seconds or exits with a non-zero code.
    // QProcess kills one that is still running when p goes out of scope.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        m_error = program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAll());
        return false;
    }
    return true;
}

// The device URI carries the target folder, as in capture:/tmp/orvanta-cupsd-Ab12Cd/capture; the
// backend strips the scheme and stores its files in the rest.
bool PrivateCupsd::addPrinter(const QString& name)
{
    // -E after -p enables the queue and makes it accept jobs.
    return admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                             QStringLiteral("capture:") + m_dir.path() + QStringLiteral("/capture")});
}

bool PrivateCupsd::setDefault(const QString& name) { return admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}); }

bool PrivateCupsd::removePrinter(const QString& name) { return admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}); }

// Only new jobs are refused; the queue itself is not disabled.
bool PrivateCupsd::rejectJobs(const QString& name, const QString& reason)
{
    return admin(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, name});
}

// Counts the jobs since start(), not since the last call: after two jobs, a test that prints a
// third waits for 3 and gets all three. More than count may come back. nullopt means a timeout or
// a file that could not be opened.
std::optional<std::vector<PrivateCupsd::Job>> PrivateCupsd::waitForJobs(int count, int timeoutMs) const
{
    const QDir capture(m_dir.path() + QStringLiteral("/capture"));
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QStringList titles = capture.entryList({QStringLiteral("job-*.title")}, QDir::Files);
        if (titles.size() >= count) {
            // Compares ids as numbers, since as text job-10.title would sort before job-9.title.
            // The first section() turns job-10.title into 10.title, the second into 10.
            std::sort(titles.begin(), titles.end(), [](const QString& a, const QString& b) {
                return a.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toInt()
                    < b.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toInt();
            });
            std::vector<Job> jobs;
            for (const QString& t : titles) {
                QFile title(capture.filePath(t));
                QFile data(capture.filePath(QString(t).replace(QStringLiteral(".title"), QStringLiteral(".pdf"))));
                if (!title.open(QIODevice::ReadOnly) || !data.open(QIODevice::ReadOnly))
                    return std::nullopt;
                jobs.push_back({QString::fromUtf8(title.readAll()), data.readAll()});
            }
            return jobs;
        }
        // Checked after the listing, so a timeout of 0 still looks once.
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(50);
    }
}

} // namespace orv::test

/*
 * Lets a test meet a full disk by running that same test again in a child process. In the parent,
 * folder() is empty and runChild() starts the test binary filtered to the current test, passing
 * the way and the folder in an environment variable. In the child, folder() gives the path and
 * fill() uses up the room. A small tmpfs in a private mount namespace is tried first; where that
 * is refused, a second child gets a file-size limit of zero instead.
 */
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <iostream>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace orv::test {

namespace {

// "<way>:<folder>" in the child's environment.
constexpr const char* kVariable = "ORVANTA_TEST_FULL_DISK";
const QString kTmpfs = QStringLiteral("tmpfs");
const QString kSizeLimit = QStringLiteral("limit");
// The child's exit status when it could not make its namespace or mount.
constexpr int kNoNamespace = 86;
constexpr long kTmpfsMagic = 0x01021994;

// Takes the part before the first colon, while folder() takes everything after it, so a path that
// itself contains colons stays whole.
QString way() { return qEnvironmentVariable(kVariable).section(QLatin1Char(':'), 0, 0); }

#ifdef Q_OS_LINUX
// Runs in the child between fork and exec: system calls only, on data prepared beforehand.
void writeAll(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)!::write(fd, text.constData(), size_t(text.size()));
    ::close(fd);
}

void enterNamespaceWithTmpfs(const QByteArray& folder, const QByteArray& uidMap, const QByteArray& gidMap)
{
    // A new user namespace gives an ordinary user the right to mount inside it.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // Must come before the gid map: the kernel refuses that write from an unprivileged process
        // until setgroups is denied.
        writeAll("/proc/self/setgroups", "deny");
        writeAll("/proc/self/uid_map", uidMap);
        writeAll("/proc/self/gid_map", gidMap);
    } else if (::unshare(CLONE_NEWNS) != 0) { // root where user namespaces are switched off
        ::_exit(kNoNamespace);
    }
    // Private first, so the mount below never reaches the machine's own namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
        ::_exit(kNoNamespace);
}
#endif

} // namespace

// Empty when the variable is not set, which is how a test knows that it is the parent.
QString FullDisk::folder()
{
    const QString value = qEnvironmentVariable(kVariable);
    return value.section(QLatin1Char(':'), 1);
}

void FullDisk::fill()
{
#ifdef Q_OS_LINUX
    const QString dir = folder();
    ASSERT_FALSE(dir.isEmpty()) << "fill() belongs to the child run";
    if (way() == kSizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Only the soft limit drops, but it holds for the whole process: no regular file can grow
        // anywhere, not just in the folder.
        limit.rlim_cur = 0;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0) << std::strerror(errno);
        return;
    }
    const QByteArray path = QFile::encodeName(dir);
    struct statfs fs {};
    ASSERT_EQ(::statfs(path.constData(), &fs), 0) << std::strerror(errno);
    // This check and the next keep the loop below from filling a real disk: the folder must be a
    // tmpfs of at most 1 MiB, which the 64k mount meets.
    ASSERT_EQ(long(fs.f_type), kTmpfsMagic) << "the folder is not the child's own tmpfs";
    ASSERT_LE(std::uint64_t(fs.f_blocks) * std::uint64_t(fs.f_bsize), std::uint64_t(1) << 20);
    const QByteArray filler = QFile::encodeName(dir + QStringLiteral("/filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    char block[4096] = {};
    // A short write still counts as progress; the loop ends when not one more byte fits.
    while (::write(fd, block, sizeof block) > 0) {
    }
    // Saved at once, because close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    ASSERT_EQ(error, ENOSPC) << std::strerror(error);
    struct statvfs left {};
    ASSERT_EQ(::statvfs(path.constData(), &left), 0);
    ASSERT_EQ(left.f_bavail, 0u);
#else
    FAIL() << "no full disk on this platform";
#endif
}

void FullDisk::runChild()
{
#ifdef Q_OS_LINUX
    // Null outside a running test, so runChild() must be called from a test body.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(folder));

    const QByteArray folderBytes = QFile::encodeName(folder);
    // Maps root inside the namespace to the current user, for example "0 1000 1" for uid 1000. The
    // text is built here because the child must not allocate between fork and exec.
    const QByteArray uidMap = "0 " + QByteArray::number(::getuid()) + " 1\n";
    const QByteArray gidMap = "0 " + QByteArray::number(::getgid()) + " 1\n";
    QString refused;
    for (const QString& how : {kTmpfs, kSizeLimit}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kVariable), how + QLatin1Char(':') + folder);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        if (how == kTmpfs)
            child.setChildProcessModifier([&] { enterNamespaceWithTmpfs(folderBytes, uidMap, gidMap); });
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
        ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
        const bool ended = child.waitForFinished(240'000);
        const QByteArray output = child.readAll();
        if (!ended) {
            child.kill();
            child.waitForFinished();
            FAIL() << "the child run did not end:\n" << output.toStdString();
        }
        // The child left before exec, so no test has run yet and the next way can be tried.
        if (how == kTmpfs && child.exitStatus() == QProcess::NormalExit && child.exitCode() == kNoNamespace) {
            refused = QStringLiteral("no user and mount namespace here; ");
            continue;
        }
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        if (output.contains("[  SKIPPED ]"))
            GTEST_SKIP() << output.toStdString();
        // An exit code of 0 is not enough: a filter that matches no test also ends that way.
        EXPECT_TRUE(output.contains(QByteArray("[       OK ] ") + name.toUtf8()))
            << "the child did not run " << name.toStdString() << ":\n" << output.toStdString();
        if (!refused.isEmpty())
            std::cout << refused.toStdString() << "ran under a file-size limit instead\n";
        // The first way that really ran decides the result; the limit is not tried after a tmpfs
        // run.
        return;
    }
#else
    GTEST_SKIP() << "a full disk for a test is made on Linux only";
#endif
}

} // namespace orv::test

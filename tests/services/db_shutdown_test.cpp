// The process's shutdown closes and removes the local database's connection on the worker that
// owns it, while the application object still lives (the SQL driver's own clean-up at exit
// then finds nothing to do). The shutdown runs once per process, so it runs in a child.
#include "core/shutdown.h"
#include "services/db_service.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <cstdio>

namespace orv {
namespace {

const char* const kChildVariable = "ORVANTA_DB_SHUTDOWN_CHILD";

TEST(DbShutdownTest, ChildOpensTheDatabaseAndShutsDown)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs only as the child of TheShutdownClosesTheDatabaseWhileTheApplicationLives";
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    DbService::setDocumentsRootForTesting(documents.path());
    test::await(DbService::init());
    test::await(DbService::setSetting(QStringLiteral("selected_printer"), QStringLiteral("Till")));
    ASSERT_EQ(QSqlDatabase::connectionNames().size(), 1);

    shutdown::run();

    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty()) << QSqlDatabase::connectionNames().join(u',').toStdString();
    if (QSqlDatabase::connectionNames().isEmpty())
        std::printf("closed while the application lives\n");
}

TEST(DbShutdownTest, TheShutdownClosesTheDatabaseWhileTheApplicationLives)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DbShutdownTest.ChildOpensTheDatabaseAndShutsDown")});
    ASSERT_TRUE(child.waitForFinished(60000)) << "the child did not end";
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("closed while the application lives"))) << out.toStdString();
}

} // namespace
} // namespace orv

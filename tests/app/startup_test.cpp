// Start-up: the stored session decides the window and the first location; every step runs in
// order, and a failing one is named and ends start-up before the root.
#include "app_test_env.h"
#include "main.h"
#include "orvanta_erp_app.h"
#include "platform/platform_error.h"
#include "platform/sqlite_library.h"
#include "router.h"
#include "screens/dashboard_screen.h"
#include "screens/login_screen.h"
#include "services/api_config.h"
#include "services/receipt_service.h"

#include <QCoro/QCoroSignal>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace orv {
namespace {

using test::AppTestEnv;

// A library whose check, begun at registration, found the driver missing.
class MissingSqliteLibrary final : public SqliteLibrary {
public:
    void ensureAvailable() override { throw PlatformError(QStringLiteral("the Qt SQLite driver (QSQLITE) is not installed")); }
    QString version() const override { return {}; }
};

class StartupTest : public AppTestEnv {
protected:
    OrvantaErpApp* start() { return test::await(runApplication()); }
};

TEST_F(StartupTest, StoredSessionDecidesWindowAndFirstLocation)
{
    struct Case {
        const char* what;
        std::function<void(StartupTest&)> prepare;
        bool signedIn;
    };
    const Case cases[] = {
        {"nothing stored", [](StartupTest&) {}, false},
        {"token without a user", [](StartupTest& t) {
             t.storeSession();
             t.removeStored(AuthStorage::kUserKey);
         }, false},
        {"token without an organisation", [](StartupTest& t) {
             t.storeSession();
             t.removeStored(AuthStorage::kOrganizationKey);
         }, false},
        {"user record damaged", [](StartupTest& t) {
             t.storeSession();
             t.setStored(AuthStorage::kUserKey, QStringLiteral(R"({"id":"u-1","email":)"));
         }, false},
        {"complete session", [](StartupTest& t) { t.storeSession(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.prepare(*this);

        OrvantaErpApp* root = start();
        ASSERT_NE(root, nullptr);
        const WindowOptions& options = window->options();
        EXPECT_EQ(options.minimumSize, QSize(900, 600));
        EXPECT_EQ(options.title, QStringLiteral("Orvanta ERP"));
        EXPECT_TRUE(options.systemTitleBarHidden);
        EXPECT_TRUE(options.windowButtonsVisible);
        EXPECT_TRUE(options.center);
        EXPECT_EQ(options.backgroundColor.alpha(), 0);
        EXPECT_EQ(window->content(), root);

        const QStringList readyCalls = window->calls().mid(window->calls().indexOf(QStringLiteral("ready")));
        if (c.signedIn) {
            EXPECT_FALSE(options.size.has_value()); // keeps the size it has
            EXPECT_EQ(readyCalls, (QStringList{"ready", "center", "maximize", "show", "focus", "readyDone", "setContent"}));
            EXPECT_TRUE(window->isMaximized());
            EXPECT_EQ(root->router().location(), QStringLiteral("/"));
            ASSERT_NE(root->router().branches(), nullptr);
            EXPECT_NE(qobject_cast<DashboardScreen*>(root->router().branches()->currentWidget()), nullptr);
        } else {
            EXPECT_EQ(options.size, std::optional<QSize>(QSize(1100, 680)));
            // The sign-in root is made while the database opens and is in place before the
            // window shows, so the first frame has it laid out.
            EXPECT_EQ(readyCalls, (QStringList{"ready", "show", "focus", "readyDone"}));
            EXPECT_EQ(window->calls().count(QStringLiteral("setContent")), 1);
            EXPECT_LT(window->calls().indexOf(QStringLiteral("setContent")), window->calls().indexOf(QStringLiteral("ready")));
            EXPECT_FALSE(window->isMaximized());
            EXPECT_EQ(root->router().location(), QStringLiteral("/login"));
            EXPECT_NE(qobject_cast<LoginScreen*>(root->router().loginScreen()), nullptr);
        }
    }
}

TEST_F(StartupTest, StepsRunInOrderAndCreateTheReceiptsFolder)
{
    start();
    EXPECT_EQ(window->calls().value(0), QStringLiteral("ensureInitialized"));
    EXPECT_TRUE(QFileInfo::exists(DbService::databasePath()));
    EXPECT_TRUE(QFileInfo(ReceiptService().receiptsDirectory()).isDir());
}

TEST_F(StartupTest, ReceiptsFolderThatCannotBeMadeDoesNotStopStartUp)
{
    // A file where the folder should be.
    const QString receipts = ReceiptService().receiptsDirectory();
    QDir(receipts).removeRecursively(); // made by an earlier start in this process
    ASSERT_TRUE(QDir().mkpath(QFileInfo(receipts).path()));
    QFile blocker(receipts);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OrvantaErpApp* root = start();
    EXPECT_NE(root, nullptr);
    EXPECT_TRUE(window->isShown());
    blocker.remove();
}

TEST_F(StartupTest, FailingStepIsNamedAndTheRootNeverStarts)
{
    struct Case {
        const char* what;
        std::function<void(StartupTest&)> breakIt;
        QString step;
    };
    const Case cases[] = {
        {"window manager", [](StartupTest& t) { t.window->failInitialization(QStringLiteral("no display")); },
         QStringLiteral("the window manager")},
        {"preferences store", [](StartupTest& t) { ASSERT_TRUE(QDir().mkpath(t.prefsPath)); },
         QStringLiteral("restoring the stored session")},
        {"SQLite library", [](StartupTest&) { platform().setSqlite(std::make_shared<MissingSqliteLibrary>()); },
         QStringLiteral("the SQLite library")},
        {"database", [](StartupTest& t) {
             QFile file(t.documents); // the Documents root is a plain file
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }, QStringLiteral("opening the local database")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.breakIt(*this);

        std::optional<StartupFailure> failure;
        try {
            start();
        } catch (const StartupFailure& f) {
            failure = f;
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->step(), c.step);
        EXPECT_FALSE(failure->reason().isEmpty());
        EXPECT_FALSE(window->optionsApplied());
        EXPECT_EQ(window->content(), nullptr);
        // A sign-in root made while the database opened goes with the failure.
        const QWidgetList widgets = QApplication::allWidgets();
        EXPECT_TRUE(std::none_of(widgets.begin(), widgets.end(),
                                 [](QWidget* w) { return qobject_cast<OrvantaErpApp*>(w) != nullptr; }));

        testing::internal::CaptureStderr();
        const int code = reportStartupFailure(*failure);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_NE(code, 0);
        EXPECT_NE(written.find("could not start: " + c.step.toStdString() + " failed: "), std::string::npos) << written;
    }
}

// A Secret Service that takes the call and never answers (locked, hung).
class SilentCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        auto never = qCoro(&m_never, &QTimer::timeout);
        co_await std::move(never);
        co_return std::nullopt;
    }
    QCoro::Task<void> write(QString, QString) override { co_return; }
    QCoro::Task<void> remove(QString) override { co_return; }

private:
    QTimer m_never; // never started
};

TEST_F(StartupTest, CredentialStoreThatNeverAnswersStartsSignedOutWithinTheLimit)
{
    using namespace std::chrono_literals;
    storeSession();
    AuthStorage::setCredentialStoreForTesting(std::make_shared<SilentCredentialStore>());
    AuthStorage::setTokenReadLimitForTesting(300ms);

    QElapsedTimer elapsed;
    elapsed.start();
    testing::internal::CaptureStderr();
    OrvantaErpApp* root = start();
    const std::string written = testing::internal::GetCapturedStderr();
    AuthStorage::setTokenReadLimitForTesting(0ms);

    ASSERT_NE(root, nullptr);
    EXPECT_GE(elapsed.elapsed(), 300);
    EXPECT_LT(elapsed.elapsed(), 3000);
    EXPECT_TRUE(window->isShown());
    EXPECT_EQ(root->router().location(), QStringLiteral("/login"));
    EXPECT_EQ(AuthStorage::current(), nullptr);
    EXPECT_NE(written.find("credential store did not answer"), std::string::npos) << written;
    EXPECT_EQ(AuthStorage::kTokenReadLimit, 5000ms);
}

TEST_F(StartupTest, AddressWithAUserNameIsAFailedStepThatDoesNotShowIt)
{
    ApiConfig::setBaseUrlForTesting({});
    qputenv(ApiConfig::kEnvironmentVariable, "https://admin:hunter2@erp.example.co.ke/api/v1");
    std::optional<StartupFailure> failure;
    try {
        start();
    } catch (const StartupFailure& f) {
        failure = f;
    }
    qunsetenv(ApiConfig::kEnvironmentVariable);
    ApiConfig::setBaseUrlForTesting({});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step(), QStringLiteral("reading the server address"));
    EXPECT_TRUE(failure->message().contains(QStringLiteral("erp.example.co.ke"))) << failure->message().toStdString();
    EXPECT_FALSE(failure->message().contains(QStringLiteral("hunter2"))) << failure->message().toStdString();
    EXPECT_FALSE(failure->message().contains(QStringLiteral("admin"))) << failure->message().toStdString();
    EXPECT_EQ(window->content(), nullptr);
}

TEST_F(StartupTest, MissingWindowControllerIsAFailedStep)
{
    platform().setWindowController(nullptr);
    EXPECT_THROW(start(), StartupFailure);
}

} // namespace
} // namespace orv

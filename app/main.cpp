#include "main.h"

#include "orvanta_erp_app.h"
#include "platform/platform_registry.h"
#include "platform/sqlite_library.h"
#include "platform/window_sizes.h"
#include "providers/app_state.h"
#include "services/api_config.h"
#include "services/auth_storage.h"
#include "services/db_service.h"
#include "services/receipt_service.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
#include <functional>
#include <memory>

namespace orv {

namespace {

// Runs one step; any failure becomes a StartupFailure that names it.
QCoro::Task<void> runStep(QString step, std::function<QCoro::Task<void>()> work)
{
    QString reason;
    try {
        auto working = work();
        co_await std::move(working);
        co_return;
    } catch (const StartupFailure&) {
        throw;
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("unknown error");
    }
    throw StartupFailure(std::move(step), std::move(reason));
}

} // namespace

StartupFailure::StartupFailure(QString step, QString reason)
    : std::runtime_error((step + QStringLiteral(": ") + reason).toStdString()), m_step(std::move(step)),
      m_reason(std::move(reason))
{
}

QString StartupFailure::message() const
{
    return QStringLiteral("Orvanta ERP could not start: %1 failed: %2").arg(m_step, m_reason);
}

QCoro::Task<OrvantaErpApp*> runApplication()
{
    std::shared_ptr<WindowController> window = platform().windowController();
    if (!window)
        throw StartupFailure(QStringLiteral("the window manager"), QStringLiteral("no window controller is registered"));

    // The database opens on its own thread while the session and the address are read.
    DbService::beginInit();
    auto windowManager = runStep(QStringLiteral("the window manager"), [&] { return window->ensureInitialized(); });
    co_await std::move(windowManager);
    auto session = runStep(QStringLiteral("restoring the stored session"), [] { return AuthStorage::init(); });
    co_await std::move(session);
    // A refused address is reported now (without any user name or password in it), not at the
    // first call.
    auto address = runStep(QStringLiteral("reading the server address"), []() -> QCoro::Task<void> {
        ApiConfig::load();
        co_return;
    });
    co_await std::move(address);
    const bool signedIn = AuthStorage::current() != nullptr; // read once, here
    // Signed out, the first screen needs neither the database nor the receipts folder: it is
    // made while the SQLite driver is checked and the database opens.
    std::unique_ptr<OrvantaErpApp> early;
    if (!signedIn) {
        appState();
        early = std::make_unique<OrvantaErpApp>(window->contentParent());
    }
    // The host began checking the library at registration; a missing driver is named as such.
    if (std::shared_ptr<SqliteLibrary> sqlite = platform().sqlite()) {
        auto library = runStep(QStringLiteral("the SQLite library"), [&]() -> QCoro::Task<void> {
            sqlite->ensureAvailable();
            co_return;
        });
        co_await std::move(library);
    }
    auto database = runStep(QStringLiteral("opening the local database"), [] { return DbService::init(); });
    co_await std::move(database);
    // A folder that cannot be created is retried by the next receipt save. The service is named
    // too: the task may still refer to it after this statement.
    const ReceiptService receipts;
    auto receiptsFolder = receipts.ensureReceiptsFolder();
    co_await std::move(receiptsFolder);

    WindowOptions options;
    if (!signedIn)
        options.size = signedOutWindowSize();
    options.center = true;
    options.minimumSize = kMinimumWindowSize;
    options.backgroundColor = Qt::transparent;
    options.title = QStringLiteral("Orvanta ERP");
    options.systemTitleBarHidden = true;
    options.windowButtonsVisible = true;

    // Set before the window shows, the early root is laid out for the first frame.
    OrvantaErpApp* root = early.release();
    if (root)
        window->setContent(root);
    auto showing = runStep(QStringLiteral("preparing the window"), [&] {
        return window->waitUntilReadyToShow(options, [window, signedIn]() -> QCoro::Task<void> {
            if (signedIn) {
                window->center();
                window->maximize();
            }
            window->show();
            window->focus();
            co_return;
        });
    });
    co_await std::move(showing);

    // The root state scope lives for the process; the root is the window's content.
    appState();
    if (!root) {
        root = new OrvantaErpApp(window->contentParent());
        window->setContent(root);
    }
    co_return root;
}

int reportStartupFailure(const StartupFailure& failure)
{
    const QString text = failure.message();
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    const QString platformName = QGuiApplication::platformName();
    const bool hasDisplay = qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                            platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
    if (hasDisplay)
        QMessageBox::critical(nullptr, QStringLiteral("Orvanta ERP"), text);
    return 1;
}

} // namespace orv

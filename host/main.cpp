// The executable: prepares the process, creates the main window, registers the platform
// services, starts the application library and runs the event loop.
#include "first_frame_probe.h"
#include "main.h"
#include "platform/cups_printing_service.h"
#include "platform/desktop_file_opener.h"
#include "platform/platform_registry.h"
#include "platform/qt_display_information.h"
#include "platform/qt_sqlite_library.h"
#include "platform/qt_window_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Registers the Linux services in their fixed order. A service that cannot be provided fails
// start-up with the step's name.
void registerPlatform(const std::shared_ptr<orv::QtWindowController>& window)
{
    auto step = [](const QString& name, const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            throw orv::StartupFailure(name, QString::fromUtf8(e.what()));
        }
    };
    orv::PlatformRegistry& registry = orv::platform();
    step(QStringLiteral("the printing service"),
         [&] { registry.setPrinting(std::make_shared<orv::CupsPrintingService>()); });
    step(QStringLiteral("the display information"),
         [&] { registry.setDisplayInformation(std::make_shared<orv::QtDisplayInformation>()); });
    step(QStringLiteral("the SQLite library"), [&] {
        auto sqlite = std::make_shared<orv::QtSqliteLibrary>();
        sqlite->ensureAvailable();
        registry.setSqlite(sqlite);
    });
    step(QStringLiteral("the file opener"), [&] { registry.setFileOpener(std::make_shared<orv::DesktopFileOpener>()); });
    step(QStringLiteral("the window manager"), [&] { registry.setWindowController(window); });
}

QCoro::Task<void> start()
{
    try {
        co_await orv::runApplication();
    } catch (const orv::StartupFailure& failure) {
        QCoreApplication::exit(orv::reportStartupFailure(failure));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();

    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta ERP"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));

    int exitCode = 0;
    {
        // Hidden until start-up shows it; start-up sizes it when nobody is signed in.
        auto window = std::make_shared<orv::QtWindowController>();
        window->window()->setGeometry(10, 10, 1280, 720);
        if (orv::FirstFrameProbe::requested())
            new orv::FirstFrameProbe(window->window(), sinceMain);

        try {
            registerPlatform(window);
        } catch (const orv::StartupFailure& failure) {
            orv::platform().clear();
            return orv::reportStartupFailure(failure);
        }

        // Started inside the loop, so a failing step can end it with its exit code.
        QTimer::singleShot(0, [] { start(); });
        exitCode = QApplication::exec();
    }
    orv::platform().clear();
    return exitCode;
}

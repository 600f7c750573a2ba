#include "linux_host.h"

#include "first_frame_probe.h"
#include "host_identity.h"
#include "native_services.h"
#include "run_host.h"
#include "text_conversion.h"

#include "core/entry_arguments.h"
#include "core/shutdown.h"
#include "main.h"
#include "orvanta_erp_app.h"
#include "platform/cups_api.h"
#include "platform/cups_printing_service.h"
#include "platform/desktop_file_opener.h"
#include "platform/platform_registry.h"
#include "platform/qt_display_information.h"
#include "platform/qt_sqlite_library.h"
#include "platform/qt_window_controller.h"
#include "shell/product_mark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QPixmap>
#include <QSettings>
#include <QThreadPool>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace orv::host {

namespace {

// Qt ends the process with a fatal message when it cannot reach the display. While the
// application object is being made, such a message becomes a start-up failure with exit code 1.
QtMessageHandler g_previousHandler = nullptr;
bool g_connecting = false;
QString g_displayReason;

void startUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_connecting && type == QtWarningMsg && context.category &&
        QByteArray(context.category).startsWith("qt.qpa") && g_displayReason.isEmpty())
        g_displayReason = message;
    if (g_connecting && type == QtFatalMsg) {
        const QString reason = g_displayReason.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0) : g_displayReason;
        const StartupFailure failure(QStringLiteral("connecting to the display"), reason);
        std::fprintf(stderr, "%s\n", failure.message().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QIcon productIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(ProductMark::image(size)));
    return icon;
}

// Runs work once, after the window's first frame has been painted.
class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame(QWidget* window, std::function<void()> work) : QObject(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_work();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

// Provides each service; one that cannot be provided fails start-up with its name.
class QtServiceRegistrar final : public NativeServiceRegistrar {
public:
    explicit QtServiceRegistrar(std::shared_ptr<QtWindowController> window) : m_window(std::move(window)) {}

    void registerService(NativeService service) override
    {
        try {
            provide(service);
        } catch (const std::exception& e) {
            throw StartupFailure(QString::fromUtf8(serviceName(service).data(), qsizetype(serviceName(service).size())),
                                 QString::fromUtf8(e.what()));
        }
    }

private:
    void provide(NativeService service)
    {
        PlatformRegistry& registry = platform();
        switch (service) {
        case NativeService::Printing: registry.setPrinting(std::make_shared<CupsPrintingService>()); return;
        case NativeService::DisplayInformation:
            registry.setDisplayInformation(std::make_shared<QtDisplayInformation>());
            return;
        case NativeService::Sqlite: {
            // Loads while the window and the screen are made; start-up waits for it before
            // opening the database, and names this service if it failed.
            auto sqlite = std::make_shared<QtSqliteLibrary>();
            sqlite->beginCheck();
            registry.setSqlite(sqlite);
            return;
        }
        case NativeService::UrlOpener: registry.setFileOpener(std::make_shared<DesktopFileOpener>()); return;
        case NativeService::WindowManager: registry.setWindowController(m_window); return;
        }
    }

    std::shared_ptr<QtWindowController> m_window;
};

// CUPS is opened after the first frame rather than with the program (platform/cups_api.h), on a
// pool thread: a broken install is named now, and the printers panel shows the same reason as
// soon as it opens, instead of the first print finding out.
void checkPrintingLibrary()
{
    QThreadPool::globalInstance()->start([] {
        const QString failure = cupsLibraryFailure();
        if (!failure.isEmpty())
            qWarning().noquote() << "Printing is unavailable:" << failure;
    });
}

QCoro::Task<void> startApplication()
{
    try {
        auto starting = runApplication();
        co_await std::move(starting);
    } catch (const StartupFailure& failure) {
        QCoreApplication::exit(reportStartupFailure(failure));
    }
}

class QtHostWindow final : public HostWindow {
public:
    QtHostWindow(const HostProject& project, const QElapsedTimer& sinceMain) : m_sinceMain(sinceMain)
    {
        QStringList arguments;
        for (const std::string& argument : project.entryArguments)
            arguments << QString::fromStdString(argument);
        setEntryArguments(arguments);
    }

    ~QtHostWindow() override
    {
        // The window, the state and the database go in their order before the application object.
        shutdown::run();
    }

    bool create(const std::string& title, Point origin, Size size) override
    {
        // Qt scales by the screen's device pixel ratio itself: the geometry stays at 96 DPI.
        auto window = std::make_shared<QtWindowController>();
        QWidget* widget = window->window();
        widget->setGeometry(origin.x, origin.y, size.width, size.height);
        widget->setWindowTitle(QString::fromStdString(title));
        try {
            QtServiceRegistrar registrar(window);
            registerNativeServices(registrar);
        } catch (const StartupFailure& failure) {
            platform().clear();
            reportStartupFailure(failure);
            return false;
        }
        // The first frame does not wait for the icon: the title bar in the window draws its own mark.
        new AfterFirstFrame(widget, [widget] {
            widget->setWindowIcon(productIcon());
            checkPrintingLibrary();
        });
        if (FirstFrameProbe::requested()) {
            auto* probe = new FirstFrameProbe(widget, m_sinceMain);
            probe->setDetails([widget] { return details(widget); });
        }
        // Started inside the loop, so a failing step can end it with its exit code.
        QTimer::singleShot(0, [] { startApplication(); });
        return true;
    }

    void setQuitWhenClosed(bool quit) override { QApplication::setQuitOnLastWindowClosed(quit); }

private:
    // What the start-up tests read from the first-frame line.
    static QByteArray details(QWidget* window)
    {
        const bool hasRoot = window->findChild<OrvantaErpApp*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
        const QSettings session(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                                QCoreApplication::applicationName());
        return "root=" + QByteArray(hasRoot ? "1" : "0") + " arguments=" +
               orv::entryArguments().join(QLatin1Char('|')).toUtf8().toPercentEncoding("|") +
               " session_file=" + session.fileName().toUtf8().toPercentEncoding("/");
    }

    QElapsedTimer m_sinceMain;
};

class QtHostPlatform final : public HostPlatform {
public:
    explicit QtHostPlatform(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {}

    void prepareConsole() override {}
    bool initializeCom() override { return false; }
    void uninitializeCom() override {}
    std::vector<std::string> entryArguments() override { return m_arguments; }
    std::string windowTitle() const override { return ORVANTA_APPLICATION_NAME; }
    int runEventLoop() override { return QApplication::exec(); }

private:
    std::vector<std::string> m_arguments;
};

} // namespace

int runLinuxHost(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    // Reading the font configuration is the largest single cost before the first text; it runs
    // beside making the application object, the window and the session. The first reader's
    // configuration becomes the process's, so Qt finds it made.
    const std::jthread fontConfiguration([] { FcInit(); });

    // Before QApplication takes out its own options; argc outlives it.
    QtHostPlatform hostPlatform(host::entryArguments(argc, argv));

    // The per-user folders (preferences, stored session) are named after these.
    QCoreApplication::setOrganizationName(QStringLiteral(ORVANTA_ORGANIZATION_NAME));
    QCoreApplication::setApplicationName(QStringLiteral(ORVANTA_APPLICATION_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION_TEXT));

    g_previousHandler = qInstallMessageHandler(startUpMessageHandler);
    g_connecting = true;
    QApplication qtApp(argc, argv);
    g_connecting = false;

    return runHost(hostPlatform, [&](const HostProject& project) {
        return std::make_unique<QtHostWindow>(project, sinceMain);
    });
}

} // namespace orv::host

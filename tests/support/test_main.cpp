// Test entry: every test process gets its own temporary HOME (so settings, the Documents
// folder and caches never touch the developer's) and a Qt application object.
#include <gtest/gtest.h>

#include "core/shutdown.h"

#include <QDir>
#include <QTemporaryDir>

#ifdef ORVANTA_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/orvanta-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray h = home.path().toUtf8();
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_DOCUMENTS_DIR", h + "/Documents");
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    // Headless by default, on a 1920x1080 screen (the offscreen default of 800x600 is below the
    // main window's minimum size).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + ORVANTA_SOURCE_DIR +
                                       "/tests/support/offscreen_1080.json");

    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("OrvantaTest"));
    TestApplication::setApplicationName(QStringLiteral("orvanta-test"));
    const int result = RUN_ALL_TESTS();
    // What the tests left (the state, the database worker, the window) goes while the
    // application object lives, as in the program.
    orv::shutdown::run();
    return result;
}

// The frameless main window: options applied, centring within the available screen area,
// the maximised state with its notifications, and the resize grips.
#include "platform/qt_window_controller.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QtWidgets/QWidget>

namespace orv {
namespace {

WindowOptions mainWindowOptions(std::optional<QSize> size)
{
    WindowOptions options;
    options.size = size;
    options.center = true;
    options.minimumSize = QSize(900, 600);
    options.title = QStringLiteral("Orvanta ERP");
    options.systemTitleBarHidden = true;
    return options;
}

// GoogleTest builds a new fixture for each test, so each starts with its own controller and
// window. Initialization is awaited first because the tests use window() straight away, some
// before any options are applied.
class QtWindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override { test::await(controller.ensureInitialized()); }

    // The screen without panels and docks. Its top-left corner need not be (0, 0), so expected
    // positions are counted from that corner.
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QtWindowController controller;
};

TEST_F(QtWindowControllerTest, AppliesTheOptionsBeforeTheReadyCallbackRuns)
{
    bool flagsSeenInCallback = false;
    // The callback is a coroutine that captures by reference. That works because the lambda and
    // the locals outlive the await in this same statement.
    test::await(controller.waitUntilReadyToShow(mainWindowOptions(QSize(1100, 680)), [&]() -> QCoro::Task<void> {
        // The flag is read inside the callback because a check made after the await could not tell
        // whether the option came before or after it.
        flagsSeenInCallback = controller.window()->windowFlags().testFlag(Qt::FramelessWindowHint);
        co_return;
    }));
    QWidget* window = controller.window();
    EXPECT_TRUE(flagsSeenInCallback);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->minimumSize(), QSize(900, 600));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Orvanta ERP"));
    EXPECT_EQ(window->size(), QSize(1100, 680));
    EXPECT_FALSE(window->isVisible()); // showing is the callback's business
}

TEST_F(QtWindowControllerTest, WithoutASizeTheWindowKeepsItsOwn)
{
    // This size differs from the 1100x680 used elsewhere and lies above the minimum, so neither a
    // default nor the lower limit can produce it by accident.
    controller.window()->resize(1280, 720);
    test::await(controller.waitUntilReadyToShow(mainWindowOptions(std::nullopt), {}));
    EXPECT_EQ(controller.window()->size(), QSize(1280, 720));
}

TEST_F(QtWindowControllerTest, NeverShrinksBelowTheMinimumSize)
{
    test::await(controller.waitUntilReadyToShow(mainWindowOptions(QSize(1100, 680)), {}));
    // Both ways of resizing are held to the minimum: the controller's setSize, and a resize made
    // directly on the widget, which Qt limits by the widget's minimumSize.
    controller.setSize(QSize(400, 300));
    EXPECT_EQ(controller.window()->size(), QSize(900, 600));
    controller.window()->resize(500, 500);
    EXPECT_EQ(controller.window()->size(), QSize(900, 600));
}

TEST_F(QtWindowControllerTest, CentresWithinTheAvailableArea)
{
    test::await(controller.waitUntilReadyToShow(mainWindowOptions(QSize(1100, 680)), {}));
    const QRect area = available();
    struct Case {
        QSize size;
        QPoint expected;
    };
    // For an available area of 1920x1040 at (0, 0), 1100x680 lands at (410, 180) and 900x600 at
    // (510, 220). For the oversized window, plain halving would give an offset of (-100, -50),
    // hence the separate expectation.
    const Case cases[] = {
        {QSize(1100, 680), area.topLeft() + QPoint((area.width() - 1100) / 2, (area.height() - 680) / 2)},
        {QSize(900, 600), area.topLeft() + QPoint((area.width() - 900) / 2, (area.height() - 600) / 2)},
        // Larger than the screen: pinned to its top-left corner, never pushed off screen.
        {area.size() + QSize(200, 100), area.topLeft()},
    };
    for (const Case& c : cases) {
        controller.setSize(c.size);
        controller.center();
        EXPECT_EQ(controller.window()->geometry().topLeft(), c.expected) << c.size.width() << "x" << c.size.height();
    }
    controller.show();
    controller.setSize(QSize(1000, 640));
    controller.center();
    // Once shown, the window is checked with its frame included, since a frame that stuck out
    // would also be off screen. The check needs an available area of at least 1000x640.
    EXPECT_TRUE(area.contains(controller.window()->frameGeometry()));
}

TEST_F(QtWindowControllerTest, ReportsMaximiseAndRestoreOnceEach)
{
    test::await(controller.waitUntilReadyToShow(mainWindowOptions(QSize(1100, 680)), {}));
    std::vector<bool> events;
    // The handle keeps the subscription alive, so it must be held for as long as reports are
    // expected.
    auto handle = controller.subscribeMaximized([&](bool maximized) { events.push_back(maximized); });
    controller.show();

    controller.maximize();
    EXPECT_TRUE(controller.isMaximized());
    controller.maximize(); // already maximised: no second report
    controller.unmaximize();
    EXPECT_FALSE(controller.isMaximized());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));

    handle.reset(); // a dropped subscription hears nothing more
    // This is a real change from restored to maximised. A subscription still alive would add a
    // third event.
    controller.maximize();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(QtWindowControllerTest, ResizeGripsFollowTheSettingAndTheMaximisedState)
{
    test::await(controller.waitUntilReadyToShow(mainWindowOptions(QSize(1100, 680)), {}));
    controller.show();
    EXPECT_TRUE(controller.resizeGripsActive());
    controller.maximize();
    EXPECT_FALSE(controller.resizeGripsActive()); // a maximised window has no edges to drag
    controller.unmaximize();
    EXPECT_TRUE(controller.resizeGripsActive());
    // The window is restored at this point, so only the setting can switch the grips off.
    controller.setResizeGripsEnabled(false);
    EXPECT_FALSE(controller.resizeGripsActive());
}

TEST_F(QtWindowControllerTest, ContentFillsTheWindowAndStaysBelowTheGrips)
{
    test::await(controller.waitUntilReadyToShow(mainWindowOptions(QSize(1100, 680)), {}));
    // The widget is created without a parent. The check below shows that setContent gives it to
    // the window, which then deletes it as Qt parents do.
    auto* root = new QWidget;
    controller.setContent(root);
    controller.show();
    // Lets pending show and layout events run, so that geometry and childAt see the final
    // arrangement.
    QCoreApplication::processEvents();
    EXPECT_EQ(root->parentWidget(), controller.window());
    EXPECT_EQ(root->geometry(), controller.window()->rect());
    // The corner belongs to a grip, the middle to the content.
    EXPECT_NE(controller.window()->childAt(1, 1), root);
    // (550, 340) is the middle of the 1100x680 window, well away from the edges.
    EXPECT_EQ(controller.window()->childAt(550, 340), root);
}

} // namespace
} // namespace orv

// The title bar and the status bar: the captions, the window buttons and the drag area through
// the window controller, and the sync state both follow.
#include "shell/pulse_clock.h"
#include "shell/status_bar.h"
#include "shell/title_bar.h"

#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/shortcuts_dialog.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>

namespace orv::test {
namespace {

// Puts a title bar on a shown host 1100 px wide and starts each test with an empty log of window
// calls. The tests click, drag or step the pulse, then compare that log or what the bar reports.
// The host owns the bar as its parent, so nothing here deletes it.
class TitleBarTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        host.resize(1100, 200);
        bar = new AppTitleBar(&host);
        bar->setGeometry(0, 0, 1100, AppTitleBar::kHeight);
        host.show();
        window->clearCalls();
    }

    ShortcutsDialog* openDialog() const { return host.findChild<ShortcutsDialog*>(); }

    QWidget host;
    AppTitleBar* bar = nullptr;
};

TEST_F(TitleBarTest, OnlyHelpOpensTheShortcutsOverview)
{
    QStringList captions;
    for (MenuCaption* c : bar->menuCaptions())
        captions << c->text();
    EXPECT_EQ(captions, (QStringList{"File", "Edit", "View", "Tools", "Help"}));

    for (int i = 0; i < 4; ++i)
        bar->menuCaptions()[i]->click();
    // Delivers events the four clicks may have queued, so a dialog opened late would still be
    // found by the check below.
    QCoreApplication::processEvents();
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_TRUE(window->calls().isEmpty());

    bar->menuCaptions()[4]->click();
    ASSERT_NE(openDialog(), nullptr);
    openDialog()->close();
}

TEST_F(TitleBarTest, WindowButtonsDriveTheWindow)
{
    test::named<WindowButton>(bar, "maximizeButton")->click(); // normal: maximise
    test::named<WindowButton>(bar, "maximizeButton")->click(); // maximised: restore
    test::named<WindowButton>(bar, "minimizeButton")->click();
    test::named<WindowButton>(bar, "closeButton")->click();
    // The log keeps the order of the calls, so this also shows that the second click on the same
    // button acted on the changed window state.
    EXPECT_EQ(window->calls(), (QStringList{"maximize", "unmaximize", "minimize", "close"}));
}

TEST_F(TitleBarTest, PressAndDragMovesAndDoubleClickTogglesMaximised)
{
    // A click alone moves nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(600, 19));
    EXPECT_TRUE(window->calls().isEmpty());

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(600, 19));
    // The move is built by hand: no button caused it, yet the left one is listed as held, which
    // makes it part of a drag. It ends 40 px right and 3 px down from the press.
    QMouseEvent move(QEvent::MouseMove, QPointF(640, 22), bar->mapToGlobal(QPointF(640, 22)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QApplication::sendEvent(bar, &move); // one move request per press
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(640, 22));
    EXPECT_EQ(window->calls(), QStringList{"startDragging"});

    window->clearCalls();
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(600, 19));
    EXPECT_TRUE(window->isMaximized());
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(600, 19));
    EXPECT_FALSE(window->isMaximized());

    // A press on a caption or a button is theirs, not a drag.
    window->clearCalls();
    QTest::mouseClick(bar->menuCaptions()[0], Qt::LeftButton);
    EXPECT_FALSE(window->called("startDragging"));
}

TEST_F(TitleBarTest, DotPulsesBetweenFullAndThirtyPercentEveryTwoSeconds)
{
    PulseClock* pulse = test::named<PulseClock>(bar, "titleBarPulse");
    EXPECT_TRUE(pulse->isRunning());
    EXPECT_EQ(pulse->periodMs(), AppTitleBar::kPulseMs); // down, then up over as long again
    // Once stopped, the clock moves only through setCurrentTime, so no real time slips in between
    // setting a time and reading the opacity.
    pulse->stop();
    pulse->setCurrentTime(AppTitleBar::kPulseMs);
    EXPECT_NEAR(bar->pulseOpacity(), AppTitleBar::kPulseLow, 1e-6);
    pulse->setCurrentTime(AppTitleBar::kPulseMs / 2);
    // With full at 1.0 and the low at 0.3, the midpoint is 1.0 - 0.7 / 2 = 0.65.
    EXPECT_NEAR(bar->pulseOpacity(), 0.65, 0.01); // halfway along an even ease-in-out
    pulse->setCurrentTime(2 * AppTitleBar::kPulseMs - 1);
    EXPECT_NEAR(bar->pulseOpacity(), 1.0, 0.01);
    // It repeats without end.
    pulse->setCurrentTime(7 * AppTitleBar::kPulseMs);
    // Odd multiples of the period are low points: 7 periods are three full cycles and one way
    // down.
    EXPECT_NEAR(bar->pulseOpacity(), AppTitleBar::kPulseLow, 1e-6);
    // 10.5 periods are five full cycles and half of the way down.
    pulse->setCurrentTime(10 * AppTitleBar::kPulseMs + AppTitleBar::kPulseMs / 2);
    EXPECT_NEAR(bar->pulseOpacity(), 0.65, 0.01);

    // Running, the dot moves with the time that passes.
    pulse->setCurrentTime(0);
    pulse->start();
    const qreal first = bar->pulseOpacity();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->pulseOpacity() < first - 0.01; }, 3000));
}

// Records where a widget is repainted.
class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QWidget* target) { target->installEventFilter(this); }
    QList<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects << static_cast<QPaintEvent*>(event)->rect();
        // Returning false passes the event on, so the widget still paints as usual.
        return false;
    }
};

TEST_F(TitleBarTest, PulseFramesRepaintOnlyTheDot)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* pill = bar->findChild<QWidget*>(QStringLiteral("syncPill"));
    ASSERT_NE(pill, nullptr);
    // The first full-size paints must be over before the recorders are attached; if recorded, they
    // would fail the checks against the dot.
    QCoreApplication::processEvents();
    PulseClock* pulse = test::named<PulseClock>(bar, "titleBarPulse");
    pulse->stop();
    PaintRecorder pillPaints(pill);
    PaintRecorder barPaints(bar);
    const QRect dot(9, pill->height() / 2 - 5, 10, 10); // the 8 px dot and its anti-aliased edge
    for (int t = 0; t <= 2 * AppTitleBar::kPulseMs; t += 100) {
        pulse->setCurrentTime(t);
        // Each step's repaint has to be delivered before the next step, or Qt could merge several
        // into one.
        QCoreApplication::processEvents();
    }
    // Without a recorded paint the loop below would check nothing and pass.
    ASSERT_FALSE(pillPaints.rects.isEmpty());
    for (const QRect& r : pillPaints.rects)
        EXPECT_TRUE(dot.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    // The bar's rectangles are in its own coordinates, so the dot is moved by the pill's position.
    const QRect dotInBar = dot.translated(pill->pos());
    for (const QRect& r : barPaints.rects)
        EXPECT_TRUE(dotInBar.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

TEST_F(TitleBarTest, BothBarsFollowTheSyncFlag)
{
    AppStatusBar status;
    EXPECT_EQ(bar->syncText(), QStringLiteral("Online & Synced"));
    EXPECT_EQ(status.syncText(), QStringLiteral("Synced"));
    EXPECT_EQ(status.syncIcon(), Icon::CloudDone);

    appState().syncStatusProvider.set(false);
    // Read right after the write, with no event processing between: both bars must follow the flag
    // at once.
    EXPECT_EQ(bar->syncText(), QStringLiteral("Offline"));
    EXPECT_EQ(status.syncText(), QStringLiteral("Offline"));
    EXPECT_EQ(status.syncIcon(), Icon::CloudOff);
    // The pulse keeps running behind the offline pill.
    EXPECT_TRUE(test::named<PulseClock>(bar, "titleBarPulse")->isRunning());
    appState().syncStatusProvider.set(true);
}

TEST_F(TitleBarTest, StatusBarShowsItsFixedTexts)
{
    AppStatusBar status;
    // The first text comes from the sync state, so this list holds only while the flag is true.
    EXPECT_EQ(status.texts(), (QStringList{"Synced", "eTIMS: Active", "EPSON TM-T20III", "Scanner: Ready", "Orvanta Ltd",
                                           "Windows", "v1.0.2"}));
}

} // namespace
} // namespace orv::test

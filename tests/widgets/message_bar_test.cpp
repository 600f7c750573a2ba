/*
 * Raises message bars over a real 1100 x 680 window and follows them through colour, placement,
 * expiry, replacement and mouse handling. The tests pass a child widget as the anchor, and the bar
 * attaches itself to the top-level window, where MessageBar::current finds it. Bars delete
 * themselves, so tests that outlive one hold it in a QPointer and let the event loop run until the
 * pointer turns null.
 */
#include "widgets/message_bar.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace orv;

namespace {
class MessageBarTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
    void SetUp() override
    {
        window.resize(1100, 680);
        window.show();
    }
    QWidget window;
    // Must stay below window: the parent is then built first, and child is destroyed first and
    // leaves the parent's child list. A parent destroyed earlier would try to delete this member.
    QWidget child{&window};
};
} // namespace

TEST_F(MessageBarTest, ColoursAndDefaultDuration)
{
    EXPECT_EQ(MessageBar::background(MessageKind::Error), QColor(0xE1, 0x1D, 0x48));
    EXPECT_EQ(MessageBar::background(MessageKind::Confirm), QColor(0x16, 0xA3, 0x4A));

    MessageBar* bar = MessageBar::error(&child, QStringLiteral("Please select a payment method"));
    ASSERT_NE(bar, nullptr);
    // The anchor was child, yet the bar belongs to its top-level window, so it is placed against
    // the whole window.
    EXPECT_EQ(bar->parentWidget(), &window);
    EXPECT_EQ(bar->durationMs(), 4000);
    EXPECT_EQ(bar->text(), QStringLiteral("Please select a payment method"));
    EXPECT_TRUE(bar->isVisible());
    // At the bottom, centred.
    EXPECT_NEAR(bar->geometry().center().x(), window.width() / 2, 1);
    EXPECT_GT(bar->geometry().top(), window.height() / 2);
    EXPECT_LT(bar->geometry().bottom(), window.height());

    const QImage img = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    test::saveShot(img, QStringLiteral("message_error"));
    // Six pixels in from the right edge at mid height samples the bar's background; the text is
    // covered by the white pixel count below.
    EXPECT_EQ(img.pixelColor(img.width() - 6, img.height() / 2), QColor(0xE1, 0x1D, 0x48));
    EXPECT_GT(test::countNear(img, Qt::white, 20), 20);
}

TEST_F(MessageBarTest, ExpiresAfterItsDuration)
{
    QPointer<MessageBar> bar = MessageBar::success(&child, QStringLiteral("Added: Milk"), 60);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->kind(), MessageKind::Confirm);
    EXPECT_EQ(MessageBar::current(&window), bar.data());
    // The 60 ms lifetime runs out inside this loop; 2000 ms is only the upper limit of the wait.
    // The bar is deleted, not just hidden, which is what makes the QPointer null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.isNull(); }, 2000));
    EXPECT_EQ(MessageBar::current(&window), nullptr);
}

TEST_F(MessageBarTest, NewerMessageReplacesTheShownOne)
{
    QPointer<MessageBar> first = MessageBar::error(&child, QStringLiteral("Out of stock"), 2000);
    QPointer<MessageBar> second = MessageBar::show(&child, QStringLiteral("Saved"), MessageKind::Info, 2000);
    EXPECT_EQ(MessageBar::current(&window), second.data());
    // The first bar was given 2000 ms but has to vanish within 1000, so its own expiry cannot
    // account for it: showing the second one removed it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 1000));
    EXPECT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(MessageBarTest, TextIsPlainAndFollowsWindowResize)
{
    // Tags and entities in the message must reach the user as typed, so the label is held to
    // PlainText instead of Qt's automatic rich text detection.
    MessageBar* bar = MessageBar::error(&child, QStringLiteral("<b>Server</b> said &lt;no&gt;"));
    auto* label = bar->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar->text(), QStringLiteral("<b>Server</b> said &lt;no&gt;"));
    window.resize(1400, 900);
    QCoreApplication::processEvents();
    // Half of the new 1400 x 900 size: the centre moves to x = 700 and the bar stays below y =
    // 450. A bar that kept its old place would still be centred near 550.
    EXPECT_NEAR(bar->geometry().center().x(), 700, 1);
    EXPECT_GT(bar->geometry().top(), 450);
    // Without an anchor there is no window to attach to, and the caller gets a null pointer back,
    // so results of show need a check.
    EXPECT_EQ(MessageBar::show(nullptr, QStringLiteral("x"), MessageKind::Error), nullptr);
}

TEST_F(MessageBarTest, ClicksPassThroughToTheControlBeneath)
{
    int clicks = 0;
    auto* button = new QPushButton(QStringLiteral("Complete Sale"), &window);
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    MessageBar* bar = MessageBar::success(&child, QStringLiteral("Added: Brookside Whole Milk 500ml"));
    ASSERT_NE(bar, nullptr);
    button->setGeometry(bar->geometry()); // right under the message
    button->show();
    // Puts the message on top in the stacking order. If the button were above it, the hit test
    // would find the button even when the bar blocked clicks.
    bar->raise();

    // childAt passes over widgets that are transparent for mouse events, so it returns the button
    // although the bar is drawn over the same point.
    QWidget* hit = window.childAt(bar->geometry().center());
    EXPECT_EQ(hit, button);
    QTest::mouseClick(hit, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MessageBarTest, LongMessageShowsWholeInTheSmallestWindow)
{
    window.resize(900, 600);
    const QString text = QStringLiteral(
        "Failed to sign out: the preferences store cannot be written because the disk is full; free some space "
        "and sign out again, or your session stays stored on this computer.");
    MessageBar* bar = MessageBar::error(&child, text);
    ASSERT_NE(bar, nullptr);
    QCoreApplication::processEvents();
    auto* label = bar->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // Two line heights or more mean that the text wrapped. The next check compares the label with
    // the height its text needs at the current width, so a wrapped but clipped message fails too.
    EXPECT_GE(label->height(), 2 * label->fontMetrics().lineSpacing());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_TRUE(bar->rect().contains(label->geometry()));
    EXPECT_TRUE(window.rect().contains(bar->geometry()));
}

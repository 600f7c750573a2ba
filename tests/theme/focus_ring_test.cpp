// The focus ring: on the control that takes the focus by the keyboard, drawn along its edge (the
// green box of a primary button, not its shadow), never on text fields or containers, not after
// a click, and gone when the focus leaves.
#include "theme/focus_ring.h"

#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"
#include "widgets/widget_test_util.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace orv::test {
namespace {

// Puts a text field, two kit buttons, a combo box and a push button in one row, in an active
// window with the focus on the text field, so each test starts without a ring.
class FocusRingTest : public testing::Test {
protected:
    void SetUp() override
    {
        applyTheme();
        auto* row = new QHBoxLayout(&window);
        // Qt's default tab order follows the order in which the children are created, so
        // rearranging these constructions changes the path that the tabbing test walks.
        field = new QLineEdit(&window);
        primary = new PrimaryButton(QStringLiteral("Complete Sale"), Icon::Check, [] {}, false, &window);
        secondary = new SecondaryButton(QStringLiteral("Clear"), Icon::Delete, [] {}, &window);
        picker = new QComboBox(&window);
        picker->addItems({QStringLiteral("Cash"), QStringLiteral("M-Pesa")});
        push = new QPushButton(QStringLiteral("Save"), &window);
        for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(primary), static_cast<QWidget*>(secondary),
                           static_cast<QWidget*>(picker), static_cast<QWidget*>(push)})
            row->addWidget(w);
        window.resize(900, 120);
        window.show();
        // Widgets get the keyboard focus only in an active window; if activation fails, the test
        // body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::OtherFocusReason);
    }

    // Sends Tab to whichever widget has the focus now, so a call needs one to have it.
    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    // Owns the controls below as its children; the pointers only refer to them.
    QWidget window;
    QLineEdit* field = nullptr;
    PrimaryButton* primary = nullptr;
    SecondaryButton* secondary = nullptr;
    QComboBox* picker = nullptr;
    QPushButton* push = nullptr;
};

TEST_F(FocusRingTest, TabbingThroughTheControlsRingsEachInTurn)
{
    EXPECT_EQ(FocusRing::current(), nullptr); // a text field shows its own border
    for (QWidget* control : {static_cast<QWidget*>(primary), static_cast<QWidget*>(secondary),
                             static_cast<QWidget*>(picker), static_cast<QWidget*>(push)}) {
        tab();
        ASSERT_TRUE(control->hasFocus()) << control->metaObject()->className();
        FocusRing* ring = FocusRing::current();
        ASSERT_NE(ring, nullptr) << control->metaObject()->className();
        EXPECT_EQ(ring->target(), control);
        // The ring is a child widget of the control it marks, so its geometry is in that control's
        // coordinates.
        EXPECT_EQ(ring->parentWidget(), control);
        EXPECT_TRUE(ring->isVisible());
    }
    // The push button is last in the chain, so the fifth Tab wraps round to the text field.
    tab(); // back to the field
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(FocusRing::current(), nullptr);
}

TEST_F(FocusRingTest, RingIsDrawnAlongTheButtonsBoxInGreenWithWhiteInside)
{
    tab();
    ASSERT_TRUE(primary->hasFocus());
    const QMargins shadow = PrimaryButton::shadowMargins();
    ASSERT_NE(FocusRing::current(), nullptr);
    EXPECT_EQ(FocusRing::current()->geometry(), primary->rect().marginsRemoved(shadow));
    saveShot(render(*primary), QStringLiteral("focus_ring_primary"));
    const QImage img = render(*primary);
    // The middle of the green box, not of the widget, since the shadow margins may differ. With 2
    // above and 6 below on a button 50 high, this gives 2 + 42 / 2 = 23 instead of 25.
    const int y = shadow.top() + (primary->height() - shadow.top() - shadow.bottom()) / 2;
    EXPECT_LE(colorDistance(img.pixelColor(shadow.left(), y), theme::primary), 40);
    // Steps past the kWidth pixels of the outer line and one more, to land in the inner line.
    EXPECT_LE(colorDistance(img.pixelColor(shadow.left() + FocusRing::kWidth + 1, y), FocusRing::kInnerColor), 40);

    // The white button gets the green line on its edge.
    tab();
    ASSERT_TRUE(secondary->hasFocus());
    const QImage white = render(*secondary);
    // Column 0 is the ring's edge here, as this button has no shadow margin to skip.
    EXPECT_LE(colorDistance(white.pixelColor(0, secondary->height() / 2), theme::primary), 40);
}

TEST_F(FocusRingTest, NoRingAfterAClickNorOnContainers)
{
    QTest::mouseClick(push, Qt::LeftButton);
    // Without this check, a click that never moved the focus would also leave no ring and pass.
    ASSERT_TRUE(push->hasFocus());
    EXPECT_EQ(FocusRing::current(), nullptr);

    // The three widgets asked below all accept focus by Tab and by click, so their refusal cannot
    // come from the focus policy. wantsRing() is asked directly and the focus stays where it is.
    // They are destroyed before window, which keeps their parent from deleting objects on the
    // stack.
    QWidget holder(&window);
    holder.setFocusPolicy(Qt::StrongFocus);
    auto* inner = new QPushButton(QStringLiteral("Inner"), &holder);
    EXPECT_FALSE(FocusRing::wantsRing(&holder));
    EXPECT_TRUE(FocusRing::wantsRing(inner));
    QScrollArea scroll(&window);
    scroll.setFocusPolicy(Qt::StrongFocus);
    EXPECT_FALSE(FocusRing::wantsRing(&scroll));
    QWidget optedOut(&window);
    optedOut.setFocusPolicy(Qt::StrongFocus);
    optedOut.setProperty("orvFocusRing", false);
    EXPECT_FALSE(FocusRing::wantsRing(&optedOut));
}

TEST_F(FocusRingTest, RingComesBackAfterTheWindowWasLeftForAMoment)
{
    tab();
    ASSERT_NE(FocusRing::current(), nullptr);
    // Without a parent this is a separate top-level window, so activating it takes the focus away
    // from the first one.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(FocusRing::current(), nullptr);
    // Qt hands the focus back to the widget that had it in this window, with window activation as
    // the reason and not Tab. The ring must return for that reason too.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_NE(FocusRing::current(), nullptr);
    EXPECT_EQ(FocusRing::current()->target(), primary);
}

} // namespace
} // namespace orv::test

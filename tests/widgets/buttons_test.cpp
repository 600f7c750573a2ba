/*
 * Drives the app's push buttons with simulated clicks, keys and hover events, and reads their look
 * from rendered pixels. Taps are counted through callbacks; a button without one must look the
 * same yet emit no click. Colours are compared at points inside the padding, where neither text
 * nor rounded corners interfere. The hover test steers the button's own animation by hand, so its
 * half-way values do not depend on timing.
 */
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"
#include "widgets/text_button.h"

#include "support/find_named.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>
#include <QVariantAnimation>

using namespace orv;

namespace {

class ButtonsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

QColor lerp(const QColor& a, const QColor& b, double t)
{
    return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                  int(a.blue() + (b.blue() - a.blue()) * t));
}

} // namespace

TEST_F(ButtonsTest, PrimaryTapRunsTheCallback)
{
    int taps = 0;
    PrimaryButton button(QStringLiteral("Complete Sale  F4"), Icon::CheckCircle, [&] { ++taps; }, false);
    button.resize(button.sizeHint());
    button.show();
    EXPECT_EQ(button.label(), QStringLiteral("Complete Sale  F4"));
    EXPECT_EQ(button.glyph(), Icon::CheckCircle);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    button.setFocus();
    // The space bar has to count as a tap just as the mouse does.
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(taps, 2);
}

TEST_F(ButtonsTest, PrimaryWithoutCallbackKeepsItsLookAndIgnoresPresses)
{
    int taps = 0;
    PrimaryButton active(QStringLiteral("Add items to sell"), Icon::CheckCircle, [&] { ++taps; }, false);
    PrimaryButton inert(QStringLiteral("Add items to sell"), Icon::CheckCircle, nullptr, false);
    EXPECT_FALSE(inert.isTappable());
    // The two pictures must match pixel for pixel: a missing callback is not shown as a disabled
    // look.
    EXPECT_EQ(test::render(active), test::render(inert));

    bool clicked = false;
    // There is no callback to count with, so the signal itself is watched. Both the click and the
    // key have to leave it silent.
    QObject::connect(&inert, &QAbstractButton::clicked, [&] { clicked = true; });
    inert.show();
    QTest::mouseClick(&inert, Qt::LeftButton);
    inert.setFocus();
    QTest::keyClick(&inert, Qt::Key_Space);
    EXPECT_FALSE(clicked);
    EXPECT_FALSE(inert.isDown());

    // A callback given later makes it work; taking it away makes it inert again.
    inert.setOnTap([&] { ++taps; });
    QTest::mouseClick(&inert, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    inert.setOnTap(nullptr);
    QTest::mouseClick(&inert, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(ButtonsTest, CallbackMayReplaceItselfWhileRunning)
{
    int first = 0, second = 0;
    PrimaryButton button(QStringLiteral("Save"), Icon::Check, nullptr, true);
    // The callback is replaced from inside its own call. The button must not need the stored
    // function to stay alive until that call returns. The first click runs the old callback once,
    // the second click the new one.
    button.setOnTap([&] {
        ++first;
        button.setOnTap([&] { ++second; });
    });
    button.resize(button.sizeHint());
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(ButtonsTest, CompactIsSmallerWithTheSameContent)
{
    PrimaryButton normal(QStringLiteral("New Quotation"), Icon::Add, [] {}, false);
    PrimaryButton compact(QStringLiteral("New Quotation"), Icon::Add, [] {}, true);
    // Label and icon are the same on both, so the difference in size comes from the compact flag
    // alone.
    EXPECT_LT(compact.sizeHint().width(), normal.sizeHint().width());
    EXPECT_LT(compact.sizeHint().height(), normal.sizeHint().height());
    EXPECT_LT(compact.font().pixelSize(), normal.font().pixelSize());
    EXPECT_TRUE(compact.font().bold());
    EXPECT_EQ(compact.label(), normal.label());
    EXPECT_EQ(compact.glyph(), normal.glyph());
    // Only as wide as its content: a longer label gives a wider button.
    PrimaryButton longer(QStringLiteral("New Quotation for a customer"), Icon::Add, [] {}, true);
    EXPECT_GT(longer.sizeHint().width(), compact.sizeHint().width());
}

TEST_F(ButtonsTest, PrimaryIsAVerticalGreenGradientWithWhiteContent)
{
    for (bool compact : {false, true}) {
        PrimaryButton button(QStringLiteral("Create Credit Note"), Icon::Add, [] {}, compact);
        const QImage img = test::render(button);
        test::saveShot(img, compact ? QStringLiteral("primary_compact") : QStringLiteral("primary_normal"));
        // The widget is larger than the visible box by the room its shadow takes, so every sample
        // point is measured from the box.
        const QRect box = button.rect().marginsRemoved(PrimaryButton::shadowMargins());
        const int x = box.left() + 12; // inside the left padding, clear of the rounded corner
        const QColor top = img.pixelColor(x, box.top() + 3);
        const QColor bottom = img.pixelColor(x, box.bottom() - 3);
        // Rows run from 0 to height - 1, so a row's share of the gradient is its number over that
        // span. In a box 41 high, row 3 lies at 3 / 40 = 0.075 and the third from the bottom at 37
        // / 40 = 0.925.
        const double span = box.height() - 1;
        EXPECT_LE(test::colorDistance(top, lerp(theme::gradientTop, theme::gradientBottom, 3 / span)), 8) << compact;
        EXPECT_LE(test::colorDistance(bottom, lerp(theme::gradientTop, theme::gradientBottom, (span - 3) / span)), 8)
            << compact;
        EXPECT_GT(top.green(), bottom.green());
        // Icon and label are drawn in white.
        EXPECT_GT(test::countNear(img, Qt::white, 10), 30) << compact;
        // The whole label fits at the size the button asks for (nothing elided).
        button.resize(button.sizeHint());
        // An elided label would have fewer white pixels at the tight size than with 40 pixels to
        // spare. Equal counts mean that nothing was cut.
        const int tight = test::countNear(button.grab().toImage().convertToFormat(QImage::Format_ARGB32), Qt::white, 10);
        button.resize(button.sizeHint() + QSize(40, 0));
        const int roomy = test::countNear(button.grab().toImage().convertToFormat(QImage::Format_ARGB32), Qt::white, 10);
        EXPECT_EQ(tight, roomy) << compact;
        // The shadow under the box is green-tinted, not grey.
        const QColor shade = img.pixelColor(box.center().x(), box.bottom() + 3);
        // The alpha comes first, because a fully transparent pixel has no tint to judge.
        EXPECT_GT(shade.alpha(), 0);
        EXPECT_GT(shade.green(), shade.red());
    }
}

TEST_F(ButtonsTest, PrimaryTakesAnotherTone)
{
    const QColor top(0x8B, 0x5C, 0xF6), bottom(0x7C, 0x3A, 0xED);
    PrimaryButton button(QStringLiteral("Set Credentials"), Icon::Key, [] {}, true);
    // Set after construction, so both the gradient and the shadow have to take their colours from
    // the tone and not from the theme.
    button.setTone(top, bottom);
    const QImage img = test::render(button);
    const QRect box = button.rect().marginsRemoved(PrimaryButton::shadowMargins());
    const double span = box.height() - 1;
    EXPECT_LE(test::colorDistance(img.pixelColor(box.left() + 12, box.top() + 3), lerp(top, bottom, 3 / span)), 8);
    EXPECT_LE(test::colorDistance(img.pixelColor(box.left() + 12, box.bottom() - 3), lerp(top, bottom, (span - 3) / span)), 8);
    const QColor shade = img.pixelColor(box.center().x(), box.bottom() + 3);
    EXPECT_GT(shade.blue(), shade.green()); // the shadow follows the tone
}

TEST_F(ButtonsTest, SecondaryIsWhiteOutlinedAndTaps)
{
    int taps = 0;
    SecondaryButton button(QStringLiteral("New Sale  F2"), Icon::Add, [&] { ++taps; });
    // Kept for later: the button without a callback is compared with this same picture.
    const QImage img = test::render(button);
    test::saveShot(img, QStringLiteral("secondary"));
    EXPECT_LE(test::colorDistance(img.pixelColor(5, img.height() / 2), theme::surface), 2);
    // Column 0 is the outline itself, while five pixels further in is already the fill. The wider
    // tolerance leaves room for a smoothed edge.
    EXPECT_LE(test::colorDistance(img.pixelColor(0, img.height() / 2), theme::border), 12);
    EXPECT_GT(test::countNear(img, theme::textDarkGrey, 12), 15);
    // Not one pixel may come near the primary colour, so neither the icon nor the label is drawn
    // in it.
    EXPECT_EQ(test::countNear(img, theme::primary, 30), 0);

    EXPECT_TRUE(test::fitsAtSizeHint(button, theme::surface));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    SecondaryButton inert(QStringLiteral("New Sale  F2"), Icon::Add, nullptr);
    // As with the primary button, a missing callback changes the behaviour and not the look.
    EXPECT_EQ(test::render(inert), img);
    inert.show();
    bool clicked = false;
    QObject::connect(&inert, &QAbstractButton::clicked, [&] { clicked = true; });
    QTest::mouseClick(&inert, Qt::LeftButton);
    EXPECT_FALSE(clicked);
}

TEST_F(ButtonsTest, LabelsAreTextNotMarkup)
{
    PrimaryButton button(QStringLiteral("<b>Bold</b>"), Icon::Add, [] {}, false);
    EXPECT_EQ(button.label(), QStringLiteral("<b>Bold</b>"));
    // Painted as written: as wide as the literal text with its angle brackets.
    PrimaryButton plain(QStringLiteral("Bold"), Icon::Add, [] {}, false);
    // Rendered as markup, the label would be the word alone, only a little wider than the plain
    // one if at all. The 20 pixels stand for the tags.
    EXPECT_GT(button.sizeHint().width(), plain.sizeHint().width() + 20);
}

// A row icon button's tint fades in over a short time when the pointer comes and out the same way
// when it goes, from where it was.
TEST_F(ButtonsTest, ARowIconButtonFadesItsTintInAndOut)
{
    const QColor purple(0x93, 0x33, 0xEA);
    QWidget page;
    // The page is painted solid white, so the tint blends over a known colour and can be worked
    // out in advance.
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    auto* button = new RowIconButton(Icon::Key, purple, QStringLiteral("Set Credentials"), [] {}, &page);
    page.resize(60, 60);
    button->move(15, 15);
    page.show();
    QCoreApplication::processEvents();
    // Beside the icon, inside the tint's rounded box.
    const QPoint spot(button->x() + 3, button->y() + RowIconButton::kSize / 2);
    // Purple has little green in it, so more tint means a lower green value. Each call grabs the
    // page anew and so reads the fade as it is at that moment.
    const auto green = [&] { return page.grab().toImage().pixelColor(spot).green(); };
    const int bare = green();
    ASSERT_EQ(bare, 255);
    // Purple's green is 0x33, or 51. Laid over white at 26 parts in 255 it takes off 204 * 26 /
    // 255 = 20.8, which leaves 234.
    const int full = int(std::lround(255 - (255 - purple.green()) * 26.0 / 255));

    // The event is sent directly, so the test needs no real pointer over the window.
    QEnterEvent enter(QPointF(15, 15), QPointF(15, 15), QPointF(button->mapToGlobal(QPoint(15, 15))));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(green(), bare) << "the tint starts at once, with no fade";
    auto* fade = test::named<QVariantAnimation>(button, QStringLiteral("hoverFade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 100);
    // Setting the time puts the fade half way through its 100 ms without waiting. An even fade
    // would read about 245, inside the open range from 237 to 252 that the two checks allow.
    fade->setCurrentTime(50);
    EXPECT_GT(green(), full + 3) << "half way the tint is partial";
    EXPECT_LT(green(), bare - 3) << "half way the tint is partial";
    // From here the fade runs by itself. The limit of one second is generous, so a slow machine
    // does not fail the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fade->state() == QAbstractAnimation::Stopped; }, 1000));
    EXPECT_NEAR(green(), full, 2);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    // Right after the pointer leaves, the tint is still whole: the way out starts from where the
    // way in ended.
    EXPECT_NEAR(green(), full, 2) << "the tint goes at once, with no fade";
    // The same animation object serves the way out, so the pointer found earlier has to stay valid
    // after the first run stops.
    fade->setCurrentTime(50);
    EXPECT_GT(green(), full + 3);
    EXPECT_LT(green(), bare - 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fade->state() == QAbstractAnimation::Stopped; }, 1000));
    // An exact match this time: once faded out, no trace of the tint may stay on the page.
    EXPECT_EQ(green(), bare);
}

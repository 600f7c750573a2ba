/*
 * Checks a horizontal bar that fills a share of its track, from the input value to the painted
 * pixels. setFraction stores the share, and fillWidth and the rendered image show the result. With
 * a duration the stored share changes at once while the shown one catches up through the event
 * loop.
 */
#include "widgets/proportion_bar.h"

#include "widget_test_util.h"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using namespace orv;

namespace {
const BarLook kGreen{QColor(0xF1, 0xF5, 0xF9), QColor(0x22, 0xC5, 0x5E), QColor(0x15, 0x80, 0x3D), 8, 4};

class ProportionBarTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};
} // namespace

TEST_F(ProportionBarTest, ClampsTheShare)
{
    // Out-of-range numbers go to the nearer end, but NaN and infinity both give an empty bar.
    // Infinity is therefore not treated like 3.0, which fills it.
    const struct {
        double in, out;
    } cases[] = {{-0.5, 0.0}, {0.0, 0.0}, {0.25, 0.25}, {1.0, 1.0}, {3.0, 1.0},
                 {std::numeric_limits<double>::quiet_NaN(), 0.0},
                 {std::numeric_limits<double>::infinity(), 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ProportionBar::clampFraction(c.in), c.out) << c.in;
}

TEST_F(ProportionBarTest, FillsTheShareOfTheTrackFromTheLeft)
{
    ProportionBar bar(kGreen);
    bar.resize(200, 8);
    bar.setFraction(0.5);
    EXPECT_EQ(bar.height(), 8);
    // Half of 200 pixels, and already in place because no duration was passed.
    EXPECT_EQ(bar.fillWidth(), 100);
    const QImage img = test::render(bar);
    // Left of the middle is green, right of it the grey track.
    const QColor left = img.pixelColor(20, 4);
    EXPECT_GT(left.green(), left.red() + 40);
    EXPECT_LE(test::colorDistance(img.pixelColor(150, 4), kGreen.track), 8);

    bar.setFraction(0.0);
    EXPECT_EQ(bar.fillWidth(), 0);
    EXPECT_LE(test::colorDistance(test::render(bar).pixelColor(20, 4), kGreen.track), 8);
}

TEST_F(ProportionBarTest, AnimatesToTheNewShareWhenShown)
{
    ProportionBar bar(kGreen);
    bar.resize(200, 8);
    bar.show();
    bar.setFraction(1.0, 200);
    // fraction is the target and is set immediately. shownFraction still lags behind, since no
    // event has run since the call.
    EXPECT_DOUBLE_EQ(bar.fraction(), 1.0);
    EXPECT_LT(bar.shownFraction(), 1.0);
    // An exact comparison works only if the animation ends on 1.0 itself; stopping just short of
    // it would time out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.shownFraction() == 1.0; }, 2000));
    EXPECT_EQ(bar.fillWidth(), 200);
}

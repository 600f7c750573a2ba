/*
 * Shows the loading indicator in a 600 x 300 room and checks both its settings and its painted
 * pixels. The spinner inside is found by object name; its stroke, colour and diameter are read
 * before anything is shown. A grab of the running indicator is then scanned for the primary
 * colour, and the painted area is compared with the spinner's square.
 */
#include "widgets/loading_indicator.h"

#include "support/find_named.h"
#include "widgets/spinner.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace orv;

namespace {
class LoadingIndicatorTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};
} // namespace

TEST_F(LoadingIndicatorTest, AThinGreenArcInTheMiddleOfAllItsRoom)
{
    LoadingIndicator indicator;
    EXPECT_EQ(test::named<Spinner>(&indicator, "loadingSpinner")->strokeWidth(), 2.0);
    EXPECT_EQ(test::named<Spinner>(&indicator, "loadingSpinner")->color(), QColor(0x15, 0x80, 0x3D));
    EXPECT_EQ(test::named<Spinner>(&indicator, "loadingSpinner")->diameter(), Spinner::kDefaultDiameter);
    EXPECT_EQ(indicator.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(indicator.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    indicator.resize(600, 300);
    indicator.show();
    // The wait runs the event loop, so show, layout and timer events are handled before the
    // animation state is read and the frame is grabbed.
    QTest::qWait(40);
    EXPECT_TRUE(test::named<Spinner>(&indicator, "loadingSpinner")->isAnimating());
    const QImage img = indicator.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts null, and uniting a null rectangle with another gives the other, so this grows into
    // the bounding box of the matching pixels and stays empty if none match.
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (test::colorDistance(img.pixelColor(x, y), theme::primary) < 60)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // Inside the spinner's square, and that square in the centre of the 600 x 300 room.
    const QRect square = test::named<Spinner>(&indicator, "loadingSpinner")->geometry();
    EXPECT_EQ(square.size(), QSize(Spinner::kDefaultDiameter, Spinner::kDefaultDiameter));
    // QRect centres are whole numbers: 600 x 300 from the origin gives (299, 149).
    EXPECT_EQ(square.center(), QRect(0, 0, 600, 300).center());
    EXPECT_TRUE(square.contains(ink));
}

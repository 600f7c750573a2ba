/*
 * Checks the dashboard's stat card and the spinner, first through their accessors and then through
 * the pixels they paint. The card is rendered to an image that is sampled at places worked out
 * from its size and from the icon box's geometry. The spinner is shown, grabbed and scanned for
 * its colour, and the bounding box of the pixels found is compared with the circle it should stay
 * in.
 */
#include "support/find_named.h"
#include "theme/icons.h"
#include "widgets/spinner.h"
#include "widgets/stat_card.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

using namespace orv;

namespace {
class StatCardTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};
} // namespace

TEST_F(StatCardTest, ShowsItsTextsAndTintedIcon)
{
    const QColor paleGreen(0xDC, 0xFC, 0xE7), green(0x16, 0xA3, 0x4A);
    StatCard card(QStringLiteral("Today's Sales"), QStringLiteral("Ksh 12,500.00"),
                  QStringLiteral("3 transaction(s) today"), Icon::AttachMoney, paleGreen, green);
    // An explicit resize marks the widget as resized, so test::render keeps the 300 pixel width
    // instead of going back to the size hint.
    card.resize(300, card.sizeHint().height());
    EXPECT_EQ(card.title(), QStringLiteral("Today's Sales"));
    EXPECT_EQ(card.value(), QStringLiteral("Ksh 12,500.00"));
    EXPECT_EQ(card.subtitle(), QStringLiteral("3 transaction(s) today"));
    EXPECT_EQ(test::named<IconLabel>(&card, "statIcon")->glyph(), Icon::AttachMoney);
    EXPECT_EQ(test::named<IconLabel>(&card, "statIcon")->color(), green);

    auto* value = card.findChild<QLabel*>(QStringLiteral("statValue"));
    auto* title = card.findChild<QLabel*>(QStringLiteral("statTitle"));
    ASSERT_TRUE(value && title);
    EXPECT_GT(value->font().pixelSize(), title->font().pixelSize());
    EXPECT_TRUE(value->font().bold());

    const QImage img = test::render(card);
    test::saveShot(img, QStringLiteral("stat_card"));
    // White card, thin border, icon square at the top right in its tint with the icon's colour.
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() - 6), theme::surface);
    EXPECT_LE(test::colorDistance(img.pixelColor(img.width() / 2, 0), theme::border), 6);
    // geometry() is relative to the box's own parent. It can serve as image coordinates as long as
    // the box is a direct child of the card.
    const QRect box(test::named<IconLabel>(&card, "statIcon")->parentWidget()->geometry());
    EXPECT_GT(box.left(), img.width() / 2);
    EXPECT_LT(box.top(), img.height() / 2);
    // Three pixels in from the left edge at mid-height is clear of both the box's corners and the
    // glyph.
    EXPECT_EQ(img.pixelColor(box.left() + 3, box.center().y()), paleGreen);
    // Counts exact matches alone; the blended pixels on the glyph's edges are left out, hence the
    // low threshold.
    int iconInk = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (img.pixelColor(x, y) == green)
                ++iconInk;
    EXPECT_GT(iconInk, 10);
}

TEST_F(StatCardTest, TextsArePlainNotMarkup)
{
    // Each text would read differently if taken as markup: the tags would vanish and the entity
    // would become a bare ampersand.
    StatCard card(QStringLiteral("<b>T</b>"), QStringLiteral("<img src=x>"), QStringLiteral("&amp;"), Icon::Label,
                  Qt::white, Qt::black);
    for (auto* label : card.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(card.value(), QStringLiteral("<img src=x>"));
    EXPECT_EQ(card.subtitle(), QStringLiteral("&amp;"));
}

TEST_F(StatCardTest, SpinnerIsAThinGreenArcCentredInItsSpace)
{
    Spinner spinner;
    EXPECT_EQ(spinner.color(), theme::primary);
    EXPECT_LE(spinner.strokeWidth(), 3.0);
    spinner.resize(200, 120);
    // The animation follows visibility: off before show(), on after it, and off again after
    // hide().
    EXPECT_FALSE(spinner.isAnimating());
    spinner.show();
    EXPECT_TRUE(spinner.isAnimating());
    QTest::qWait(40);
    QImage img = spinner.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    test::saveShot(img, QStringLiteral("spinner"));
    int green = 0;
    // Starts as a null rectangle, and uniting it with single pixels grows it into the bounding box
    // of all matches.
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (test::colorDistance(img.pixelColor(x, y), theme::primary) <= 4) {
                ++green;
                ink |= QRect(x, y, 1, 1);
            }
    EXPECT_GT(green, 10);
    // The arc stays inside the centred circle of its diameter.
    const QRect circle(100 - Spinner::kDefaultDiameter / 2, 60 - Spinner::kDefaultDiameter / 2,
                       Spinner::kDefaultDiameter, Spinner::kDefaultDiameter);
    // The 200 x 120 widget has its centre at (100, 60), where the circle's bounding square is
    // placed.
    EXPECT_TRUE(circle.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    spinner.hide();
    EXPECT_FALSE(spinner.isAnimating());

    Spinner white(Spinner::kSmallDiameter, Qt::white);
    EXPECT_EQ(white.sizeHint(), QSize(Spinner::kSmallDiameter, Spinner::kSmallDiameter));
    EXPECT_EQ(white.color(), QColor(Qt::white));
}

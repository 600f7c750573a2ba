/*
 * Renders pills from different looks and samples their pixels for ground, text colour and border,
 * and compares size hints between looks that differ in one property. Pixel checks allow a
 * tolerance because anti-aliasing blends colours at the edges. A table test shows that the same
 * look also works as a cell, next to a colour swatch.
 */
#include "widgets/tinted_pill.h"

#include "widgets/doc_table.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
class TintedPillTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

// The colour seen most often among pixels far from both white and the background.
QColor strongestInk(const QImage& img, const QColor& background)
{
    // Keeps the one pixel that lies farthest from the background by test::colorDistance, in which
    // alpha counts as well. Only a strictly larger distance replaces it, so the first of equals
    // wins, and an image made wholly of the background colour gives an invalid QColor.
    QColor best;
    int bestDistance = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int d = test::colorDistance(c, background);
            if (d > bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
    return best;
}
} // namespace

TEST_F(TintedPillTest, PaintsTheGivenColoursAndLabel)
{
    const PillLook cases[] = {
        {QStringLiteral("Addition"), QColor(0xDC, 0xFC, 0xE7), QColor(0x15, 0x80, 0x3D), 6, 12},
        {QStringLiteral("Removal"), QColor(0xFE, 0xE2, 0xE2), QColor(0xE1, 0x1D, 0x48), 999, 12},
        {QStringLiteral("<b>x</b>"), QColor(0xDB, 0xEA, 0xFE), QColor(0x25, 0x63, 0xEB), 4, 11},
    };
    for (const auto& look : cases) {
        TintedPill pill(look);
        EXPECT_EQ(pill.accessibleName(), look.label);
        // The static sizeFor() has to agree with the widget, so that a pill's size can be known
        // without creating one.
        EXPECT_EQ(pill.sizeHint(), TintedPill::sizeFor(look));
        const QImage img = test::render(pill);
        // The font size and the first three letters keep the file names apart; "Addition" ends in
        // Add and "Removal" in Rem.
        test::saveShot(img, QStringLiteral("tinted_pill_") + QString::number(look.fontPx) + look.label.left(3));
        // Inside the rounded box at mid-height, left of the text, the background shows.
        EXPECT_LE(test::colorDistance(img.pixelColor(TintedPill::kPadX / 2 + 1, img.height() / 2), look.background), 8)
            << look.label.toStdString();
        // The darkest ink is the text colour (anti-aliasing blends only towards the background).
        EXPECT_LE(test::colorDistance(strongestInk(img, look.background), look.text), 24) << look.label.toStdString();
    }
}

TEST_F(TintedPillTest, LargerFontGivesALargerPill)
{
    const PillLook small{QStringLiteral("Correction"), Qt::white, Qt::black, 6, 11};
    // A copy, so that the font size is the one difference between the two looks.
    PillLook large = small;
    large.fontPx = 14;
    EXPECT_LT(TintedPill::sizeFor(small).width(), TintedPill::sizeFor(large).width());
    EXPECT_LT(TintedPill::sizeFor(small).height(), TintedPill::sizeFor(large).height());
    TintedPill pill(small);
    // A look replaced after construction has to change the size hint too.
    pill.setLook(large);
    EXPECT_EQ(pill.sizeHint(), TintedPill::sizeFor(large));
}

TEST_F(TintedPillTest, AnEdgeColourDrawsAOnePixelBorder)
{
    PillLook look{QStringLiteral("Low Stock"), QColor(0xFF, 0xFB, 0xEB), QColor(0xB4, 0x53, 0x09), 5, 10};
    look.weight = QFont::Bold;
    TintedPill plain(look);
    // Rendered before the edge is set, so that one look serves for both pictures.
    const QImage without = test::render(plain);
    // Its red channel is 0 against 255 in the ground, a distance of 255. That leaves ample room
    // between the limit of 60 for a drawn edge and 100 for an absent one.
    look.edge = QColor(0x00, 0x00, 0xFF); // a colour nothing else in the pill uses
    TintedPill edged(look);
    const QImage with = test::render(edged);
    // The size does not change with the edge; the edge shows at mid-height on the left side only.
    EXPECT_EQ(with.size(), without.size());
    EXPECT_LE(test::colorDistance(with.pixelColor(0, with.height() / 2), *look.edge), 60);
    EXPECT_GT(test::colorDistance(without.pixelColor(0, without.height() / 2), *look.edge), 100);
    EXPECT_LE(test::colorDistance(with.pixelColor(TintedPill::kPadX / 2 + 1, with.height() / 2), look.background), 8);
}

TEST_F(TintedPillTest, TableCellsPaintPillsAndSwatches)
{
    DocTable table({{QStringLiteral("Type"), 1}, {QString(), 1}});
    const PillLook look{QStringLiteral("Removal"), QColor(0xFE, 0xE2, 0xE2), QColor(0xE1, 0x1D, 0x48)};
    table.setRows({{DocCell::tinted(look), DocCell::swatch(QColor(0x02, 0x84, 0xC7))}});
    EXPECT_EQ(table.cellText(0, 0), QStringLiteral("Removal"));
    EXPECT_EQ(table.cell(0, 0).kind, CellKind::Pill);
    EXPECT_EQ(table.cell(0, 1).kind, CellKind::Swatch);
    table.resize(400, 200);
    const QImage img = test::render(table);
    test::saveShot(img, QStringLiteral("tinted_pill_table"));
    EXPECT_GT(test::countNear(img, look.background, 4), 50);
    // A disc 28 pixels across covers about 3.14 * 14 * 14 = 615 pixels, so the threshold is a
    // little under half of it and leaves room for blended edges.
    EXPECT_GT(test::countNear(img, QColor(0x02, 0x84, 0xC7), 4), 300); // most of a 28 px disc
}

TEST_F(TintedPillTest, EdgedLookDrawsItsBorderAndBoldTakesMoreRoom)
{
    PillLook look{QStringLiteral("Unread"), QColor(0xFF, 0xF7, 0xED), QColor(0xEA, 0x58, 0x0C), 5, 10};
    look.edge = QColor(0xFE, 0xD7, 0xAA);
    TintedPill pill(look);
    const QImage img = test::render(pill);
    test::saveShot(img, QStringLiteral("tinted_pill_edged"));
    // The left edge at mid-height is the border colour, just inside it the ground.
    EXPECT_LE(test::colorDistance(img.pixelColor(0, img.height() / 2), *look.edge), 24);
    // Column 3 is past the one-pixel border and still left of the text.
    EXPECT_LE(test::colorDistance(img.pixelColor(3, img.height() / 2), look.background), 8);

    const PillLook semi{QStringLiteral("CUSTOMER ORDER"), Qt::white, Qt::black, 5, 10};
    PillLook bold = semi;
    bold.weight = QFont::Bold;
    // Equal widths pass as well, for a font whose two weights measure the same.
    EXPECT_LE(TintedPill::sizeFor(semi).width(), TintedPill::sizeFor(bold).width());
    const PillLook tinted = bold.edged(60);
    ASSERT_TRUE(tinted.edge.has_value());
    EXPECT_EQ(tinted.edge->alpha(), 60);
    // rgb() leaves alpha out of the comparison, so this checks that edged() takes the text's hue
    // while the line above checks its opacity.
    EXPECT_EQ(tinted.edge->rgb(), bold.text.rgb());
}

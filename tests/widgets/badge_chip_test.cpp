/*
 * Renders badge chips to images and compares their pixels with the colours each variant should
 * have. The colours are written out in the test and checked both against badgeColors and against
 * what is painted, so a change in either one shows. Further tests hold the label to the exact text
 * passed in and see that a new variant changes the picture.
 */
#include "widgets/badge_chip.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
// The theme is applied once, before any chip is built or painted.
class BadgeChipTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};
} // namespace

TEST_F(BadgeChipTest, VariantsPaintTheirColours)
{
    struct Case {
        BadgeVariant variant;
        QColor background;
        QColor text;
        const char* label;
    };
    const Case cases[] = {
        {BadgeVariant::green, QColor(0xE7, 0xF6, 0xEE), QColor(0x15, 0x80, 0x3D), "COMPLETED"},
        {BadgeVariant::blue, QColor(0xEE, 0xF4, 0xFF), QColor(0x25, 0x63, 0xEB), "SENT"},
        {BadgeVariant::red, QColor(0xFE, 0xE2, 0xE2), QColor(0xE1, 0x1D, 0x48), "CANCELLED"},
        {BadgeVariant::warn, QColor(0xFE, 0xF3, 0xC7), QColor(0xB4, 0x53, 0x09), "PENDING"},
        {BadgeVariant::neutral, QColor(0xF1, 0xF5, 0xF9), QColor(0x6B, 0x76, 0x70), "UNKNOWN"},
    };
    for (const auto& c : cases) {
        // The lookup is checked first. If it is right and the pixels are not, the fault lies in
        // the painting.
        EXPECT_EQ(badgeColors(c.variant).background, c.background);
        EXPECT_EQ(badgeColors(c.variant).text, c.text);
        BadgeChip chip(QString::fromLatin1(c.label), c.variant);
        const QImage img = test::render(chip);
        test::saveShot(img, QStringLiteral("badge_") + QString::fromLatin1(c.label).toLower());
        // Three pixels in at mid-height is past the rounded corner and still short of the label,
        // so only background is there.
        EXPECT_EQ(img.pixelColor(3, img.height() / 2), c.background) << c.label;
        // The strongest ink of the label is the variant's text colour.
        int best = 0;
        // Smoothed letter edges mix ink and background. The pixel furthest from the background is
        // the purest ink, and the tolerance of 24 allows for thin strokes that never reach the
        // full colour.
        QColor ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int d = test::colorDistance(img.pixelColor(x, y), c.background);
                if (d > best) {
                    best = d;
                    ink = img.pixelColor(x, y);
                }
            }
        EXPECT_LE(test::colorDistance(ink, c.text), 24) << c.label << " " << ink.name().toStdString();
        EXPECT_TRUE(test::fitsAtSizeHint(chip, c.background)) << c.label << " is cut off";
        // Rounded corners: the very corner pixel is not the full background.
        EXPECT_NE(img.pixelColor(0, 0), c.background) << c.label;
    }
}

TEST_F(BadgeChipTest, LabelIsShownExactlyAsPassed)
{
    BadgeChip upper(QStringLiteral("PENDING"), BadgeVariant::warn);
    BadgeChip lower(QStringLiteral("pending"), BadgeVariant::warn);
    EXPECT_EQ(upper.label(), QStringLiteral("PENDING"));
    EXPECT_EQ(lower.label(), QStringLiteral("pending"));
    // Capitals and small letters differ in width, so equal hints would mean that the chip had
    // changed the case.
    EXPECT_NE(upper.sizeHint().width(), lower.sizeHint().width());
    EXPECT_NE(test::render(upper), test::render(lower));

    BadgeChip markup(QStringLiteral("<i>x</i>"), BadgeVariant::neutral);
    BadgeChip x(QStringLiteral("x"), BadgeVariant::neutral);
    // Read as markup, this label would shrink to a lone x and be about as wide as the other chip.
    EXPECT_GT(markup.sizeHint().width(), x.sizeHint().width() + 10);
}

TEST_F(BadgeChipTest, ChangingVariantRepaints)
{
    BadgeChip chip(QStringLiteral("Draft"), BadgeVariant::warn);
    const QImage warn = test::render(chip);
    chip.setVariant(BadgeVariant::green);
    const QImage green = test::render(chip);
    // The left edge already has the new background in the next render, with nothing called but
    // setVariant.
    EXPECT_EQ(green.pixelColor(3, green.height() / 2), badgeColors(BadgeVariant::green).background);
    EXPECT_NE(warn, green);
}

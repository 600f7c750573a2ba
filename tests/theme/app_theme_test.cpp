/*
 * Checks the application theme in two ways: by the values its helpers return (palette, font
 * families, colour text, style sheet) and by the pixels that real widgets show once the theme is
 * applied. The first three tests call the helpers directly and open no window. The last one themes
 * the running application, lays out two line edits and a card, grabs the page as an image and
 * compares sampled pixels with the theme's colours, allowing a small colour distance.
 */
#include "theme/app_theme.h"

#include "../widgets/widget_test_util.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace orv;

TEST(AppTheme, PaletteCarriesTheIdentityColours)
{
    const QPalette p = AppTheme::palette();
    struct Case {
        QPalette::ColorRole role;
        QColor expected;
    };
    // The colours are literals, not theme constants, so a palette that drifts fails here instead
    // of moving its own expectation.
    const Case cases[] = {
        {QPalette::Window, QColor(0xF4, 0xF7, 0xF5)},  {QPalette::Base, Qt::white},
        {QPalette::Text, QColor(0x0F, 0x17, 0x14)},    {QPalette::WindowText, QColor(0x0F, 0x17, 0x14)},
        {QPalette::Highlight, QColor(0x15, 0x80, 0x3D)}, {QPalette::HighlightedText, Qt::white},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.color(QPalette::Active, c.role), c.expected) << int(c.role);
}

TEST(AppTheme, FontFallsBackFromSegoeUi)
{
    EXPECT_EQ(theme::fontFamilies().first(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(theme::monoFamilies().first(), QStringLiteral("Consolas"));
    // Without Segoe UI installed the text still gets a real sans-serif face, not a random one.
    const QFontInfo info(theme::font());
    // QFontInfo reports the font that was really matched, whereas the QFont only holds the
    // request.
    EXPECT_TRUE(info.family() == QStringLiteral("Segoe UI") || info.family() == QStringLiteral("DejaVu Sans"))
        << info.family().toStdString();
    const QFontInfo mono(theme::monoFont());
    EXPECT_TRUE(mono.fixedPitch()) << mono.family().toStdString();
    EXPECT_EQ(theme::font(20, QFont::Bold).pixelSize(), 20);
}

TEST(AppTheme, CssColourText)
{
    EXPECT_EQ(theme::css(theme::primary), QStringLiteral("#15803d"));
    // Alpha is written on QColor's 0 to 255 scale: 4 stays 4 and does not become 0.016.
    EXPECT_EQ(theme::css(QColor(1, 2, 3, 4)), QStringLiteral("rgba(1,2,3,4)"));
    EXPECT_FALSE(AppTheme::styleSheet().contains(QLatin1Char('@'))) << "unreplaced placeholder";
}

// Text fields are filled light grey with a thin border that turns primary green while focused;
// cards are white with a thin border.
TEST(AppTheme, FieldsAndCardsFollowTheTheme)
{
    test::applyTheme();
    EXPECT_EQ(qApp->palette().color(QPalette::Highlight), theme::primary);
    EXPECT_EQ(qApp->font().families().first(), QStringLiteral("Segoe UI"));

    QWidget page;
    page.resize(400, 300);
    auto* layout = new QVBoxLayout(&page);
    auto* first = new QLineEdit(&page);
    auto* second = new QLineEdit(&page);
    auto* card = new QFrame(&page);
    card->setProperty("orvRole", "card");
    card->setMinimumHeight(80);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(card);
    page.show();
    page.activateWindow();
    // Focusing the second field leaves the first with its resting border, so one image covers both
    // states.
    second->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(second->hasFocus());

    const QImage img = page.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    test::saveShot(img, QStringLiteral("theme_fields"));
    // geometry() is relative to the parent, so adding it to a widget's own point gives a page
    // pixel; this holds for direct children of page at a device pixel ratio of 1.
    auto at = [&](QWidget* w, int x, int y) { return img.pixelColor(w->geometry().topLeft() + QPoint(x, y)); };
    const int midY = first->height() / 2;
    // Left border, then the fill just inside it.
    EXPECT_LE(test::colorDistance(at(first, 0, midY), theme::border), 6);
    EXPECT_LE(test::colorDistance(at(first, 4, midY), theme::fieldFill), 4);
    EXPECT_LE(test::colorDistance(at(second, 0, midY), theme::primary), 6);
    EXPECT_LE(test::colorDistance(at(card, card->width() / 2, card->height() / 2), theme::surface), 2);
    EXPECT_LE(test::colorDistance(at(card, card->width() / 2, 0), theme::border), 6);
}

/*
 * Checks the icon font through the icons functions and the IconLabel widget, mostly by painting
 * into images and reading the pixels back. One table of icons drives both the glyph check and an
 * optional contact sheet for looking at by eye. The loaded font is state shared by the whole
 * process: the tests that need glyphs load it first, and the one that makes loading fail loads the
 * real font again before it ends. Any new test should do the same, so that the order of the tests
 * does not matter.
 */
#include "theme/icons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

using namespace orv;

namespace {

// The name serves as a label in failure messages and on the sheet; nothing compares it with the
// font.
struct Named {
    Icon icon;
    const char* name;
};

// Every icon the application uses, with the Material name its codepoint stands for.
const Named kIcons[] = {
    {Icon::Dashboard, "dashboard"}, {Icon::PointOfSale, "point_of_sale"}, {Icon::Inventory, "inventory_2"},
    {Icon::Sell, "sell"}, {Icon::Groups, "groups"}, {Icon::Receipt, "receipt"},
    {Icon::ReceiptLong, "receipt_long"}, {Icon::AccountBalance, "account_balance"}, {Icon::Inbox, "inbox"},
    {Icon::Assessment, "assessment"}, {Icon::ManageAccounts, "manage_accounts"}, {Icon::Settings, "settings"},
    {Icon::FolderOpen, "folder_open"}, {Icon::Palette, "palette"}, {Icon::Layers, "layers"},
    {Icon::LocalShipping, "local_shipping"}, {Icon::ShoppingBag, "shopping_bag"}, {Icon::SwapHoriz, "swap_horiz"},
    {Icon::AddCircleOutline, "add_circle_outline"}, {Icon::Download, "download"},
    {Icon::RequestQuote, "request_quote"}, {Icon::People, "people"}, {Icon::PersonAdd, "person_add"},
    {Icon::Key, "key"}, {Icon::ShoppingCart, "shopping_cart"}, {Icon::List, "list"}, {Icon::BarChart, "bar_chart"},
    {Icon::Label, "label"}, {Icon::MenuBook, "menu_book"}, {Icon::Balance, "balance"},
    {Icon::TrendingUp, "trending_up"}, {Icon::AccountBalanceWallet, "account_balance_wallet"},
    {Icon::AccountTree, "account_tree"}, {Icon::Insights, "insights"}, {Icon::EmojiEvents, "emoji_events"},
    {Icon::Keyboard, "keyboard"}, {Icon::ExpandLess, "expand_less"}, {Icon::ExpandMore, "expand_more"},
    {Icon::Search, "search"}, {Icon::NotificationsNone, "notifications_none"}, {Icon::Person, "person"},
    {Icon::Logout, "logout"}, {Icon::Login, "login"}, {Icon::Remove, "remove"}, {Icon::CropSquare, "crop_square"},
    {Icon::FilterNone, "filter_none"}, {Icon::Close, "close"}, {Icon::CloudDone, "cloud_done"},
    {Icon::CloudOff, "cloud_off"}, {Icon::Print, "print"}, {Icon::PrintDisabled, "print_disabled"},
    {Icon::QrCodeScanner, "qr_code_scanner"}, {Icon::Business, "business"},
    {Icon::DesktopWindows, "desktop_windows"}, {Icon::Mail, "mail"}, {Icon::Lock, "lock"},
    {Icon::Visibility, "visibility"}, {Icon::VisibilityOff, "visibility_off"}, {Icon::Error, "error"},
    {Icon::ErrorOutline, "error_outline"}, {Icon::Info, "info"}, {Icon::AttachMoney, "attach_money"},
    {Icon::Money, "money"}, {Icon::Payment, "payment"}, {Icon::Refresh, "refresh"},
    {Icon::OpenInNew, "open_in_new"}, {Icon::Add, "add"}, {Icon::Delete, "delete"}, {Icon::Check, "check"},
    {Icon::CheckCircle, "check_circle"}, {Icon::PictureAsPdf, "picture_as_pdf"},
    {Icon::ChevronLeft, "chevron_left"}, {Icon::ChevronRight, "chevron_right"}, {Icon::ArrowBack, "arrow_back"},
    {Icon::Verified, "verified"}, {Icon::Edit, "edit"}, {Icon::Description, "description"},
    {Icon::LinkOff, "link_off"}, {Icon::RemoveCircleOutline, "remove_circle_outline"},
    {Icon::Tune, "tune"},
};

// Counts pixels with an alpha above 128, so the faint rim of a smoothed glyph is left out. It
// needs an image with an alpha channel: in one without, each pixel reads as 255 and counts.
int opaquePixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 128)
                ++n;
    return n;
}

// Writes a labelled sheet of every icon when ORVANTA_SHOTS_DIR is set.
void saveSheet()
{
    const QByteArray dir = qgetenv("ORVANTA_SHOTS_DIR");
    // A variable that is unset and one set to nothing both skip the sheet.
    if (dir.isEmpty())
        return;
    const int cols = 4, cellW = 230, cellH = 40;
    // Rounds up so that a part-filled last row has room: 9 icons in 4 columns give (9 + 3) / 4 = 3
    // rows.
    const int rows = int((std::size(kIcons) + cols - 1) / cols);
    QImage sheet(cols * cellW, rows * cellH, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (size_t i = 0; i < std::size(kIcons); ++i) {
        // Fills row by row: index 5 falls in column 1 of row 1, at x 230 and y 40.
        const int x = int(i % cols) * cellW, y = int(i / cols) * cellH;
        // The 8 above centres the 24 pixel square in the 40 pixel cell. It ends at x + 30, which
        // leaves 8 pixels before the name.
        icons::paint(p, QRect(x + 6, y + 8, 24, 24), kIcons[i].icon, Qt::black, 24);
        p.setPen(Qt::darkGray);
        p.drawText(QRect(x + 38, y, cellW - 40, cellH), Qt::AlignVCenter, QString::fromLatin1(kIcons[i].name));
    }
    // Painting has to end before the image is saved.
    p.end();
    // Neither this result nor that of save() is checked, so a sheet that cannot be written does
    // not fail the test.
    QDir().mkpath(QString::fromLocal8Bit(dir));
    sheet.save(QString::fromLocal8Bit(dir) + QStringLiteral("/icon_sheet.png"));
}

} // namespace

TEST(Icons, FontHasAGlyphForEveryIconUsed)
{
    // Stops here if the font is absent, as each icon below would then be reported missing.
    ASSERT_TRUE(icons::loadFont());
    for (const auto& n : kIcons)
        EXPECT_TRUE(icons::available(n.icon)) << n.name;
    // The counter-check: an available() that said yes to everything would pass the loop above.
    EXPECT_FALSE(icons::available(Icon::Blank));
    saveSheet();
}

TEST(Icons, PixmapDrawsTheGlyphInTheGivenColourAndSize)
{
    ASSERT_TRUE(icons::loadFont());
    // The three channels differ, so swapped channels would show up as a wrong colour.
    const QColor red(0xE1, 0x1D, 0x48);
    const QImage img = icons::pixmap(Icon::Search, 24, red).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(img.size(), QSize(24, 24));
    EXPECT_GT(opaquePixels(img), 40);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Only fully opaque pixels are compared. Smoothed edges can lose their exact colour in
            // premultiplied storage: at alpha 1 a red of 225 is kept as 1 and reads back as 255.
            // The assertion ends the test at the first wrong pixel instead of reporting hundreds.
            if (c.alpha() == 255)
                ASSERT_EQ(c.rgb(), red.rgb()) << x << "," << y;
        }
    // The glyph sits inside its square: the corners stay clear.
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(23, 0)), 0);

    // At a ratio of 2 the pixmap holds 24 * 2 = 48 pixels a side but still takes up 24 in layout
    // units.
    const QPixmap hi = icons::pixmap(Icon::Search, 24, red, 2.0);
    EXPECT_EQ(hi.size(), QSize(48, 48));
    EXPECT_EQ(hi.deviceIndependentSize(), QSizeF(24, 24));
    EXPECT_FALSE(icons::icon(Icon::Print, Qt::black, 16).isNull());
}

TEST(Icons, MissingFontDrawsNothingAndRecovers)
{
    // A failed load also drops a font loaded earlier, which is why the next check expects no glyph
    // even after other tests have loaded the real one.
    EXPECT_FALSE(icons::loadFont(QStringLiteral("/nonexistent/NoSuchIcons.ttf")));
    EXPECT_FALSE(icons::available(Icon::Search));
    const QImage blank = icons::pixmap(Icon::Search, 24, Qt::black).toImage();
    // Without a font the pixmap keeps the requested size and is merely transparent, so callers
    // need no special case for its dimensions.
    EXPECT_EQ(blank.size(), QSize(24, 24));
    EXPECT_EQ(opaquePixels(blank), 0);

    IconLabel label(Icon::Search, 24, Qt::black);
    label.resize(label.sizeHint());
    EXPECT_EQ(label.sizeHint(), QSize(24, 24)); // keeps its space
    // The grab includes the label's background, so alpha cannot tell whether a glyph was drawn.
    // Instead each pixel must equal the top left one, which any glyph would break.
    const QImage shot = label.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_EQ(shot.pixel(x, y), shot.pixel(0, 0)) << "drawn at " << x << "," << y;

    // Proves that a failed load is not final, and puts the font back for tests that run later in
    // the same process.
    ASSERT_TRUE(icons::loadFont());
    EXPECT_TRUE(icons::available(Icon::Search));
    EXPECT_GT(opaquePixels(icons::pixmap(Icon::Search, 24, Qt::black).toImage()), 40);
}

TEST(Icons, IconLabelPaintsItsGlyph)
{
    ASSERT_TRUE(icons::loadFont());
    IconLabel label(Icon::Keyboard, 20, QColor(0x15, 0x80, 0x3D));
    // No layout manages this label, so it is given its preferred size by hand before the grab.
    label.resize(label.sizeHint());
    QImage img = label.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int green = 0;
    // Looks for the exact colour, which only pixels wholly covered by the glyph have; smoothed
    // edges blend with the background and are not counted. Hence the modest threshold of 20 out of
    // 400 pixels.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == QColor(0x15, 0x80, 0x3D))
                ++green;
    EXPECT_GT(green, 20);
    // The preferred size follows the icon size at once, from 20 to 32, without a repaint or a
    // resize in between.
    label.setIconSize(32);
    EXPECT_EQ(label.sizeHint(), QSize(32, 32));
}

// The colours tab's swatch rule beside the product form's, and the dialog's body.
#include "screens/inventory/colors_rules.h"

#include "screens/inventory/product_form_rules.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

TEST(ColorsRules, SwatchBesideTheProductFormsChip)
{
    const struct {
        const char* hex;
        QRgb table;
        QRgb form;
    } cases[] = {
        {"#0284c7", 0xFF0284C7, 0xFF0284C7},
        {"#abc", 0xFF000ABC, 0xFF000ABC},    // padded here; the form reads "FFabc" = 0x000FFABC
        {"", 0xFF000000, 0xFFE0E0E0},        // black here, light grey on the form
        {"zz", 0xFF9E9E9E, 0xFFCCCCCC},      // unreadable
        {"#800284c7", 0x800284C7, 0x800284C7}, // eight digits carry their own alpha
        {"##0284c7", 0xFF0284C7, 0xFFCCCCCC}, // every "#" goes here, the first alone on the form
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inventory::tableSwatchColor(QString::fromLatin1(c.hex)).rgba(), c.table) << c.hex;
        if (std::string(c.hex) != "#abc")
            EXPECT_EQ(inventory::chipSwatchColor(QString::fromLatin1(c.hex)).rgba(), c.form) << c.hex;
    }
    EXPECT_EQ(inventory::chipSwatchColor(QStringLiteral("#abc")).rgba(), 0x000FFABCu);
}

TEST(ColorsRules, BodyTrimsAndAlwaysSendsTheCode)
{
    EXPECT_EQ(inventory::colorBody(QStringLiteral(" Blue "), QStringLiteral(" #0284c7 ")).dump(),
              R"({"name":"Blue","hex_code":"#0284c7"})");
    EXPECT_EQ(inventory::colorBody(QStringLiteral("Blue"), QString()).dump(), R"({"name":"Blue","hex_code":""})");
    EXPECT_EQ(inventory::colorBody(QStringLiteral("Odd"), QStringLiteral("zz")).dump(), R"({"name":"Odd","hex_code":"zz"})");
}

TEST(ColorsRules, Texts)
{
    EXPECT_EQ(inventory::colorCountText(1), QStringLiteral("1 colors"));
    EXPECT_EQ(inventory::colorEmptyText(QString()), QStringLiteral("No colors yet. Add your first color."));
    EXPECT_EQ(inventory::colorEmptyText(QStringLiteral("re d")), QStringLiteral("No colors match \"re d\""));
}

} // namespace
} // namespace orv::test

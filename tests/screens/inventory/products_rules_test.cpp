/*
 * Checks the rules that turn a product into the texts and badge colours of the products table,
 * without opening a screen or calling a service. Products are built from short JSON snippets
 * through the same fromJson parser the application uses, so a key left out of a snippet also tests
 * its default. The badge rules run from one table of cases, while the count text, empty text,
 * columns and description line are compared directly. The tests share no state and can run in any
 * order.
 */
#include "screens/inventory/products_rules.h"

#include "widgets/product_badges.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Parses a snippet into a product. A malformed snippet makes Json::parse throw, which fails the
// test that used it.
ApiProduct productFrom(const char* json) { return ApiProduct::fromJson(Json::parse(json)); }

} // namespace

TEST(ProductsRules, BadgesAndCategoryCellOfEachKindOfProduct)
{
    // A row is one product with the stock badge, tax badge and category cell expected of it.
    // Snippets name just the keys that matter: with no tax data the badge is Exempt, and with no
    // categories the cell is a dash.
    const struct {
        const char* product;
        const char* stock;
        BadgeVariant stockVariant;
        const char* tax;
        BadgeVariant taxVariant;
        const char* category;
        const char* more;
    } cases[] = {
        // Services show "Service" whatever their stock.
        {R"({"product_type":"service","stock":0})", "Service", BadgeVariant::blue, "Exempt", BadgeVariant::neutral, "\u2014", ""},
        {R"({"product_type":"service","stock":-3,"min_stock_level":5})", "Service", BadgeVariant::blue, "Exempt", BadgeVariant::neutral, "\u2014", ""},
        // Out at 0 or below; amber at the minimum level; green above it.
        {R"({"stock":0,"min_stock_level":5})", "Out", BadgeVariant::red, "Exempt", BadgeVariant::neutral, "\u2014", ""},
        {R"({"stock":-2})", "Out", BadgeVariant::red, "Exempt", BadgeVariant::neutral, "\u2014", ""},
        {R"({"stock":5,"min_stock_level":5})", "5", BadgeVariant::warn, "Exempt", BadgeVariant::neutral, "\u2014", ""},
        {R"({"stock":6,"min_stock_level":5})", "6", BadgeVariant::green, "Exempt", BadgeVariant::neutral, "\u2014", ""},
        // The tax category's rate wins over the product's own.
        {R"({"stock":6,"tax_rate":0,"tax_category":{"id":"t","name":"VAT","code":"B","percentage":16}})", "6",
         BadgeVariant::green, "16% VAT", BadgeVariant::blue, "\u2014", ""},
        {R"({"stock":6,"tax_rate":16,"tax_category":{"id":"t","name":"Exempt","code":"A","percentage":0}})", "6",
         BadgeVariant::green, "Exempt", BadgeVariant::neutral, "\u2014", ""},
        {R"({"stock":6,"tax_rate":8})", "6", BadgeVariant::green, "8% VAT", BadgeVariant::blue, "\u2014", ""},
        // First category, and a pill for the others.
        {R"({"stock":9,"categories":[{"id":"a","name":"Dairy"}]})", "9", BadgeVariant::green, "Exempt",
         BadgeVariant::neutral, "Dairy", ""},
        {R"({"stock":9,"categories":[{"id":"a","name":"Dairy"},{"id":"b","name":"Bakery"}]})", "9",
         BadgeVariant::green, "Exempt", BadgeVariant::neutral, "Dairy", "+1"},
        {R"({"stock":9,"categories":[{"id":"a","name":"Dairy"},{"id":"b","name":"Bakery"},{"id":"c","name":"Tea"}]})",
         "9", BadgeVariant::green, "Exempt", BadgeVariant::neutral, "Dairy", "+2"},
    };
    // The snippet is printed with a failure, since the rows share these lines and the line number
    // alone would not tell which one broke.
    for (const auto& c : cases) {
        const ApiProduct p = productFrom(c.product);
        const StockBadge stock = StockBadge::of(p);
        EXPECT_EQ(stock.text.toStdString(), c.stock) << c.product;
        EXPECT_EQ(stock.variant, c.stockVariant) << c.product;
        const TaxBadge tax = TaxBadge::of(p);
        EXPECT_EQ(tax.text.toStdString(), c.tax) << c.product;
        EXPECT_EQ(tax.variant, c.taxVariant) << c.product;
        const inventory::CategoryCell cell = inventory::categoryCell(p);
        // The expected dash is not ASCII, so the bytes are decoded as UTF-8 before comparing.
        EXPECT_EQ(cell.name, QString::fromUtf8(c.category)) << c.product;
        // The pill counts the categories after the first: three give +2, two give +1, and one or
        // none leaves it empty.
        EXPECT_EQ(cell.more.toStdString(), c.more) << c.product;
    }
}

TEST(ProductsRules, CountAndEmptyTexts)
{
    // The word stays plural for one product too; the text has no singular form.
    EXPECT_EQ(inventory::productCountText(1), QStringLiteral("1 products"));
    EXPECT_EQ(inventory::productCountText(21), QStringLiteral("21 products"));
    // An empty search means that there are no products at all, so the text invites adding one
    // instead of quoting a term.
    EXPECT_EQ(inventory::productEmptyText(QString()), QStringLiteral("No products yet. Add your first product."));
    EXPECT_EQ(inventory::productEmptyText(QStringLiteral("milk")), QStringLiteral("No products match \"milk\""));
    // Blanks are a search like any other, quoted as typed.
    EXPECT_EQ(inventory::productEmptyText(QStringLiteral("  ")), QStringLiteral("No products match \"  \""));
}

// Pins the column order, headings and relative widths, then the description line with a text, an
// empty text and no key.
TEST(ProductsRules, ColumnsAndDescriptionLine)
{
    const auto& cols = inventory::columns();
    const char* headers[] = {"Product", "SKU", "Category", "Tax", "Price", "Stock", "Actions"};
    const double flex[] = {3, 1.8, 1.8, 1.2, 1.5, 1.2, 2.0};
    // The loop indexes both arrays by the column count, so a different count has to stop the test
    // before it reads past their seven entries.
    ASSERT_EQ(cols.size(), 7u);
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].header.toStdString(), headers[i]);
        EXPECT_DOUBLE_EQ(cols[i].flex, flex[i]);
    }
    EXPECT_EQ(inventory::descriptionLine(productFrom(R"({"description":"Long grain"})")), QStringLiteral("Long grain"));
    EXPECT_EQ(inventory::descriptionLine(productFrom(R"({"description":""})")), QString());
    // Qt compares a null and an empty QString as equal, so this check and the one above accept
    // either.
    EXPECT_EQ(inventory::descriptionLine(productFrom("{}")), QString());
}

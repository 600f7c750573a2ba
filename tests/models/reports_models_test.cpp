/*
 * Checks how JSON replies become report structs: absent data turns into defaults, present data
 * lands in the matching member, and data of the wrong JSON type makes the read throw
 * ReplyShapeError. Literal text goes through j to a Json value, then through a static fromJson,
 * and the result is compared with an aggregate written out by hand. Those aggregates are filled by
 * position, so reordering the members of a report struct can break the comparisons here even when
 * the JSON keys still match. The tests share no state and don't depend on their order.
 */
#include "models/reports_models.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace orv;

namespace {

// Malformed text throws the parser's own exception and not ReplyShapeError, so a typo in a test
// string shows up as a failed test, even inside EXPECT_THROW.
Json j(const std::string& text) { return Json::parse(text); }

// Hides the report type behind one std::function signature, which lets a single table mix rows for
// different reports. T can't be deduced from an argument, so callers name it, as in
// reader<ApiSalesReport>().
template <class T>
std::function<void(const Json&)> reader()
{
    // The parsed report is discarded; what reaches the caller is an exception or a normal return.
    return [](const Json& v) { T::fromJson(v); };
}

} // namespace

TEST(Reports, EmptyReplyGivesZeroTotalsAndEmptyLists)
{
    const Json empty = Json::object();
    // The right-hand side takes its values from the defaults in the struct itself. A default
    // changed there but not in fromJson, or the reverse, fails here.
    EXPECT_EQ(ApiSalesReport::fromJson(empty), ApiSalesReport{});
    EXPECT_EQ(ApiInventoryReport::fromJson(empty), ApiInventoryReport{});
    EXPECT_EQ(ApiFinancialReport::fromJson(empty), ApiFinancialReport{});
    EXPECT_EQ(ApiTopProductsReport::fromJson(empty), ApiTopProductsReport{});
    // An explicit null summary reads like an absent one.
    EXPECT_EQ(ApiSalesReport::fromJson(j(R"({"summary":null})")), ApiSalesReport{});
}

TEST(ApiSalesReport, ReadsSummaryAndLists)
{
    // 42.0 has a decimal point but must fill the transaction count as 42, while whole numbers such
    // as 9000 fill amounts that can hold fractions.
    auto r = ApiSalesReport::fromJson(j(R"({
        "summary":{"total_sales":12500.5,"total_transactions":42.0,"average_transaction":297.63},
        "payment_methods":[{"method":"M-Pesa","count":30,"total":9000},{"method":"Cash"}],
        "sales_by_date":[{"date":"2026-01-05","total":1200,"count":4}],
        "top_products":[{"product":{"name":"Sugar 1kg","sku":"SUG-1"},"quantity":12.5,"revenue":2500},
                        {"quantity":1}]})"));
    EXPECT_EQ(r.totalSales, 12500.5);
    EXPECT_EQ(r.totalTransactions, 42);
    EXPECT_EQ(r.averageTransaction, 297.63);
    // ASSERT ends the test when the size is wrong, so the indexing below can't run past the end of
    // the vector.
    ASSERT_EQ(r.paymentMethods.size(), 2u);
    EXPECT_EQ(r.paymentMethods[0], (ApiPaymentMethodStat{"M-Pesa", 30, 9000}));
    // Missing count and total become 0, and the row stays in the list instead of being skipped.
    EXPECT_EQ(r.paymentMethods[1], (ApiPaymentMethodStat{"Cash", 0, 0}));
    ASSERT_EQ(r.salesByDate.size(), 1u);
    EXPECT_EQ(r.salesByDate[0], (ApiSalesByDate{"2026-01-05", 1200, 4}));
    ASSERT_EQ(r.topProducts.size(), 2u);
    EXPECT_EQ(r.topProducts[0], (ApiTopProductStat{"Sugar 1kg", "SUG-1", 12.5, 2500}));
    // A row without "product" has an empty name and SKU.
    EXPECT_EQ(r.topProducts[1], (ApiTopProductStat{"", "", 1, 0}));
}

TEST(ApiInventoryReport, ReadsSummaryAndProductRows)
{
    // Stock and minimum level are both 2.5 in the Tea row, yet they come out differently: stock
    // keeps its fraction, and min_stock_level is cut to the integer 2.
    auto r = ApiInventoryReport::fromJson(j(R"({
        "summary":{"total_products":3,"total_stock_value":45000.25,"low_stock_items":1,"out_of_stock_items":1},
        "products":[{"name":"Tea","sku":"T-1","category":{"name":"Drinks"},"stock":2.5,"min_stock_level":2.5,
                     "stock_value":250,"status":"LOW_STOCK","cost_price":100,"selling_price":150},
                    {"name":"Salt","category":null}]})"));
    EXPECT_EQ(r.totalProducts, 3);
    EXPECT_EQ(r.totalStockValue, 45000.25);
    EXPECT_EQ(r.lowStockItems, 1);
    EXPECT_EQ(r.outOfStockItems, 1);
    ASSERT_EQ(r.products.size(), 2u);
    // cost_price and selling_price were sent but have no counterpart among the values compared.
    // They are type-checked all the same, as the wrong-type table further down shows.
    EXPECT_EQ(r.products[0], (ApiInventoryProduct{"Tea", "T-1", "Drinks", 2.5, 2, 250, "LOW_STOCK"}));
    // IN_STOCK is the default for a missing status and isn't worked out from the stock, which is 0
    // here. A null category gives no name at all, whereas the missing SKU becomes an empty string.
    EXPECT_EQ(r.products[1], (ApiInventoryProduct{"Salt", "", std::nullopt, 0, 0, 0, "IN_STOCK"}));
    // A category object without a name gives no name.
    EXPECT_FALSE(ApiInventoryProduct::fromJson(j(R"({"category":{}})")).categoryName.has_value());
}

TEST(ApiFinancialReport, ReadsSummaryRevenueMapAndDays)
{
    auto r = ApiFinancialReport::fromJson(j(R"({
        "summary":{"total_revenue":11600,"subtotal_revenue":10000,"tax_collected":1600,"estimated_cogs":6000,
                   "gross_profit":4000,"gross_profit_margin":40,"inventory_value":90000,"total_transactions":58},
        "revenue_by_payment_method":{"M-Pesa":9000.5,"Cash":1200,"Card":0},
        "daily_revenue":[{"date":"2026-01-05","revenue":2300,"transactions":9},{}]})"));
    EXPECT_EQ(r.totalRevenue, 11600);
    EXPECT_EQ(r.subtotalRevenue, 10000);
    EXPECT_EQ(r.taxCollected, 1600);
    EXPECT_EQ(r.estimatedCogs, 6000);
    EXPECT_EQ(r.grossProfit, 4000);
    EXPECT_EQ(r.grossProfitMargin, 40);
    EXPECT_EQ(r.inventoryValue, 90000);
    EXPECT_EQ(r.totalTransactions, 58);
    // The map keeps the server's key order, not alphabetical order.
    const std::vector<std::pair<QString, double>> expected{{"M-Pesa", 9000.5}, {"Cash", 1200.0}, {"Card", 0.0}};
    // An entry worth 0 stays in the list, so Card is expected too. Vectors compare element by
    // element, which makes a lost entry or a changed order fail.
    EXPECT_EQ(r.revenueByPaymentMethod, expected);
    ASSERT_EQ(r.dailyRevenue.size(), 2u);
    EXPECT_EQ(r.dailyRevenue[0], (ApiDailyRevenue{"2026-01-05", 2300, 9}));
    // An empty object is a valid row of defaults. Null is not: the sales report throws on a null
    // element in top_products.
    EXPECT_EQ(r.dailyRevenue[1], ApiDailyRevenue{});

    // Null and an empty object both mean no payment methods when they stand for the whole map.
    // Null as a value inside the map is a different case and throws.
    EXPECT_TRUE(ApiFinancialReport::fromJson(j(R"({"revenue_by_payment_method":null})")).revenueByPaymentMethod.empty());
    EXPECT_TRUE(ApiFinancialReport::fromJson(j(R"({"revenue_by_payment_method":{}})")).revenueByPaymentMethod.empty());
}

TEST(ApiTopProductsReport, ReadsRankedRowsAndCategories)
{
    // The margin is sent as text here while the profit beside it is a number. The member is text,
    // so the trailing .0 has to come through unchanged.
    auto r = ApiTopProductsReport::fromJson(j(R"({
        "summary":{"total_products":2,"total_units_sold":40.5,"total_revenue":8000,"total_profit":2000},
        "top_products":[{"rank":1,"name":"Tea","sku":"T-1","category":"Drinks","units_sold":30.5,"revenue":6000,
                         "profit":1500,"profit_margin":"25.0"}],
        "category_breakdown":[{"category":"Drinks","units_sold":30.5,"revenue":6000,"product_count":1},{}]})"));
    EXPECT_EQ(r.totalProducts, 2);
    EXPECT_EQ(r.totalUnitsSold, 40.5);
    EXPECT_EQ(r.totalRevenue, 8000);
    EXPECT_EQ(r.totalProfit, 2000);
    ASSERT_EQ(r.topProducts.size(), 1u);
    EXPECT_EQ(r.topProducts[0], (ApiTopProductItem{1, "Tea", "T-1", "Drinks", 30.5, 6000, 1500, "25.0"}));
    ASSERT_EQ(r.categoryBreakdown.size(), 2u);
    EXPECT_EQ(r.categoryBreakdown[0], (ApiCategoryBreakdown{"Drinks", 30.5, 6000, 1}));
    EXPECT_EQ(r.categoryBreakdown[1], ApiCategoryBreakdown{});

    // A missing category is std::nullopt and not empty text, while a missing margin is the text 0,
    // so code that shows the margin gets a non-empty string.
    auto bare = ApiTopProductItem::fromJson(j("{}"));
    EXPECT_EQ(bare, (ApiTopProductItem{0, "", "", std::nullopt, 0, 0, 0, "0"}));
}

TEST(ApiTopProductItem, ProfitMarginTakesAnyValueAsText)
{
    struct Case {
        const char* json;
        const char* margin;
    };
    const Case cases[] = {
        {R"({"profit_margin":12.5})", "12.5"},
        {R"({"profit_margin":30})", "30"},
        {R"({"profit_margin":30.0})", "30.0"},
        {R"({"profit_margin":-4})", "-4"},
        {R"({"profit_margin":"n/a"})", "n/a"},
        {R"({"profit_margin":true})", "true"},
        {R"({"profit_margin":null})", "0"},
        {R"({})", "0"},
    };
    // Streaming the JSON names the failing input; without it, failures from different cases would
    // point at the same source line.
    for (const auto& c : cases)
        EXPECT_EQ(ApiTopProductItem::fromJson(j(c.json)).profitMargin, QString::fromUtf8(c.margin)) << c.json;
}

// One bad value, even deep in a list row, must leave fromJson as an exception, so a caller gets a
// complete report or none. A key that is present with the wrong type isn't replaced by the default
// that an absent key would get, and the quoted numbers below aren't converted.
TEST(Reports, WrongTypesFailTheWholeReport)
{
    struct Case {
        const char* what;
        std::function<void(const Json&)> read;
        const char* json;
    };
    // 1e20 is a valid JSON number but exceeds even the unsigned 64-bit maximum of about 1.8e19, so
    // it has to be refused before it is converted to an integer.
    const Case cases[] = {
        {"sales summary not object", reader<ApiSalesReport>(), R"({"summary":[1]})"},
        {"sales total as text", reader<ApiSalesReport>(), R"({"summary":{"total_sales":"100"}})"},
        {"sales transactions beyond 64 bits", reader<ApiSalesReport>(), R"({"summary":{"total_transactions":1e20}})"},
        {"payment method row count text", reader<ApiSalesReport>(), R"({"payment_methods":[{"count":"3"}]})"},
        {"payment method row name number", reader<ApiSalesReport>(), R"({"payment_methods":[{"method":1}]})"},
        {"sales by date not array", reader<ApiSalesReport>(), R"({"sales_by_date":{}})"},
        {"sales by date date number", reader<ApiSalesReport>(), R"({"sales_by_date":[{"date":20260105}]})"},
        {"top product product not object", reader<ApiSalesReport>(), R"({"top_products":[{"product":"Tea"}]})"},
        {"top product name number", reader<ApiSalesReport>(), R"({"top_products":[{"product":{"name":1}}]})"},
        {"top product null element", reader<ApiSalesReport>(), R"({"top_products":[null]})"},
        {"inventory summary text", reader<ApiInventoryReport>(), R"({"summary":"none"})"},
        {"inventory low stock text", reader<ApiInventoryReport>(), R"({"summary":{"low_stock_items":"1"}})"},
        {"inventory category not object", reader<ApiInventoryReport>(), R"({"products":[{"category":"Drinks"}]})"},
        {"inventory category name number", reader<ApiInventoryReport>(), R"({"products":[{"category":{"name":2}}]})"},
        {"inventory stock text", reader<ApiInventoryReport>(), R"({"products":[{"stock":"2"}]})"},
        {"inventory cost price text", reader<ApiInventoryReport>(), R"({"products":[{"cost_price":"100"}]})"},
        {"inventory selling price bool", reader<ApiInventoryReport>(), R"({"products":[{"selling_price":true}]})"},
        {"inventory status number", reader<ApiInventoryReport>(), R"({"products":[{"status":0}]})"},
        {"financial map not object", reader<ApiFinancialReport>(), R"({"revenue_by_payment_method":[1200]})"},
        {"financial map null value", reader<ApiFinancialReport>(), R"({"revenue_by_payment_method":{"Cash":null}})"},
        {"financial map text value", reader<ApiFinancialReport>(), R"({"revenue_by_payment_method":{"Cash":"1200"}})"},
        {"financial map object value", reader<ApiFinancialReport>(), R"({"revenue_by_payment_method":{"Cash":{}}})"},
        {"financial margin text", reader<ApiFinancialReport>(), R"({"summary":{"gross_profit_margin":"40%"}})"},
        {"financial day revenue text", reader<ApiFinancialReport>(), R"({"daily_revenue":[{"revenue":"1"}]})"},
        {"top products row category number", reader<ApiTopProductsReport>(), R"({"top_products":[{"category":3}]})"},
        {"top products rank text", reader<ApiTopProductsReport>(), R"({"top_products":[{"rank":"1"}]})"},
        {"breakdown product count text", reader<ApiTopProductsReport>(), R"({"category_breakdown":[{"product_count":"2"}]})"},
        {"breakdown string element", reader<ApiTopProductsReport>(), R"({"category_breakdown":["Drinks"]})"},
        {"top products units text", reader<ApiTopProductsReport>(), R"({"summary":{"total_units_sold":"4"}})"},
        {"not an object", reader<ApiTopProductsReport>(), R"([])"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(j(c.json)), ReplyShapeError) << c.what;
}

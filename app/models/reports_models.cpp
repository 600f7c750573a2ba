/*
 * Turns the server's report replies into plain structs. Each of the four reports takes its totals
 * from the nested "summary" object and its rows from keys beside it, read as the smaller row types
 * that are also defined here. The structs are filled by position in brace lists, so the order of
 * the reads has to follow the field order in the header. No state is kept between calls.
 */
#include "models/reports_models.h"

#include "core/json_kinds.h"

namespace orv {

using namespace kinds;

namespace {

// A map from text to number where every value must be a number: unlike a missing total,
// a null entry is not read as 0.
std::vector<std::pair<QString, double>> numberMap(const Json& j, const char* key)
{
    std::vector<std::pair<QString, double>> out;
    // An absent map is read as an empty object, so the result is then an empty vector.
    const Json& map = objectOrEmpty(j, key);
    out.reserve(map.size());
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Whole numbers and fractions both pass, so 1500 comes out as 1500.0, but the text "1500"
        // does not. The error carries the key of the whole map, not that of the entry.
        if (!it->is_number())
            typeError(key, "object of numbers");
        out.emplace_back(toQString(it.key()), it->get<double>());
    }
    return out;
}

} // namespace

ApiPaymentMethodStat ApiPaymentMethodStat::fromJson(const Json& j)
{
    return {text(j, "method"), integer(j, "count"), number(j, "total")};
}

ApiSalesByDate ApiSalesByDate::fromJson(const Json& j)
{
    // Total comes before count here, the reverse of ApiPaymentMethodStat, because the fields are
    // declared in that order.
    return {text(j, "date"), number(j, "total"), integer(j, "count")};
}

ApiTopProductStat ApiTopProductStat::fromJson(const Json& j)
{
    // Name and SKU sit in the nested product, while quantity and revenue belong to the row itself.
    const Json& product = objectOrEmpty(j, "product");
    return {text(product, "name"), text(product, "sku"), number(j, "quantity"), number(j, "revenue")};
}

ApiSalesReport ApiSalesReport::fromJson(const Json& j)
{
    const Json& summary = objectOrEmpty(j, "summary");
    return {
        number(summary, "total_sales"),
        integer(summary, "total_transactions"),
        number(summary, "average_transaction"),
        list<ApiPaymentMethodStat>(j, "payment_methods"),
        list<ApiSalesByDate>(j, "sales_by_date"),
        list<ApiTopProductStat>(j, "top_products"),
    };
}

ApiInventoryProduct ApiInventoryProduct::fromJson(const Json& j)
{
    // A null pointer means there is no category, which leaves categoryName empty; it must be
    // tested before the name is read.
    const Json* category = object(j, "category");
    ApiInventoryProduct p{
        text(j, "name"),
        text(j, "sku"),
        category ? optText(*category, "name") : std::nullopt,
        number(j, "stock"),
        integer(j, "min_stock_level"),
        number(j, "stock_value"),
        text(j, "status", QStringLiteral("IN_STOCK")),
    };
    (void)optNumber(j, "cost_price");
    (void)optNumber(j, "selling_price");
    // The two prices read above are dropped: the struct has no field for them, so those reads
    // matter only if a value is of the wrong kind.
    return p;
}

ApiInventoryReport ApiInventoryReport::fromJson(const Json& j)
{
    const Json& summary = objectOrEmpty(j, "summary");
    return {
        integer(summary, "total_products"),
        number(summary, "total_stock_value"),
        integer(summary, "low_stock_items"),
        integer(summary, "out_of_stock_items"),
        list<ApiInventoryProduct>(j, "products"),
    };
}

ApiDailyRevenue ApiDailyRevenue::fromJson(const Json& j)
{
    return {text(j, "date"), number(j, "revenue"), integer(j, "transactions")};
}

ApiFinancialReport ApiFinancialReport::fromJson(const Json& j)
{
    const Json& summary = objectOrEmpty(j, "summary");
    // Seven doubles in a row start this list, so swapping two of them, such as cost and profit,
    // still compiles and silently mislabels the totals.
    return {
        number(summary, "total_revenue"),
        number(summary, "subtotal_revenue"),
        number(summary, "tax_collected"),
        number(summary, "estimated_cogs"),
        number(summary, "gross_profit"),
        number(summary, "gross_profit_margin"),
        number(summary, "inventory_value"),
        integer(summary, "total_transactions"),
        numberMap(j, "revenue_by_payment_method"),
        list<ApiDailyRevenue>(j, "daily_revenue"),
    };
}

ApiTopProductItem ApiTopProductItem::fromJson(const Json& j)
{
    // The margin is kept as text. "0" is passed as its fallback, and value_or turns a result that
    // is still empty into an empty string.
    return {
        integer(j, "rank"),
        text(j, "name"),
        text(j, "sku"),
        optText(j, "category"),
        number(j, "units_sold"),
        number(j, "revenue"),
        number(j, "profit"),
        anyText(j, "profit_margin", QStringLiteral("0")).value_or(QString()),
    };
}

ApiCategoryBreakdown ApiCategoryBreakdown::fromJson(const Json& j)
{
    return {text(j, "category"), number(j, "units_sold"), number(j, "revenue"), integer(j, "product_count")};
}

ApiTopProductsReport ApiTopProductsReport::fromJson(const Json& j)
{
    const Json& summary = objectOrEmpty(j, "summary");
    return {
        integer(summary, "total_products"),
        number(summary, "total_units_sold"),
        number(summary, "total_revenue"),
        number(summary, "total_profit"),
        list<ApiTopProductItem>(j, "top_products"),
        list<ApiCategoryBreakdown>(j, "category_breakdown"),
    };
}

} // namespace orv

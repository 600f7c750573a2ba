// Reports: figures worked out from the stand-in's own sales and products at the time of the
// request. Sales, financial and top-products reports cover "period" (today, this week from
// Monday, this month, quarter or year, or all time, by the UTC day of "created_at"); only
// completed sales count. The inventory report is the current stock and takes no period.
#include "dev_routes.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

namespace {

// The first UTC day of the period as "yyyy-MM-dd", "" for all time; nullopt for an unknown one.
std::optional<std::string> periodStart(const std::string& period)
{
    // UTC is used throughout because the result is compared with the date part of created_at.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    int year = tm.tm_year + 1900, month = tm.tm_mon + 1, day = tm.tm_mday;
    if (period == "all")
        return std::string();
    if (period == "week") {
        // tm_wday counts from Sunday as 0, and this turns it into days since Monday: Monday gives
        // 0, Wednesday 2, Sunday 6.
        const int sinceMonday = (tm.tm_wday + 6) % 7;
        // Going back in seconds and converting again takes care of month and year ends: from
        // Wednesday 2025-01-01 it reaches 2024-12-30. UTC has no clock changes, so a day is
        // exactly 24 hours here.
        const std::time_t monday = now - std::time_t(sinceMonday) * 24 * 3600;
        gmtime_r(&monday, &tm);
        year = tm.tm_year + 1900;
        month = tm.tm_mon + 1;
        day = tm.tm_mday;
    } else if (period == "month") {
        day = 1;
    } else if (period == "quarter") {
        // Integer division drops the remainder: August gives 7 / 3 * 3 + 1 = 7, December 11 / 3 *
        // 3 + 1 = 10.
        month = (month - 1) / 3 * 3 + 1;
        day = 1;
    } else if (period == "year") {
        month = 1;
        day = 1;
    } else if (period != "today") {
        return std::nullopt;
    }
    char buf[16];
    // The zero padding is essential: salesOfPeriod compares dates as text, and that matches
    // calendar order only with fixed widths.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return std::string(buf);
}

// Case is ignored, so "Completed" counts too; a sale without a status does not.
bool completed(const Json& sale) { return lower(sale.value("status", "")) == "completed"; }

// The completed sales of the period asked for; false (with the reply made) for an unknown period.
bool salesOfPeriod(const httplib::Request& req, httplib::Response& res, const DevData& d, std::vector<const Json*>& out)
{
    // Without the parameter the report covers the current month.
    const std::string period = req.has_param("period") ? req.get_param_value("period") : "month";
    const auto start = periodStart(period);
    if (!start) {
        reply(res, 422, Json{{"error_message", "Unknown period \"" + period + "\""}});
        return false;
    }
    // The first ten characters are the day. With a start of 2026-03-01, a sale at
    // 2026-03-01T00:10:00Z is in and one at 2026-02-28T23:59:59Z is out. There is no upper bound.
    // The pointers lead into d.sales, so the caller must hold the lock for as long as it uses
    // them.
    for (const Json& s : d.sales)
        if (completed(s) && s.value("created_at", "").substr(0, 10) >= *start)
            out.push_back(&s);
    return true;
}

// Returns a pointer into d.products, or null when the product is no longer there; callers have to
// handle the null, since sales can outlive their products.
const Json* productById(const DevData& d, const std::string& id)
{
    for (const Json& p : d.products)
        if (p.value("id", "") == id)
            return &p;
    return nullptr;
}

// Reads an amount leniently: a missing key, a null or a text counts as 0, where Json::value would
// throw on a value of the wrong type.
double number(const Json& j, const char* key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The line's own total comes first, as it is what the sale recorded. Only without one is it price
// times quantity, so 3 units at 50 give 150, with no discount or tax.
double lineRevenue(const Json& item)
{
    if (item.contains("total") && item["total"].is_number())
        return item["total"].get<double>();
    return number(item, "unit_price") * number(item, "quantity");
}

// Falls back step by step: the name on record, then the raw id when the method is unknown or has
// no name, then "Other" when the sale has no method at all.
std::string paymentName(const DevData& d, const std::string& id)
{
    for (const Json& m : d.paymentMethods)
        if (m.value("id", "") == id)
            return m.value("name", id);
    return id.empty() ? "Other" : id;
}

// Only the first category counts, so a product in several is not reported twice.
std::string categoryOf(const Json& product)
{
    const auto it = product.find("categories");
    if (it != product.end() && it->is_array() && !it->empty() && (*it)[0].is_object())
        return (*it)[0].value("name", "");
    return "";
}

// Rounds halves away from zero: 12.346 becomes 12.35.
double round2(double v) { return double(std::llround(v * 100.0)) / 100.0; }

// What each product sold over the sales given, in order of first sale.
struct ProductSales {
    std::string id, name, sku;
    // Revenue comes from the sale lines, but cost uses the product's cost price at the time of the
    // request, so a changed price also changes past profit.
    double units = 0, revenue = 0, cost = 0;
};

std::vector<ProductSales> productSales(const DevData& d, const std::vector<const Json*>& sales)
{
    std::vector<ProductSales> out;
    // Maps a product id to its position in `out`. Positions stay right when the vector grows and
    // moves its elements; pointers would not.
    std::map<std::string, std::size_t> at;
    for (const Json* s : sales) {
        if (!s->contains("items") || !(*s)["items"].is_array())
            continue;
        for (const Json& item : (*s)["items"]) {
            const std::string id = item.value("product_id", "");
            // out.size() is the position the new entry will take, so the push_back below must
            // follow whenever `added` is true. For a known id nothing is inserted and the old
            // position is returned.
            auto [it, added] = at.try_emplace(id, out.size());
            if (added) {
                const Json* p = productById(d, id);
                // A product that has since been removed takes its name and SKU from the copy in
                // the sale line, if there is one.
                const Json named = item.contains("product") && item["product"].is_object() ? item["product"] : Json::object();
                out.push_back({id, p ? p->value("name", "") : named.value("name", ""), p ? p->value("sku", "") : named.value("sku", "")});
            }
            // Taken only after the push_back, which may move the elements and leave an earlier
            // reference dangling.
            ProductSales& ps = out[it->second];
            const double qty = number(item, "quantity");
            ps.units += qty;
            ps.revenue += lineRevenue(item);
            // A product no longer on record adds units and revenue but no cost.
            if (const Json* p = productById(d, id))
                ps.cost += qty * number(*p, "cost_price");
        }
    }
    return out;
}

// Totals per UTC day, newest first.
template <class Add>
Json byDay(const std::vector<const Json*>& sales, Add add)
{
    // Sorted in descending order, and ISO days sort as text, so the newest day comes first. Days
    // without sales get no row. `add` builds the row, which lets each report use its own key
    // names.
    std::map<std::string, std::pair<double, long long>, std::greater<>> days;
    for (const Json* s : sales) {
        // The first sale of a day creates the entry with zeros. The sum stays unrounded until the
        // row is made, so rounding errors don't pile up.
        auto& [total, count] = days[s->value("created_at", "").substr(0, 10)];
        total += number(*s, "total");
        ++count;
    }
    Json out = Json::array();
    for (const auto& [day, figures] : days)
        out.push_back(add(day, round2(figures.first), figures.second));
    return out;
}

Json salesReport(const DevData& d, const std::vector<const Json*>& sales)
{
    double total = 0;
    // The map sorts by name, so this list remembers the order in which the payment methods first
    // occur.
    std::vector<std::string> order;
    std::map<std::string, std::pair<long long, double>> methods;
    for (const Json* s : sales) {
        total += number(*s, "total");
        const std::string name = paymentName(d, s->value("payment_method_id", ""));
        // Has to be asked before methods[name] below, which would create the entry. The key is the
        // name, so two methods with the same name are added together.
        if (!methods.count(name))
            order.push_back(name);
        auto& [count, sum] = methods[name];
        ++count;
        sum += number(*s, "total");
    }
    Json payment = Json::array();
    for (const std::string& name : order)
        payment.push_back(Json{{"method", name}, {"count", methods[name].first}, {"total", round2(methods[name].second)}});
    std::vector<ProductSales> products = productSales(d, sales);
    // The stable sort keeps products with equal revenue in order of first sale, so repeated
    // requests give the same list.
    std::stable_sort(products.begin(), products.end(), [](const auto& a, const auto& b) { return a.revenue > b.revenue; });
    Json top = Json::array();
    for (std::size_t i = 0; i < products.size() && i < 10; ++i)
        top.push_back(Json{{"product", {{"name", products[i].name}, {"sku", products[i].sku}}},
                           {"quantity", products[i].units},
                           {"revenue", round2(products[i].revenue)}});
    const long long count = (long long)sales.size();
    // With no sales the average is 0, which avoids a division by zero; 300 over 4 sales gives 75.
    return Json{{"summary", {{"total_sales", round2(total)}, {"total_transactions", count},
                             {"average_transaction", count ? round2(total / double(count)) : 0.0}}},
                {"payment_methods", payment},
                {"sales_by_date", byDay(sales, [](const std::string& day, double t, long long n) {
                     return Json{{"date", day}, {"total", t}, {"count", n}};
                 })},
                {"top_products", top}};
}

double inventoryValue(const DevData& d)
{
    // Services have no stock and are passed over, and a negative stock counts as 0 so that it
    // can't lower the value of the others.
    double value = 0;
    for (const Json& p : d.products)
        if (p.value("product_type", "") != "service")
            value += std::max(0.0, number(p, "stock")) * number(p, "cost_price");
    return round2(value);
}

Json financialReport(const DevData& d, const std::vector<const Json*>& sales)
{
    double revenue = 0, subtotal = 0, tax = 0, discount = 0;
    Json byMethod = Json::object();
    for (const Json* s : sales) {
        revenue += number(*s, "total");
        subtotal += number(*s, "subtotal");
        tax += number(*s, "tax");
        discount += number(*s, "discount");
        const std::string name = paymentName(d, s->value("payment_method_id", ""));
        // Unlike the sales report, this gives one object keyed by method name, and the running sum
        // is rounded at each step.
        byMethod[name] = round2(byMethod.value(name, 0.0) + number(*s, "total"));
    }
    double cogs = 0;
    for (const ProductSales& p : productSales(d, sales))
        cogs += p.cost;
    // Tax is left out because it is not earned. A subtotal of 1000 with 50 discount and 600 cost
    // leaves 350, and the margin below is taken on the subtotal: 35 percent.
    const double profit = subtotal - discount - cogs;
    // The inventory value is that of the moment and does not depend on the period, unlike the
    // figures around it. The margin is 0 when the subtotal is not positive.
    return Json{{"summary", {{"total_revenue", round2(revenue)}, {"subtotal_revenue", round2(subtotal)},
                             {"tax_collected", round2(tax)}, {"estimated_cogs", round2(cogs)},
                             {"gross_profit", round2(profit)},
                             {"gross_profit_margin", subtotal > 0 ? round2(profit / subtotal * 100.0) : 0.0},
                             {"inventory_value", inventoryValue(d)}, {"total_transactions", (long long)sales.size()}}},
                {"revenue_by_payment_method", byMethod},
                {"daily_revenue", byDay(sales, [](const std::string& day, double t, long long n) {
                     return Json{{"date", day}, {"revenue", t}, {"transactions", n}};
                 })}};
}

Json topProductsReport(const DevData& d, const std::vector<const Json*>& sales, long long limit)
{
    std::vector<ProductSales> products = productSales(d, sales);
    std::stable_sort(products.begin(), products.end(), [](const auto& a, const auto& b) { return a.revenue > b.revenue; });
    // The totals cover every product sold, not just those within the limit.
    double units = 0, revenue = 0, profit = 0;
    for (const ProductSales& p : products) {
        units += p.units;
        revenue += p.revenue;
        profit += p.revenue - p.cost;
    }
    Json ranked = Json::array();
    std::vector<std::string> order;
    std::map<std::string, Json> categories;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const ProductSales& p = products[i];
        const Json* record = productById(d, p.id);
        const std::string category = record ? categoryOf(*record) : "";
        // The limit cuts only the ranked list. The loop goes on past it, because the category
        // figures below need all products.
        if (static_cast<long long>(i) < limit) {
            Json item{{"rank", (long long)i + 1}, {"name", p.name}, {"sku", p.sku}};
            if (!category.empty())
                item["category"] = category;
            item["units_sold"] = p.units;
            item["revenue"] = round2(p.revenue);
            item["profit"] = round2(p.revenue - p.cost);
            // Margin is profit as a share of revenue: 200 revenue with 150 cost gives 25. Without
            // revenue it is 0 rather than a division by zero.
            item["profit_margin"] = p.revenue > 0 ? round2((p.revenue - p.cost) / p.revenue * 100.0) : 0.0;
            ranked.push_back(std::move(item));
        }
        // A product without a category has no "category" key in the ranking but is still counted
        // in the breakdown, so the two add up.
        const std::string key = category.empty() ? "Uncategorised" : category;
        auto [it, added] = categories.try_emplace(key, Json{{"category", key}, {"units_sold", 0.0}, {"revenue", 0.0}, {"product_count", 0}});
        // Categories are listed as they first turn up in the ranking, that is by their best
        // product and not by their own sum: with products A 100, B 90 and B 80, category A comes
        // before B.
        if (added)
            order.push_back(key);
        it->second["units_sold"] = it->second["units_sold"].get<double>() + p.units;
        it->second["revenue"] = round2(it->second["revenue"].get<double>() + p.revenue);
        it->second["product_count"] = it->second["product_count"].get<long long>() + 1;
    }
    Json breakdown = Json::array();
    for (const std::string& key : order)
        breakdown.push_back(categories[key]);
    return Json{{"summary", {{"total_products", (long long)products.size()}, {"total_units_sold", units},
                             {"total_revenue", round2(revenue)}, {"total_profit", round2(profit)}}},
                {"top_products", ranked},
                {"category_breakdown", breakdown}};
}

Json inventoryReport(const DevData& d)
{
    Json products = Json::array();
    long long low = 0, out = 0;
    double value = 0;
    for (const Json& p : d.products) {
        if (p.value("product_type", "") == "service")
            continue; // nothing in stock to count
        const double stock = number(p, "stock");
        const long long minStock = p.value("min_stock_level", 0LL);
        // Zero or less is tested first, so an item is either out of stock or low, not both.
        // Reaching the minimum already counts as low: with a minimum of 5, a stock of 5 is
        // LOW_STOCK and 6 is IN_STOCK.
        const std::string status = stock <= 0 ? "OUT_OF_STOCK" : stock <= double(minStock) ? "LOW_STOCK" : "IN_STOCK";
        low += status == "LOW_STOCK";
        out += status == "OUT_OF_STOCK";
        // A negative stock is worth 0 here, while the row below still shows the figure as stored.
        // The total adds up the rounded values, so it matches the rows.
        const double stockValue = round2(std::max(0.0, stock) * number(p, "cost_price"));
        value += stockValue;
        Json row{{"name", p.value("name", "")}, {"sku", p.value("sku", "")}};
        const std::string category = categoryOf(p);
        if (!category.empty())
            row["category"] = Json{{"name", category}};
        row["stock"] = stock;
        row["min_stock_level"] = minStock;
        row["cost_price"] = number(p, "cost_price");
        row["selling_price"] = number(p, "selling_price");
        row["stock_value"] = stockValue;
        row["status"] = status;
        products.push_back(std::move(row));
    }
    return Json{{"summary", {{"total_products", (long long)products.size()}, {"total_stock_value", round2(value)},
                             {"low_stock_items", low}, {"out_of_stock_items", out}}},
                {"products", products}};
}

void reportRoutes(RouteContext& ctx)
{
    // Captured by value as pointers, since the handlers run long after this function has returned.
    DevData* data = &ctx.data;
    std::mutex* mutex = &ctx.mutex;
    ctx.server.Get(kBase + "/reports/sales", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        // Held until the reply is built, because `sales` points into the stored sales. When
        // salesOfPeriod returns false, it has already answered.
        std::lock_guard lock(*mutex);
        std::vector<const Json*> sales;
        if (salesOfPeriod(req, res, *data, sales))
            reply(res, 200, salesReport(*data, sales));
    });
    ctx.server.Get(kBase + "/reports/financial", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(*mutex);
        std::vector<const Json*> sales;
        if (salesOfPeriod(req, res, *data, sales))
            reply(res, 200, financialReport(*data, sales));
    });
    ctx.server.Get(kBase + "/reports/top-products", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(*mutex);
        std::vector<const Json*> sales;
        // A limit below 1 is raised to 1, so the ranking has at least one row whenever something
        // was sold.
        if (salesOfPeriod(req, res, *data, sales))
            reply(res, 200, topProductsReport(*data, sales, std::max(1LL, intParam(req, "limit", 20))));
    });
    ctx.server.Get(kBase + "/reports/inventory", [data, mutex](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(*mutex);
        reply(res, 200, inventoryReport(*data));
    });
}

} // namespace

} // namespace devserver

// No seed function: the reports work only on data that is filled elsewhere.
DEV_ROUTE_MODULE(reports, nullptr, devserver::reportRoutes);

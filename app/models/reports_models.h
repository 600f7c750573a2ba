#pragma once
// The four server reports: sales, inventory, financial and top products. The totals of each
// report's "summary" object are fields of the report itself.
#include "core/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

// Sales of one payment method.
struct ApiPaymentMethodStat {
    QString method;
    std::int64_t count = 0;
    double total = 0;

    static ApiPaymentMethodStat fromJson(const Json& j);

    bool operator==(const ApiPaymentMethodStat&) const = default;
};

// Sales of one day.
struct ApiSalesByDate {
    QString date; // kept as the server wrote it
    double total = 0;
    std::int64_t count = 0;

    static ApiSalesByDate fromJson(const Json& j);

    bool operator==(const ApiSalesByDate&) const = default;
};

// A best-selling product of the sales report.
struct ApiTopProductStat {
    QString productName; // from "product"."name"
    QString productSku;  // from "product"."sku"
    double quantity = 0;
    double revenue = 0;

    static ApiTopProductStat fromJson(const Json& j);

    bool operator==(const ApiTopProductStat&) const = default;
};

struct ApiSalesReport {
    double totalSales = 0;
    std::int64_t totalTransactions = 0;
    double averageTransaction = 0;
    std::vector<ApiPaymentMethodStat> paymentMethods;
    std::vector<ApiSalesByDate> salesByDate;
    std::vector<ApiTopProductStat> topProducts;

    static ApiSalesReport fromJson(const Json& j);

    bool operator==(const ApiSalesReport&) const = default;
};

// A product row of the inventory report. `status` is "IN_STOCK", "LOW_STOCK" or "OUT_OF_STOCK".
struct ApiInventoryProduct {
    QString name;
    QString sku;
    std::optional<QString> categoryName; // from "category"."name"
    double stock = 0;
    std::int64_t minStockLevel = 0;
    double stockValue = 0;
    QString status;

    static ApiInventoryProduct fromJson(const Json& j);

    bool operator==(const ApiInventoryProduct&) const = default;
};

struct ApiInventoryReport {
    std::int64_t totalProducts = 0;
    double totalStockValue = 0;
    std::int64_t lowStockItems = 0;
    std::int64_t outOfStockItems = 0;
    std::vector<ApiInventoryProduct> products;

    static ApiInventoryReport fromJson(const Json& j);

    bool operator==(const ApiInventoryReport&) const = default;
};

// Revenue of one day.
struct ApiDailyRevenue {
    QString date; // kept as the server wrote it
    double revenue = 0;
    std::int64_t transactions = 0;

    static ApiDailyRevenue fromJson(const Json& j);

    bool operator==(const ApiDailyRevenue&) const = default;
};

struct ApiFinancialReport {
    double totalRevenue = 0;
    double subtotalRevenue = 0;
    double taxCollected = 0;
    double estimatedCogs = 0; // estimated cost of goods sold
    double grossProfit = 0;
    double grossProfitMargin = 0; // percent
    double inventoryValue = 0;
    std::int64_t totalTransactions = 0;
    // Payment method name to revenue, in the server's order.
    std::vector<std::pair<QString, double>> revenueByPaymentMethod;
    std::vector<ApiDailyRevenue> dailyRevenue;

    static ApiFinancialReport fromJson(const Json& j);

    bool operator==(const ApiFinancialReport&) const = default;
};

// A ranked product of the top-products report.
struct ApiTopProductItem {
    std::int64_t rank = 0;
    QString name;
    QString sku;
    std::optional<QString> category; // the category's name
    double unitsSold = 0;
    double revenue = 0;
    double profit = 0;
    QString profitMargin; // a number arrives as its text

    static ApiTopProductItem fromJson(const Json& j);

    bool operator==(const ApiTopProductItem&) const = default;
};

// Totals of one category.
struct ApiCategoryBreakdown {
    QString category; // the category's name
    double unitsSold = 0;
    double revenue = 0;
    std::int64_t productCount = 0;

    static ApiCategoryBreakdown fromJson(const Json& j);

    bool operator==(const ApiCategoryBreakdown&) const = default;
};

struct ApiTopProductsReport {
    std::int64_t totalProducts = 0;
    double totalUnitsSold = 0;
    double totalRevenue = 0;
    double totalProfit = 0;
    std::vector<ApiTopProductItem> topProducts;
    std::vector<ApiCategoryBreakdown> categoryBreakdown;

    static ApiTopProductsReport fromJson(const Json& j);

    bool operator==(const ApiTopProductsReport&) const = default;
};

} // namespace orv

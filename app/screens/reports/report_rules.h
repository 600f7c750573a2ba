#pragma once
// What the reports show, apart from their widgets: the period menu, the shares that size the
// bars, the texts of counts, ranks, margins and categories, the stock status colours and the
// rows of the plain tables. Every figure comes from the server; only shares are computed here.
#include "models/reports_models.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace orv::reports {

struct PeriodOption {
    QString value; // sent as "period"
    QString label;
};

// The six periods in menu order.
const std::vector<PeriodOption>& periodOptions();
// The menu index of a period value, or -1 for a value the menu does not list.
int periodIndex(const QString& value);

// part ÷ whole when whole is above 0, else 0; not clamped (a share may exceed 1).
double share(double part, double whole);
// The share clamped to 0..1, as a bar draws it.
double barFraction(double part, double whole);

QString amountText(double amount);        // "KES 1,234.50"
QString wholeText(double value);          // "1,235" (counts, and quantities sent as decimals)
QString shareText(double share);          // the share as a percentage: 0.25 gives "25.0%"
QString transactionsText(std::int64_t count); // "1234 transactions", never grouped
QString rankText(std::int64_t rank);      // "#3"
QString categoryText(const std::optional<QString>& category); // the name, or "—" when none
QString marginText(const QString& margin);   // the server's text + "%"
QString categoryCountsText(std::int64_t products, double units); // "3 products · 12 units"

struct StockStatus {
    QString label;
    QColor background;
    QColor text;
};
// "OUT_OF_STOCK" and "LOW_STOCK" exactly; anything else is in stock.
StockStatus stockStatus(const QString& status);

// One named line over a bar: the name, a grey detail and the amount (the detail after the amount
// when detailAfterAmount), and the bar's fraction.
struct ShareLine {
    QString name;
    QString detail;
    QString amount;
    double fraction = 0;
    bool detailAfterAmount = false;
};

// The lines of a share card. A line's texts are made when asked for: a reply of thousands of
// lines formats only the lines painted.
struct ShareLines {
    std::size_t count = 0;
    std::function<ShareLine(std::size_t)> line;
};
// Lines already made.
ShareLines fixedLines(std::vector<ShareLine> lines);

// The payment methods of the sales report, in the reply's order: count, total, share of total sales.
ShareLines paymentMethodLines(const ApiSalesReport& report);
// Revenue by payment method in the reply's key order: amount, then its share of total revenue.
ShareLines revenueByMethodLines(const ApiFinancialReport& report);
// The category breakdown: product and unit counts, revenue, share of the report's revenue.
ShareLines categoryLines(const ApiTopProductsReport& report);

// A table of texts under its column headings. A row's texts are made when asked for: a reply of
// thousands of lines formats only the rows painted.
struct TextTableData {
    QStringList headers;
    std::size_t count = 0;
    std::function<QStringList(std::size_t)> row;
};

TextTableData salesByDateTable(const ApiSalesReport& report);
TextTableData topProductsTable(const ApiSalesReport& report);
TextTableData dailyRevenueTable(const ApiFinancialReport& report);

} // namespace orv::reports

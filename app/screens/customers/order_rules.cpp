/*
 * Turns raw orders and status values into the texts, colours and cells that the orders tab
 * displays. orderRows() converts each order through orderRow(), whose status chip comes from
 * orderStatusLook(), which in turn joins the label and the colour. Apart from two constant tables
 * built on first use there is no state, so the functions can be called in any order.
 */
#include "screens/customers/order_rules.h"

#include "core/formatting.h"
#include "core/word_case.h"

namespace orv::customers {

const std::vector<OrderStatusChoice>& orderStatusChoices()
{
    // Built once and returned by reference, so callers may keep the reference. The first entry's
    // empty value is what ordersEmptyText() takes as no status filter.
    static const std::vector<OrderStatusChoice> choices{
        {QString(), QStringLiteral("All")},
        {QStringLiteral("pending"), QStringLiteral("Pending")},
        {QStringLiteral("processing"), QStringLiteral("Processing")},
        {QStringLiteral("pending_payment"), QStringLiteral("Pending Payment")},
        {QStringLiteral("payment_confirmed"), QStringLiteral("Payment Confirmed")},
        {QStringLiteral("shipped"), QStringLiteral("Shipped")},
        {QStringLiteral("delivered"), QStringLiteral("Delivered")},
        {QStringLiteral("cancelled"), QStringLiteral("Cancelled")},
    };
    return choices;
}

QString orderStatusLabel(const QString& status)
{
    QString spaced = status;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    return format::capitalizedPieces(spaced, QLatin1Char(' '));
}

QColor orderStatusColor(const QString& status)
{
    // The keys are matched exactly: "PENDING" still gets a label but falls through to the grey
    // below. "payment_confirmed" and "delivered" share one green, so only the label tells them
    // apart.
    static const std::vector<std::pair<QString, QColor>> colours{
        {QStringLiteral("pending"), QColor(0xCA, 0x8A, 0x04)},
        {QStringLiteral("processing"), QColor(0x25, 0x63, 0xEB)},
        {QStringLiteral("pending_payment"), QColor(0x12, 0x7A, 0x39)},
        {QStringLiteral("payment_confirmed"), QColor(0x16, 0xA3, 0x4A)},
        {QStringLiteral("shipped"), QColor(0x4F, 0x46, 0xE5)},
        {QStringLiteral("delivered"), QColor(0x16, 0xA3, 0x4A)},
        {QStringLiteral("cancelled"), QColor(0xE1, 0x1D, 0x48)},
    };
    for (const auto& [key, colour] : colours)
        if (key == status)
            return colour;
    return QColor(0x6B, 0x76, 0x70);
}

PillLook orderStatusLook(const QString& status)
{
    const QColor colour = orderStatusColor(status);
    // A copy, because the text colour must stay opaque while the ground behind it is thinned to a
    // tenth.
    QColor ground = colour;
    ground.setAlphaF(0.1f);
    return PillLook{orderStatusLabel(status), ground, colour, 20, 12};
}

QString ordersEmptyText(const QString& appliedSearch, const QString& status)
{
    // Either filter alone is enough: an empty search with status "shipped" still gives the filter
    // text.
    if (!appliedSearch.isEmpty() || !status.isEmpty())
        return QStringLiteral("No orders match the current filter.");
    return QStringLiteral("No orders yet.");
}

QString ordersCountLine(std::int64_t count) { return QString::number(count) + QStringLiteral(" orders"); }

// The order here must match the cells of orderRow(), and STATUS must stay at index 3, which
// kOrderStatusColumn names.
std::vector<DocColumn> orderColumns()
{
    return {
        DocColumn{QStringLiteral("CUSTOMER"), 3},
        DocColumn{QStringLiteral("INVOICE #"), 2},
        DocColumn{QStringLiteral("TOTAL"), 2},
        DocColumn{QStringLiteral("STATUS"), 2},
        DocColumn{QStringLiteral("DATE"), 2},
    };
}

DocRow orderRow(const ApiOrgOrder& o)
{
    DocCell total = DocCell::money(o.totalAmount, true);
    total.color = QColor(0x12, 0x7A, 0x39);
    // An order without an invoice number, or below without a customer name, shows the missing mark
    // instead of an empty cell.
    DocCell invoice = DocCell::mono(o.invoiceNumber.value_or(format::kMissing));
    invoice.color = QColor(0x6B, 0x76, 0x70);
    // One cell for each entry of orderColumns(), in the same order.
    return {
        DocCell::plain(o.customerName.value_or(format::kMissing), true),
        std::move(invoice),
        std::move(total),
        DocCell::tinted(orderStatusLook(o.status)),
        DocCell::figure(format::asParsed(o.createdAt, format::AsParsed::DayMonthYear)),
    };
}

std::vector<DocRow> orderRows(const std::vector<ApiOrgOrder>& orders)
{
    std::vector<DocRow> rows;
    rows.reserve(orders.size());
    for (const ApiOrgOrder& o : orders)
        rows.push_back(orderRow(o));
    return rows;
}

} // namespace orv::customers

/*
 * Holds the purchase rules apart from the widgets: labels and colours, conversion between server
 * data and form texts, totals, checks and the request body. An ApiPurchase becomes an Order of
 * texts through orderOf, the form edits those texts, and purchaseBody turns an Order into JSON.
 * The functions keep no state besides the fixed status list.
 */
#include "screens/inventory/purchases_rules.h"

#include "core/decimal.h"
#include "core/formatting.h"
#include "services/api_exception.h"
#include "widgets/line_values.h"

namespace orv::inventory {

namespace {

// Text that does not parse counts as 0, so totals can be worked out while a number is half typed.
double amountOf(const QString& text) { return decimal::parse(text).value_or(0.0); }

// A supplier's number, not an amount: any digits that fit 64 bits.
std::optional<std::int64_t> invoiceNumber(const QString& text) { return decimal::parseWhole(text, 19); }

// Pads with a zero: 7 becomes "07", while 12 stays "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

const std::vector<Status>& statuses()
{
    static const std::vector<Status> all{{QStringLiteral("Ordered"), QStringLiteral("ordered")},
                                         {QStringLiteral("Received"), QStringLiteral("received")},
                                         {QStringLiteral("Cancelled"), QStringLiteral("cancelled")}};
    return all;
}

// A status other than received or cancelled gets the Ordered look, including one the form does not
// know.
PillLook statusLook(const QString& status)
{
    if (status == QLatin1String("received"))
        return {QStringLiteral("Received"), QColor(0xDC, 0xFC, 0xE7), QColor(0x15, 0x80, 0x3D)};
    if (status == QLatin1String("cancelled"))
        return {QStringLiteral("Cancelled"), QColor(0xFE, 0xE2, 0xE2), QColor(0xE1, 0x1D, 0x48)};
    return {QStringLiteral("Ordered"), QColor(0xFE, 0xF9, 0xC3), QColor(0x85, 0x4D, 0x0E)};
}

QString purchaseCountText(std::int64_t count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" purchase") : QStringLiteral(" purchases"));
}

QString invoiceText(std::int64_t number) { return QLatin1Char('#') + QString::number(number); }

QString purchaseDateText(const std::optional<DateTime>& at) { return format::asParsed(at, format::AsParsed::MonthDayYear); }

// Writes year, month and day with leading zeros, as in 2024-03-07; a missing date gives empty
// text.
QString formDate(const std::optional<DateTime>& at)
{
    if (!at)
        return {};
    return QStringLiteral("%1-%2-%3").arg(at->year(), 4, 10, QLatin1Char('0')).arg(twoDigits(at->month()), twoDigits(at->day()));
}

// Keeps the server's line total instead of working it out again, so opening an order does not
// change its figures.
Line fromItem(const ApiPurchaseItem& item)
{
    return {item.productId,          format::shortestNumber(item.quantity), fixed2(item.costPrice), fixed2(item.tax),
            fixed2(item.discount), fixed2(item.totalCost)};
}

// Tax and discount are amounts for the whole line, not rates or amounts per unit: 3 at 2.50 with
// tax 1 and discount 0.50 gives 7.50 + 1 - 0.50 = 8.
QString recalcTotal(const QString& quantity, const QString& costPrice, const QString& tax, const QString& discount)
{
    return fixed2(amountOf(quantity) * amountOf(costPrice) + amountOf(tax) - amountOf(discount));
}

// Adds the total texts of the lines and not their quantities and prices, so the sum agrees with
// what the rows show.
double orderTotal(const std::vector<Line>& lines)
{
    double sum = 0;
    for (const Line& l : lines)
        sum += amountOf(l.total);
    return sum;
}

// Only the quantity is required; cost, tax and discount may be empty but must parse when filled
// in. A missing product is left to refusal().
LineErrors lineErrors(const Line& line)
{
    const auto amount = [](const QString& text) {
        return text.isEmpty() || decimal::parse(text) ? QString() : kPurchaseInvalidNumber;
    };
    LineErrors e;
    if (line.quantity.isEmpty())
        e.quantity = kPurchaseFieldRequired;
    else if (!decimal::parse(line.quantity))
        e.quantity = kPurchaseInvalidNumber;
    e.costPrice = amount(line.costPrice);
    e.tax = amount(line.tax);
    e.discount = amount(line.discount);
    return e;
}

// Digits alone are not enough: a number too large for 64 bits gets the invalid-number message.
QString invoiceError(const QString& text)
{
    if (text.isEmpty())
        return kPurchaseFieldRequired;
    return invoiceNumber(text) ? QString() : kPurchaseInvalidNumber;
}

Order orderOf(const ApiPurchase& p)
{
    Order o;
    o.supplierId = p.vendorId;
    o.paymentMethodId = p.paymentMethodId;
    o.invoiceNumber = QString::number(p.supplierInvoiceNumber);
    o.status = p.status;
    o.sdcId = p.supplierSdcId.value_or(QString());
    o.purchaseDate = formDate(p.purchaseDate);
    o.receivedDate = formDate(p.receivedDate);
    o.lines.clear();
    for (const ApiPurchaseItem& item : p.items)
        o.lines.push_back(fromItem(item));
    // An order without items gets one blank line, so the form opens with a row to fill in.
    if (o.lines.empty())
        o.lines.push_back(Line{});
    return o;
}

// Returns the first reason not to send the order, looking at supplier, payment method and then the
// product of each line. No value means none of these is missing; the numbers are not checked here.
std::optional<QString> refusal(const Order& order)
{
    if (!order.supplierId || order.supplierId->isEmpty())
        return kSelectSupplier;
    if (!order.paymentMethodId || order.paymentMethodId->isEmpty())
        return kSelectMethod;
    for (const Line& l : order.lines)
        if (!l.productId || l.productId->isEmpty())
            return kLineProduct;
    return std::nullopt;
}

Json purchaseBody(const Order& order)
{
    Json j = Json::object();
    j["supplier_id"] = order.supplierId.value_or(QString()).toStdString();
    j["payment_method_id"] = order.paymentMethodId.value_or(QString()).toStdString();
    // Text that is not a valid invoice number is sent as 0, so invoiceError should have passed
    // before the body is built.
    j["supplier_invoice_number"] = invoiceNumber(order.invoiceNumber).value_or(0);
    j["status"] = order.status.toStdString();
    // An empty text leaves its key out of the body altogether.
    const auto optional = [&j](const char* key, const QString& text) {
        if (!text.isEmpty())
            j[key] = text.trimmed().toStdString();
    };
    optional("supplier_sdc_id", order.sdcId);
    optional("purchase_date", order.purchaseDate);
    optional("received_date", order.receivedDate);
    Json items = Json::array();
    for (const Line& l : order.lines) {
        Json item = Json::object();
        item["product_id"] = l.productId.value_or(QString()).toStdString();
        item["quantity"] = lineQty(l.quantity);
        item["cost_price"] = lineAmount(l.costPrice);
        item["discount"] = lineAmount(l.discount);
        item["tax"] = lineAmount(l.tax);
        // Sends the total shown in the row, which may be the server's own, without recalculating
        // it.
        item["total_cost"] = lineAmount(l.total);
        items.push_back(std::move(item));
    }
    j["items"] = std::move(items);
    return j;
}

QString purchaseFailureText(const std::exception_ptr& failure)
{
    return apiMessageOr(failure, kPurchaseFailed);
}

} // namespace orv::inventory

/*
 * Turns a CheckoutRequest, and later the server's reply, into the values a sale needs, keeping no
 * state between calls. The same request feeds the check, the posted body and the receipt, so the
 * amounts sent and printed agree. Call refusal first: the functions after it quietly replace an
 * unreadable amount or a missing payment method with a fallback instead of reporting it.
 * Comparisons and change are worked out in whole cents and turned back into doubles at the end.
 */
#include "screens/pos/checkout.h"

#include "core/decimal.h"
#include "core/json_kinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::pos {

namespace {

// Spaces alone count as nothing typed, which refusal and amountTendered treat as payment of the
// exact total.
bool tenderedGiven(const QString& text) { return !text.trimmed().isEmpty(); }

std::int64_t centsOr0(double amount) { return decimal::toCents(amount).value_or(0); }

std::optional<QString> textOf(const Json& sale, const char* key)
{
    return kinds::anyTextValue(kinds::find(sale, key));
}

} // namespace

std::optional<QString> refusal(const CheckoutRequest& request)
{
    // An id that is present but empty is refused like a missing one, since saleBody would post
    // both as an empty string.
    if (!request.paymentMethodId || request.paymentMethodId->isEmpty())
        return kSelectPaymentMethod;
    if (!tenderedGiven(request.tenderedText))
        return std::nullopt;
    // Read from the text straight into cents, so no typed amount loses its cents as a double.
    const auto tendered = decimal::parseCents(request.tenderedText);
    if (!tendered)
        return kTenderedInvalid;
    // Equal amounts pass: against a total of 150.00, a typed 150 compares 15000 with 15000 cents,
    // while 149.99 gives 14999 and is refused.
    if (*tendered < centsOr0(request.total))
        return kTenderedTooLow;
    return std::nullopt;
}

double amountTendered(const CheckoutRequest& request)
{
    if (!tenderedGiven(request.tenderedText))
        return request.total;
    // Unreadable text falls back to the total just as an empty field does, so only an earlier call
    // to refusal tells the two apart.
    return decimal::parse(request.tenderedText).value_or(request.total);
}

double changeGiven(const CheckoutRequest& request)
{
    const std::int64_t total = centsOr0(request.total);
    // Empty or unreadable text takes the total itself, which makes the change 0. With a total of
    // 180.50 and 200 typed, 20000 - 18050 leaves 1950 cents, returned as 19.50.
    const std::int64_t tendered =
        tenderedGiven(request.tenderedText) ? decimal::parseCents(request.tenderedText).value_or(total) : total;
    const std::int64_t change = tendered - total;
    return decimal::fromCents(std::max<std::int64_t>(change, 0));
}

std::optional<ChangeRow> changeRow(const QString& tenderedText, double total)
{
    // Written as !(total > 0) so that a NaN total hides the row too; total <= 0 would let it
    // through.
    if (!tenderedGiven(tenderedText) || !(total > 0))
        return std::nullopt;
    // Unreadable text counts as 0, so the row then shows the whole total as short. With a total of
    // 100.00 and 80 typed, d is -2000: covered is false and the amount is 20.00.
    const std::int64_t d = decimal::parseCents(tenderedText).value_or(0) - centsOr0(total);
    ChangeRow row;
    row.covered = d >= 0;
    row.amount = decimal::fromCents(d >= 0 ? d : -d);
    return row;
}

Json saleBody(const CheckoutRequest& request)
{
    Json body = Json::object();
    body["subtotal"] = request.subtotal;
    body["tax"] = 0;
    body["discount"] = 0;
    body["total"] = request.total;
    body["payment_method_id"] = toStd(request.paymentMethodId.value_or(QString()));
    body["amount_tendered"] = amountTendered(request);
    body["change_given"] = changeGiven(request);
    body["status"] = "COMPLETED";
    Json items = Json::array();
    for (const auto& line : request.lines)
        items.push_back(line.toApiItem());
    body["items"] = std::move(items);
    if (request.customer)
        body["customer_id"] = toStd(request.customer->id);
    return body;
}

Json saleOf(const Json& reply)
{
    if (reply.is_object()) {
        const auto it = reply.find("data");
        if (it != reply.end() && it->is_object())
            return *it;
    }
    return reply;
}

std::int64_t saleNumberOf(const Json& sale)
{
    if (!sale.is_object())
        return 0;
    const auto it = sale.find("sale_number");
    if (it == sale.end())
        return 0;
    // Tested before the signed case because the JSON library also reports unsigned numbers as
    // integers, and reading one above the int64 maximum as signed would wrap to a wrong number.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value <= std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? std::int64_t(value) : 0;
    }
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    if (it->is_number_float()) {
        // The fraction is cut towards zero, so 1042.7 gives 1042. The bound lies just under the
        // int64 limit of about 9.223e18, because casting a double outside the range is undefined.
        const double whole = std::trunc(it->get<double>());
        if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e18)
            return 0;
        return static_cast<std::int64_t>(whole);
    }
    return 0;
}

// Lines, customer and amounts come from the request, not from the live cart, so edits made while
// the sale was being sent do not reach the receipt. The reply supplies only the sale number and
// the "etims_" fields.
ReceiptData receipt(const Json& sale, const CheckoutRequest& request, const AuthState& auth,
                    const std::vector<ApiPaymentMethod>* paymentMethods, const DateTime& now)
{
    ReceiptData r;
    r.saleNumber = saleNumberOf(sale);
    r.date = now;
    r.cashierName = auth.user.fullName();
    if (request.customer) {
        r.customerName = request.customer->name;
        r.customerAddress = request.customer->address;
        r.customerEmail = request.customer->email;
        r.customerPhone = request.customer->phone;
        r.customerPin = request.customer->taxNumber;
    }
    for (const auto& line : request.lines) {
        ReceiptLineItem item;
        item.name = line.product.name;
        item.sku = line.product.sku;
        item.quantity = double(line.quantity);
        item.unitPrice = line.product.sellingPrice;
        item.total = line.product.sellingPrice * double(line.quantity);
        r.items.push_back(std::move(item));
    }
    r.subtotal = request.subtotal;
    r.total = request.total;
    r.amountTendered = amountTendered(request);
    r.change = changeGiven(request);
    r.paymentMethod = kFallbackPaymentName;
    // The list may be null or lack the chosen id; in both cases the fallback name set above stays.
    if (paymentMethods && request.paymentMethodId) {
        for (const auto& method : *paymentMethods)
            if (method.id == *request.paymentMethodId) {
                r.paymentMethod = method.name;
                break;
            }
    }
    r.orgName = auth.organization.name;
    r.orgEmail = auth.organization.email;
    r.orgPhone = auth.organization.phone;
    r.orgPin = auth.organization.pin;
    if (sale.is_object()) {
        r.etimsReceiptNumber = textOf(sale, "etims_receipt_number");
        r.etimsMrcNumber = textOf(sale, "etims_mrc_number");
        r.etimsSdcId = textOf(sale, "etims_sdc_id");
        r.etimsReceiptSignature = textOf(sale, "etims_receipt_signature");
        r.etimsInternalData = textOf(sale, "etims_internal_data");
        r.etimsVerificationUrl = textOf(sale, "etims_verification_url");
    }
    return r;
}

// Walks the current cart and matches by product id, so the cart keeps its order and a line removed
// in the meantime does not come back. If 2 were sold and the line now holds 5, 3 remain; if it
// holds 2 or fewer, it is dropped.
PosCart remainingAfterSale(const PosCart& current, const PosCart& sold)
{
    PosCart remaining;
    remaining.reserve(current.size());
    for (const auto& line : current) {
        const auto it = std::find_if(sold.begin(), sold.end(),
                                     [&](const PosCartItem& s) { return s.product.id == line.product.id; });
        if (it == sold.end()) {
            remaining.push_back(line);
            continue;
        }
        if (line.quantity > it->quantity) {
            PosCartItem rest = line;
            rest.quantity = line.quantity - it->quantity;
            remaining.push_back(std::move(rest));
        }
    }
    return remaining;
}

} // namespace orv::pos

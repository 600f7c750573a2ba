/*
 * Works out the money of a sale, checks the draft and builds the request and the success text.
 * Totals are derived from the typed texts on each call, so the check, the change and the request
 * body start from the same figures. Prices include tax, which is why tax is reported beside the
 * total and not added to it. Line sums run in doubles, while comparing tendered money with the
 * total is done in whole cents. saleBody does not check the draft; that is the part of
 * saleRefusal.
 */
#include "screens/sales/make_sale_rules.h"

#include "core/decimal.h"
#include "core/json_kinds.h"
#include "widgets/line_values.h"

#include <algorithm>
#include <cmath>

namespace orv::sales {

// Reads a number that may arrive as an integer, a float or a text. A reply that is not an object,
// a missing key, an empty text and other kinds such as null or a boolean give none.
std::optional<QString> numberInReply(const Json& reply, const char* key)
{
    const Json* v = reply.is_object() ? kinds::find(reply, key) : nullptr;
    if (!v)
        return std::nullopt;
    if (v->is_number_integer() || v->is_number_unsigned())
        return kinds::anyTextValue(v);
    if (v->is_number_float()) {
        const double n = v->get<double>();
        // A whole float loses its fraction, so 42.0 reads "42", while 42.5 takes the general text
        // form. The limit lies below 2^53, where doubles still hold whole numbers exactly and the
        // cast cannot overflow.
        if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9e15)
            return QString::number(static_cast<long long>(n));
        return kinds::anyTextValue(v);
    }
    if (v->is_string() && !v->get_ref<const std::string&>().empty())
        return toQString(v->get_ref<const std::string&>());
    return std::nullopt;
}

namespace {

// Blanks alone count as nothing typed, which the functions below treat as paying the exact total.
bool tenderedGiven(const QString& text) { return !text.trimmed().isEmpty(); }

std::int64_t centsOr0(double amount) { return decimal::toCents(amount).value_or(0); }

Json nullableText(const std::optional<QString>& text)
{
    return text ? Json(toStd(*text)) : Json(nullptr);
}

} // namespace

double SaleLine::qty() const { return lineQty(qtyText); }
double SaleLine::unitPrice() const { return lineAmount(priceText); }
double SaleLine::discount() const { return lineAmount(discountText); }

double SaleLine::lineTax() const
{
    if (!product || !(product->taxRate > 0))
        return 0;
    // Despite its name, net is the discounted amount with tax still in it. A subtotal of 126 less
    // 10 at a rate of 16 gives 116, and 116 - 116 / 1.16 = 16 of tax.
    const double net = lineSubtotal() - discount();
    return net - net / (1 + product->taxRate / 100);
}

QString priceTextFor(const ApiProduct& product) { return fixed2(product.sellingPrice); }

SaleTotals saleTotals(const std::vector<SaleLine>& lines)
{
    SaleTotals t;
    for (const SaleLine& line : lines) {
        t.subtotal += line.lineSubtotal();
        t.discount += line.discount();
        t.tax += line.lineTax();
    }
    // Tax is left out because the prices contain it: two lines of 116 at a rate of 16 give a
    // subtotal of 232, tax of 32 and, without discount, a total of 232.
    t.total = t.subtotal - t.discount;
    return t;
}

// The first problem found is the one reported, in the order customer, products, payment method,
// tendered amount. No value means the sale can be sent.
std::optional<QString> saleRefusal(const SaleDraft& form)
{
    if (!form.customer)
        return kSelectCustomer;
    if (std::any_of(form.lines.begin(), form.lines.end(), [](const SaleLine& l) { return !l.product; }))
        return kSelectProducts;
    if (!form.paymentMethodId)
        return kSelectPaymentMethod;
    if (!tenderedGiven(form.tenderedText))
        return std::nullopt;
    // Read from the text straight into cents, so no typed amount loses its cents as a double.
    const auto tendered = decimal::parseCents(form.tenderedText);
    if (!tendered)
        return kTenderedInvalid;
    // Only a completed sale must be covered in full; other statuses may carry a part payment.
    // Against a total of 100.00, "99.99" is 9999 cents under 10000 and is refused, and "100"
    // passes.
    if (form.status == kCompleted && *tendered < centsOr0(saleTotals(form.lines).total))
        return kTenderedTooLow;
    return std::nullopt;
}

double amountTendered(const SaleDraft& form)
{
    const double total = saleTotals(form.lines).total;
    if (!tenderedGiven(form.tenderedText))
        return total;
    // Text that cannot be read falls back to the total, as a blank field does.
    return decimal::parse(form.tenderedText).value_or(total);
}

double changeGiven(const SaleDraft& form)
{
    const std::int64_t total = centsOr0(saleTotals(form.lines).total);
    const std::int64_t tendered =
        tenderedGiven(form.tenderedText) ? decimal::parseCents(form.tenderedText).value_or(total) : total;
    // In cents, 250 tendered for 232 is 25000 - 23200 = 1800, so 18 is returned. A part payment
    // makes this negative, and the floor of 0 below turns it into no change.
    const std::int64_t change = tendered - total;
    return decimal::fromCents(std::max<std::int64_t>(change, 0));
}

Json saleBody(const SaleDraft& form)
{
    const SaleTotals t = saleTotals(form.lines);
    Json b = Json::object();
    // A missing customer, payment method or product goes out as an empty text and not as null; a
    // missing barcode does become null.
    b["customer_id"] = toStd(form.customer ? form.customer->id : QString());
    b["subtotal"] = double(t.subtotal);
    b["tax"] = double(t.tax);
    b["discount"] = double(t.discount);
    // The same subtraction as in saleTotals, so this equals the total the tendered amount was
    // checked against.
    b["total"] = double(t.subtotal - t.discount);
    b["payment_method_id"] = toStd(form.paymentMethodId.value_or(QString()));
    b["amount_tendered"] = double(amountTendered(form));
    b["change_given"] = double(changeGiven(form));
    b["status"] = toStd(form.status);
    Json items = Json::array();
    for (const SaleLine& line : form.lines) {
        Json item = Json::object();
        item["product_id"] = toStd(line.product ? line.product->id : QString());
        item["product_name"] = toStd(line.product ? line.product->name : QString());
        item["product_barcode"] = nullableText(line.product ? line.product->barcode : std::nullopt);
        item["quantity"] = double(line.qty());
        item["unit_price"] = double(line.unitPrice());
        item["discount"] = double(line.discount());
        item["tax"] = double(line.lineTax());
        item["total"] = double(line.lineTotal());
        items.push_back(std::move(item));
    }
    b["items"] = std::move(items);
    return b;
}

// A sale_number of 42, 42.0 or "42" gives "Sale #42 recorded successfully!"; without a usable
// number the text leaves it out.
QString successText(const Json& reply)
{
    // Only the top level: a "data" wrapper is not looked into.
    if (const std::optional<QString> number = numberInReply(reply, "sale_number"))
        return QStringLiteral("Sale #") + *number + QStringLiteral(" recorded successfully!");
    return QStringLiteral("Sale recorded successfully!");
}

} // namespace orv::sales

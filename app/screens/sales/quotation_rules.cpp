/*
 * Turns quotations into the cells and totals on screen, and builds the JSON bodies for an edit and
 * a creation. No function keeps state between calls. A creation line holds its numbers as text:
 * QuotLine parses them on each read, quotationTotals sums them, and the sums go either to the
 * totals rows or into the body, so both come from the same arithmetic. The body builder checks
 * nothing itself, so quotationCreateRefusal has to come back empty first.
 */
#include "screens/sales/quotation_rules.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "models/sent_times.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/sales_badges.h"
#include "theme/app_theme.h"
#include "widgets/line_values.h"

namespace orv::sales {

namespace {

// The LL suffix makes the product 64-bit: 86,400,000,000 microseconds do not fit a 32-bit int.
constexpr std::int64_t kDayMicros = 24LL * 60 * 60 * 1000 * 1000;

QString minusAmount(double value) { return QStringLiteral("\u2212 ") + format::money(value); }

} // namespace

std::vector<StatusSegment> quotationStatuses()
{
    std::vector<StatusSegment> out;
    for (const char* v : {"draft", "sent", "accepted", "rejected", "expired"}) {
        const QString value = QString::fromLatin1(v);
        out.push_back({value, value.left(1).toUpper() + value.mid(1)});
    }
    return out;
}

QString quotationCountLine(std::int64_t count) { return QString::number(count) + QStringLiteral(" quotation(s)"); }

bool isExpiringSoon(const std::optional<DateTime>& date)
{
    if (!date)
        return false;
    const std::int64_t ahead = date->toMicrosSinceEpoch() - clock::nowMicros();
    if (ahead <= 0)
        return false;
    // Integer division drops the part day: 7 days 23 hours ahead gives 7 and counts as soon,
    // exactly 8 days gives 8 and does not.
    return ahead / kDayMicros < 8;
}

std::vector<DocColumn> quotationColumns()
{
    // Short of width, the date shows under the number and the validity under the total.
    DocColumn date{QStringLiteral("Date"), 1.2};
    // foldInto is an index into the list returned below: 0 is "Quot #" and 3 is "Total".
    // Reordering the columns means changing both numbers.
    date.foldInto = 0;
    DocColumn validUntil{QStringLiteral("Valid Until"), 1.2};
    validUntil.foldInto = 3;
    return {{QStringLiteral("Quot #"), 1.0}, date,                                  {QStringLiteral("Customer"), 2.0},
            {QStringLiteral("Total"), 1.4},  validUntil,                            {QStringLiteral("Status"), 1.0},
            {QStringLiteral("Actions"), 1.6}};
}

// Cells follow the order of quotationColumns, so a change there needs the same change here.
// "Actions", the seventh column, gets no cell from this function.
DocRow quotationRow(const ApiQuotation& q)
{
    DocCell valid = DocCell::figure(format::date(q.validUntil, q.validUntilText));
    valid.color = isExpiringSoon(q.validUntil) ? kExpiringAmber : theme::textMuted;
    return {DocCell::mono(QStringLiteral("#") + QString::number(q.quotationNumber), true),
            DocCell::figure(format::date(sentCreatedAt(q))),
            DocCell::plain(customerName(q.customer, kWalkIn)),
            DocCell::money(q.total, true),
            valid,
            DocCell::badge(q.status, quotationStatusVariant(q.status))};
}

std::vector<DocColumn> quotationItemColumns()
{
    // The amounts keep room for a five-figure sum in the dialog's narrow table.
    return {{QStringLiteral("Item"), 3.0},
            {QStringLiteral("Qty"), 1.0},
            {QStringLiteral("Unit Price"), 1.5, Qt::AlignLeft, 0, 112},
            {QStringLiteral("Discount"), 1.0, Qt::AlignLeft, 0, 96},
            {QStringLiteral("Total"), 1.5, Qt::AlignLeft, 0, 120}};
}

std::vector<DocRow> quotationItemRows(const std::vector<ApiQuotationItem>& items)
{
    std::vector<DocRow> rows;
    rows.reserve(items.size());
    for (const ApiQuotationItem& item : items) {
        const QString description = item.description.value_or(QString());
        rows.push_back({DocCell::titled(item.productName, description), DocCell::plain(formatQty(item.quantity)),
                        DocCell::money(item.unitPrice),
                        item.discount > 0 ? DocCell::money(item.discount) : DocCell::muted(format::kMissing),
                        DocCell::money(item.total, true)});
    }
    return rows;
}

namespace {

// Shared by saved quotations and the creation form. The Discount and Tax rows appear only above
// zero: 1000, 0, 160, 1160 gives three rows, without Discount. The figures are shown as passed,
// not added up again.
std::vector<TotalsRow> totalsOf(double subtotal, double discount, double tax, double total)
{
    std::vector<TotalsRow> out{{QStringLiteral("Subtotal"), format::money(subtotal)}};
    if (discount > 0)
        out.push_back({QStringLiteral("Discount"), minusAmount(discount)});
    if (tax > 0)
        out.push_back({QStringLiteral("Tax"), format::money(tax)});
    out.push_back({QStringLiteral("Total"), format::money(total), theme::primary, true, true});
    return out;
}

} // namespace

std::vector<TotalsRow> quotationTotalsRows(const ApiQuotation& q) { return totalsOf(q.subtotal, q.discount, q.tax, q.total); }

std::optional<QDate> heldDay(const std::optional<DateTime>& date)
{
    if (!date)
        return std::nullopt;
    // Copies the calendar fields instead of converting to local time, which could move a date near
    // midnight to the neighbouring day.
    return QDate(date->year(), date->month(), date->day());
}

Json quotationEditBody(const QString& status, const QString& notes, const std::optional<QDate>& validUntil)
{
    Json body = Json::object();
    body["status"] = status.toStdString();
    const QString trimmed = notes.trimmed();
    if (!trimmed.isEmpty())
        body["notes"] = trimmed.toStdString();
    if (validUntil)
        body["valid_until"] = validUntil->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    return body;
}

QString quotationDeleteTitle(const ApiQuotation& q) { return QStringLiteral("Delete Quotation #") + QString::number(q.quotationNumber); }

QString quotationDeleteSentence()
{
    return QStringLiteral("This quotation will be permanently removed. This cannot be undone.");
}

double QuotLine::qty() const { return lineQty(qtyText); }
double QuotLine::unitPrice() const { return lineAmount(priceText); }
double QuotLine::discount() const { return lineAmount(discountText); }

// The price goes in as text because unitPrice() parses that text, as it does a typed price. A rate
// of 16 per cent becomes 0.16 for lineTax().
void QuotLine::setProduct(const ApiProduct& product)
{
    productId = product.id;
    name = product.name;
    priceText = fixed2(product.sellingPrice);
    taxRate = product.taxRate / 100.0;
}

// Description, quantity and discount stay as typed. The rate must go with the product, or the
// free-text line would still be taxed.
void QuotLine::swap()
{
    productId.reset();
    name.clear();
    priceText.clear();
    taxRate = 0;
}

// Adds the lines up unrounded. Tax is taken on quantity times price before the discount: one line
// of 2 at 500.00 with 100.00 off and a rate of 0.16 gives subtotal 1000, discount 100, tax 160 and
// total 1060.
QuotTotals quotationTotals(const std::vector<QuotLine>& lines)
{
    QuotTotals t;
    for (const QuotLine& line : lines) {
        t.subtotal += line.lineSubtotal();
        t.discount += line.discount();
        t.tax += line.lineTax();
    }
    t.total = t.subtotal - t.discount + t.tax;
    return t;
}

std::vector<TotalsRow> quotationTotalsRows(const QuotTotals& t) { return totalsOf(t.subtotal, t.discount, t.tax, t.total); }

// Two separate passes keep the order of the messages: if the first line has quantity 0 and the
// second has no name, the name is reported. A name of blanks counts as missing, and a quantity
// that does not parse reads as 1 and passes.
std::optional<QString> quotationCreateRefusal(const QuotationDraft& form)
{
    for (const QuotLine& line : form.lines)
        if (line.name.trimmed().isEmpty())
            return kQuotationNoName;
    for (const QuotLine& line : form.lines)
        if (line.qty() <= 0)
            return kQuotationBadQuantity;
    return std::nullopt;
}

// Works the totals out from the same lines it writes as items, so the two agree. Optional values
// that are unset or blank leave their key out instead of sending null or empty text.
Json quotationCreateBody(const QuotationDraft& form)
{
    const QuotTotals t = quotationTotals(form.lines);
    Json body = Json::object();
    if (form.customerId)
        body["customer_id"] = form.customerId->toStdString();
    body["subtotal"] = t.subtotal;
    body["tax"] = t.tax;
    body["discount"] = t.discount;
    body["total"] = t.total;
    const QString notes = form.notes.trimmed();
    if (!notes.isEmpty())
        body["notes"] = notes.toStdString();
    if (form.validUntil)
        body["valid_until"] = form.validUntil->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    Json items = Json::array();
    for (const QuotLine& line : form.lines) {
        Json item = Json::object();
        if (line.productId)
            item["product_id"] = line.productId->toStdString();
        item["product_name"] = line.name.trimmed().toStdString();
        const QString description = line.description.trimmed();
        if (!description.isEmpty())
            item["description"] = description.toStdString();
        item["quantity"] = line.qty();
        item["unit_price"] = line.unitPrice();
        item["discount"] = line.discount();
        item["tax"] = line.lineTax();
        item["total"] = line.lineTotal();
        items.push_back(std::move(item));
    }
    body["items"] = std::move(items);
    return body;
}

} // namespace orv::sales

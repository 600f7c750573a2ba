/*
 * Turns delivery notes into table cells, dialog rows and request bodies, and builds the lines of a
 * new note from an invoice or a chosen product. A line keeps its numbers as text, and they are
 * parsed again whenever totals, checks or a body ask for them. A draft has to pass
 * deliveryNoteCreateRefusal before deliveryNoteCreateBody, because the body is built without
 * repeating those checks. Statuses travel as raw values and become labels on the way to the
 * screen.
 */
#include "screens/sales/delivery_note_rules.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/sales_badges.h"
#include "theme/app_theme.h"
#include "widgets/line_values.h"

namespace orv::sales {

namespace {


std::string utf8(const QString& text) { return text.toStdString(); }

// A blank text leaves the key out of the body altogether instead of sending an empty string.
void putTrimmed(Json& body, const char* key, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        body[key] = utf8(trimmed);
}

// The pattern is fixed, so the text sent does not follow the user's locale. An invalid QDate would
// give an empty string.
QString day(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

QString statusLabel(const QString& status)
{
    // The general rule below would turn this value into "In_transit", so it needs its own case.
    if (status == QLatin1String("in_transit"))
        return QStringLiteral("In Transit");
    if (status.isEmpty())
        return status;
    // The rest is cut at the length of the piece already converted: "pending" becomes "P" +
    // "ending".
    const QString first = format::firstCharacterUpper(status);
    return first + status.mid(first.size());
}

std::vector<StatusSegment> deliveryNoteStatuses()
{
    std::vector<StatusSegment> out;
    for (const char* v : {"pending", "in_transit", "delivered", "cancelled"}) {
        const QString value = QString::fromLatin1(v);
        // The raw value stays beside its label, since requests and comparisons need "in_transit"
        // and not "In Transit".
        out.push_back({value, statusLabel(value)});
    }
    return out;
}

QString deliveryNoteCountLine(std::int64_t count) { return QString::number(count) + QStringLiteral(" delivery note(s)"); }

std::vector<DocColumn> deliveryNoteColumns()
{
    // Short of width, the date shows under the number and the delivery date under the customer.
    DocColumn date{QStringLiteral("Date"), 1.1};
    // foldInto is a position in the list returned below: 0 is "DN #" and 3 is "Customer". Moving a
    // column means adjusting these numbers too.
    date.foldInto = 0;
    DocColumn delivery{QStringLiteral("Delivery Date"), 1.2};
    delivery.foldInto = 3;
    return {{QStringLiteral("DN #"), 0.9},     date,                           delivery,
            {QStringLiteral("Customer"), 2.0}, {QStringLiteral("Total"), 1.2}, {QStringLiteral("Status"), 1.0},
            {QStringLiteral("Actions"), 1.6}};
}

DocRow deliveryNoteRow(const ApiDeliveryNote& n)
{
    // The cells follow the order of deliveryNoteColumns. There are six for seven columns, as
    // "Actions" gets no cell here.
    return {DocCell::mono(QStringLiteral("#") + QString::number(n.deliveryNoteNumber), true),
            DocCell::figure(format::date(sentCreatedAt(n))),
            DocCell::figure(format::date(n.deliveryDate, n.deliveryDateText)),
            DocCell::plain(customerName(n.customer, kNoCustomerName)),
            DocCell::money(n.total, true),
            DocCell::badge(statusLabel(n.status), deliveryNoteStatusVariant(n.status))};
}

std::vector<DocColumn> deliveryNoteItemColumns()
{
    // The amounts get a little more than the item's share, so a four-figure total is never cut.
    return {{QStringLiteral("Item"), 2.4}, {QStringLiteral("Item Code"), 1.3},  {QStringLiteral("Qty"), 0.7},
            {QStringLiteral("Unit"), 0.7}, {QStringLiteral("Unit Price"), 1.5}, {QStringLiteral("Total"), 1.6}};
}

std::vector<DocRow> deliveryNoteItemRows(const std::vector<ApiDeliveryNoteItem>& items)
{
    std::vector<DocRow> rows;
    rows.reserve(items.size());
    for (const ApiDeliveryNoteItem& item : items) {
        // Same order as deliveryNoteItemColumns. An absent item code or unit shows the muted
        // missing mark, while one that is present but empty is shown as it is.
        rows.push_back({DocCell::titled(item.productName, item.description.value_or(QString())),
                        item.itemCode ? DocCell::mono(*item.itemCode) : DocCell::muted(format::kMissing),
                        DocCell::plain(formatQty(item.quantity)),
                        item.unit ? DocCell::plain(*item.unit) : DocCell::muted(format::kMissing),
                        DocCell::money(item.unitPrice), DocCell::money(item.total, true)});
    }
    return rows;
}

std::vector<TotalsRow> deliveryNoteTotalsRows(const ApiDeliveryNote& n)
{
    // The values are filled by position: subtotal, discount, tax, total. They are the note's own
    // stored amounts, not sums over its items.
    return quotationTotalsRows(QuotTotals{n.subtotal, n.discount, n.tax, n.total});
}

Json deliveryNoteEditBody(const QString& status, const std::optional<QDate>& deliveryDate, const QString& shippingMethod,
              const QString& deliveryAddress, const QString& notes)
{
    Json body = Json::object();
    // Sent as given, without trimming, because it is a raw status value and not typed text.
    body["status"] = utf8(status);
    if (deliveryDate)
        body["delivery_date"] = utf8(day(*deliveryDate));
    putTrimmed(body, "shipping_method", shippingMethod);
    putTrimmed(body, "delivery_address", deliveryAddress);
    putTrimmed(body, "notes", notes);
    return body;
}

QString deliveryNoteDeleteTitle(const ApiDeliveryNote& n)
{
    return QStringLiteral("Delete Delivery Note #") + QString::number(n.deliveryNoteNumber);
}

QString deliveryNoteDeleteSentence()
{
    return QStringLiteral("This delivery note will be permanently removed. This cannot be undone.");
}

// These four parse the text on every call, so editing a text is enough and no stored number can
// fall out of step.
double DnLine::qty() const { return lineQty(qtyText); }
double DnLine::unitPrice() const { return lineAmount(priceText); }
double DnLine::discount() const { return lineAmount(discountText); }
double DnLine::tax() const { return lineAmount(taxText); }

std::optional<QString> DnLine::itemCode() const
{
    const QString code = itemCodeText.trimmed();
    // A code of spaces alone counts as none, which keeps item_code out of the creation body.
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

// Quantity, unit, description, discount and tax are left alone, so picking another product keeps
// what was already typed there.
void DnLine::setProduct(const ApiProduct& product)
{
    productId = product.id;
    itemCodeText = product.sku;
    name = product.name;
    priceText = fixed2(product.sellingPrice);
}

void DnLine::swap()
{
    // The id has to go together with the name: otherwise the creation body would still send
    // product_id for a line that is now typed by hand.
    productId.reset();
    name.clear();
    itemCodeText.clear();
    priceText = QStringLiteral("0");
}

DnLine lineFrom(const ApiSaleItem& item)
{
    DnLine l;
    // An empty id stays unset, so deliveryNoteCreateBody leaves product_id out instead of sending
    // "".
    if (!item.productId.isEmpty())
        l.productId = item.productId;
    l.name = item.productName.value_or(QString());
    l.itemCodeText = item.productSku.value_or(QString());
    l.qtyText = formatQty(item.quantity);
    l.unit = QStringLiteral("PCS");
    l.priceText = fixed2(item.unitPrice);
    l.discountText = fixed2(item.discount);
    l.taxText = fixed2(item.tax);
    return l;
}

std::vector<DnLine> linesFrom(const ApiSale& invoice)
{
    std::vector<DnLine> lines;
    for (const ApiSaleItem& item : invoice.items)
        lines.push_back(lineFrom(item));
    // The added line has default values and no name, so deliveryNoteCreateRefusal turns the draft
    // down until a name is filled in.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

QString deliveryNoteNotesFor(const ApiSale& invoice)
{
    return QStringLiteral("Delivery for Invoice #") + QString::number(invoice.saleNumber);
}

// Discounts and taxes are amounts per line and are not multiplied by the quantity. One line of 2
// at 10.00 with discount 1.00 and tax 3.00 gives subtotal 20, total 20 - 1 + 3 = 22, the same as
// its lineTotal().
QuotTotals deliveryNoteTotals(const std::vector<DnLine>& lines)
{
    QuotTotals t;
    for (const DnLine& line : lines) {
        t.subtotal += line.lineSubtotal();
        t.discount += line.discount();
        t.tax += line.tax();
    }
    t.total = t.subtotal - t.discount + t.tax;
    return t;
}

// The first failing check wins, and names are checked on all lines before any quantity. With
// quantity 0 on line one and no name on line two, the message is about the name.
std::optional<QString> deliveryNoteCreateRefusal(const DeliveryNoteDraft& form)
{
    if (!form.customerId)
        return kDeliveryNoteNoCustomer;
    if (form.lines.empty())
        return kDeliveryNoteNoItems;
    for (const DnLine& line : form.lines)
        if (line.name.trimmed().isEmpty())
            return kDeliveryNoteNoName;
    for (const DnLine& line : form.lines)
        if (line.qty() <= 0)
            return kDeliveryNoteBadQuantity;
    return std::nullopt;
}

Json deliveryNoteCreateBody(const DeliveryNoteDraft& form)
{
    // Computed from the same lines that are written out below, so the totals and the items
    // describe the same amounts.
    const QuotTotals t = deliveryNoteTotals(form.lines);
    Json body = Json::object();
    // A missing customer would go out as an empty id, which is why the refusal check has to come
    // first.
    body["customer_id"] = utf8(form.customerId.value_or(QString()));
    if (form.invoiceId)
        body["invoice_id"] = utf8(*form.invoiceId);
    if (form.deliveryDate)
        body["delivery_date"] = utf8(day(*form.deliveryDate));
    putTrimmed(body, "shipping_method", form.shippingMethod);
    putTrimmed(body, "delivery_address", form.deliveryAddress);
    body["subtotal"] = t.subtotal;
    body["tax"] = t.tax;
    body["discount"] = t.discount;
    body["total"] = t.total;
    putTrimmed(body, "notes", form.notes);
    Json items = Json::array();
    for (const DnLine& line : form.lines) {
        Json item = Json::object();
        if (line.productId)
            item["product_id"] = utf8(*line.productId);
        // Written even when empty, unlike the optional texts around it; the refusal check is what
        // guarantees a name.
        item["product_name"] = utf8(line.name.trimmed());
        if (const auto code = line.itemCode())
            item["item_code"] = utf8(*code);
        putTrimmed(item, "description", line.description);
        item["quantity"] = line.qty();
        putTrimmed(item, "unit", line.unit);
        item["unit_price"] = line.unitPrice();
        item["discount"] = line.discount();
        item["tax"] = line.tax();
        item["total"] = line.lineTotal();
        // item is given up here, so nothing may be added to it after this line.
        items.push_back(std::move(item));
    }
    body["items"] = std::move(items);
    return body;
}

} // namespace orv::sales

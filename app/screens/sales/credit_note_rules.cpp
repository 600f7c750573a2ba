/*
 * Turns credit notes, and the invoices they are made from, into table cells, display texts and
 * JSON bodies, with no widget and no state kept between calls. On creation, each invoice item
 * becomes a CreditLine whose texts are parsed again at every read, so the totals and the body
 * follow what those texts hold at that moment. creditNoteTotals sums the lines and
 * creditNoteCreateBody sends those sums beside the items. Ask creditNoteCreateRefusal first: the
 * body puts empty strings where the sale, customer or payment method is absent and reports
 * nothing.
 */
#include "screens/sales/credit_note_rules.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "screens/sales/make_sale_rules.h"
#include "screens/sales/sales_badges.h"
#include "theme/app_theme.h"
#include "widgets/line_values.h"

namespace orv::sales {

namespace {

const QString kDash = QStringLiteral(" \u2014 ");

// Drops an absent value and an empty one alike, so no label stands without a value; a note with
// none of its fields set yields an empty list.
void addIf(std::vector<DetailField>& out, const QString& label, const std::optional<QString>& value, bool mono = false)
{
    if (value && !value->isEmpty())
        out.push_back({label, *value, mono});
}

} // namespace

QString creditNoteCountLine(std::int64_t count) { return QString::number(count) + QStringLiteral(" credit note(s)"); }

std::vector<DocColumn> creditNoteColumns()
{
    return {{QStringLiteral("Date"), 1.4},   {QStringLiteral("Invoice #"), 1.2}, {QStringLiteral("Customer"), 2.2},
            {QStringLiteral("Amount"), 1.5}, {QStringLiteral("Status"), 1.2},    {QStringLiteral("Actions"), 1.8}};
}

// Cells follow the order of creditNoteColumns, so a column moved there must move here too; the
// sixth, "Actions", gets no cell here.
DocRow creditNoteRow(const ApiCreditNote& note)
{
    return {DocCell::figure(format::date(sentCreatedAt(note))),
            DocCell::mono(QStringLiteral("#") + QString::number(note.saleNumber), true),
            DocCell::plain(customerName(note.customer)),
            DocCell::money(note.total, true),
            DocCell::badge(note.status, creditNoteStatusVariant(note.status))};
}

// Two different "nothing" results: nullopt means the note is not verified, while an empty string
// means it is verified but came without a URL. Callers have to test for both.
std::optional<QString> etimsLink(const ApiCreditNote& note)
{
    if (!note.isEtimsVerified())
        return std::nullopt;
    return note.etimsVerificationUrl.value_or(QString());
}

std::vector<DetailField> creditNoteEtimsFields(const ApiCreditNote& note)
{
    std::vector<DetailField> out;
    addIf(out, QStringLiteral("Receipt Signature"), note.etimsReceiptSignature, true);
    addIf(out, QStringLiteral("Internal Data"), note.etimsInternalData, true);
    addIf(out, QStringLiteral("Publication Date"), note.etimsVscuReceiptPublicationDate);
    addIf(out, QStringLiteral("SDC ID"), note.etimsSdcid);
    addIf(out, QStringLiteral("MRC Number"), note.etimsMrcNumber);
    return out;
}

std::vector<DocColumn> creditNoteItemColumns()
{
    return {{QStringLiteral("Product"), 3},
            {QStringLiteral("SKU"), 1.5},
            {QStringLiteral("Qty"), 0.8},
            {QStringLiteral("Unit Price"), 1.5},
            {QStringLiteral("Total"), 1.5}};
}

// The closing total is the one passed in, not a sum of the items, so an empty item list still
// gives one row showing it.
std::vector<DocRow> creditNoteItemRows(const std::vector<ApiSaleItem>& items, double total)
{
    std::vector<DocRow> rows;
    rows.reserve(items.size() + 1);
    for (const ApiSaleItem& item : items) {
        const bool named = item.productName && !item.productName->isEmpty();
        const bool hasSku = item.productSku && !item.productSku->isEmpty();
        rows.push_back({DocCell::plain(named ? *item.productName : item.productId),
                        hasSku ? DocCell::mono(*item.productSku) : DocCell::muted(format::kMissing),
                        DocCell::plain(formatQty(item.quantity)), DocCell::money(item.unitPrice),
                        DocCell::money(item.total, true)});
    }
    // Three blank cells push the label under "Unit Price" and the amount under "Total"; a change
    // to creditNoteItemColumns has to be matched here.
    rows.push_back({DocCell{}, DocCell{}, DocCell{}, DocCell::plain(QStringLiteral("Total:"), true), DocCell::money(total, true)});
    return rows;
}

std::vector<TotalsRow> creditNotePaymentRows(const ApiCreditNote& note)
{
    std::vector<TotalsRow> rows{{QStringLiteral("Subtotal"), format::money(note.subtotal)}};
    if (note.tax > 0)
        rows.push_back({QStringLiteral("Tax (VAT)"), format::money(note.tax)});
    // The discount is held as a positive amount; the minus sign is only part of the text.
    if (note.discount > 0)
        rows.push_back({QStringLiteral("Discount"), QStringLiteral("- ") + format::money(note.discount), kDeleteRed});
    rows.push_back({QStringLiteral("Total"), format::money(note.total), std::nullopt, true, true});
    // Change is looked at only when an amount tendered is present, so change alone shows no row.
    if (note.amountTendered) {
        rows.push_back({QStringLiteral("Amount Tendered"), format::money(*note.amountTendered)});
        if (note.changeGiven && *note.changeGiven > 0)
            rows.push_back({QStringLiteral("Change"), format::money(*note.changeGiven)});
    }
    return rows;
}

std::vector<StatusSegment> editStatuses()
{
    return {{QStringLiteral("COMPLETED"), QStringLiteral("Completed")},
            {QStringLiteral("PENDING"), QStringLiteral("Pending")},
            {QStringLiteral("CANCELLED"), QStringLiteral("Cancelled")}};
}

Json creditNoteEditBody(const QString& status, const QString& notes)
{
    Json body = Json::object();
    body["status"] = toStd(status);
    body["notes"] = toStd(notes.trimmed());
    return body;
}

QString creditNoteDeleteTitle() { return QStringLiteral("Delete Credit Note"); }

QString creditNoteDeleteSentence(const ApiCreditNote& note)
{
    return QStringLiteral("Are you sure you want to delete Credit Note #") + QString::number(note.saleNumber) +
           QStringLiteral("? This cannot be undone.");
}

// The query is not trimmed, so a space typed after "12" becomes part of the search and no number
// matches. Digits match anywhere: "20" finds invoice 1204.
bool pickerMatches(const ApiSale& sale, const QString& query)
{
    if (query.isEmpty())
        return true;
    const QString q = query.toLower();
    return QString::number(sale.saleNumber).contains(q) || customerName(sale.customer).toLower().contains(q);
}

// Keeps the order of the input and returns copies, so the result stays valid after the source list
// changes.
std::vector<ApiSale> pickerRows(const std::vector<ApiSale>& sales, const QString& query)
{
    std::vector<ApiSale> rows;
    for (const ApiSale& s : sales)
        if (pickerMatches(s, query))
            rows.push_back(s);
    return rows;
}

double CreditLine::qty() const { return lineQty(qtyText); }
double CreditLine::unitPrice() const { return lineAmount(priceText); }
double CreditLine::discount() const { return lineAmount(discountText); }

CreditLine creditLineFrom(const ApiSaleItem& item)
{
    CreditLine line;
    line.productId = item.productId;
    line.name = item.productName && !item.productName->isEmpty() ? *item.productName : item.productId;
    // Tax is kept per unit so that it scales with the credited quantity: 3 units taxed 48 give 16
    // each, and crediting 2 gives 32. The test also avoids dividing by zero.
    line.unitTax = item.quantity > 0 ? item.tax / item.quantity : 0;
    line.qtyText = formatQty(item.quantity);
    line.priceText = fixed2(item.unitPrice);
    // This is the discount of the whole line, not of one unit, so lowering the quantity leaves it
    // unchanged until its own text is edited.
    line.discountText = fixed2(item.discount);
    return line;
}

// Example: 2 at 100 with discount 10 and unit tax 16, plus 1 at 50 with neither, give subtotal
// 250, discount 10, tax 32 and total 240. No lines give all zeros.
CreditTotals creditNoteTotals(const std::vector<CreditLine>& lines)
{
    CreditTotals t;
    for (const CreditLine& l : lines) {
        t.subtotal += l.lineSubtotal();
        t.discount += l.discount();
        t.tax += l.itemTax();
    }
    t.total = t.subtotal - t.discount;
    return t;
}

QString creditNoteNotesFor(const ApiSale& sale)
{
    return QStringLiteral("Credit note for invoice #") + QString::number(sale.saleNumber) + kDash + customerName(sale.customer);
}

QString invoiceTitle(const ApiSale& sale)
{
    return QStringLiteral("Invoice #") + QString::number(sale.saleNumber) + kDash + customerName(sale.customer);
}

// Returns the first reason that applies, or nullopt when the draft may be sent. The sale has to be
// tested first, because the customer check reads through it.
std::optional<QString> creditNoteCreateRefusal(const CreditNoteDraft& form)
{
    if (!form.sale)
        return kNoInvoice;
    if (form.lines.empty())
        return kCreditNoteNoItems;
    if (!form.paymentMethodId)
        return kNoPaymentMethod;
    if (!form.sale->customer)
        return kCreditNoteNoCustomer;
    return std::nullopt;
}

Json creditNoteCreateBody(const CreditNoteDraft& form)
{
    const CreditTotals t = creditNoteTotals(form.lines);
    // Same formula as CreditLine::lineTotal summed over the lines, so the item totals below add up
    // to this figure, apart from floating-point error; change both together.
    const double total = t.subtotal - t.discount;
    Json b = Json::object();
    b["original_sale_id"] = toStd(form.sale ? form.sale->id : QString());
    b["customer_id"] = toStd(form.sale && form.sale->customer ? form.sale->customer->id : QString());
    b["subtotal"] = double(t.subtotal);
    b["tax"] = double(t.tax);
    b["discount"] = double(t.discount);
    b["total"] = total;
    b["payment_method_id"] = toStd(form.paymentMethodId.value_or(QString()));
    // The note is sent as settled exactly: tendered equals the total, hence zero change.
    b["amount_tendered"] = total;
    b["change_given"] = 0.0;
    b["status"] = toStd(form.status);
    b["notes"] = toStd(form.notes.trimmed());
    Json items = Json::array();
    for (const CreditLine& l : form.lines) {
        Json item = Json::object();
        item["product_id"] = toStd(l.productId);
        item["quantity"] = double(l.qty());
        item["unit_price"] = double(l.unitPrice());
        item["discount"] = double(l.discount());
        item["tax"] = double(l.itemTax());
        item["total"] = double(l.lineTotal());
        items.push_back(std::move(item));
    }
    b["items"] = std::move(items);
    return b;
}

QString createdText(const Json& reply)
{
    // A reply holding only an id of 7 gives "Credit note #7 created successfully!"; a missing
    // number never turns the confirmation into a failure.
    std::optional<QString> number = numberInReply(reply, "sale_number");
    if (!number)
        number = numberInReply(reply, "id");
    if (!number)
        return QStringLiteral("Credit note created successfully!");
    return QStringLiteral("Credit note #") + *number + QStringLiteral(" created successfully!");
}

} // namespace orv::sales

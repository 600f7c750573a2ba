/*
 * Turns sales into what the invoice list and the sale detail show, as plain values without
 * widgets. The invoices tab takes its filter choices, columns, row cells and count line from here,
 * and asks hasStatus row by row which sales of the loaded page stay. The functions keep no state
 * between calls apart from the constant list of choices. Columns and cells are matched by
 * position, so a change to one list has to be made in the other too.
 */
#include "screens/sales/invoice_rules.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "screens/sales/sales_badges.h"
#include "theme/app_theme.h"
#include "widgets/line_values.h"

namespace orv::sales {

const std::vector<StatusChoice>& invoiceStatusChoices()
{
    // Built on the first call and kept, so the returned reference stays valid. The values must be
    // upper case, because hasStatus changes the case of the sale's status and not of the filter.
    static const std::vector<StatusChoice> choices{
        {QStringLiteral("All Statuses"), QString()},
        {QStringLiteral("Completed"), QStringLiteral("COMPLETED")},
        {QStringLiteral("Pending"), QStringLiteral("PENDING")},
        {QStringLiteral("Cancelled"), QStringLiteral("CANCELLED")},
        {QStringLiteral("Refunded"), QStringLiteral("REFUNDED")},
    };
    return choices;
}

// With the filter "PENDING" a sale marked "pending" or "Pending" passes; a filter written
// "pending" would match nothing.
bool hasStatus(const ApiSale& sale, const QString& filter) { return filter.isEmpty() || sale.status.toUpper() == filter; }

// Copies the sales that pass and keeps their order.
std::vector<ApiSale> filterByStatus(const std::vector<ApiSale>& sales, const QString& filter)
{
    std::vector<ApiSale> kept;
    for (const ApiSale& s : sales)
        if (hasStatus(s, filter))
            kept.push_back(s);
    return kept;
}

QString invoiceCountLine(std::int64_t total) { return QString::number(total) + QStringLiteral(" invoice(s)"); }

QString customerName(const std::optional<ApiCustomer>& customer, const QString& placeholder)
{
    // The placeholder stands in for a missing customer, not for an empty name, which is returned
    // as it is.
    return customer ? customer->name : placeholder;
}

std::vector<DocColumn> invoiceColumns()
{
    // Short of width, the date shows under the invoice number.
    DocColumn date{QStringLiteral("Date"), 1.5};
    // The 1 is the position of "Invoice #" in the list returned below, counted from 0. Reordering
    // the columns means changing it, and kActionsColumn, which is 5 for the same reason.
    date.foldInto = 1;
    return {date,                            {QStringLiteral("Invoice #"), 1.5}, {QStringLiteral("Customer"), 2.5},
            {QStringLiteral("Amount"), 1.5}, {QStringLiteral("Status"), 1.2},    {QStringLiteral("Actions"), 1.5}};
}

// Gives five cells for the six columns, in column order from Date to Status; the tab adds the
// Actions cell. The badge shows the status as the sale has it, and the variant sets its look.
DocRow invoiceRow(const ApiSale& sale)
{
    return {DocCell::figure(format::date(sentCreatedAt(sale))),
            DocCell::mono(QStringLiteral("#") + QString::number(sale.saleNumber), true),
            DocCell::plain(customerName(sale.customer)),
            DocCell::money(sale.total, true),
            DocCell::badge(sale.status, invoiceStatusVariant(sale.status))};
}

std::optional<QString> verificationLink(const ApiSale& sale) { return sale.etimsVerificationUrl; }

namespace {
// An empty text counts as missing, so no label is left standing without a value.
void addIf(std::vector<DetailField>& out, const QString& label, const std::optional<QString>& value, bool mono = false)
{
    if (value && !value->isEmpty())
        out.push_back({label, *value, mono});
}
} // namespace

std::vector<DetailField> customerFields(const ApiCustomer& customer)
{
    std::vector<DetailField> out{{QStringLiteral("Name"), customer.name}};
    addIf(out, QStringLiteral("Phone"), customer.phone);
    addIf(out, QStringLiteral("Email"), customer.email);
    addIf(out, QStringLiteral("Address"), customer.address);
    addIf(out, QStringLiteral("Tax Number"), customer.taxNumber);
    return out;
}

std::vector<DetailField> etimsFields(const ApiSale& sale)
{
    std::vector<DetailField> out;
    addIf(out, QStringLiteral("Receipt Signature"), sale.etimsReceiptSignature, true);
    addIf(out, QStringLiteral("Internal Data"), sale.etimsInternalData, true);
    addIf(out, QStringLiteral("Publication Date"), sale.etimsVscuReceiptPublicationDate);
    addIf(out, QStringLiteral("SDC ID"), sale.etimsSdcid);
    addIf(out, QStringLiteral("MRC Number"), sale.etimsMrcNumber);
    return out;
}

std::vector<DocColumn> itemColumns()
{
    return {{QStringLiteral("Product"), 3},
            {QStringLiteral("SKU"), 1.5},
            {QStringLiteral("Qty"), 0.8},
            {QStringLiteral("Unit Price"), 1.5},
            {QStringLiteral("Tax"), 1},
            {QStringLiteral("Total"), 1.5}};
}

std::vector<DocRow> itemRows(const std::vector<ApiSaleItem>& items, double total)
{
    std::vector<DocRow> rows;
    // One more than the items, for the total row; with no items that row is the whole table.
    rows.reserve(items.size() + 1);
    for (const ApiSaleItem& item : items) {
        // A missing or empty product name falls back to the product id, so the first cell still
        // identifies the item.
        const bool named = item.productName && !item.productName->isEmpty();
        const bool hasSku = item.productSku && !item.productSku->isEmpty();
        rows.push_back({DocCell::plain(named ? *item.productName : item.productId),
                        hasSku ? DocCell::mono(*item.productSku) : DocCell::muted(format::kMissing),
                        DocCell::plain(formatQty(item.quantity)), DocCell::money(item.unitPrice),
                        DocCell::money(item.tax), DocCell::money(item.total, true)});
    }
    // The total is the one passed in, not a sum of the rows above. Four empty cells put the label
    // in the Tax column and the amount under Total.
    rows.push_back({DocCell{}, DocCell{}, DocCell{}, DocCell{}, DocCell::plain(QStringLiteral("Total:"), true),
                    DocCell::money(total, true)});
    return rows;
}

std::vector<TotalsRow> paymentRows(const ApiSale& sale)
{
    std::vector<TotalsRow> rows;
    if (sale.paymentMethodId && !sale.paymentMethodId->isEmpty())
        rows.push_back({QStringLiteral("Payment Method ID"), *sale.paymentMethodId});
    rows.push_back({QStringLiteral("Subtotal"), format::money(sale.subtotal)});
    rows.push_back({QStringLiteral("Tax"), format::money(sale.tax)});
    // The discount is held as a positive amount and gets its minus sign here; zero adds no line.
    if (sale.discount > 0)
        rows.push_back({QStringLiteral("Discount"), QStringLiteral("-") + format::money(sale.discount), theme::danger});
    rows.push_back({QStringLiteral("Total"), format::money(sale.total), std::nullopt, true, true});
    // Change depends on a tendered amount: 500 tendered with 20 change gives both lines, 500 with
    // 0 change gives the first alone, and without a tendered amount neither shows.
    if (sale.amountTendered) {
        rows.push_back({QStringLiteral("Amount Tendered"), format::money(*sale.amountTendered)});
        if (sale.changeGiven && *sale.changeGiven > 0)
            rows.push_back({QStringLiteral("Change"), format::money(*sale.changeGiven)});
    }
    return rows;
}

} // namespace orv::sales

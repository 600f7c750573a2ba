#pragma once
// The rules of the invoice list and the sale detail, apart from the widgets: which rows show,
// what each cell and detail line says.
#include "models/sales_documents_models.h"
#include "widgets/cell_types.h"

#include <QString>

#include <optional>
#include <vector>

namespace orv::sales {

struct StatusChoice {
    QString label;
    QString value; // empty: all statuses
};
// "All Statuses", "Completed", "Pending", "Cancelled", "Refunded".
const std::vector<StatusChoice>& invoiceStatusChoices();

// The sales of the loaded page whose upper-cased status equals filter (all for an empty filter).
std::vector<ApiSale> filterByStatus(const std::vector<ApiSale>& sales, const QString& filter);
// Whether a sale passes the status filter (an upper-case status, or empty for all).
bool hasStatus(const ApiSale& sale, const QString& filter);

// "45 invoice(s)".
QString invoiceCountLine(std::int64_t total);

inline const QString kWalkInCustomer = QStringLiteral("Walk-in Customer");
QString customerName(const std::optional<ApiCustomer>& customer, const QString& placeholder = kWalkInCustomer);

// The list table: its columns and one row per sale; the tab adds the actions cell (the eye is
// icon 1 of it).
std::vector<DocColumn> invoiceColumns();
DocRow invoiceRow(const ApiSale& sale);
inline constexpr int kActionsColumn = 5;
inline constexpr int kViewIcon = 1;

// The link the QR code encodes, or none when the sale has none. An empty link is a link: its
// detail shows the empty QR box, as a credit note's does.
std::optional<QString> verificationLink(const ApiSale& sale);

// A label above its value, shown only when the value is present.
struct DetailField {
    QString label;
    QString value;
    bool mono = false;
};
// Name always, then Phone, Email, Address and Tax Number when the customer has them.
std::vector<DetailField> customerFields(const ApiCustomer& customer);
// Receipt Signature, Internal Data (mono), Publication Date, SDC ID, MRC Number: those present.
std::vector<DetailField> etimsFields(const ApiSale& sale);

// The items table: columns, one row per item, then the total row.
std::vector<DocColumn> itemColumns();
std::vector<DocRow> itemRows(const std::vector<ApiSaleItem>& items, double total);

// The payment card's lines.
std::vector<TotalsRow> paymentRows(const ApiSale& sale);

} // namespace orv::sales

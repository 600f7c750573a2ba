#pragma once
// The rules of credit notes apart from the widgets: the list's cells, the detail's rows, the edit
// and creation bodies, the invoice picker's filter, the credit lines taken from an invoice with
// their tax per unit, the creation checks in their order and the confirmation.
#include "core/json.h"
#include "models/sales_documents_models.h"
#include "screens/sales/invoice_rules.h"
#include "widgets/cell_types.h"

#include <QString>

#include <optional>
#include <vector>

namespace orv::sales {

inline const QString kCreditNoteEmpty = QStringLiteral("No credit notes yet.");
inline const QString kCreditNoteUpdateFailed = QStringLiteral("Failed to update credit note.");
inline const QString kCreditNoteCreateFailed = QStringLiteral("Failed to create credit note.");
inline const QString kNoInvoice = QStringLiteral("Please select the original invoice first.");
inline const QString kCreditNoteNoItems = QStringLiteral("The selected invoice has no items to credit.");
inline const QString kNoPaymentMethod = QStringLiteral("Please select a payment method.");
inline const QString kCreditNoteNoCustomer = QStringLiteral("The selected invoice has no customer. A customer is required.");
inline const QString kLoadFailedPrefix = QStringLiteral("Failed to load invoice: ");

// "21 credit note(s)".
QString creditNoteCountLine(std::int64_t count);

// The list: its columns and one row per credit note, its actions left to the tab.
std::vector<DocColumn> creditNoteColumns();
DocRow creditNoteRow(const ApiCreditNote& note);
inline const QColor kDeleteRed{0xE1, 0x1D, 0x48};

// The detail: the eTIMS link shown (only for a verified note; possibly empty) and fields.
std::optional<QString> etimsLink(const ApiCreditNote& note);
std::vector<DetailField> creditNoteEtimsFields(const ApiCreditNote& note);
std::vector<DocColumn> creditNoteItemColumns();
std::vector<DocRow> creditNoteItemRows(const std::vector<ApiSaleItem>& items, double total);
std::vector<TotalsRow> creditNotePaymentRows(const ApiCreditNote& note);

// The statuses the edit panel offers; any other is shown selected nowhere and sent back as it is.
std::vector<StatusSegment> editStatuses();
// PUT body: the status, then the notes trimmed (sent also when empty).
Json creditNoteEditBody(const QString& status, const QString& notes);

QString creditNoteDeleteTitle();
QString creditNoteDeleteSentence(const ApiCreditNote& note);

// The invoice picker: a sale matches when its number in digits contains the lower-cased query,
// or its customer's name (or "Walk-in Customer") in lower case does. "#12" matches no number.
bool pickerMatches(const ApiSale& sale, const QString& query);
std::vector<ApiSale> pickerRows(const std::vector<ApiSale>& sales, const QString& query);

// One credit line, taken from an invoice item; its numbers live in the texts.
struct CreditLine {
    QString productId;
    QString name;
    double unitTax = 0;
    QString qtyText;
    QString priceText;
    QString discountText;

    double qty() const;       // 1 when the text does not parse
    double unitPrice() const; // 0 when it does not parse
    double discount() const;  // 0 when it does not parse
    double lineSubtotal() const { return qty() * unitPrice(); }
    double lineTotal() const { return qty() * unitPrice() - discount(); }
    double itemTax() const { return unitTax * qty(); }
};
// unitTax = tax / quantity (0 unless the quantity is above 0); quantity "3" or "2.50"; the
// amounts with two decimals; the name, else the product id.
CreditLine creditLineFrom(const ApiSaleItem& item);

struct CreditTotals {
    double subtotal = 0;
    double discount = 0;
    double tax = 0;   // not added to the total
    double total = 0; // subtotal - discount
};
CreditTotals creditNoteTotals(const std::vector<CreditLine>& lines);

// "Credit note for invoice #n — <customer or Walk-in Customer>".
QString creditNoteNotesFor(const ApiSale& sale);
// "Invoice #n — <customer>".
QString invoiceTitle(const ApiSale& sale);

struct CreditNoteDraft {
    std::optional<ApiSale> sale;
    std::vector<CreditLine> lines;
    std::optional<QString> paymentMethodId;
    QString status = QStringLiteral("COMPLETED");
    QString notes;
};
// Checked in this order: no invoice, no lines, no payment method, an invoice without customer.
std::optional<QString> creditNoteCreateRefusal(const CreditNoteDraft& form);
// POST "/credit-notes" body, keys in the order the service expects.
Json creditNoteCreateBody(const CreditNoteDraft& form);
// "Credit note #n created successfully!", n the reply's "sale_number", else its "id"; with
// neither, "Credit note created successfully!".
QString createdText(const Json& reply);

} // namespace orv::sales

#pragma once
// The rules of delivery notes apart from the widgets: status labels and chips, the list and
// dialog cells, the edit body, the lines copied from an invoice or typed (tax as an amount),
// the creation checks in their order and the creation body.
#include "core/json.h"
#include "models/catalogue_models.h"
#include "models/sales_documents_models.h"
#include "screens/sales/quotation_rules.h"
#include "widgets/cell_types.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace orv::sales {

inline const QString kDeliveryNoteEmpty = QStringLiteral("No delivery notes yet.");
inline const QString kDeliveryNoteCreated = QStringLiteral("Delivery note created successfully.");
inline const QString kDeliveryNoteUpdateFailed = QStringLiteral("Failed to update delivery note.");
inline const QString kDeliveryNoteCreateFailed = QStringLiteral("Failed to create delivery note.");
inline const QString kLoadFailed = QStringLiteral("Failed to load invoice details.");
inline const QString kDeliveryNoteNoCustomer = QStringLiteral("Please select a customer.");
inline const QString kDeliveryNoteNoItems = QStringLiteral("Add at least one item.");
inline const QString kDeliveryNoteNoName = QStringLiteral("All items must have a product name.");
inline const QString kDeliveryNoteBadQuantity = QStringLiteral("All quantities must be greater than zero.");
inline const QString kItemsFixed = QStringLiteral("Items cannot be changed after creation.");
// A note without a customer, in the list and the dialog.
inline const QString kNoCustomerName = QStringLiteral("Customer");

// "In Transit" for exactly "in_transit"; otherwise the first character upper-cased, the rest
// as received ("" stays empty).
QString statusLabel(const QString& status);
// pending, in_transit, delivered, cancelled with their labels, in chip order.
std::vector<StatusSegment> deliveryNoteStatuses();
// "12 delivery note(s)".
QString deliveryNoteCountLine(std::int64_t count);

std::vector<DocColumn> deliveryNoteColumns();
DocRow deliveryNoteRow(const ApiDeliveryNote& note);

// The dialog's lines and totals.
std::vector<DocColumn> deliveryNoteItemColumns();
std::vector<DocRow> deliveryNoteItemRows(const std::vector<ApiDeliveryNoteItem>& items);
std::vector<TotalsRow> deliveryNoteTotalsRows(const ApiDeliveryNote& note);

// PUT body: the status always; the day "yyyy-MM-dd" when set; the three texts trimmed, each
// only when not empty. No lines and no amounts.
Json deliveryNoteEditBody(const QString& status, const std::optional<QDate>& deliveryDate, const QString& shippingMethod,
              const QString& deliveryAddress, const QString& notes);

QString deliveryNoteDeleteTitle(const ApiDeliveryNote& note);
QString deliveryNoteDeleteSentence();

// One line of the creation form; its numbers live in the texts. Tax is an amount, not a rate.
struct DnLine {
    std::optional<QString> productId;
    QString name;
    QString itemCodeText;
    QString description;
    QString qtyText = QStringLiteral("1");
    QString unit = QStringLiteral("PCS");
    QString priceText = QStringLiteral("0");
    QString discountText = QStringLiteral("0");
    QString taxText = QStringLiteral("0");

    double qty() const;       // 1 when the text does not parse
    double unitPrice() const; // 0 when it does not parse
    double discount() const;
    double tax() const;
    double lineSubtotal() const { return qty() * unitPrice(); }
    double lineTotal() const { return lineSubtotal() - discount() + tax(); }
    // The trimmed item code, none when empty.
    std::optional<QString> itemCode() const;

    // The product's id, SKU, name and price with two decimals; the rest stays (its rate is unused).
    void setProduct(const ApiProduct& product);
    // Back to a typed line: no id, name or item code, price "0".
    void swap();
};

// A line copied from an invoice item: quantity whole or with two decimals, unit "PCS",
// amounts with two decimals.
DnLine lineFrom(const ApiSaleItem& item);
// The lines an invoice gives: one per item, or one empty line when it has none.
std::vector<DnLine> linesFrom(const ApiSale& invoice);
// "Delivery for Invoice #n".
QString deliveryNoteNotesFor(const ApiSale& invoice);

// Subtotal, discount and tax summed over the lines; total = subtotal - discount + tax.
QuotTotals deliveryNoteTotals(const std::vector<DnLine>& lines);

struct DeliveryNoteDraft {
    std::optional<QString> customerId;
    std::optional<QString> invoiceId;
    std::optional<QDate> deliveryDate;
    QString shippingMethod;
    QString deliveryAddress;
    QString notes;
    std::vector<DnLine> lines;
};
// Customer, then lines, names, quantities; none when the form may be sent.
std::optional<QString> deliveryNoteCreateRefusal(const DeliveryNoteDraft& form);
// POST "/delivery-notes" body, keys in the order the service expects.
Json deliveryNoteCreateBody(const DeliveryNoteDraft& form);

} // namespace orv::sales

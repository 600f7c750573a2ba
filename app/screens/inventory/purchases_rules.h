#pragma once
// The rules of the purchases tab apart from its widgets: the status pill, the row texts, the
// line and order totals, the checks of the inline form in their order, and the order body sent
// to "/purchases".
#include "core/date_time.h"
#include "core/json.h"
#include "models/inventory_models.h"
#include "widgets/cell_types.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace orv::inventory {

inline const QString kPurchaseFailed = QStringLiteral("Failed to save purchase.");
inline const QString kSelectSupplier = QStringLiteral("Please select a supplier.");
inline const QString kSelectMethod = QStringLiteral("Please select a payment method.");
inline const QString kLineProduct = QStringLiteral("All line items must have a product selected.");
inline const QString kPurchaseFieldRequired = QStringLiteral("Required");
inline const QString kPurchaseInvalidNumber = QStringLiteral("Invalid number");

// The statuses of the form's drop-down and of the list's filter, as (label, value).
struct Status {
    QString label;
    QString value;
};
const std::vector<Status>& statuses();

// "Received" in green, "Cancelled" in red, anything else "Ordered" in amber.
PillLook statusLook(const QString& status);
// "1 purchase", "N purchases".
QString purchaseCountText(std::int64_t count);
// "#" and the supplier's invoice number.
QString invoiceText(std::int64_t number);
// "MMM d, yyyy" as written, or "—".
QString purchaseDateText(const std::optional<DateTime>& at);
// "yyyy-MM-dd" as written, or empty: the text a date field of the form starts with.
QString formDate(const std::optional<DateTime>& at);

// The texts of one line of the form.
struct Line {
    std::optional<QString> productId;
    QString quantity = QStringLiteral("1");
    QString costPrice = QStringLiteral("0");
    QString tax = QStringLiteral("0");
    QString discount = QStringLiteral("0");
    QString total = QStringLiteral("0");
};

// A line as the server sent it: the quantity in its shortest form (5, 2.5), the amounts and the
// server's total with two decimals.
Line fromItem(const ApiPurchaseItem& item);
// quantity × cost price + tax − discount with two decimals; a text that does not parse counts 0.
QString recalcTotal(const QString& quantity, const QString& costPrice, const QString& tax, const QString& discount);
// The sum of the lines' total texts (0 for one that does not parse).
double orderTotal(const std::vector<Line>& lines);

// A line's own field messages; all empty when it passes.
struct LineErrors {
    QString quantity;
    QString costPrice;
    QString tax;
    QString discount;
    bool any() const { return !quantity.isEmpty() || !costPrice.isEmpty() || !tax.isEmpty() || !discount.isEmpty(); }
};
// The quantity "Required" when empty; any of the four "Invalid number" when it does not parse
// (empty amounts count as 0), so nothing is sent that disagrees with the line's total.
LineErrors lineErrors(const Line& line);
// "Required" when empty, "Invalid number" when it does not fit a 64-bit integer.
QString invoiceError(const QString& text);

struct Order {
    std::optional<QString> supplierId;
    std::optional<QString> paymentMethodId;
    QString invoiceNumber; // digits as typed
    QString status = QStringLiteral("ordered");
    QString sdcId;
    QString purchaseDate;
    QString receivedDate;
    std::vector<Line> lines{Line{}};
};

// The form for a purchase being edited: no items give one new line.
Order orderOf(const ApiPurchase& purchase);
// The banner's refusal once the field checks pass: no supplier, no payment method, then the
// first line without a product (an empty id is none); none when the order can be sent.
std::optional<QString> refusal(const Order& order);
// "supplier_id", "payment_method_id", "supplier_invoice_number" (an integer), "status", then
// "supplier_sdc_id", "purchase_date" and "received_date" trimmed when not empty, and "items"
// with their numbers as JSON numbers with a fraction part.
Json purchaseBody(const Order& order);

QString purchaseFailureText(const std::exception_ptr& failure);

} // namespace orv::inventory

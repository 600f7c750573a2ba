#pragma once
// The rules of recording a sale by hand, apart from the widgets: the line maths (prices include
// VAT, so the tax is taken out of them), the totals, the checks in their order, the body posted
// to "/sales" and the confirmation. Each line's numbers live only in its field texts.
#include "core/json.h"
#include "models/catalogue_models.h"

#include <QString>

#include <optional>
#include <vector>

namespace orv::sales {

// A document number in a write's reply, under key at its top level, as text: a whole number in
// digits (57, also when sent as 57.0), a non-empty text as it stands; none otherwise.
std::optional<QString> numberInReply(const Json& reply, const char* key);
// The id of the record a POST created, read the same way from its reply's "id".
inline std::optional<QString> createdId(const Json& reply) { return numberInReply(reply, "id"); }

inline const QString kCompleted = QStringLiteral("COMPLETED");
inline const QString kPending = QStringLiteral("PENDING");

inline const QString kSelectCustomer = QStringLiteral("Please select a customer.");
inline const QString kSelectProducts = QStringLiteral("Please select a product for every line item.");
inline const QString kSelectPaymentMethod = QStringLiteral("Please select a payment method.");
inline const QString kTenderedInvalid = QStringLiteral("Amount tendered is not a valid number.");
inline const QString kTenderedTooLow = QStringLiteral("Amount tendered is less than the total.");
inline const QString kFailed = QStringLiteral("Failed to submit sale.");

struct SaleLine {
    std::optional<ApiProduct> product;
    QString qtyText = QStringLiteral("1");
    QString priceText;
    QString discountText = QStringLiteral("0");

    double qty() const;       // 1 when the text does not parse
    double unitPrice() const; // 0 when it does not parse
    double discount() const;  // 0 when it does not parse
    double lineSubtotal() const { return qty() * unitPrice(); }
    double lineTotal() const { return qty() * unitPrice() - discount(); }
    // The VAT inside the net amount: net - net / (1 + rate / 100); 0 without a product or rate.
    double lineTax() const;
};

// The product's selling price with exactly two decimals, the text a chosen product puts in the
// price field (quantity and discount stay as typed).
QString priceTextFor(const ApiProduct& product);

struct SaleTotals {
    double subtotal = 0;
    double discount = 0;
    double tax = 0; // shown only: never added to the total
    double total = 0; // subtotal - discount
};
SaleTotals saleTotals(const std::vector<SaleLine>& lines);

struct SaleDraft {
    std::vector<SaleLine> lines;
    std::optional<ApiCustomer> customer;
    std::optional<QString> paymentMethodId;
    QString status = kCompleted;
    QString tenderedText;
};

// Why the sale cannot go out, checked in this order: no customer, a line without product, no
// payment method, a tendered text that is not a number, a completed sale tendered below its
// total (in whole cents). Nothing when it may go out.
std::optional<QString> saleRefusal(const SaleDraft& form);

// The parsed tendered text, or the total when the field is empty.
double amountTendered(const SaleDraft& form);
// Tendered minus total in whole cents, at least 0.
double changeGiven(const SaleDraft& form);

// The POST "/sales" body, keys in the order the service expects, every number a floating value.
Json saleBody(const SaleDraft& form);

// "Sale #n recorded successfully!" from the reply's top-level "sale_number"; without one,
// "Sale recorded successfully!".
QString successText(const Json& reply);

} // namespace orv::sales

#pragma once
// The rules of completing a sale at the till, apart from any widget: the checks and their
// messages, the change, the body posted to "/sales", the receipt record built from the reply,
// and the cart that remains once the sold lines leave it. Money is compared in whole cents.
#include "core/json.h"
#include "models/catalogue_models.h"
#include "providers/pos_cart.h"
#include "services/auth_state.h"
#include "services/receipt_data.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv::pos {

// Everything a sale is made of, read once when the cashier completes it.
struct CheckoutRequest {
    PosCart lines;
    std::optional<ApiCustomer> customer;    // in effect: picked, else the organisation's default
    std::optional<QString> paymentMethodId; // in effect: picked, else the organisation's default
    QString tenderedText;
    double subtotal = 0;
    double total = 0; // as the panel showed it
};

inline const QString kSelectPaymentMethod = QStringLiteral("Please select a payment method");
inline const QString kTenderedInvalid = QStringLiteral("Amount tendered is not a valid number");
inline const QString kTenderedTooLow = QStringLiteral("Amount tendered is less than the total");
inline const QString kFailedPrefix = QStringLiteral("Failed to complete sale: ");
inline const QString kFallbackPaymentName = QStringLiteral("Cash");

// Why the sale cannot go out, checked in this order: no payment method, a tendered text that is
// not a number, a tendered amount below the total. Nothing when it may go out.
std::optional<QString> refusal(const CheckoutRequest& request);

// The amount tendered: the parsed text, or the total when the text is empty.
double amountTendered(const CheckoutRequest& request);
// Tendered minus total in cents, at least 0, as an amount.
double changeGiven(const CheckoutRequest& request);

// The change row under the tendered field; shown only for a non-empty text (spaces alone are
// empty) and a total above 0.
struct ChangeRow {
    bool covered = false; // "Change Given" (green) when true, "Short by" (red) otherwise
    double amount = 0;    // never negative
    QString label() const { return covered ? QStringLiteral("Change Given") : QStringLiteral("Short by"); }
};
std::optional<ChangeRow> changeRow(const QString& tenderedText, double total);

// The POST "/sales" body, keys in the order the service expects; "customer_id" last and only
// when a customer is in effect.
Json saleBody(const CheckoutRequest& request);

// The sale in a reply: its "data" object when it has one, else the reply itself.
Json saleOf(const Json& reply);
// "sale_number" when it is a number (its whole part); 0 when absent, null, of another type or
// out of range.
std::int64_t saleNumberOf(const Json& sale);

// The receipt of a completed sale.
ReceiptData receipt(const Json& sale, const CheckoutRequest& request, const AuthState& auth,
                    const std::vector<ApiPaymentMethod>* paymentMethods, const DateTime& now);

// The cart once the sold lines leave it: each sold unit is taken off its line; a line (or the
// units) added while the sale was being sent stays.
PosCart remainingAfterSale(const PosCart& current, const PosCart& sold);

} // namespace orv::pos

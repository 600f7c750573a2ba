#pragma once
// The point-of-sale cart and choices, shared by the product grid, the barcode listener, the
// toolbar and the cart panel. Every change installs a new list, so watchers always see a new
// object; the cart and the choices survive leaving the screen, and end with the session.
#include "core/json.h"
#include "models/catalogue_models.h"
#include "state/derived.h"
#include "state/notifier.h"
#include "state/state_cell.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

struct PosCartItem {
    ApiProduct product; // as last added; the line's identity is product.id
    std::int64_t quantity = 1;

    // The sale line posted at checkout: the point of sale sends no discount and no tax.
    Json toApiItem() const;

    bool operator==(const PosCartItem&) const = default;
};

using PosCart = std::vector<PosCartItem>;

class PosCartNotifier final : public Notifier<PosCart> {
public:
    PosCartNotifier();

    const PosCart& items() const { return *state(); }

    // Adds one unit; returns the reason nothing was added ("Out of stock", or "Max stock
    // reached (N)" judged against the product passed in), for the caller to show.
    std::optional<QString> add(const ApiProduct& product);
    // A quantity of 0 or less removes the line; a quantity above the line's stored stock (for
    // a product that is not a service) is ignored silently.
    void setQuantity(const QString& productId, std::int64_t quantity);
    void remove(const QString& productId);
    void clear();

    static inline const QString kOutOfStock = QStringLiteral("Out of stock");
};

struct FrameQueries;

// The cart, the three choices of the till and the sums and organisation defaults derived from
// them.
struct PosState {
    explicit PosState(FrameQueries& frame);

    PosCartNotifier posCartProvider;
    StateCell<std::optional<ApiCustomer>> posCustomerProvider;
    StateCell<std::optional<QString>> posPaymentMethodIdProvider;
    StateCell<bool> barcodeModeProvider{false};

    Derived<double> posSubtotalProvider; // kept alive
    Derived<double> posTotalProvider;    // equal to the subtotal: no tax, no discount
    // The "default_payment_method_id" setting as stored (an empty text stays empty); nothing
    // while the settings load or have failed.
    Derived<std::optional<QString>> defaultPaymentMethodIdProvider;
    // The customer named by "default_customer_id"; the customer list is watched only when that
    // setting holds an id.
    Derived<std::optional<ApiCustomer>> defaultCustomerProvider;

    static inline const QString kDefaultCustomerKey = QStringLiteral("default_customer_id");
    static inline const QString kDefaultPaymentMethodKey = QStringLiteral("default_payment_method_id");
};

// The cart's sum of selling price × quantity in line order, not rounded.
double cartSubtotal(const PosCart& cart);

// The payment method a sale goes out with: the one picked at the till, else the organisation's
// default. A default that is an empty text counts as none.
std::optional<QString> paymentMethodIdInEffect(const std::optional<QString>& picked,
                                               const std::optional<QString>& defaultId);

} // namespace orv

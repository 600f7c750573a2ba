/*
 * Holds the point-of-sale cart and works out its sums and the organisation's defaults. A change to
 * the cart builds a separate list and installs it through set, so a reader holding the old list
 * never sees it altered. The subtotal and total follow the cart, while the default payment method
 * and customer follow the organisation settings.
 */
#include "providers/pos_cart.h"

#include "providers/frame_queries.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace orv {

namespace {

// The pointer is to a const list, so an installed cart cannot be edited through it and a change
// has to go through set.
std::shared_ptr<const PosCart> makeCart(PosCart lines)
{
    return std::make_shared<const PosCart>(std::move(lines));
}

} // namespace

Json PosCartItem::toApiItem() const
{
    Json line = Json::object();
    line["product_id"] = toStd(product.id);
    line["quantity"] = quantity;
    line["unit_price"] = product.sellingPrice;
    line["discount"] = 0;
    line["tax"] = 0;
    // Uses the same formula as cartSubtotal, so the posted line totals match the sum shown: 4
    // units at 2.50 give 10.
    line["total"] = product.sellingPrice * double(quantity);
    return line;
}

PosCartNotifier::PosCartNotifier() : Notifier<PosCart>(makeCart({})) {}

std::optional<QString> PosCartNotifier::add(const ApiProduct& product)
{
    // Comes before the cart is searched, so a product that has run out is refused even if it
    // already has a line, and that line stays as it was.
    if (product.isOutOfStock())
        return kOutOfStock;
    // Lines are matched by product id, so adding never makes a second line for a product. For
    // goods with a stock of 3, the third call finds quantity 2 and passes; the fourth finds 3 and
    // returns "Max stock reached (3)".
    const PosCart& cart = items();
    const auto it = std::find_if(cart.begin(), cart.end(),
                                 [&](const PosCartItem& line) { return line.product.id == product.id; });
    PosCart next = cart;
    if (it == cart.end()) {
        next.push_back(PosCartItem{product, 1});
    } else {
        // Judged against the fresh record: the stock may have changed since the line was added.
        if (!product.isService() && it->quantity >= product.stock)
            return QStringLiteral("Max stock reached (") + QString::number(product.stock) + QLatin1Char(')');
        // it points into the installed list, which must not change, so its offset is used to find
        // the same line in the copy.
        auto& line = next[std::size_t(it - cart.begin())];
        // The whole line takes the record passed in, so a new price applies to the earlier units
        // too: 2 units at 100 become 3 at 110.
        line = PosCartItem{product, it->quantity + 1};
    }
    set(makeCart(std::move(next)));
    return std::nullopt;
}

void PosCartNotifier::setQuantity(const QString& productId, std::int64_t quantity)
{
    if (quantity <= 0) {
        remove(productId);
        return;
    }
    const PosCart& cart = items();
    const auto it = std::find_if(cart.begin(), cart.end(),
                                 [&](const PosCartItem& line) { return line.product.id == productId; });
    if (it == cart.end())
        return;
    // No fresh record is at hand here, so the stock stored in the line decides. With a stored
    // stock of 5, a quantity of 5 is set and 6 changes nothing.
    if (!it->product.isService() && it->product.stock < quantity)
        return;
    PosCart next = cart;
    next[std::size_t(it - cart.begin())].quantity = quantity;
    set(makeCart(std::move(next)));
}

void PosCartNotifier::remove(const QString& productId)
{
    // Builds the list from the lines that stay, in their order. An id that is not in the cart
    // simply yields an equal list.
    PosCart next;
    next.reserve(items().size());
    for (const auto& line : items())
        if (line.product.id != productId)
            next.push_back(line);
    set(makeCart(std::move(next)));
}

void PosCartNotifier::clear()
{
    set(makeCart({}));
}

namespace {

// A value to read the defaults from: loaded and not loading again. While a reload runs the
// previous list is not used, so a default never outlives the settings that named it.
template <class T>
bool isSettled(const AsyncValue<T>& value)
{
    return !value.isLoading() && !value.hasError() && value.hasValue();
}

} // namespace

// The sums capture this and the defaults capture frame, so a PosState must stay at its address and
// frame must outlive it.
PosState::PosState(FrameQueries& frame)
    : posSubtotalProvider([this](WatchRef& ref) { return cartSubtotal(*ref.watch(posCartProvider)); },
                          Lifetime::KeepAlive),
      posTotalProvider([this](WatchRef& ref) { return ref.watch(posSubtotalProvider); }, Lifetime::KeepAlive),
      defaultPaymentMethodIdProvider([&frame](WatchRef& ref) -> std::optional<QString> {
          const auto settings = ref.watch(frame.orgSettingsProvider);
          if (!isSettled(settings))
              return std::nullopt;
          return orgSettingValue(settings.value(), kDefaultPaymentMethodKey);
      }),
      defaultCustomerProvider([&frame](WatchRef& ref) -> std::optional<ApiCustomer> {
          const auto settings = ref.watch(frame.orgSettingsProvider);
          if (!isSettled(settings))
              return std::nullopt;
          const auto id = orgSettingValue(settings.value(), kDefaultCustomerKey);
          if (!id || id->isEmpty())
              return std::nullopt;
          const auto customers = ref.watch(frame.allCustomersProvider);
          if (!isSettled(customers))
              return std::nullopt;
          // An id that matches none of the customers received gives no default, not an error.
          for (const auto& customer : customers.value())
              if (customer.id == *id)
                  return customer;
          return std::nullopt;
      })
{
}

double cartSubtotal(const PosCart& cart)
{
    // An empty cart gives 0. Lines of 3 at 10.50 and 1 at 4 give 31.5 + 4 = 35.5.
    double sum = 0.0;
    for (const auto& line : cart)
        sum += line.product.sellingPrice * double(line.quantity);
    return sum;
}

std::optional<QString> paymentMethodIdInEffect(const std::optional<QString>& picked,
                                               const std::optional<QString>& defaultId)
{
    // A picked id is returned as it is, even an empty text; only the default is tested for
    // emptiness.
    if (picked)
        return picked;
    if (defaultId && !defaultId->isEmpty())
        return defaultId;
    return std::nullopt;
}

} // namespace orv

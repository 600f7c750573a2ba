// The point-of-sale cart rules, its sale lines and sums, and the organisation defaults.
#include "provider_fixture.h"

#include "core/json.h"

#include <optional>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::test;

namespace {

// The type decides whether stock counts: the default, "finished_product", is limited by it, while
// "service" is not.
ApiProduct product(const char* id, std::int64_t stock, double price = 100.0, const char* type = "finished_product")
{
    ApiProduct p;
    p.id = QString::fromLatin1(id);
    p.name = p.id;
    p.stock = stock;
    p.sellingPrice = price;
    p.productType = QString::fromLatin1(type);
    return p;
}

// Lines as "id×quantity@stock".
std::vector<std::string> lines(const PosCartNotifier& cart)
{
    std::vector<std::string> out;
    // The stock printed is that of the product copy held in the line, so the text also shows
    // whether add replaced that copy with the newer record. "ax2@8" is product a, quantity 2,
    // stored stock 8.
    for (const auto& line : cart.items())
        out.push_back(line.product.id.toStdString() + "x" + std::to_string(line.quantity) + "@" +
                      std::to_string(line.product.stock));
    return out;
}

TEST(PosCart, AddFollowsTheStockRules)
{
    // One call to add. No reason means it was accepted, and the whole cart is compared after each
    // step, so a refused product must also leave the existing lines alone.
    struct Step {
        ApiProduct product;
        std::optional<QString> reason;
        std::vector<std::string> after;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the stock case, three adds reach the limit of 3 and the fourth is refused. A newer record
    // with stock 4 then allows one more and gives "ax4@4", so the limit comes from the product
    // passed in, not from the stored line. In the next case the newer record lowers the stored
    // stock from 9 to 8 without moving the line.
    const std::vector<Case> cases = {
        {"out of stock adds nothing", {{product("a", 0), QStringLiteral("Out of stock"), {}}}},
        {"negative stock is out of stock", {{product("a", -2), QStringLiteral("Out of stock"), {}}}},
        {"new product goes last with quantity 1",
         {{product("a", 5), std::nullopt, {"ax1@5"}}, {product("b", 5), std::nullopt, {"ax1@5", "bx1@5"}}}},
        {"max stock judged against the fresh record",
         {{product("a", 3), std::nullopt, {"ax1@3"}},
          {product("a", 3), std::nullopt, {"ax2@3"}},
          {product("a", 3), std::nullopt, {"ax3@3"}},
          {product("a", 3), QStringLiteral("Max stock reached (3)"), {"ax3@3"}},
          {product("a", 4), std::nullopt, {"ax4@4"}}}},
        {"a raised line keeps its place",
         {{product("a", 9), std::nullopt, {"ax1@9"}},
          {product("b", 9), std::nullopt, {"ax1@9", "bx1@9"}},
          {product("a", 8), std::nullopt, {"ax2@8", "bx1@9"}}}},
        {"services have no limit",
         {{product("s", 0, 50, "service"), std::nullopt, {"sx1@0"}},
          {product("s", 0, 50, "service"), std::nullopt, {"sx2@0"}},
          {product("s", 0, 50, "service"), std::nullopt, {"sx3@0"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PosCartNotifier cart;
        for (const auto& step : c.steps) {
            EXPECT_EQ(cart.add(step.product), step.reason);
            EXPECT_EQ(lines(cart), step.after);
        }
    }
}

TEST(PosCart, SetQuantityAndRemove)
{
    // newList says whether the action installs a new list, and with it whether watchers are told.
    struct Case {
        const char* name;
        std::function<void(PosCartNotifier&)> act;
        std::vector<std::string> after;
        bool newList;
    };
    // A quantity above the stored stock is dropped, not cut down: asking for 10 of 5 leaves 1.
    // Zero and below remove the line, for services too. An unknown id differs by method:
    // setQuantity does nothing, while remove still installs a list and tells watchers.
    const std::vector<Case> cases = {
        {"within stock", [](PosCartNotifier& c) { c.setQuantity("a", 4); }, {"ax4@5", "sx1@0"}, true},
        {"above the stored stock is ignored", [](PosCartNotifier& c) { c.setQuantity("a", 10); }, {"ax1@5", "sx1@0"}, false},
        {"service above its stock", [](PosCartNotifier& c) { c.setQuantity("s", 40); }, {"ax1@5", "sx40@0"}, true},
        {"zero removes", [](PosCartNotifier& c) { c.setQuantity("a", 0); }, {"sx1@0"}, true},
        {"negative removes", [](PosCartNotifier& c) { c.setQuantity("s", -1); }, {"ax1@5"}, true},
        {"unknown id changes nothing", [](PosCartNotifier& c) { c.setQuantity("zz", 2); }, {"ax1@5", "sx1@0"}, false},
        {"remove", [](PosCartNotifier& c) { c.remove("a"); }, {"sx1@0"}, true},
        {"remove of a missing id installs an equal list", [](PosCartNotifier& c) { c.remove("zz"); }, {"ax1@5", "sx1@0"}, true},
        {"clear", [](PosCartNotifier& c) { c.clear(); }, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PosCartNotifier cart;
        ASSERT_FALSE(cart.add(product("a", 5)));
        ASSERT_FALSE(cart.add(product("s", 0, 10, "service")));
        int told = 0;
        // Subscribed after the two adds, so only the action under test is counted.
        auto sub = cart.subscribe([&] { ++told; });
        const auto before = cart.state();
        c.act(cart);
        EXPECT_EQ(lines(cart), c.after);
        // The comparison has to see a new list even when the lines are equal, as when removing
        // "zz". Comparing the lines alone would miss that.
        EXPECT_EQ(cart.state() != before, c.newList);
        EXPECT_EQ(told, c.newList ? 1 : 0);
    }
}

TEST(PosCart, SaleLineJson)
{
    // The total is worked out here with the same multiplication as in the expected text, because
    // 19.99 has no exact binary form and a total typed by hand might differ in its last digits.
    const PosCartItem item{product("p-7", 10, 19.99), 3};
    EXPECT_EQ(dumpCompact(item.toApiItem()),
              R"({"product_id":"p-7","quantity":3,"unit_price":19.99,"discount":0,"tax":0,"total":)" +
                  dumpCompact(Json(19.99 * 3)) + "}");
    // The exact text also pins the number types: price and total keep their ".0" as floating-point
    // values, while quantity, discount and tax are written as integers.
    const PosCartItem whole{product("p-8", 10, 100.0), 2};
    EXPECT_EQ(dumpCompact(whole.toApiItem()),
              R"({"product_id":"p-8","quantity":2,"unit_price":100.0,"discount":0,"tax":0,"total":200.0})");
}

TEST(PosCart, PaymentMethodInEffect)
{
    const auto none = std::optional<QString>();
    const auto some = [](const char* s) { return std::optional<QString>(QString::fromLatin1(s)); };
    // The cashier's own choice comes first, and the default counts only when there is no choice.
    EXPECT_EQ(paymentMethodIdInEffect(some("pm-1"), some("pm-2")), some("pm-1"));
    EXPECT_EQ(paymentMethodIdInEffect(none, some("pm-2")), some("pm-2"));
    EXPECT_EQ(paymentMethodIdInEffect(none, some("")), none); // an empty default is no default
    EXPECT_EQ(paymentMethodIdInEffect(none, none), none);
}

class PosStateTest : public ProviderTest {};

TEST_F(PosStateTest, SubtotalAndTotalFollowTheCart)
{
    auto& app = appState();
    // Keeps the total watched while the cart changes, so the values read below must follow the
    // cart and not stay at what was first computed.
    auto subTotal = app.posTotalProvider.subscribe([] {});
    ASSERT_FALSE(app.posCartProvider.add(product("a", 5, 100.0)));
    ASSERT_FALSE(app.posCartProvider.add(product("a", 5, 100.0)));
    ASSERT_FALSE(app.posCartProvider.add(product("b", 5, 49.5)));
    // Two of a at 100.0 and one of b at 49.5 give 249.5. The second add of a raises its quantity,
    // so the sum has to multiply by quantity and not just add up the prices of the lines.
    EXPECT_DOUBLE_EQ(app.posSubtotalProvider.get(), 249.5);
    EXPECT_DOUBLE_EQ(app.posTotalProvider.get(), 249.5);
    app.posCartProvider.clear();
    EXPECT_DOUBLE_EQ(app.posTotalProvider.get(), 0.0);
}

TEST_F(PosStateTest, OrganisationDefaults)
{
    startSignedIn();
    server.on("GET", "/customers",
              Reply::json({{"customers", Json::array({{{"id", "c-1"}, {"name", "Walk-in"}}, {{"id", "c-2"}, {"name", "Mama Mboga"}}})}}));
    // customersFetched tells whether the customer list may be requested at all. It is needed only
    // to look up a default customer id, so the cases without a usable id expect no request.
    struct Case {
        const char* name;
        Json settings;
        std::optional<QString> paymentMethod;
        std::optional<QString> customerName;
        bool customersFetched;
    };
    const auto setting = [](const char* key, const Json& value) { return Json{{"id", key}, {"key", key}, {"value_text", value}}; };
    // "c-9" is a valid setting without a matching customer, so the list is fetched and the result
    // is still none. An empty payment method comes through as an empty text, distinct from no
    // value; paymentMethodIdInEffect is what turns it into none. An empty customer id counts as
    // not set.
    const std::vector<Case> cases = {
        {"both set",
         Json::array({setting("default_customer_id", "c-2"), setting("default_payment_method_id", "pm-1")}),
         QStringLiteral("pm-1"), QStringLiteral("Mama Mboga"), true},
        {"customer not in the list", Json::array({setting("default_customer_id", "c-9")}), std::nullopt, std::nullopt, true},
        {"empty payment method stays empty", Json::array({setting("default_payment_method_id", "")}), QString(),
         std::nullopt, false},
        {"no settings", Json::array(), std::nullopt, std::nullopt, false},
        {"empty customer id", Json::array({setting("default_customer_id", "")}), std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "/organization-settings", Reply::json({{"data", c.settings}}));
        server.clearRequests();
        // A new application state for each case, so its providers load the settings just
        // registered and keep nothing from the row before. The reference must be taken after this
        // call.
        AppState::resetForTesting();
        auto& app = appState();
        auto watchPayment = app.defaultPaymentMethodIdProvider.subscribe([] {});
        auto watchCustomer = app.defaultCustomerProvider.subscribe([] {});
        // The settings have to arrive before it is known whether customers are needed, so the
        // waits follow that order.
        ASSERT_TRUE(spinUntil([&] { return settled(app.orgSettingsProvider); }));
        if (c.customersFetched)
            ASSERT_TRUE(spinUntil([&] { return settled(app.allCustomersProvider); }));
        // Leaves time for a request that should not happen to show up, since a count of zero read
        // too early would prove nothing.
        settle();
        EXPECT_EQ(app.defaultPaymentMethodIdProvider.get(), c.paymentMethod);
        const auto customer = app.defaultCustomerProvider.get();
        EXPECT_EQ(customer ? std::optional<QString>(customer->name) : std::nullopt, c.customerName);
        // Where the list is needed, exactly one request is allowed, so a second fetch fails the
        // case too.
        EXPECT_EQ(server.requestCount("GET", "/customers"), c.customersFetched ? 1 : 0);
    }
}

// While the settings load again, the defaults give nothing rather than the previous value.
TEST_F(PosStateTest, OrganisationDefaultsGiveNothingWhileTheSettingsReload)
{
    using namespace std::chrono_literals;
    startSignedIn();
    server.on("GET", "/customers", Reply::json({{"customers", Json::array({{{"id", "c-2"}, {"name", "Mama Mboga"}}})}}));
    const Json settings = Json::array({Json{{"id", "1"}, {"key", "default_customer_id"}, {"value_text", "c-2"}},
                                       Json{{"id", "2"}, {"key", "default_payment_method_id"}, {"value_text", "pm-1"}}});
    server.on("GET", "/organization-settings", Reply::json({{"data", settings}}));
    auto& app = appState();
    auto watchPayment = app.defaultPaymentMethodIdProvider.subscribe([] {});
    auto watchCustomer = app.defaultCustomerProvider.subscribe([] {});
    // The default customer needs both the settings and the customer list, so once it is there the
    // settings have loaded and the payment method can be checked without another wait.
    ASSERT_TRUE(spinUntil([&] { return app.defaultCustomerProvider.get().has_value(); }));
    EXPECT_EQ(app.defaultPaymentMethodIdProvider.get(), std::optional<QString>(QStringLiteral("pm-1")));

    // The reload answers with the same settings but 400 ms later. The delay keeps the loading
    // state open long enough for the checks below.
    server.on("GET", "/organization-settings", Reply::json({{"data", settings}}).after(400ms));
    app.orgSettingsProvider.invalidate();
    // Makes sure the reload has really begun. Otherwise the old values could be read before the
    // invalidation took effect.
    ASSERT_TRUE(spinUntil([&] { return app.orgSettingsProvider.get().isLoading(); }));
    settle();
    // Both defaults must be empty now, although the reload will bring back the same ids. A screen
    // could otherwise act on a setting that is about to change.
    EXPECT_EQ(app.defaultPaymentMethodIdProvider.get(), std::nullopt);
    EXPECT_EQ(app.defaultCustomerProvider.get(), std::nullopt);

    // Once the delayed reply is in, both defaults return without a new subscription.
    ASSERT_TRUE(spinUntil([&] { return app.defaultCustomerProvider.get().has_value(); }));
    EXPECT_EQ(app.defaultCustomerProvider.get()->name, QStringLiteral("Mama Mboga"));
    EXPECT_EQ(app.defaultPaymentMethodIdProvider.get(), std::optional<QString>(QStringLiteral("pm-1")));
}

} // namespace

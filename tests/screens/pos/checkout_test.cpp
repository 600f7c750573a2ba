/*
 * Checks the checkout rules as plain functions, without widgets or a server. A CheckoutRequest
 * holds the cart lines, method, tender text and totals; the tests pass it to the refusal check,
 * the request body and the receipt, and test the change row, the reading of replies and the cart
 * left after a sale on their own. Money is expected to be compared and subtracted in whole cents,
 * which is why several cases use totals that a double cannot hold exactly. The functions share no
 * state, so the tests can run in any order.
 */
#include "screens/pos/checkout.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

using namespace orv;
using namespace orv::pos;

namespace {

ApiProduct product(const char* id, double price, std::int64_t stock = 50)
{
    ApiProduct p;
    p.id = QString::fromLatin1(id);
    p.name = QStringLiteral("Product ") + p.id;
    p.sku = QStringLiteral("SKU-") + p.id;
    p.sellingPrice = price;
    p.stock = stock;
    return p;
}

PosCartItem line(const char* id, double price, std::int64_t quantity) { return {product(id, price), quantity}; }

// The single line has quantity 1 and the total as its price, so lines, subtotal and total agree
// for whatever amount a case needs. The method defaults to a valid one, leaving the tender as the
// only thing to vary.
CheckoutRequest request(double total, const QString& tendered, std::optional<QString> method = QStringLiteral("pm_cash"))
{
    CheckoutRequest r;
    r.lines = {line("p1", total, 1)};
    r.paymentMethodId = std::move(method);
    r.tenderedText = tendered;
    r.subtotal = total;
    r.total = total;
    return r;
}

struct RefusalCase {
    const char* name;
    double total;
    const char* tendered;
    std::optional<QString> method;
    // Nothing here means that the request is accepted.
    std::optional<QString> expected;
};

class CheckoutRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(CheckoutRefusal, ChecksInOrder)
{
    const auto& c = GetParam();
    EXPECT_EQ(refusal(request(c.total, QString::fromUtf8(c.tendered), c.method)), c.expected) << c.name;
}

// The first case is wrong in both method and tender and expects the method's message. As numbers,
// 0x100 would be 256 and 1e3 would be 1000, both enough for 100, so they are refused for their
// form and not for being short. 1.1 x 3 is slightly more than 3.30 as a double, but both are 330
// cents.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckoutRefusal,
    testing::Values(
        RefusalCase{"no method comes first", 100, "abc", std::nullopt, kSelectPaymentMethod},
        RefusalCase{"an empty method id is none", 100, "", QString(), kSelectPaymentMethod},
        RefusalCase{"empty tender means the total", 100, "", QStringLiteral("pm"), std::nullopt},
        RefusalCase{"blank tender means the total", 100, "   ", QStringLiteral("pm"), std::nullopt},
        RefusalCase{"letters are refused", 100, "abc", QStringLiteral("pm"), kTenderedInvalid},
        RefusalCase{"NaN is refused", 100, "NaN", QStringLiteral("pm"), kTenderedInvalid},
        RefusalCase{"inf is refused", 100, "inf", QStringLiteral("pm"), kTenderedInvalid},
        RefusalCase{"hex is refused", 100, "0x100", QStringLiteral("pm"), kTenderedInvalid},
        RefusalCase{"exponent is refused", 100, "1e3", QStringLiteral("pm"), kTenderedInvalid},
        RefusalCase{"short is refused", 100, "99.99", QStringLiteral("pm"), kTenderedTooLow},
        RefusalCase{"equal passes", 100, "100", QStringLiteral("pm"), std::nullopt},
        RefusalCase{"3.30 covers 1.1 x 3", 1.1 * 3, "3.30", QStringLiteral("pm"), std::nullopt},
        RefusalCase{"more passes", 100, "500", QStringLiteral("pm"), std::nullopt},
        // Past 2^53 cents a double no longer counts cents: the text is read into cents instead.
        RefusalCase{"fifteen whole digits pass", 100, "100000000000000", QStringLiteral("pm"), std::nullopt},
        RefusalCase{"sixteen are refused", 100, "1000000000000000", QStringLiteral("pm"), kTenderedInvalid}));

struct ChangeCase {
    const char* tendered;
    double total;
    std::optional<bool> covered; // nothing: no row
    double amount;
};

class CheckoutChangeRow : public testing::TestWithParam<ChangeCase> {};

TEST_P(CheckoutChangeRow, ComputedInCents)
{
    const auto& c = GetParam();
    const auto row = changeRow(QString::fromUtf8(c.tendered), c.total);
    // Whether there is a row at all is settled first, so the return below skips only cases that
    // expect none and the row is not dereferenced when empty.
    ASSERT_EQ(row.has_value(), c.covered.has_value()) << c.tendered;
    if (!row)
        return;
    EXPECT_EQ(row->covered, *c.covered) << c.tendered;
    EXPECT_DOUBLE_EQ(row->amount, c.amount) << c.tendered;
}

// No row is shown for a blank tender or a total of 0. Text that is not a number counts as nothing
// paid, so abc against 249.5 is short by all of 249.5. 3.29 against 330 cents is short by one
// cent, and 60.10 - 60.05 is exactly 5 cents.
INSTANTIATE_TEST_SUITE_P(Cases, CheckoutChangeRow,
                         testing::Values(ChangeCase{"", 100, std::nullopt, 0}, ChangeCase{"   ", 100, std::nullopt, 0},
                                         ChangeCase{"50", 0, std::nullopt, 0},
                                         ChangeCase{"120", 100, true, 20}, ChangeCase{"100", 100, true, 0},
                                         ChangeCase{"3.30", 1.1 * 3, true, 0}, ChangeCase{"3.29", 1.1 * 3, false, 0.01},
                                         ChangeCase{"abc", 249.5, false, 249.5}, ChangeCase{"60.10", 60.05, true, 0.05},
                                         ChangeCase{"100000000000000", 100, true, 99999999999900}));

TEST(CheckoutChangeRow, Labels)
{
    EXPECT_EQ(changeRow(QStringLiteral("150"), 100)->label(), QStringLiteral("Change Given"));
    EXPECT_EQ(changeRow(QStringLiteral("50"), 100)->label(), QStringLiteral("Short by"));
}

// The totals follow from the lines: 2 x 100 + 49.5 = 249.5, and 300 - 249.5 gives 50.5 change.
// Comparing the dumped text fixes the key order and keeps tax and discount as integers while the
// money amounts are floats.
TEST(CheckoutBody, KeysInOrderWithIntegersAndFloats)
{
    CheckoutRequest r;
    r.lines = {line("p1", 100.0, 2), line("p2", 49.5, 1)};
    r.paymentMethodId = QStringLiteral("pm_cash");
    r.tenderedText = QStringLiteral("300");
    r.subtotal = 249.5;
    r.total = 249.5;
    EXPECT_EQ(dumpCompact(saleBody(r)),
              R"({"subtotal":249.5,"tax":0,"discount":0,"total":249.5,"payment_method_id":"pm_cash",)"
              R"("amount_tendered":300.0,"change_given":50.5,"status":"COMPLETED","items":[)"
              R"({"product_id":"p1","quantity":2,"unit_price":100.0,"discount":0,"tax":0,"total":200.0},)"
              R"({"product_id":"p2","quantity":1,"unit_price":49.5,"discount":0,"tax":0,"total":49.5}]})");

    ApiCustomer c;
    c.id = QStringLiteral("cus_001");
    r.customer = c;
    const Json withCustomer = saleBody(r);
    // The customer's id has to be the last key. A JSON type that sorted its keys would put it near
    // the front, so this also shows that insertion order is kept.
    EXPECT_EQ(std::prev(withCustomer.end()).key(), "customer_id");
    EXPECT_EQ(withCustomer["customer_id"], "cus_001");
}

TEST(CheckoutBody, ChangeGivenInCents)
{
    // 1.1 x 3 in floating point is 3.3000000000000003; a 3.30 tender gives no change, not -4e-16.
    CheckoutRequest r = request(1.1 * 3, QStringLiteral("3.30"));
    EXPECT_EQ(saleBody(r)["change_given"].get<double>(), 0.0);
    // In cents this is 10000 - 6005 = 3995, so the change must equal 39.95 exactly and not just
    // nearly.
    r = request(60.05, QStringLiteral("100"));
    EXPECT_EQ(saleBody(r)["change_given"].get<double>(), 39.95);
    // An empty tender records the total with no change.
    r = request(249.5, QString());
    const Json body = saleBody(r);
    EXPECT_EQ(body["amount_tendered"].get<double>(), 249.5);
    EXPECT_EQ(body["change_given"].get<double>(), 0.0);
    // Zero change has to remain a float, so that it is written as 0.0 like the other amounts and
    // not as 0.
    EXPECT_TRUE(body["change_given"].is_number_float());
}

TEST(CheckoutReply, SaleAndNumber)
{
    const Json inner = Json{{"id", "s1"}, {"sale_number", 42}};
    // The inner data object wins over the outer one, but only if it is an object: with a string
    // under data, the reply itself is taken as the sale.
    EXPECT_EQ(saleOf(Json{{"data", inner}, {"id", "outer"}}), inner);
    EXPECT_EQ(saleOf(Json{{"data", "x"}, {"id", "outer"}})["id"], "outer");
    EXPECT_EQ(saleNumberOf(Json{{"sale_number", 42}}), 42);
    EXPECT_EQ(saleNumberOf(parseJson(R"({"sale_number":1001})")), 1001); // read back as unsigned
    // Fractions are cut off, not rounded. What cannot be a sale number gives 0: a missing key,
    // null, text, or a value beyond the signed 64-bit range such as 1e30. The largest unsigned
    // value must also give 0 and not wrap round to -1.
    EXPECT_EQ(saleNumberOf(Json{{"sale_number", 42.9}}), 42);
    EXPECT_EQ(saleNumberOf(Json::object()), 0);
    EXPECT_EQ(saleNumberOf(Json{{"sale_number", nullptr}}), 0);
    EXPECT_EQ(saleNumberOf(Json{{"sale_number", "42"}}), 0);
    EXPECT_EQ(saleNumberOf(Json{{"sale_number", 1e30}}), 0);
    EXPECT_EQ(saleNumberOf(Json{{"sale_number", 18446744073709551615ull}}), 0);
}

// The receipt draws on four sources: numbers from the reply, lines and tender from the request,
// cashier and shop from the session, and the payment name from the list of methods.
TEST(CheckoutReceipt, FromReplyRequestAndSession)
{
    CheckoutRequest r;
    r.lines = {line("p1", 19.99, 3)};
    r.paymentMethodId = QStringLiteral("pm_mpesa");
    r.tenderedText = QStringLiteral("100");
    r.subtotal = 19.99 * 3;
    r.total = 19.99 * 3;
    ApiCustomer c;
    c.id = QStringLiteral("cus_001");
    c.name = QStringLiteral("Otieno Hardware Ltd");
    c.taxNumber = QStringLiteral("P051987654Z");
    r.customer = c;
    AuthState auth;
    auth.user.firstName = QStringLiteral("Amina");
    auth.user.lastName = QStringLiteral("Wanjiru");
    auth.organization.name = QStringLiteral("Mama Mboga");
    auth.organization.pin = QStringLiteral("P051234567X");
    const std::vector<ApiPaymentMethod> methods{{QStringLiteral("pm_cash"), QStringLiteral("Cash"), {}},
                                                {QStringLiteral("pm_mpesa"), QStringLiteral("M-Pesa"), {}}};
    // The receipt number arrives as a JSON number but is expected as text below, and the null
    // field must end up absent instead of as an empty string.
    const Json sale{{"sale_number", 1001}, {"etims_receipt_number", 41001}, {"etims_sdc_id", "KRACU01"},
                    {"etims_mrc_number", nullptr}};

    const ReceiptData d = receipt(sale, r, auth, &methods, DateTime());
    EXPECT_EQ(d.saleNumber, 1001);
    EXPECT_EQ(d.cashierName, QStringLiteral("Amina Wanjiru"));
    EXPECT_EQ(d.customerName, QStringLiteral("Otieno Hardware Ltd"));
    EXPECT_EQ(d.customerPin, QStringLiteral("P051987654Z"));
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].quantity, 3.0);
    // Uses the same expression as the request, so the doubles match exactly. The change, 100 -
    // 59.97 = 40.03, is compared with a tolerance.
    EXPECT_EQ(d.items[0].total, 19.99 * 3);
    EXPECT_EQ(d.paymentMethod, QStringLiteral("M-Pesa"));
    EXPECT_DOUBLE_EQ(d.change, 40.03);
    EXPECT_EQ(d.orgName, QStringLiteral("Mama Mboga"));
    EXPECT_EQ(d.etimsReceiptNumber, QStringLiteral("41001"));
    EXPECT_EQ(d.etimsSdcId, QStringLiteral("KRACU01"));
    EXPECT_FALSE(d.etimsMrcNumber);
    EXPECT_FALSE(d.orgAddress);

    // A method missing from the list (or no list) names the payment "Cash"; no customer, no names.
    r.paymentMethodId = QStringLiteral("pm_gone");
    r.customer.reset();
    const ReceiptData e = receipt(Json::object(), r, auth, &methods, DateTime());
    EXPECT_EQ(e.paymentMethod, QStringLiteral("Cash"));
    EXPECT_EQ(receipt(Json::object(), r, auth, nullptr, DateTime()).paymentMethod, QStringLiteral("Cash"));
    EXPECT_EQ(e.saleNumber, 0);
    EXPECT_FALSE(e.customerName);
    EXPECT_FALSE(e.etimsReceiptNumber);
}

// The current cart is the one found when the reply arrives; the sold one is what was posted.
// Expected are the ids and quantities that stay, in cart order.
struct RemainingCase {
    const char* name;
    PosCart current;
    PosCart sold;
    std::vector<std::pair<const char*, std::int64_t>> expected;
};

class CheckoutRemaining : public testing::TestWithParam<RemainingCase> {};

TEST_P(CheckoutRemaining, OnlySoldUnitsLeave)
{
    const auto& c = GetParam();
    const PosCart left = remainingAfterSale(c.current, c.sold);
    // Has to stop the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(left.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].product.id, QString::fromLatin1(c.expected[i].first)) << c.name;
        EXPECT_EQ(left[i].quantity, c.expected[i].second) << c.name;
    }
}

// Sold units are taken off per product: 3 in the cart less 2 sold leaves 1, while 1 less 2 removes
// the line instead of leaving -1. Lines that were not sold stay untouched, and a sold line no
// longer in the cart is not brought back.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckoutRemaining,
    testing::Values(
        RemainingCase{"everything sold", {line("a", 1, 2), line("b", 1, 1)}, {line("a", 1, 2), line("b", 1, 1)}, {}},
        RemainingCase{"a line added meanwhile stays",
                      {line("a", 1, 2), line("c", 1, 1)},
                      {line("a", 1, 2)},
                      {{"c", 1}}},
        RemainingCase{"units added meanwhile stay", {line("a", 1, 3)}, {line("a", 1, 2)}, {{"a", 1}}},
        RemainingCase{"a line lowered meanwhile goes", {line("a", 1, 1)}, {line("a", 1, 2)}, {}},
        RemainingCase{"a cart cleared meanwhile stays empty", {}, {line("a", 1, 2)}, {}}));

} // namespace

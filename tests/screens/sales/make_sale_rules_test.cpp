// Recording a sale by hand, without widgets: the VAT taken out of inclusive prices, the totals,
// the order of the checks (strict tendered text, money in cents), the body and the confirmation.
#include "screens/sales/make_sale_rules.h"

#include "core/formatting.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::sales;

namespace {

// The rate is a percentage, 16 for 16 %. The name is built from the id, "p1" giving "Product p1",
// which the body test relies on. Without a barcode the field stays unset.
ApiProduct product(const char* id, double price, double rate, std::optional<QString> barcode = std::nullopt)
{
    ApiProduct p;
    p.id = QString::fromLatin1(id);
    p.name = QStringLiteral("Product ") + p.id;
    p.sellingPrice = price;
    p.taxRate = rate;
    p.barcode = std::move(barcode);
    return p;
}

// Quantity, price and discount are kept as the typed text, so these tests also cover how blanks
// and odd input are read.
SaleLine line(std::optional<ApiProduct> p, const char* qty, const char* price, const char* discount)
{
    SaleLine l;
    l.product = std::move(p);
    l.qtyText = QString::fromLatin1(qty);
    l.priceText = QString::fromLatin1(price);
    l.discountText = QString::fromLatin1(discount);
    return l;
}

ApiCustomer customer()
{
    ApiCustomer c;
    c.id = QStringLiteral("cus_1");
    c.name = QStringLiteral("Grace Wanjiku");
    return c;
}

// Has a customer and a payment method, so only the lines or the tender can hold it back. Tests of
// the earlier checks take those two away again.
SaleDraft form(std::vector<SaleLine> lines, const char* tendered, const QString& status = kCompleted)
{
    SaleDraft f;
    f.lines = std::move(lines);
    f.customer = customer();
    f.paymentMethodId = QStringLiteral("pm_cash");
    f.status = status;
    f.tenderedText = QString::fromLatin1(tendered);
    return f;
}

} // namespace

// Prices include the tax, so it is the part total - total / (1 + rate / 100). For 2 x 116 - 16 =
// 216 at 16 % that is 216 - 186.21 = 29.79. Adding 16 % on top would give 34.56.
TEST(MakeSaleLines, TheVatComesOutOfInclusivePrices)
{
    struct Case {
        const char* name;
        SaleLine line;
        double total;
        double tax;
        const char* taxShown;
    };
    // The typed price counts, not the product's own: 116 is used where the product costs 50. A
    // blank quantity is read as 1, but a blank price or discount as 0.
    const Case cases[] = {
        {"the anchor: 2 x 116 - 16 at 16 %", line(product("p1", 116, 16), "2", "116", "16"), 216, 216 - 216 / 1.16,
         "Ksh 29.79"},
        {"rate 0 gives no tax", line(product("p2", 116, 0), "2", "116", "16"), 216, 0, "Ksh 0.00"},
        {"no product gives no tax", line(std::nullopt, "2", "116", "16"), 216, 0, "Ksh 0.00"},
        {"an empty quantity counts 1", line(product("p3", 50, 16), "", "116", "0"), 116, 116 - 116 / 1.16, "Ksh 16.00"},
        {"an empty price and discount count 0", line(product("p4", 50, 16), "3", "", ""), 0, 0, "Ksh 0.00"},
        {"a lone dot counts 1", line(product("p5", 10, 0), ".", "10", "0"), 10, 0, "Ksh 0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.line.lineTotal(), c.total);
        EXPECT_DOUBLE_EQ(c.line.lineTax(), c.tax);
        // The amount itself stays unrounded; only the text shown is cut to two decimals.
        EXPECT_EQ(format::money(c.line.lineTax()), QString::fromLatin1(c.taxShown));
    }
}

// The subtotal is 232 + 150 = 382 before discount, and 382 - 16 = 366 is the total. The tax is
// reported beside it and not added, because the prices already hold it. Only the first line, at 16
// %, brings any.
TEST(MakeSaleLines, TotalsAddTheLinesAndLeaveTheTaxOut)
{
    const SaleTotals t = saleTotals(
        {line(product("p1", 116, 16), "2", "116", "16"), line(product("p2", 100, 0), "1.5", "100", "0")});
    EXPECT_DOUBLE_EQ(t.subtotal, 232 + 150);
    EXPECT_DOUBLE_EQ(t.discount, 16);
    EXPECT_DOUBLE_EQ(t.tax, 216 - 216 / 1.16);
    EXPECT_DOUBLE_EQ(t.total, 366);
    // The price is filled in with two decimals and no thousands separator.
    EXPECT_EQ(priceTextFor(product("p", 1250, 0)), QStringLiteral("1250.00"));
}

// Only the first failing check is reported, so most of these drafts have later faults as well;
// swapping two checks changes the answer.
TEST(MakeSaleChecks, RunInOrder)
{
    struct Case {
        const char* name;
        SaleDraft form;
        std::optional<QString> expected;
    };
    // Makes a fresh line for each draft: one product at 500, so the total to cover is 500.
    const auto sold = [] { return line(product("p1", 500, 16), "1", "500", "0"); };
    // Fails every one of the first four checks: no customer, no product, no payment method and a
    // tender that is no number. Only the customer may be named.
    auto noCustomer = form({line(std::nullopt, "1", "500", "0")}, "abc");
    noCustomer.customer.reset();
    noCustomer.paymentMethodId.reset();
    // The tender is a 5 followed by two letters O. It is wrong too, which shows that the payment
    // method is asked for before the text is read.
    auto noMethod = form({sold()}, "5OO");
    noMethod.paymentMethodId.reset();
    // In doubles 3 x 1.1 is a hair above 3.3, so a plain comparison would refuse 3.30. In cents it
    // is 330 against 330 and passes, while 329 is too low. A pending sale may be short, but its
    // tender must still be a number.
    const Case cases[] = {
        {"the customer comes first", noCustomer, kSelectCustomer},
        {"then a product on every line", form({sold(), line(std::nullopt, "1", "5", "0")}, "abc"), kSelectProducts},
        {"then the payment method", noMethod, kSelectPaymentMethod},
        {"then a tendered text that is no number", form({sold()}, "5OO"), kTenderedInvalid},
        {"which stops a pending sale too", form({sold()}, "5OO", kPending), kTenderedInvalid},
        {"then the amount", form({sold()}, "400"), kTenderedTooLow},
        {"a pending sale skips the amount", form({sold()}, "100", kPending), std::nullopt},
        {"an empty tender means the total", form({sold()}, ""), std::nullopt},
        {"blank means empty", form({sold()}, "  "), std::nullopt},
        {"3 x 1.1 is covered by 3.30", form({line(product("p", 1.1, 0), "3", "1.1", "0")}, "3.30"), std::nullopt},
        {"one cent short", form({line(product("p", 1.1, 0), "3", "1.1", "0")}, "3.29"), kTenderedTooLow},
        // Past 2^53 cents the tender is read from its text into cents, not through a double.
        {"fifteen whole digits cover it", form({sold()}, "100000000000000"), std::nullopt},
        {"sixteen are no number", form({sold()}, "1000000000000000"), kTenderedInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No value means the sale may be sent.
        EXPECT_EQ(saleRefusal(c.form), c.expected);
    }
}

// One discounted, taxed line and one plain line: 232 + 100 = 332, less 16 gives 316. The blank
// tender is sent as that total with no change.
TEST(MakeSaleBody, CarriesEveryKeyInOrderWithFloatingNumbers)
{
    auto f = form({line(product("p1", 116, 16, QStringLiteral("6161234567890")), "2", "116", "16"),
                   line(product("p2", 100, 0), "1", "100", "0")},
                  "");
    const Json b = saleBody(f);
    const double tax = 216 - 216 / 1.16;
    // Floating literals are used on purpose, since a whole number must still be written with its
    // decimal point. The second product has no barcode, and its key is kept with null instead of
    // being left out.
    const Json expected{{"customer_id", "cus_1"},
                        {"subtotal", 332.0},
                        {"tax", tax},
                        {"discount", 16.0},
                        {"total", 316.0},
                        {"payment_method_id", "pm_cash"},
                        {"amount_tendered", 316.0},
                        {"change_given", 0.0},
                        {"status", "COMPLETED"},
                        {"items",
                         Json::array({Json{{"product_id", "p1"},
                                           {"product_name", "Product p1"},
                                           {"product_barcode", "6161234567890"},
                                           {"quantity", 2.0},
                                           {"unit_price", 116.0},
                                           {"discount", 16.0},
                                           {"tax", tax},
                                           {"total", 216.0}},
                                      Json{{"product_id", "p2"},
                                           {"product_name", "Product p2"},
                                           {"product_barcode", nullptr},
                                           {"quantity", 1.0},
                                           {"unit_price", 100.0},
                                           {"discount", 0.0},
                                           {"tax", 0.0},
                                           {"total", 100.0}}})}};
    // Compared as text, because comparing JSON values would treat 1 and 1.0 as equal and let a
    // wrong number form pass.
    EXPECT_EQ(dumpCompact(b), dumpCompact(expected));
    // Also looks for the literal "1.0", so the test does not rest only on the expected body being
    // written the same way.
    EXPECT_NE(dumpCompact(b).find("\"quantity\":1.0"), std::string::npos);
}

// Change is the tender less the total, never below zero: 600 - 500 = 100, while a pending sale
// with 100 of 500 paid gives 0.
TEST(MakeSaleBody, TenderAndChangeInCents)
{
    const auto sold = [] { return line(product("p1", 500, 0), "1", "500", "0"); };
    // The total that doubles do not hold exactly, used to show where rounding to cents matters.
    const auto threeOfOnePointOne = [] { return line(product("p", 1.1, 0), "3", "1.1", "0"); };
    struct Case {
        const char* name;
        SaleDraft form;
        double tendered;
        double change;
    };
    const Case cases[] = {
        {"empty: the total, no change", form({sold()}, ""), 500, 0},
        {"600 gives 100 back", form({sold()}, "600"), 600, 100},
        {"pending and short: no change", form({sold()}, "100", kPending), 100, 0},
        {"3.30 for 3 x 1.1: no change", form({threeOfOnePointOne()}, "3.30"), 3.3, 0},
        {"change rounded to cents", form({threeOfOnePointOne()}, "5"), 5, 1.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json b = saleBody(c.form);
        EXPECT_DOUBLE_EQ(b["amount_tendered"].get<double>(), c.tendered);
        // Compared exactly, unlike the tender. 5 less the unrounded 3 x 1.1 falls just short of
        // 1.7, so only change rounded to cents is equal.
        EXPECT_EQ(b["change_given"].get<double>(), c.change);
        // A change of 0 must also be a floating number, so that the body carries 0.0.
        EXPECT_TRUE(b["change_given"].is_number_float());
    }
}

// A number, a whole float and a text are all accepted, and 57.0 is printed as "57". A number
// nested under "data" is not looked for.
TEST(MakeSaleReply, TheConfirmationReadsTheTopLevelNumberOnly)
{
    struct Case {
        Json reply;
        const char* text;
    };
    // The last replies have no usable number: null, and an array that has no keys at all. Both
    // must give the plain sentence, since the sale has already been recorded.
    const Case cases[] = {
        {Json{{"sale_number", 57}}, "Sale #57 recorded successfully!"},
        {Json{{"sale_number", 57.0}}, "Sale #57 recorded successfully!"},
        {Json{{"sale_number", "INV-57"}}, "Sale #INV-57 recorded successfully!"},
        {Json{{"data", {{"sale_number", 57}}}}, "Sale recorded successfully!"},
        {Json{{"sale_number", nullptr}}, "Sale recorded successfully!"},
        {Json::array(), "Sale recorded successfully!"},
    };
    // The reply is printed on failure, because the expected sentence is the same for three of the
    // cases.
    for (const Case& c : cases)
        EXPECT_EQ(successText(c.reply), QString::fromLatin1(c.text)) << c.reply.dump();
}

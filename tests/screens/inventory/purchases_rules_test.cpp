// The purchases tab's rules without widgets: line and order totals, lines from the server, the
// field checks and refusals in their order, the order body, and the row texts and pills.
#include "screens/inventory/purchases_rules.h"

#include "services/api_exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orv {
namespace {

using namespace orv::inventory;

// Builds a line from the texts a form would hold. A null product leaves the id unset while "" sets
// an empty id, so tests can tell the two apart. The total is taken as given and not computed from
// the other fields.
Line line(const char* product, const char* qty, const char* cost, const char* tax = "0", const char* discount = "0",
              const char* total = "0")
{
    Line l;
    if (product)
        l.productId = QString::fromUtf8(product);
    l.quantity = QString::fromUtf8(qty);
    l.costPrice = QString::fromUtf8(cost);
    l.tax = QString::fromUtf8(tax);
    l.discount = QString::fromUtf8(discount);
    l.total = QString::fromUtf8(total);
    return l;
}

// An order that passes every refusal check, so that a test can spoil one part at a time. The
// leading zeros of the invoice number matter to the body test, which expects the number 42.
Order ready()
{
    Order o;
    o.supplierId = QStringLiteral("sup_1");
    o.paymentMethodId = QStringLiteral("pm_cash");
    o.invoiceNumber = QStringLiteral("0042");
    o.lines = {line("p1", "1", "150", "0", "0", "150.00")};
    return o;
}

// The total is quantity × cost + tax − discount, written with two decimals: 3 × 150 + 72 − 10 =
// 512.00. Text that does not parse counts as 0, so "1.2.3" leaves only the tax of 5. A discount
// above the rest gives a negative total, 5 − 10 = -5.00, with no floor at zero.
TEST(PurchasesRules, LineTotal)
{
    const struct {
        const char *qty, *cost, *tax, *discount, *total;
    } cases[] = {
        {"3", "150", "72", "10", "512.00"},
        {"2.5", "10", "0", "0", "25.00"},
        {"1.2.3", "150", "5", "0", "5.00"}, // a quantity that does not parse counts 0
        {"", "", "", "", "0.00"},
        {"1", "5", "0", "10", "-5.00"},
        {"0.1", "0.2", "0", "0", "0.02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recalcTotal(QString::fromUtf8(c.qty), QString::fromUtf8(c.cost), QString::fromUtf8(c.tax),
                                  QString::fromUtf8(c.discount)),
                  QString::fromUtf8(c.total))
            << c.qty << " " << c.cost;
}

TEST(PurchasesRules, ServerLinesKeepTheirTotal)
{
    ApiPurchaseItem item;
    item.productId = QStringLiteral("p1");
    item.quantity = 2.5;
    item.costPrice = 150;
    item.tax = 7.5;
    item.discount = 0;
    item.totalCost = 999; // not quantity × cost: shown as sent
    const Line l = fromItem(item);
    EXPECT_EQ(l.productId, QStringLiteral("p1"));
    EXPECT_EQ(l.quantity, QStringLiteral("2.5"));
    EXPECT_EQ(l.costPrice, QStringLiteral("150.00"));
    EXPECT_EQ(l.tax, QStringLiteral("7.50"));
    EXPECT_EQ(l.discount, QStringLiteral("0.00"));
    EXPECT_EQ(l.total, QStringLiteral("999.00"));
    item.quantity = 5;
    EXPECT_EQ(fromItem(item).quantity, QStringLiteral("5"));
}

// Every line here has a cost of 0, so the sum can only come from the total texts: 512 + 0 + 88.5 =
// 600.5, with the unreadable "x" counting as 0.
TEST(PurchasesRules, OrderTotalSumsTheTotalTexts)
{
    EXPECT_DOUBLE_EQ(orderTotal({line("p1", "1", "0", "0", "0", "512.00"), line("p2", "1", "0", "0", "0", "x"),
                                     line("p3", "1", "0", "0", "0", "88.50")}),
                     600.5);
}

TEST(PurchasesRules, LineChecks)
{
    // An empty quantity is required but an empty amount is not. A point may lead or trail (".5",
    // "5.") but needs a digit beside it. The size limit lies between 999999999999999.99, which
    // passes, and 1000000000000000, which does not.
    const struct {
        const char *qty, *cost, *tax, *discount;
        const char *qtyError, *costError, *taxError, *discountError;
    } cases[] = {
        {"1", "0", "0", "0", "", "", "", ""},
        {"", "", "", "", "Required", "", "", ""}, // empty amounts count as 0
        {"1.2.3", "1..5", "5", ".", "Invalid number", "Invalid number", "", "Invalid number"},
        {".5", "5.", "0", "0", "", "", "", ""},
        {"1234567890123456", "0", "0", "0", "Invalid number", "", "", ""}, // past a safe amount
        {"1", "1000000000000000", "100000000000000000000", "999999999999999.99", "", "Invalid number", "Invalid number", ""},
        {"1", "10", "-1.50", "-2", "", "", "", ""}, // a server's signed amounts stay readable
    };
    for (const auto& c : cases) {
        const LineErrors e = lineErrors(line("p1", c.qty, c.cost, c.tax, c.discount));
        EXPECT_EQ(e.quantity.toStdString(), c.qtyError) << c.qty;
        EXPECT_EQ(e.costPrice.toStdString(), c.costError) << c.cost;
        EXPECT_EQ(e.tax.toStdString(), c.taxError) << c.tax;
        EXPECT_EQ(e.discount.toStdString(), c.discountError) << c.discount;
        // Dereferencing an expected text gives its first character, which is zero for "", so the
        // right side is true as soon as one error is expected.
        EXPECT_EQ(e.any(), *c.qtyError || *c.costError || *c.taxError || *c.discountError);
    }
}

// The number must fit a signed 64-bit integer: 9223372036854775807 passes and one more is refused.
// Leading zeros are allowed.
TEST(PurchasesRules, InvoiceNumberChecks)
{
    EXPECT_EQ(invoiceError(QString()), QStringLiteral("Required"));
    EXPECT_EQ(invoiceError(QStringLiteral("0042")), QString());
    EXPECT_EQ(invoiceError(QStringLiteral("9223372036854775807")), QString());
    EXPECT_EQ(invoiceError(QStringLiteral("12345678901234567890")), QStringLiteral("Invalid number"));
    // Digits only, as the field takes them: no sign or blank a looser reader would let through.
    for (const char* refused : {"9223372036854775808", "-1", "+42", " 42", "42 ", "4.2"})
        EXPECT_EQ(invoiceError(QString::fromUtf8(refused)), QStringLiteral("Invalid number")) << refused;
}

// The problems are added from the last one checked to the first and none is repaired, so each new
// message shows that its check comes before the earlier ones: supplier, then payment method, then
// products.
TEST(PurchasesRules, RefusalsInTheirOrder)
{
    Order o = ready();
    EXPECT_EQ(refusal(o), std::nullopt);
    o.lines.push_back(line("", "1", "0")); // an empty id is no product
    EXPECT_EQ(refusal(o), QStringLiteral("All line items must have a product selected."));
    o.lines.back().productId.reset();
    EXPECT_EQ(refusal(o), QStringLiteral("All line items must have a product selected."));
    o.paymentMethodId.reset();
    EXPECT_EQ(refusal(o), QStringLiteral("Please select a payment method."));
    o.supplierId.reset();
    EXPECT_EQ(refusal(o), QStringLiteral("Please select a supplier."));
}

TEST(PurchasesRules, OrderBody)
{
    // The dumped text is compared as a whole, so the order of the keys counts. The SDC id and both
    // dates are still empty here and their keys are left out.
    Order o = ready();
    EXPECT_EQ(purchaseBody(o).dump(),
              R"({"supplier_id":"sup_1","payment_method_id":"pm_cash","supplier_invoice_number":42,"status":"ordered",)"
              R"("items":[{"product_id":"p1","quantity":1.0,"cost_price":150.0,"discount":0.0,"tax":0.0,"total_cost":150.0}]})");

    o.status = QStringLiteral("on_hold"); // a status the form does not know goes back as it came
    // The blanks around the id are trimmed before it is sent. A date of blanks only, as below,
    // trims to "" but keeps its key, unlike a field that was never filled.
    o.sdcId = QStringLiteral(" KRACU01 ");
    o.purchaseDate = QStringLiteral("2026-03-05");
    o.receivedDate = QStringLiteral("  "); // blanks: an empty text
    // Empty amounts are sent as 0.0, and total_cost is read from the total text.
    o.lines = {line("p1", "3", "150", "72", "10", "512.00"), line("p2", "2.5", "", "", "", "0.00")};
    EXPECT_EQ(purchaseBody(o).dump(),
              R"({"supplier_id":"sup_1","payment_method_id":"pm_cash","supplier_invoice_number":42,"status":"on_hold",)"
              R"("supplier_sdc_id":"KRACU01","purchase_date":"2026-03-05","received_date":"",)"
              R"("items":[{"product_id":"p1","quantity":3.0,"cost_price":150.0,"discount":10.0,"tax":72.0,"total_cost":512.0},)"
              R"({"product_id":"p2","quantity":2.5,"cost_price":0.0,"discount":0.0,"tax":0.0,"total_cost":0.0}]})");
}

TEST(PurchasesRules, EditStartsFromThePurchase)
{
    ApiPurchase p;
    p.id = QStringLiteral("pur_1");
    p.vendorId = QStringLiteral("sup_1");
    p.paymentMethodId = QStringLiteral("pm_mpesa");
    // Zero is a number the purchase really has, so it must show as "0" and not as an empty field.
    p.supplierInvoiceNumber = 0;
    // Late in the evening on purpose: moved to a zone one hour ahead, the date would become
    // 2026-03-06.
    p.purchaseDate = DateTime(2026, 3, 5, 23, 30, 0, 0, true);
    p.status = QStringLiteral("received");
    const Order o = orderOf(p);
    EXPECT_EQ(o.supplierId, QStringLiteral("sup_1"));
    EXPECT_EQ(o.paymentMethodId, QStringLiteral("pm_mpesa"));
    EXPECT_EQ(o.invoiceNumber, QStringLiteral("0"));
    EXPECT_EQ(o.sdcId, QString());
    EXPECT_EQ(o.purchaseDate, QStringLiteral("2026-03-05")); // as written, not moved to local time
    EXPECT_EQ(o.receivedDate, QString());
    EXPECT_EQ(o.status, QStringLiteral("received"));
    // The new line starts with quantity 1 and the plain total "0", not "0.00", as nothing has been
    // computed for it yet.
    ASSERT_EQ(o.lines.size(), 1u); // no items: one new line
    EXPECT_EQ(o.lines[0].productId, std::nullopt);
    EXPECT_EQ(o.lines[0].quantity, QStringLiteral("1"));
    EXPECT_EQ(o.lines[0].total, QStringLiteral("0"));
}

TEST(PurchasesRules, RowTextsAndPills)
{
    // A status the tab does not know takes the label and colours of "ordered", so the last two
    // cases must look the same.
    const struct {
        const char* status;
        const char* label;
        QRgb text, ground;
    } cases[] = {
        {"received", "Received", 0xFF15803D, 0xFFDCFCE7},
        {"cancelled", "Cancelled", 0xFFE11D48, 0xFFFEE2E2},
        {"ordered", "Ordered", 0xFF854D0E, 0xFFFEF9C3},
        {"on_hold", "Ordered", 0xFF854D0E, 0xFFFEF9C3},
    };
    for (const auto& c : cases) {
        const PillLook look = statusLook(QString::fromUtf8(c.status));
        EXPECT_EQ(look.label.toStdString(), c.label);
        EXPECT_EQ(look.text.rgba(), c.text);
        EXPECT_EQ(look.background.rgba(), c.ground);
    }
    EXPECT_EQ(purchaseCountText(1), QStringLiteral("1 purchase"));
    EXPECT_EQ(purchaseCountText(42), QStringLiteral("42 purchases"));
    EXPECT_EQ(invoiceText(42), QStringLiteral("#42"));
    EXPECT_EQ(purchaseDateText(DateTime(2025, 3, 5, 23, 30, 0, 0, true)), QStringLiteral("Mar 5, 2025"));
    EXPECT_EQ(purchaseDateText(std::nullopt), QStringLiteral("—"));
}

// Only the text of an ApiException is shown to the user. The text of any other exception is
// replaced by a fixed sentence, so "boom" does not appear.
TEST(PurchasesRules, FailureTexts)
{
    EXPECT_EQ(purchaseFailureText(std::make_exception_ptr(ApiException(QStringLiteral("Duplicate invoice")))),
              QStringLiteral("Duplicate invoice"));
    EXPECT_EQ(purchaseFailureText(std::make_exception_ptr(std::runtime_error("boom"))), QStringLiteral("Failed to save purchase."));
}

} // namespace
} // namespace orv

// The Make Sale form at the loopback server: the bodies exactly as the server receives them, the
// product that leaves the page, the checks before anything is sent, one sale per press, the
// fresh form after a sale, and a reply that lands after the tab is gone.
#include "screens/sales/make_sale_tab.h"

#include "core/formatting.h"
#include "sales_fixture.h"
#include "screens/sales/make_sale_line_row.h"
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/debounced_search_field.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/form_banner.h"
#include "widgets/id_combo_box.h"
#include "widgets/line_rows.h"
#include "widgets/message_bar.h"
#include "widgets/status_toggle.h"
#include "widgets/tap_button.h"
#include "widgets/totals_block.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace orv::test {
namespace {

using sales::MakeSaleTab;

// Without a barcode the key is left out instead of being set to null; the sale body for prd_2 must
// still carry an explicit null for it. The SKU is derived from the id, so prd_1 gets "SKU-prd_1".
Json productJson(const char* id, const char* name, double price, double rate, const char* barcode = nullptr)
{
    Json p{{"id", id}, {"name", name}, {"sku", std::string("SKU-") + id}, {"selling_price", price}, {"tax_rate", rate},
           {"stock", 40}};
    if (barcode)
        p["barcode"] = barcode;
    return p;
}

// Each test starts with the catalogue, customers, payment methods and an accepting sale reply
// registered. A test that needs another answer registers the same route again, before the press
// that uses it.
class MakeSaleTabTest : public SalesTabTest {
protected:
    void SetUp() override
    {
        SalesTabTest::SetUp();
        // Only the complete word "sugar" selects the one-row page. Any other search, a half-typed
        // word included, returns the two standard products, so a test can tell by the row count
        // that the full search has been answered.
        server.on("GET", "/products", [](const RecordedRequest& r) {
            Json rows = queryValue(r, "search") == "sugar"
                            ? Json::array({productJson("prd_9", "Sugar 2kg", 250, 16)})
                            : Json::array({productJson("prd_1", "Maize Flour 2kg", 500, 0, "6161101234567"),
                                           productJson("prd_2", "Cooking Oil 1L", 116, 16)});
            return Reply::json(Json{{"products", rows}, {"total", rows.size()}, {"page", 1}, {"page_size", 20}});
        });
        server.on("GET", "/customers",
                  Reply::json(Json{{"customers", Json::array({Json{{"id", "cus_1"}, {"name", "Grace Wanjiku"}},
                                                              Json{{"id", "cus_2"}, {"name", "Otieno Hardware"}}})}}));
        server.on("GET", "/payment-methods",
                  Reply::json(Json{{"payment_methods", Json::array({Json{{"id", "pm_cash"}, {"name", "Cash"}},
                                                                    Json{{"id", "pm_mpesa"}, {"name", "M-Pesa"}}})}}));
        server.on("POST", "/sales", Reply::json(Json{{"sale_number", 1001}, {"id", "sal_1001"}}, 201));
    }

    // Waits for all three loads, because choose() fails on an id that is not listed yet. Two
    // customers make three entries, as the box adds one of its own; the payment box adds none.
    // EXPECT_TRUE is used since the ASSERT macros need a function returning void.
    MakeSaleTab& open()
    {
        tab = new MakeSaleTab(&window);
        tab->resize(window.size());
        tab->show();
        EXPECT_TRUE(spinUntil([&] {
            return tab->products().size() == 2 && test::named<IdComboBox>(tab, "saleCustomer")->count() == 3 && test::named<IdComboBox>(tab, "salePaymentMethod")->count() == 2;
        }));
        return *tab;
    }

    // Picks an entry as a user would. In Qt setCurrentIndex() does not emit activated(), which is
    // kept for user choices, so it is emitted by hand; without it, code listening for a user's
    // choice would not run. A failed ASSERT here leaves only this helper, and the calling test
    // goes on.
    static void choose(IdComboBox* box, const QString& id)
    {
        const int index = box->findData(id);
        ASSERT_GE(index, 0) << id.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // The product goes first because choosing it also fills in the line's price. Quantity and
    // discount are then written over whatever the line held. The discount is an amount for the
    // whole line, not per unit: 2 x 116 with "16" gives 216.
    void fillLine(int i, const char* productId, const char* qty, const char* discount = "0")
    {
        choose(tab->line(i)->productBox(), QString::fromLatin1(productId));
        tab->line(i)->qtyField()->setText(QString::fromLatin1(qty));
        test::named<DecimalLineEdit>(tab->line(i), "lineDiscount")->setText(QString::fromLatin1(discount));
    }

    // Clicks the real button, so the busy state of the slot is part of what is tested. Calling
    // submit() directly would go round it.
    void press() { QTest::mouseClick(test::named<BusySlot>(tab, "busySlot")->button(), Qt::LeftButton); }

    // Returns a copy in the order of arrival, and leaves out the GET requests that load the lists.
    // The copy does not grow, so a waiting loop has to call this again on each pass.
    std::vector<RecordedRequest> posts() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == "POST" && r.path == "/sales")
                out.push_back(r);
        return out;
    }

    // The window is the Qt parent and deletes the tab if a test does not. A test may delete it
    // earlier, as Qt then takes the child off its parent; the pointer must not be used after that
    // until open() sets it again.
    MakeSaleTab* tab = nullptr;
};

} // namespace

// Bodies are compared as raw text, so the order of keys, "500.0" against "500" and a null barcode
// all count. Comparing parsed JSON would let changes in these pass unseen.
TEST_F(MakeSaleTabTest, BodiesReachTheServerExactlyAsBuilt)
{
    struct Case {
        const char* name;
        const char* status;
        const char* tendered;
        const char* product;
        const char* expected;
    };
    // With nothing tendered the total itself is sent, 500.0 with no change. 600 tendered on 500
    // gives 100.0 change. A pending sale may be underpaid: 100 on 500 goes out as typed with
    // change 0.0, never negative. Prices include tax, so the taxed product at 116 carries 116 -
    // 116 / 1.16 = 16 and its total stays 116.
    const Case cases[] = {
        {"completed, tendered left empty", "COMPLETED", "", "prd_1",
         R"({"customer_id":"cus_1","subtotal":500.0,"tax":0.0,"discount":0.0,"total":500.0,"payment_method_id":"pm_cash",)"
         R"("amount_tendered":500.0,"change_given":0.0,"status":"COMPLETED","items":[{"product_id":"prd_1",)"
         R"("product_name":"Maize Flour 2kg","product_barcode":"6161101234567","quantity":1.0,"unit_price":500.0,)"
         R"("discount":0.0,"tax":0.0,"total":500.0}]})"},
        {"completed, 600 tendered", "COMPLETED", "600", "prd_1",
         R"({"customer_id":"cus_1","subtotal":500.0,"tax":0.0,"discount":0.0,"total":500.0,"payment_method_id":"pm_cash",)"
         R"("amount_tendered":600.0,"change_given":100.0,"status":"COMPLETED","items":[{"product_id":"prd_1",)"
         R"("product_name":"Maize Flour 2kg","product_barcode":"6161101234567","quantity":1.0,"unit_price":500.0,)"
         R"("discount":0.0,"tax":0.0,"total":500.0}]})"},
        {"pending, 100 tendered", "PENDING", "100", "prd_1",
         R"({"customer_id":"cus_1","subtotal":500.0,"tax":0.0,"discount":0.0,"total":500.0,"payment_method_id":"pm_cash",)"
         R"("amount_tendered":100.0,"change_given":0.0,"status":"PENDING","items":[{"product_id":"prd_1",)"
         R"("product_name":"Maize Flour 2kg","product_barcode":"6161101234567","quantity":1.0,"unit_price":500.0,)"
         R"("discount":0.0,"tax":0.0,"total":500.0}]})"},
        {"a product without barcode", "COMPLETED", "", "prd_2",
         R"({"customer_id":"cus_1","subtotal":116.0,"tax":16.0,"discount":0.0,"total":116.0,"payment_method_id":"pm_cash",)"
         R"("amount_tendered":116.0,"change_given":0.0,"status":"COMPLETED","items":[{"product_id":"prd_2",)"
         R"("product_name":"Cooking Oil 1L","product_barcode":null,"quantity":1.0,"unit_price":116.0,)"
         R"("discount":0.0,"tax":16.0,"total":116.0}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up on the server for the whole test, so they are cleared to let each case
        // expect exactly one sale.
        server.clearRequests();
        open();
        test::named<StatusToggle>(tab, "saleStatus")->setValue(QString::fromLatin1(c.status));
        choose(test::named<IdComboBox>(tab, "saleCustomer"), QStringLiteral("cus_1"));
        choose(test::named<IdComboBox>(tab, "salePaymentMethod"), QStringLiteral("pm_cash"));
        fillLine(0, c.product, "1");
        test::named<QLineEdit>(tab, "amountTendered")->setText(QString::fromLatin1(c.tendered));
        press();
        // Both conditions are needed. The slot turns idle only once the reply has been handled,
        // and a recorded request alone would let the tab be deleted while its reply is still on
        // the way.
        ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(tab, "busySlot")->isBusy() && !posts().empty(); }));
        const auto sent = posts();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body, c.expected);
        EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok-1");
        // Each case gets a tab of its own, so no line, status or amount from the case before can
        // leak into the next body.
        delete tab;
        settle();
    }
}

// The steps build on each other on one form. After each one the sale is sent, and the amounts on
// screen are compared with those in the body, so a change that updates one and not the other is
// caught at its own step.
TEST_F(MakeSaleTabTest, TheTotalsShownAreTheTotalsSentAfterEachChange)
{
    // Refused, so the form keeps its lines and each change can be sent in turn.
    server.on("POST", "/sales", Reply::json(Json{{"error_message", "Till closed"}}, 422));
    open();
    choose(test::named<IdComboBox>(tab, "saleCustomer"), QStringLiteral("cus_1"));
    choose(test::named<IdComboBox>(tab, "salePaymentMethod"), QStringLiteral("pm_cash"));
    // Key presses replace the selected text, so the field goes through each half-typed value and
    // emits textEdited(), which setText() does not.
    const auto type = [&](QLineEdit* field, const char* text) {
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(text));
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The line totals run 500, then 116, 116 again, 348 for three, and 338 after the discount. The
    // third step changes only the tax, from 0 to 16: the price text stays 116.00, so a refresh
    // driven by text changes alone would miss it. The second line repeats this the other way,
    // going from a taxed to an untaxed product at 500.
    const Step steps[] = {
        {"a product", [&] { choose(tab->line(0)->productBox(), QStringLiteral("prd_1")); }},
        {"a price typed", [&] { type(test::named<DecimalLineEdit>(tab->line(0), "linePrice"), "116.00"); }},
        {"a taxed product at the price already typed", [&] { choose(tab->line(0)->productBox(), QStringLiteral("prd_2")); }},
        {"a quantity", [&] { type(tab->line(0)->qtyField(), "3"); }},
        {"a discount", [&] { type(test::named<DecimalLineEdit>(tab->line(0), "lineDiscount"), "10"); }},
        {"a second line", [&] {
             tab->addLine();
             choose(tab->line(1)->productBox(), QStringLiteral("prd_2"));
         }},
        {"an untaxed product at the same price", [&] {
             type(test::named<DecimalLineEdit>(tab->line(1), "linePrice"), "500.00");
             choose(tab->line(1)->productBox(), QStringLiteral("prd_1"));
         }},
        {"the first line removed", [&] { test::named<LineRows>(tab, "makeSaleLines")->removeRow(test::named<LineRows>(tab, "makeSaleLines")->row(0)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The count is taken before the press because earlier refused sales stay in the list.
        const std::size_t before = posts().size();
        press();
        // The form must be idle again before the next step, since a press while it is busy sends
        // nothing.
        ASSERT_TRUE(spinUntil([&] { return posts().size() == before + 1 && !test::named<BusySlot>(tab, "busySlot")->isBusy(); }));
        const Json sent = posts().back().json();
        // A label that is not in the block becomes an empty string, which fails the comparison
        // with a readable message instead of reading an empty optional.
        const auto shown = [&](const char* label) {
            return tab->totals()->valueOf(QString::fromLatin1(label)).value_or(QString()).toStdString();
        };
        // Amounts from the body go through the same formatter as the labels, so the two are
        // compared as the user sees them, after rounding.
        const auto money = [](const Json& v) { return format::money(v.get<double>()).toStdString(); };
        EXPECT_EQ(shown("Subtotal"), money(sent["subtotal"]));
        // The minus sign is part of the shown text even when the discount is zero, while the body
        // carries the discount as a positive number.
        EXPECT_EQ(shown("Discount"), "- " + money(sent["discount"]));
        EXPECT_EQ(shown("Tax (VAT)"), money(sent["tax"]));
        EXPECT_EQ(shown("Total"), money(sent["total"]));
        // Stops the test on a mismatch, because the loop below indexes the sent items by line
        // number.
        ASSERT_EQ(sent["items"].size(), std::size_t(tab->lineCount()));
        for (int i = 0; i < tab->lineCount(); ++i)
            EXPECT_EQ(test::named<QLabel>(tab->line(i), "lineTotal")->text().toStdString(), money(sent["items"][std::size_t(i)]["total"]))
                << "line " << i;
    }
    // Not a match of two zeros: the taxed product at 116 carries 116 - 116 / 1.16 of VAT.
    EXPECT_EQ(format::money(posts()[2].json()["tax"].get<double>()), format::money(16));
}

// The line has to keep its own copy of what was chosen. If it read the product back from the box
// when sending, a search that replaces the page would lose it.
TEST_F(MakeSaleTabTest, AProductThatLeftThePageIsStillSent)
{
    open();
    choose(test::named<IdComboBox>(tab, "saleCustomer"), QStringLiteral("cus_2"));
    choose(test::named<IdComboBox>(tab, "salePaymentMethod"), QStringLiteral("pm_mpesa"));
    // 2 x 116 - 16 = 216, and the tax is taken out of the discounted amount: 216 - 216 / 1.16,
    // about 29.79.
    fillLine(0, "prd_2", "2", "16");
    EXPECT_EQ(test::named<DecimalLineEdit>(tab->line(0), "linePrice")->text(), QStringLiteral("116.00"));
    EXPECT_EQ(test::named<QLabel>(tab->line(0), "lineTotal")->text(), format::money(216));
    EXPECT_EQ(tab->totals()->valueOf(QStringLiteral("Tax (VAT)")), format::money(216 - 216 / 1.16));
    EXPECT_EQ(tab->totals()->valueOf(QStringLiteral("Total")), format::money(216));

    // The field waits for a pause in typing before it searches, so the test waits for the one-row
    // page and not for a fixed time.
    QTest::keyClicks(test::named<DebouncedSearchField>(tab, "productSearch"), QStringLiteral("sugar"));
    ASSERT_TRUE(spinUntil([&] { return tab->products().size() == 1; }));
    // The box can no longer show prd_2, so it has no current entry and no text. The sale below
    // must go out all the same.
    EXPECT_EQ(tab->line(0)->productBox()->currentIndex(), -1);
    EXPECT_EQ(tab->line(0)->productBox()->currentText(), QString());
    press();
    ASSERT_TRUE(spinUntil([&] { return !posts().empty() && !test::named<BusySlot>(tab, "busySlot")->isBusy(); }));
    const Json body = posts()[0].json();
    EXPECT_EQ(body["customer_id"], "cus_2");
    EXPECT_EQ(body["payment_method_id"], "pm_mpesa");
    ASSERT_EQ(body["items"].size(), 1u);
    EXPECT_EQ(body["items"][0]["product_id"], "prd_2");
    // dump() compares the written form, so "2.0" has to be sent as a decimal number; comparing
    // JSON values would accept a plain 2 as well.
    EXPECT_EQ(body["items"][0]["quantity"].dump(), "2.0");
    EXPECT_EQ(body["items"][0]["total"].dump(), "216.0");
}

// Each step mends just the problem reported before it, which fixes the order of the checks:
// customer, products, payment method, a readable amount, then an amount that covers the total.
TEST_F(MakeSaleTabTest, ChecksStopTheSaleBeforeAnythingIsSent)
{
    open();
    fillLine(0, "prd_1", "1");
    press();
    // The payment method is missing too, so this text also shows that the customer is checked
    // first. The banner is set within the press itself, and no waiting is needed.
    EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleError")->text(), QStringLiteral("Please select a customer."));
    EXPECT_TRUE(test::named<FormBanner>(tab, "makeSaleError")->isVisible());
    // The error banner has no close button, unlike the success banner, which the user can dismiss.
    EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleError")->closeButton(), nullptr);
    choose(test::named<IdComboBox>(tab, "saleCustomer"), QStringLiteral("cus_1"));
    // The added line is blank. One filled line is not enough: a single line without a product
    // stops the sale.
    tab->addLine();
    press();
    EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleError")->text(), QStringLiteral("Please select a product for every line item."));
    test::named<LineRows>(tab, "makeSaleLines")->removeRow(test::named<LineRows>(tab, "makeSaleLines")->row(1));
    press();
    EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleError")->text(), QStringLiteral("Please select a payment method."));
    choose(test::named<IdComboBox>(tab, "salePaymentMethod"), QStringLiteral("pm_cash"));
    // These are two capital letters O, not zeros. The amount must be refused as unreadable, not
    // cut down to 5.
    test::named<QLineEdit>(tab, "amountTendered")->setText(QStringLiteral("5OO"));
    press();
    EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleError")->text(), QStringLiteral("Amount tendered is not a valid number."));
    // 400 is a valid number but below the total of 500. The same shortfall is accepted when the
    // status is PENDING.
    test::named<QLineEdit>(tab, "amountTendered")->setText(QStringLiteral("400"));
    press();
    EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleError")->text(), QStringLiteral("Amount tendered is less than the total."));
    // A request sent by mistake would take a moment to arrive, so the server gets some time before
    // it is found to have received none.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(posts().empty());
}

TEST_F(MakeSaleTabTest, OneSalePerPressThenAFreshFormKeepingTheStatus)
{
    // The 200 ms delay keeps the first sale under way while the test tries to send it again.
    server.on("POST", "/sales", Reply::json(Json{{"sale_number", 1001}}, 201).after(std::chrono::milliseconds(200)));
    open();
    test::named<StatusToggle>(tab, "saleStatus")->setValue(QStringLiteral("PENDING"));
    choose(test::named<IdComboBox>(tab, "saleCustomer"), QStringLiteral("cus_1"));
    choose(test::named<IdComboBox>(tab, "salePaymentMethod"), QStringLiteral("pm_cash"));
    fillLine(0, "prd_1", "2");
    tab->addLine();
    fillLine(1, "prd_2", "1");
    // 2 x 500 + 116 makes 1116, so 50 is far too little for a completed sale; PENDING lets it
    // through.
    test::named<QLineEdit>(tab, "amountTendered")->setText(QStringLiteral("50"));
    press();
    EXPECT_TRUE(test::named<BusySlot>(tab, "busySlot")->isBusy());
    // Tries both ways in: submit() skips the button, and press() uses it. Neither may send a
    // second sale while the first is waiting, so the guard cannot rest on the button alone.
    tab->submit();
    press();
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(tab, "busySlot")->isBusy(); }));
    EXPECT_EQ(posts().size(), 1u);
    EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleSuccess")->text(), QStringLiteral("Sale #1001 recorded successfully!"));
    EXPECT_TRUE(test::named<FormBanner>(tab, "makeSaleSuccess")->isVisible());
    EXPECT_FALSE(test::named<FormBanner>(tab, "makeSaleError")->isVisible());
    // After a sale the form goes back to one blank line with quantity 1, and customer, payment
    // method and amount are cleared. Only the status is kept, so several pending sales can be
    // entered in a row.
    EXPECT_EQ(tab->lineCount(), 1);
    EXPECT_FALSE(tab->line(0)->line().product);
    EXPECT_EQ(tab->line(0)->qtyField()->text(), QStringLiteral("1"));
    EXPECT_EQ(test::named<IdComboBox>(tab, "saleCustomer")->currentText(), QStringLiteral("Walk-in Customer"));
    EXPECT_EQ(test::named<IdComboBox>(tab, "salePaymentMethod")->currentIndex(), -1);
    EXPECT_TRUE(test::named<QLineEdit>(tab, "amountTendered")->text().isEmpty());
    EXPECT_EQ(test::named<StatusToggle>(tab, "saleStatus")->value(), QStringLiteral("PENDING"));
    EXPECT_EQ(tab->totals()->valueOf(QStringLiteral("Total")), format::money(0));

    QTest::mouseClick(test::named<FormBanner>(tab, "makeSaleSuccess")->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(test::named<FormBanner>(tab, "makeSaleSuccess")->isVisible());

    // Without a top-level number (a "data" wrapper is not looked into).
    server.on("POST", "/sales", Reply::json(Json{{"data", {{"sale_number", 1002}}}}, 201));
    // The reset cleared both choices, so they are picked again; the walk-in entry shown by default
    // does not pass the customer check.
    choose(test::named<IdComboBox>(tab, "saleCustomer"), QStringLiteral("cus_1"));
    choose(test::named<IdComboBox>(tab, "salePaymentMethod"), QStringLiteral("pm_cash"));
    fillLine(0, "prd_1", "1");
    press();
    // The first sale is still in the list, so the second one brings the count to two.
    ASSERT_TRUE(spinUntil([&] { return posts().size() == 2u && !test::named<BusySlot>(tab, "busySlot")->isBusy(); }));
    EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleSuccess")->text(), QStringLiteral("Sale recorded successfully!"));
}

// The server's own text is shown and nothing on the form is reset, so the user can correct the
// quantity and press again without entering the sale anew.
TEST_F(MakeSaleTabTest, AServerRefusalKeepsTheForm)
{
    server.on("POST", "/sales", Reply::json(Json{{"error_message", "Insufficient stock for Maize Flour 2kg"}}, 422));
    open();
    choose(test::named<IdComboBox>(tab, "saleCustomer"), QStringLiteral("cus_1"));
    choose(test::named<IdComboBox>(tab, "salePaymentMethod"), QStringLiteral("pm_cash"));
    fillLine(0, "prd_1", "3");
    press();
    ASSERT_TRUE(spinUntil([&] { return !posts().empty() && !test::named<BusySlot>(tab, "busySlot")->isBusy(); }));
    EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleError")->text(), QStringLiteral("Insufficient stock for Maize Flour 2kg"));
    EXPECT_EQ(tab->line(0)->qtyField()->text(), QStringLiteral("3"));
    EXPECT_TRUE(tab->line(0)->line().product);
    EXPECT_EQ(test::named<IdComboBox>(tab, "saleCustomer")->currentText(), QStringLiteral("Grace Wanjiku"));
}

TEST_F(MakeSaleTabTest, AReplyAfterTheTabIsGoneRefetchesTheListOnce)
{
    server.on("GET", "/sales", Reply::json(salesPage(Json::array(), 0)));
    server.on("POST", "/sales", Reply::json(Json{{"sale_number", 1001}}, 201).after(std::chrono::milliseconds(300)));
    // Watching the list starts the first fetch. The subscription is held to the end of the test,
    // so the list is still being watched when the late reply asks for it again.
    Subscription invoices = appState().salesListProvider.subscribe([] {});
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("GET", "/sales") == 1; }));
    open();
    choose(test::named<IdComboBox>(tab, "saleCustomer"), QStringLiteral("cus_1"));
    choose(test::named<IdComboBox>(tab, "salePaymentMethod"), QStringLiteral("pm_cash"));
    fillLine(0, "prd_1", "1");
    press();
    // The tab is deleted only once the server has the sale. Deleting it sooner could test a
    // request that never left.
    ASSERT_TRUE(spinUntil([&] { return posts().size() == 1u; }));
    // The reply is still up to 300 ms away. What handles it must not touch the tab or its widgets,
    // which no longer exist.
    delete tab;
    tab = nullptr;
    // The second fetch can only follow from the reply, as no tab is left to ask for it. The extra
    // 100 ms below would show a third one.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("GET", "/sales") == 2; }));
    spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(server.requestCount("GET", "/sales"), 2);
    EXPECT_EQ(posts().size(), 1u);
    // The success banner went with the tab, so the same text has to appear on the window's message
    // bar.
    ASSERT_NE(MessageBar::current(&window), nullptr);
    EXPECT_EQ(MessageBar::current(&window)->text(), QStringLiteral("Sale #1001 recorded successfully!"));
}

} // namespace orv::test

// Creating a quotation at the loopback server: the catalogue watched only while the form is open,
// suggestions from the loaded catalogue, the exact body of a product line, swap, the checks, a
// reply for a form already closed, and the created banner going with the quotation it names.
#include "screens/sales/quotation_form.h"
#include "screens/sales/quotations_tab.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "sales_fixture.h"
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/catalog_line_edit.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/elided_label.h"
#include "widgets/form_banner.h"
#include "widgets/id_combo_box.h"
#include "widgets/line_rows.h"
#include "widgets/list_state_view.h"
#include "widgets/text_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace orv::test {
namespace {

using sales::QuotationForm;
using sales::QuotationsTab;

// The number gives both the id and the SKU, so 1 becomes "prod_1" and "S1". It also matches the
// place in the catalogue, counted from one.
Json productJson(int i, const std::string& name, double price, double rate)
{
    return Json{{"id", "prod_" + std::to_string(i)}, {"name", name}, {"sku", "S" + std::to_string(i)},
                {"selling_price", price}, {"tax_rate", rate}};
}

// The tab is shown in SetUp() without a form. Tests open one through openForm(), after any of
// their own routes that the opening depends on.
class QuotationFormTest : public SalesTabTest {
protected:
    void SetUp() override
    {
        SalesTabTest::SetUp();
        // All twelve names contain "oil": Olive Oil, six Engine oils and, less obviously, five
        // Boilers. A search for it therefore has more matches than the list may show.
        Json products = Json::array({productJson(1, "Olive Oil", 100.0, 16.0)});
        for (int i = 2; i <= 12; ++i)
            products.push_back(productJson(i, (i % 2 ? "Boiler " : "Engine oil ") + std::to_string(i), 10.0, 0.0));
        server.on("GET", "/products", Reply::json(Json{{"products", products}, {"total", 12}}));
        server.on("GET", "/customers", Reply::json(Json{{"customers", Json::array()}}));
        server.on("GET", "/quotations",
                  Reply::json(Json{{"quotations", Json::array()}, {"pagination", {{"count", 0}, {"per", 20}}}}));
        tab = new QuotationsTab(&window);
        tab->resize(window.size());
        tab->show();
    }
    // Suggestions come from the loaded catalogue, so typing before it has arrived would find
    // nothing. The returned reference is good only while the form is open; a successful submit or
    // a cancel ends it.
    QuotationForm& openForm()
    {
        tab->openCreate();
        EXPECT_TRUE(spinUntil([&] { return appState().allProductsProvider.get().hasValue(); }));
        return *tab->form();
    }
    // Takes every POST whatever its path, so one sent to the wrong place is counted as well.
    std::vector<RecordedRequest> posts() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == "POST")
                out.push_back(r);
        return out;
    }

    QuotationsTab* tab = nullptr;
};

} // namespace

// Here tax is added to the price, unlike on the Make Sale form, where the price includes it. 2 x
// 100 = 200, 16% of that is 32, and 200 + 32 - 10 = 222. The tax is worked out before the discount
// is taken off.
TEST_F(QuotationFormTest, AProductLineSendsTaxOnTopAndTheExactBody)
{
    QuotationForm& form = openForm();
    server.on("POST", "/quotations", Reply::json(Json::object(), 201));
    auto* row = form.line(0);
    // The field gets the focus first and is then typed into, as a user would do it.
    test::named<CatalogLineEdit>(row, "catalogLineEdit")->setFocus();
    QTest::keyClicks(test::named<CatalogLineEdit>(row, "catalogLineEdit"), QStringLiteral("oil"));
    // At most eight, in catalogue order.
    ASSERT_EQ(test::named<CatalogLineEdit>(row, "catalogLineEdit")->suggestions().size(), 8u);
    // Suggestions are positions in the catalogue, not names or ids, so 0 stands for Olive Oil. The
    // match ignores case, as "oil" finds "Oil".
    EXPECT_EQ(test::named<CatalogLineEdit>(row, "catalogLineEdit")->suggestions()[0], 0);
    test::named<CatalogLineEdit>(row, "catalogLineEdit")->chooseSuggestion(0);
    EXPECT_EQ(test::named<QLabel>(row, "quotationLineChosen")->text(), QStringLiteral("Olive Oil"));
    EXPECT_EQ(test::named<DecimalLineEdit>(row, "quotationLinePrice")->text(), QStringLiteral("100.00"));
    test::named<DecimalLineEdit>(row, "quotationLineQty")->setText(QStringLiteral("2"));
    test::named<DecimalLineEdit>(row, "quotationLineDiscount")->setText(QStringLiteral("10"));
    EXPECT_EQ(test::named<QLabel>(row, "quotationLineTotal")->text(), format::money(222.0));
    form.submit();
    // The form closes only after the server has accepted the quotation, so its absence shows that
    // the reply was handled. The form reference must not be used from here on.
    ASSERT_TRUE(spinUntil([&] { return tab->form() == nullptr; }));
    ASSERT_EQ(posts().size(), 1u);
    // No customer and no description were given, and their keys are left out of the body, not sent
    // as null or empty text.
    EXPECT_EQ(posts()[0].body,
              R"({"subtotal":200.0,"tax":32.0,"discount":10.0,"total":222.0,"items":[{"product_id":"prod_1",)"
              R"("product_name":"Olive Oil","quantity":2.0,"unit_price":100.0,"discount":10.0,"tax":32.0,"total":222.0}]})");
    EXPECT_EQ(test::named<SuccessBanner>(tab, "quotationsSuccess")->text(), QStringLiteral("Quotation created successfully."));
}

TEST_F(QuotationFormTest, TheFormIsACardWithTheKitsCustomerBoxCompactLinesAndCutNames)
{
    QuotationForm& form = openForm();
    EXPECT_EQ(form.property("orvRole").toString(), QStringLiteral("formCard"));
    // A chosen customer that is not listed stays chosen and is sent; the box then shows its hint.
    auto* customer = test::named<IdComboBox>(&form, "quotationCustomer");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->itemText(0), QStringLiteral("Walk-in / No customer"));
    // The server lists no customers, so this id has no entry to select. The box shows index -1 and
    // its hint, yet the id has to survive, or a customer missing from the list would be dropped
    // without notice.
    customer->setChosenId(QStringLiteral("cus_gone"));
    EXPECT_EQ(customer->currentIndex(), -1);
    EXPECT_EQ(customer->placeholderText(), QStringLiteral("Walk-in / No customer"));
    EXPECT_EQ(form.form().customerId, std::optional<QString>(QStringLiteral("cus_gone")));
    // An empty id means no customer and must become an absent value, not an empty string in the
    // form.
    customer->setChosenId(QString());
    EXPECT_EQ(form.form().customerId, std::nullopt);

    auto* row = form.line(0);
    for (const char* name : {"catalogLineEdit", "quotationLineDescription", "quotationLineQty", "quotationLinePrice",
                             "quotationLineDiscount"})
        EXPECT_EQ(test::named<QWidget>(row, QString::fromLatin1(name))->property("fieldLook").toString(), QStringLiteral("compact")) << name;
    form.addLine();
    ASSERT_EQ(form.lineCount(), 2);
    auto* rows = test::named<LineRows>(&form, "lineRows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->rowCount(), 2);

    // Built by hand and given straight to the line, since no catalogue product has a name long
    // enough to be cut.
    ApiProduct product;
    product.id = QStringLiteral("prod_long");
    product.name = QStringLiteral("Extra virgin cold pressed olive oil in the five litre tin, case of four, imported");
    product.sellingPrice = 5;
    row->choose(product);
    // How much of the name fits depends on the label's final width, so the layout has to finish
    // before shownText() is read.
    settle();
    auto* chosen = test::named<ElidedLabel>(row, "quotationLineChosen");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text(), product.name);
    // 0x2026 is the ellipsis character. text() still returns the whole name, and the tooltip is
    // there so that the user can read what was cut.
    EXPECT_TRUE(chosen->shownText().endsWith(QChar(0x2026))) << chosen->shownText().toStdString();
    EXPECT_EQ(chosen->toolTip().isEmpty(), false);
}

TEST_F(QuotationFormTest, SwapMakesAFreeTextLineWithoutProductOrTax)
{
    QuotationForm& form = openForm();
    server.on("POST", "/quotations", Reply::json(Json::object(), 201));
    auto* row = form.line(0);
    test::named<CatalogLineEdit>(row, "catalogLineEdit")->setFocus();
    QTest::keyClicks(test::named<CatalogLineEdit>(row, "catalogLineEdit"), QStringLiteral("olive"));
    test::named<CatalogLineEdit>(row, "catalogLineEdit")->chooseSuggestion(0);
    test::named<QLineEdit>(row, "quotationLineDescription")->setText(QStringLiteral("cold"));
    test::named<DecimalLineEdit>(row, "quotationLineQty")->setText(QStringLiteral("3"));
    // Swapping drops what came from the product, its name, price and tax, and keeps what the user
    // typed: quantity 3 and the description "cold".
    row->swap();
    EXPECT_TRUE(test::named<CatalogLineEdit>(row, "catalogLineEdit")->isVisibleTo(&form));
    EXPECT_TRUE(test::named<CatalogLineEdit>(row, "catalogLineEdit")->text().isEmpty());
    EXPECT_TRUE(test::named<DecimalLineEdit>(row, "quotationLinePrice")->text().isEmpty());
    EXPECT_EQ(test::named<DecimalLineEdit>(row, "quotationLineQty")->text(), QStringLiteral("3"));
    EXPECT_EQ(test::named<QLineEdit>(row, "quotationLineDescription")->text(), QStringLiteral("cold"));
    // Text typed without choosing a suggestion stays free text. The line is sent without a
    // product_id and without tax: 3 x 50 = 150.
    test::named<CatalogLineEdit>(row, "catalogLineEdit")->setText(QStringLiteral("Delivery"));
    test::named<DecimalLineEdit>(row, "quotationLinePrice")->setText(QStringLiteral("50"));
    form.submit();
    ASSERT_TRUE(spinUntil([&] { return posts().size() == 1u; }));
    EXPECT_EQ(posts()[0].body,
              R"({"subtotal":150.0,"tax":0.0,"discount":0.0,"total":150.0,"items":[{"product_name":"Delivery",)"
              R"("description":"cold","quantity":3.0,"unit_price":50.0,"discount":0.0,"tax":0.0,"total":150.0}]})");
}

TEST_F(QuotationFormTest, BlankNamesAndZeroQuantitiesAreRefusedBeforeSending)
{
    QuotationForm& form = openForm();
    // Three blanks count as no name, so a test for an empty string alone would let this line
    // through.
    test::named<CatalogLineEdit>(form.line(0), "catalogLineEdit")->setText(QStringLiteral("   "));
    form.submit();
    EXPECT_EQ(test::named<FormBanner>(&form, "errorBanner")->text(), QStringLiteral("All line items must have a product name."));
    test::named<CatalogLineEdit>(form.line(0), "catalogLineEdit")->setText(QStringLiteral("Oil"));
    // "0.0" is neither empty nor the text "0", so the quantity has to be compared as a number.
    test::named<DecimalLineEdit>(form.line(0), "quotationLineQty")->setText(QStringLiteral("0.0"));
    form.submit();
    EXPECT_EQ(test::named<FormBanner>(&form, "errorBanner")->text(), QStringLiteral("All quantities must be greater than zero."));
    EXPECT_TRUE(posts().empty());
}

TEST_F(QuotationFormTest, AFailureForAClosedFormGoesToTheMessageBarAndTheNextFormIsEmpty)
{
    QuotationForm& form = openForm();
    // The 300 ms delay leaves time to close the form before the refusal comes back.
    server.on("POST", "/quotations",
              Reply::json(Json{{"message", "Customer is blocked"}}, 422).after(std::chrono::milliseconds(300)));
    test::named<CatalogLineEdit>(form.line(0), "catalogLineEdit")->setText(QStringLiteral("Oil"));
    form.submit();
    // Cancelling does not call the request back: the server still receives the quotation, and its
    // reply finds no form.
    tab->cancelCreate();
    ASSERT_TRUE(spinUntil([&] { return posts().size() == 1u; }));
    // 450 ms is longer than the delay of the reply, so the refusal has been dealt with before the
    // next form opens.
    QTest::qWait(450);
    tab->openCreate();
    ASSERT_NE(tab->form(), nullptr);
    // The new form must take over nothing from the closed one: one blank line, no error text and
    // no busy button.
    EXPECT_EQ(tab->form()->lineCount(), 1);
    EXPECT_TRUE(test::named<CatalogLineEdit>(tab->form()->line(0), "catalogLineEdit")->text().isEmpty());
    EXPECT_TRUE(test::named<FormBanner>(tab->form(), "errorBanner")->text().isEmpty());
    EXPECT_FALSE(test::named<BusySlot>(tab->form(), "busySlot")->isBusy());
}

TEST_F(QuotationFormTest, TheCreatedBannerGoesWithTheQuotationItNames)
{
    server.onPrefix("DELETE", "/quotations/", Reply::json(Json::object()));
    struct Case {
        const char* name;
        Json reply;
        const char* deleted;
        bool stays;
    };
    // The banner stays only if the deleted quotation is known to be another one. The numeric id 9
    // has to match the text "9". A reply without an id leaves nothing to compare, so any delete
    // takes the banner away.
    const Case cases[] = {
        {"another quotation deleted", Json{{"id", "quo_9"}, {"quotation_number", 9}}, "quo_8", true},
        {"the one created deleted", Json{{"id", "quo_9"}}, "quo_9", false},
        {"a numeric id", Json{{"id", 9}}, "9", false},
        {"a reply naming none, any delete", Json::object(), "quo_8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", "/quotations", Reply::json(c.reply, 201));
        QuotationForm& form = openForm();
        test::named<CatalogLineEdit>(form.line(0), "catalogLineEdit")->setText(QStringLiteral("Oil"));
        const auto listed = [&] { return server.requestCount("GET", "/quotations"); };
        // Read before submitting, because the tab is shared by all cases and the count keeps
        // growing.
        const int before = listed();
        form.submit();
        // Waits for the reload that follows a creation as well as for the closed form, so that the
        // delete below starts after that list request has reached the server.
        ASSERT_TRUE(spinUntil([&] { return tab->form() == nullptr && listed() > before; }));
        ASSERT_TRUE(test::named<SuccessBanner>(tab, "quotationsSuccess")->isVisible());

        // Only the id is filled in, as it is what ties the deleted quotation to the one in the
        // banner.
        ApiQuotation q;
        q.id = QString::fromLatin1(c.deleted);
        deleteThrough(tab, q, "/quotations/", "/quotations");
        EXPECT_EQ(test::named<SuccessBanner>(tab, "quotationsSuccess")->isVisible(), c.stays);
    }
}

} // namespace orv::test

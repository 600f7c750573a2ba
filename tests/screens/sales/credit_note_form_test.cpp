// Creating a credit note at the loopback server: the picker filtering the recent sales as typed,
// the lines built from the invoice fetched by id, the checks before sending, the exact body and
// the confirmation (gone with the note it names or when an edit opens), and a slow creation
// cancelled and followed by a new form.
#include "screens/sales/credit_note_form.h"
#include "screens/sales/credit_notes_tab.h"

#include "core/formatting.h"
#include "sales_fixture.h"
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/doc_table.h"
#include "widgets/form_banner.h"
#include "widgets/id_combo_box.h"
#include "widgets/line_rows.h"
#include "widgets/list_state_view.h"
#include "widgets/secondary_button.h"
#include "widgets/status_toggle.h"
#include "widgets/totals_block.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace orv::test {
namespace {

using sales::CreditNoteForm;
using sales::CreditNotesTab;

// Builds one completed sale with the id pattern the tests rely on: number 1012 gives customer
// cus_1012. A null customer adds no customer object, which is how the tests get a walk-in sale.
// Extra fields go to saleJson before the customer is set, so a customer passed here replaces one
// given in them.
Json invoice(int number, const char* customer, Json extra = Json::object())
{
    Json s = saleJson(number, "COMPLETED", std::move(extra));
    if (customer)
        s["customer"] = Json{{"id", "cus_" + std::to_string(number)}, {"name", customer}};
    return s;
}

// The two items differ on purpose. The first has 4 units and 64 of tax, so 16 a unit, and its
// total of 464 includes the tax. The second has a fractional quantity, a discount and no product
// object, so its line must fall back to the product id for a name.
Json fullInvoice()
{
    return invoice(1012, "Grace Wanjiku",
                   Json{{"payment_method_id", "pm_mpesa"},
                        {"items", Json::array({Json{{"id", "i1"}, {"product_id", "prd_1"}, {"product", {{"name", "Milk 500ml"}}},
                                                    {"quantity", 4}, {"unit_price", 100.0}, {"discount", 0.0},
                                                    {"tax", 64.0}, {"total", 464.0}},
                                               Json{{"id", "i2"}, {"product_id", "prd_2"}, {"quantity", 2.5},
                                                    {"unit_price", 80.0}, {"discount", 5.0}, {"tax", 0.0},
                                                    {"total", 195.0}}})}});
}

class CreditNoteFormTest : public SalesTabTest {
protected:
    // Registers the replies before any form exists, because opening one starts fetching at once. A
    // test may register the same method and path again to replace a reply set here.
    void SetUp() override
    {
        SalesTabTest::SetUp();
        // The order of these sales is the order the picker must keep. Sale 1201 has no customer
        // and 990 belongs to Walker Stores, so one query can match a walk-in label and a real name
        // together.
        server.on("GET", "/sales",
                  Reply::json(salesPage(Json::array({invoice(1012, "Grace Wanjiku"), invoice(1201, nullptr),
                                                     invoice(990, "Walker Stores"), invoice(1300, "Otieno Hardware")}),
                                        4, 50)));
        server.on("GET", "/sales/sal_1012", Reply::json(fullInvoice()));
        server.on("GET", "/sales/sal_1201", Reply::json(invoice(1201, nullptr, Json{{"items", fullInvoice()["items"]}})));
        server.on("GET", "/payment-methods",
                  Reply::json(Json{{"payment_methods", Json::array({Json{{"id", "pm_cash"}, {"name", "Cash"}},
                                                                    Json{{"id", "pm_mpesa"}, {"name", "M-Pesa"}}})}}));
        server.on("GET", "/credit-notes", Reply::json(Json{{"credit_notes", Json::array()},
                                                           {"pagination", {{"count", 0}, {"page", 1}, {"per", 20}}}}));
        // The reply carries both a number and an id: the confirmation shows the number, while a
        // later deletion is matched to the note by its id.
        server.on("POST", "/credit-notes", Reply::json(Json{{"sale_number", 57}, {"id", "cn_57"}}, 201));
    }

    // Opens the tab on its creation form and returns once both the sales and the payment methods
    // have arrived. The window is the tab's parent and so owns it.
    CreditNoteForm& openForm()
    {
        tab = new CreditNotesTab(&window);
        tab->resize(window.size());
        tab->show();
        tab->openCreate();
        // Waiting for the sales alone would let a test pick an invoice before its payment method
        // could be selected in the combo box. EXPECT is used because ASSERT can't return from a
        // function with a result.
        EXPECT_TRUE(spinUntil([&] { return form()->pickerIds().size() == 4 && test::named<IdComboBox>(form(), "creditPaymentMethod")->count() == 2; }));
        return *form();
    }
    // Asks the tab on each call, so a test that cancels and reopens the form reads the current one
    // and not a pointer kept from before.
    CreditNoteForm* form() const { return tab->form(); }
    // Loading must already be true when pick returns; otherwise the wait below could end before
    // the fetch had begun. The wait ends on a failed fetch as well, so callers check the outcome
    // themselves. A failed ASSERT leaves this helper, not the calling test.
    void pickAndWait(const char* id)
    {
        form()->pick(QString::fromLatin1(id));
        ASSERT_TRUE(form()->isLoadingSale());
        ASSERT_TRUE(spinUntil([&] { return !form()->isLoadingSale(); }));
    }
    // Returns copies of the creation requests in the order they were received. The exact path
    // keeps other traffic out, such as the fetches of sales and of the note list.
    std::vector<RecordedRequest> posts() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == "POST" && r.path == "/credit-notes")
                out.push_back(r);
        return out;
    }

    CreditNotesTab* tab = nullptr;
};

// Joins the ids in list order, so one string comparison checks content, order and count together.
// An empty list gives an empty string.
std::string ids(const std::vector<QString>& list)
{
    QStringList out;
    for (const QString& id : list)
        out << id;
    return out.join(QLatin1Char(',')).toStdString();
}

} // namespace

TEST_F(CreditNoteFormTest, ThePickerFiltersTheRecentSalesAsTyped)
{
    openForm();
    // The picker's rows are the whole list box: no header row above them.
    auto* picker = test::named<DocTable>(form(), "invoicePicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->view()->horizontalHeader()->isVisible());
    struct Case {
        const char* query;
        const char* shown;
    };
    // "walk" finds sale 1201 through its walk-in label and 990 through Walker Stores. "12" is
    // found inside 1012 and 1201, but "#12" finds nothing because the hash is not part of the text
    // searched. The empty query brings all four back.
    const Case cases[] = {{"walk", "sal_1201,sal_990"},
                          {"WALK", "sal_1201,sal_990"},
                          {"12", "sal_1012,sal_1201"},
                          {"#12", ""},
                          {"", "sal_1012,sal_1201,sal_990,sal_1300"}};
    // Taken after the form has loaded, so a request caused by the typing below would show up as a
    // higher count.
    const int gets = server.requestCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        test::named<QLineEdit>(form(), "invoicePickerSearch")->setText(QString::fromLatin1(c.query));
        EXPECT_EQ(ids(form()->pickerIds()), c.shown); // at once, without a timer
    }
    // The last case left an empty query with all rows shown, so a query without matches is typed
    // again to bring up the empty label.
    test::named<QLineEdit>(form(), "invoicePickerSearch")->setText(QStringLiteral("#12"));
    auto* empty = form()->findChild<QLabel*>(QStringLiteral("invoicePickerEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    // Gives the event loop time to send a delayed request before the counts are compared.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(server.requestCount(), gets); // filtering asks the server nothing
}

TEST_F(CreditNoteFormTest, APickBuildsTheLinesFromTheInvoiceFetchedById)
{
    openForm();
    pickAndWait("sal_1012");
    EXPECT_EQ(server.lastRequest()->path, "/sales/sal_1012");
    ASSERT_EQ(form()->lineCount(), 2);
    EXPECT_EQ(test::named<DecimalLineEdit>(form()->line(0), "creditQty")->text(), QStringLiteral("4"));
    EXPECT_EQ(test::named<DecimalLineEdit>(form()->line(0), "creditPrice")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(test::named<DecimalLineEdit>(form()->line(0), "creditDiscount")->text(), QStringLiteral("0.00"));
    // The invoice states 64 of tax for 4 units, so the line keeps 16 a unit and can work out the
    // tax again when the quantity changes.
    EXPECT_DOUBLE_EQ(form()->line(0)->line().unitTax, 16);
    // A whole quantity such as 4 is written without decimals, a fractional one with two.
    EXPECT_EQ(test::named<DecimalLineEdit>(form()->line(1), "creditQty")->text(), QStringLiteral("2.50"));
    EXPECT_EQ(form()->line(1)->line().name, QStringLiteral("prd_2"));
    EXPECT_EQ(test::named<QLabel>(form(), "chosenInvoiceTitle")->text(), QStringLiteral("Invoice #1012 \u2014 Grace Wanjiku"));
    // The invoice names pm_mpesa, and the form selects that entry without the user's help.
    EXPECT_EQ(test::named<IdComboBox>(form(), "creditPaymentMethod")->currentText(), QStringLiteral("M-Pesa"));
    EXPECT_EQ(test::named<QPlainTextEdit>(form(), "creditNotes")->toPlainText(), QStringLiteral("Credit note for invoice #1012 \u2014 Grace Wanjiku"));
    // The tax is shown, not added: 400 + 200 - 5.
    EXPECT_EQ(test::named<TotalsBlock>(form(), "creditTotals")->valueOf(QStringLiteral("Total")), format::money(595));
    // 4 units at 16 make 64, and the second line adds none.
    EXPECT_EQ(test::named<TotalsBlock>(form(), "creditTotals")->valueOf(QStringLiteral("Tax")), format::money(64));

    // Lowering the quantity to 1 must lower the tax with it, from 64 to 16, as the body below
    // shows.
    test::named<DecimalLineEdit>(form()->line(0), "creditQty")->setText(QStringLiteral("1"));
    // Removing the second line also takes its 200 of subtotal and its discount of 5 out of the
    // sums, which leaves 100 with no discount.
    test::named<LineRows>(form(), "lineRows")->removeRow(test::named<LineRows>(form(), "lineRows")->row(1));
    test::named<StatusToggle>(form(), "creditStatus")->setValue(QStringLiteral("PENDING"));
    test::named<QPlainTextEdit>(form(), "creditNotes")->setPlainText(QStringLiteral("  One carton returned \n"));
    form()->submit();
    ASSERT_TRUE(spinUntil([&] { return !posts().empty(); }));
    // The comparison is on the raw text, so it also fixes the order of the keys and the form of
    // the numbers. The amount tendered equals the total with no change, and the item's total is
    // 100, not 116, since tax stays out of it.
    EXPECT_EQ(posts()[0].body,
              R"({"original_sale_id":"sal_1012","customer_id":"cus_1012","subtotal":100.0,"tax":16.0,"discount":0.0,)"
              R"("total":100.0,"payment_method_id":"pm_mpesa","amount_tendered":100.0,"change_given":0.0,)"
              R"("status":"PENDING","notes":"One carton returned","items":[{"product_id":"prd_1","quantity":1.0,)"
              R"("unit_price":100.0,"discount":0.0,"tax":16.0,"total":100.0}]})");
    // The server has the request before the form has handled the reply, so the banner can be
    // checked only after the tab is back on its list.
    ASSERT_TRUE(spinUntil([&] { return tab->mode() == CreditNotesTab::Mode::List; }));
    EXPECT_EQ(test::named<SuccessBanner>(tab, "creditNotesSuccess")->text(), QStringLiteral("Credit note #57 created successfully!"));
    EXPECT_TRUE(test::named<SuccessBanner>(tab, "creditNotesSuccess")->isVisible());
}

TEST_F(CreditNoteFormTest, ChecksRunInOrderAndTheIdNamesANoteWithoutNumber)
{
    server.on("GET", "/sales/sal_1201",
              Reply::json(invoice(1201, nullptr, Json{{"items", fullInvoice()["items"]}})));
    openForm();
    pickAndWait("sal_1201");
    // Nothing is preselected for this invoice, so the payment method is the first check to refuse.
    // The missing customer is already true at this point but must not be reported yet.
    EXPECT_EQ(test::named<IdComboBox>(form(), "creditPaymentMethod")->currentIndex(), -1);
    form()->submit();
    EXPECT_EQ(test::named<FormBanner>(form(), "creditNoteError")->text(), QStringLiteral("Please select a payment method."));
    test::named<IdComboBox>(form(), "creditPaymentMethod")->setCurrentIndex(0);
    // Qt emits activated for a user's choice and not for an index set in code, so the signal is
    // sent by hand to stand for a real pick.
    emit test::named<IdComboBox>(form(), "creditPaymentMethod")->activated(0);
    form()->submit();
    EXPECT_EQ(test::named<FormBanner>(form(), "creditNoteError")->text(),
              QStringLiteral("The selected invoice has no customer. A customer is required."));
    EXPECT_TRUE(test::named<QPlainTextEdit>(form(), "creditNotes")->toPlainText().endsWith(QStringLiteral("Walk-in Customer")));
    EXPECT_TRUE(posts().empty());

    // Without a sale number in the reply, the confirmation has to name the id.
    server.on("POST", "/credit-notes", Reply::json(Json{{"id", "cn_abc"}}, 201));
    // Going back to the picker drops the lines of the old invoice, so they can't mix with those of
    // the next pick.
    form()->change();
    EXPECT_EQ(form()->lineCount(), 0);
    // This invoice brings both a customer and a payment method, so the submit passes every check
    // without further input.
    pickAndWait("sal_1012");
    form()->submit();
    ASSERT_TRUE(spinUntil([&] { return tab->mode() == CreditNotesTab::Mode::List; }));
    EXPECT_EQ(test::named<SuccessBanner>(tab, "creditNotesSuccess")->text(), QStringLiteral("Credit note #cn_abc created successfully!"));
}

TEST_F(CreditNoteFormTest, AFailedFetchBringsThePickerBack)
{
    server.on("GET", "/sales/sal_990", Reply::json(Json{{"message", "Sale not found"}}, 404));
    openForm();
    // The filter is typed before the pick so that the last check can show it survives the failed
    // fetch: the picker returns with two rows, not four.
    test::named<QLineEdit>(form(), "invoicePickerSearch")->setText(QStringLiteral("walk"));
    pickAndWait("sal_990");
    EXPECT_EQ(test::named<FormBanner>(form(), "creditNoteError")->text(), QStringLiteral("Failed to load invoice: Sale not found"));
    EXPECT_FALSE(form()->chosenSale());
    EXPECT_EQ(ids(form()->pickerIds()), "sal_1201,sal_990");
}

TEST_F(CreditNoteFormTest, ACreationCancelledMidwayLeavesTheNewFormAlone)
{
    // The delay leaves time to cancel and open a second form while the first creation is still
    // unanswered.
    server.on("POST", "/credit-notes", Reply::json(Json{{"sale_number", 57}}, 201).after(std::chrono::milliseconds(400)));
    openForm();
    pickAndWait("sal_1012");
    form()->submit();
    // Cancelling before the request has reached the server would not test a late reply, so its
    // arrival is awaited first.
    ASSERT_TRUE(spinUntil([&] { return posts().size() == 1u; }));
    QTest::mouseClick(test::named<SecondaryButton>(tab, "cancelCreditNoteForm"), Qt::LeftButton);
    EXPECT_EQ(tab->mode(), CreditNotesTab::Mode::List);
    // A finished creation refetches the list. A rise above this count later tells the test that
    // the late reply has been handled.
    const int listBefore = server.requestCount("GET", "/credit-notes");

    tab->openCreate();
    ASSERT_NE(form(), nullptr);
    // The old request is still running here, yet its busy state must not carry over to the new
    // form.
    EXPECT_FALSE(test::named<BusySlot>(form(), "busySlot")->isBusy());
    EXPECT_FALSE(form()->chosenSale());
    ASSERT_TRUE(spinUntil([&] { return form()->pickerIds().size() == 4; }));
    pickAndWait("sal_1012");
    // A typed value works as a marker: if the late reply rebuilt or reset the form, the quantity
    // would no longer read 3.
    test::named<DecimalLineEdit>(form()->line(0), "creditQty")->setText(QStringLiteral("3"));
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("GET", "/credit-notes") > listBefore; }, std::chrono::seconds(3)));
    spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(tab->mode(), CreditNotesTab::Mode::Create);
    ASSERT_TRUE(form()->chosenSale());
    EXPECT_EQ(test::named<DecimalLineEdit>(form()->line(0), "creditQty")->text(), QStringLiteral("3"));
    EXPECT_FALSE(test::named<BusySlot>(form(), "busySlot")->isBusy());
    EXPECT_FALSE(test::named<FormBanner>(form(), "creditNoteError")->isVisible());
    EXPECT_EQ(posts().size(), 1u);
    // The first note was created in spite of the cancel, so its confirmation waits on the list and
    // is seen once the second form is closed.
    QTest::mouseClick(test::named<SecondaryButton>(tab, "cancelCreditNoteForm"), Qt::LeftButton);
    EXPECT_TRUE(test::named<SuccessBanner>(tab, "creditNotesSuccess")->isVisible());
    EXPECT_EQ(test::named<SuccessBanner>(tab, "creditNotesSuccess")->text(), QStringLiteral("Credit note #57 created successfully!"));
}

TEST_F(CreditNoteFormTest, TheCreatedBannerGoesWithItsNoteOrWhenAnEditOpens)
{
    server.onPrefix("DELETE", "/credit-notes/", Reply::json(Json::object()));
    // Creates a note and waits for the list to be fetched again as well as shown. The count is
    // read before submitting, or the refetch could be missed.
    const auto create = [&] {
        pickAndWait("sal_1012");
        const int listed = server.requestCount("GET", "/credit-notes");
        form()->submit();
        ASSERT_TRUE(spinUntil([&] {
            return tab->mode() == CreditNotesTab::Mode::List && server.requestCount("GET", "/credit-notes") > listed;
        }));
        ASSERT_TRUE(test::named<SuccessBanner>(tab, "creditNotesSuccess")->isVisible());
    };
    // The note carries nothing but an id, which is enough for the tab to tell whether the banner
    // speaks of it.
    const auto remove = [&](const char* id) {
        ApiCreditNote note;
        note.id = QString::fromLatin1(id);
        deleteThrough(tab, note, "/credit-notes/", "/credit-notes");
    };
    openForm();
    create(); // the reply names cn_57
    // Deleting another note leaves the banner up, since what it says about cn_57 still holds.
    remove("cn_8");
    EXPECT_TRUE(test::named<SuccessBanner>(tab, "creditNotesSuccess")->isVisible());
    remove("cn_57");
    EXPECT_FALSE(test::named<SuccessBanner>(tab, "creditNotesSuccess")->isVisible());

    // A new form loads its own recent sales, so the rows are awaited again before picking.
    tab->openCreate();
    ASSERT_TRUE(spinUntil([&] { return form()->pickerIds().size() == 4; }));
    create();
    // The edited note is not the one just created: opening any edit is meant to clear the banner,
    // whatever id it has.
    ApiCreditNote other;
    other.id = QStringLiteral("cn_8");
    tab->startEdit(other);
    EXPECT_FALSE(test::named<SuccessBanner>(tab, "creditNotesSuccess")->isVisible());
}

} // namespace orv::test

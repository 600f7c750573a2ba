// The purchases tab against the loopback service: rows and pills, the status filter's page,
// line totals as a person types, the order body as received, the form's checks in their
// order, the last line without its remove button, deletes and a late reply.
#include "screens/inventory/purchases_tab.h"

#include "inventory_fixture.h"
#include "screens/inventory/purchase_form.h"
#include "screens/inventory/purchase_line_row.h"
#include "support/find_named.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/doc_table.h"
#include "widgets/form_field.h"
#include "widgets/line_rows.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace orv::test {
namespace {

using inventory::PurchaseForm;
using inventory::PurchaseLineRow;
using inventory::PurchasesTab;

// The parts the tests reach, found by their object names.
DecimalLineEdit* costField(inventory::PurchaseLineRow* w)
{
    return named<DecimalLineEdit>(w, QStringLiteral("lineCost"));
}
DecimalLineEdit* discountField(inventory::PurchaseLineRow* w)
{
    return named<DecimalLineEdit>(w, QStringLiteral("lineDiscount"));
}
QWidget* invoiceBox(inventory::PurchaseForm* w) { return named<QWidget>(w, QStringLiteral("purchaseInvoiceField")); }
QLineEdit* invoiceField(inventory::PurchaseForm* w) { return named<QLineEdit>(w, QStringLiteral("purchaseInvoice")); }
IdComboBox* paymentBox(inventory::PurchaseForm* w) { return named<IdComboBox>(w, QStringLiteral("purchasePayment")); }
QWidget* paymentField(inventory::PurchaseForm* w) { return named<QWidget>(w, QStringLiteral("purchasePaymentField")); }
IdComboBox* productBox(inventory::PurchaseLineRow* w) { return named<IdComboBox>(w, QStringLiteral("lineProduct")); }
QLineEdit* purchaseDateField(inventory::PurchaseForm* w) { return named<QLineEdit>(w, QStringLiteral("purchaseDate")); }
QLineEdit* receivedDateField(inventory::PurchaseForm* w) { return named<QLineEdit>(w, QStringLiteral("receivedDate")); }
LineRows* rows(inventory::PurchaseForm* w) { return named<LineRows>(w, QStringLiteral("purchaseLines")); }
QLineEdit* sdcField(inventory::PurchaseForm* w) { return named<QLineEdit>(w, QStringLiteral("purchaseSdc")); }
QComboBox* statusBox(inventory::PurchaseForm* w) { return named<QComboBox>(w, QStringLiteral("purchaseStatus")); }
QComboBox* statusFilterBox(inventory::PurchasesTab* w)
{
    return named<QComboBox>(w, QStringLiteral("purchaseStatusFilter"));
}
QWidget* supplierField(inventory::PurchaseForm* w)
{
    return named<QWidget>(w, QStringLiteral("purchaseSupplierField"));
}
DecimalLineEdit* taxField(inventory::PurchaseLineRow* w)
{
    return named<DecimalLineEdit>(w, QStringLiteral("lineTax"));
}

// The list's parts, found by the names the list kit gives them.
ListStateView* body(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("purchasesState")); }
QLabel* countLabel(QObject* tab) { return named<QLabel>(tab, QStringLiteral("purchasesCount")); }
Pager* pager(QObject* tab) { return named<Pager>(tab, QStringLiteral("purchasesPager")); }
SearchStrip* strip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("purchasesStrip")); }
DocTable* table(QObject* tab) { return named<DocTable>(tab, QStringLiteral("purchasesTable")); }

// Adds the purchase, supplier and payment routes to the inherited service. The product pick-list
// is filled by the base's own route. A test that wants other rows or another count sets purchases
// and count before it calls showTab().
class PurchasesTabTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        // The query is ignored: every request gets the same rows and page 1, so the paging and
        // filter tests look at the queries sent and not at the rows. The count is separate from
        // the number of rows, which lets two rows stand for a list of 45.
        server.on("GET", "/purchases", [this](const RecordedRequest&) {
            std::lock_guard lock(mutex);
            return Reply::json(Json{{"purchases", purchases}, {"pagination", Json{{"count", count}, {"page", 1}, {"per", 15}}}});
        });
        server.on("GET", "/suppliers", Reply::json(Json{{"suppliers", Json::array({Json{{"id", "sup_1"}, {"name", "Bidco Africa"}}})}}));
        server.on("GET", "/payment-methods",
                  Reply::json(Json{{"payment_methods", Json::array({Json{{"id", "pm_cash"}, {"name", "Cash"}}})}}));
        server.on("POST", "/purchases", Reply::json(Json{{"data", Json{{"id", "pur_new"}}}}, 201));
        // The id is part of the path, so the writes to existing purchases are matched by prefix,
        // whatever the id and however it is encoded.
        server.onPrefix("PUT", "/purchases/", Reply::json(Json::object()));
        server.onPrefix("DELETE", "/purchases/", Reply::json(Json::object()));
    }

    // Also stores the tab in the member that openWithPickLists() uses, so it has to be called
    // first.
    PurchasesTab* showTab()
    {
        tab = showInWindow(new PurchasesTab);
        EXPECT_TRUE(spinUntil([&] { return body(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }

    // Opens the form and waits for its three pick-lists.
    PurchaseForm* openWithPickLists(std::optional<ApiPurchase> editing = std::nullopt)
    {
        if (editing)
            tab->openEdit(*editing);
        else
            tab->openCreate();
        PurchaseForm* form = tab->form();
        // Tests choose entries by index, which needs filled lists. Without the wait, an index
        // would be set on an empty box and nothing would be chosen.
        EXPECT_TRUE(spinUntil([&] {
            return form->supplierBox()->count() > 0 && paymentBox(form)->count() > 0 &&
                   productBox(form->lines()[0])->count() > 0;
        }));
        return form;
    }

    // Everything that is not a GET, in the order received, so a test can check both how many
    // writes there were and that none slipped in.
    std::vector<RecordedRequest> writes() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method != "GET")
                out.push_back(r);
        return out;
    }

    // The path is compared exactly, which leaves out the pick-list requests that the form sends
    // alongside.
    std::vector<std::string> listQueries() const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.method == "GET" && r.path == "/purchases")
                out.push_back(r.query);
        return out;
    }

    static ApiPurchase purchaseOf(const Json& j) { return ApiPurchase::fromJson(j); }

    // Types text at the end of field, as a person would.
    static void type(QLineEdit* field, const QString& text)
    {
        // Keystrokes pass through the field's validator and count as edits by the user.
        // QLineEdit::setText() does neither, so the tests type where that difference matters and
        // set the text where it must be bypassed.
        field->setFocus(Qt::OtherFocusReason);
        field->setCursorPosition(int(field->text().size()));
        QTest::keyClicks(field, text);
    }

    static void clearByKeys(QLineEdit* field)
    {
        field->setFocus(Qt::OtherFocusReason);
        // With everything selected, one Backspace empties the field as a user's edit, which a call
        // to clear() would not be.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }

    void confirmNextDelete()
    {
        // Call this before the delete is asked for: the timer only fires from the event loop, 50
        // ms later, when the question should be open. If no dialog is found, nothing is confirmed
        // and the test's own wait fails.
        QTimer::singleShot(50, [this] {
            if (auto* d = window.findChild<ConfirmDeleteDialog*>()) {
                // The label texts are gathered before the dialog is accepted, separated by a bar.
                // They are added to question and never reset, so a second call in the same test
                // appends to the first.
                for (QLabel* l : d->findChildren<QLabel*>())
                    question += l->text() + QLatin1Char('|');
                d->accept();
            }
        });
    }

    // Holds the awkward cases together: an id with a slash, a status the tab does not know, a
    // product missing from the pick-list and a time close to midnight. The figures agree: 2.5 ×
    // 150 + 12.5 = 387.5, and with the second line's 1000 the order comes to 1387.5.
    Json serverPurchase = Json{{"id", "pur/1"},
                               {"vendor_id", "sup_1"},
                               {"vendor", Json{{"id", "sup_1"}, {"name", "Bidco Africa"}}},
                               {"payment_method_id", "pm_cash"},
                               {"payment_method", Json{{"id", "pm_cash"}, {"name", "Cash"}}},
                               {"supplier_invoice_number", 42},
                               {"purchase_date", "2025-03-05T23:30:00Z"},
                               {"total_amount", 1387.5},
                               {"status", "on_hold"},
                               {"items", Json::array({Json{{"product_id", "p1"},
                                                           {"quantity", 2.5},
                                                           {"cost_price", 150},
                                                           {"discount", 0},
                                                           {"tax", 12.5},
                                                           {"total_cost", 387.5}},
                                                      Json{{"product_id", "p_gone"},
                                                           {"quantity", 5},
                                                           {"cost_price", 200},
                                                           {"discount", 0},
                                                           {"tax", 0},
                                                           {"total_cost", 1000}}})},
                               {"created_at", "2025-03-05T23:30:00Z"}};
    // Copies serverPurchase, so it must be declared after it: members are initialised in the order
    // of their declaration. The second purchase has no vendor, payment method or purchase date,
    // which gives the dashes in its row.
    Json purchases = Json::array({serverPurchase, Json{{"id", "pur_2"}, {"supplier_invoice_number", 7}, {"status", "received"},
                                                       {"created_at", "2025-03-06T08:00:00Z"}}});
    long long count = 2;
    PurchasesTab* tab = nullptr;
    QString question;
};

TEST_F(PurchasesTabTest, RowsCountAndPills)
{
    showTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Content);
    EXPECT_EQ(countLabel(tab)->text(), QStringLiteral("2 purchases"));
    const DocCell& invoice = table(tab)->cell(0, 0);
    EXPECT_EQ(invoice.text, QStringLiteral("#42"));
    EXPECT_EQ(invoice.kind, CellKind::Mono);
    EXPECT_TRUE(invoice.bold);
    // The invoice number is drawn in the same green as the text of the "Received" pill, although
    // this purchase has another status.
    EXPECT_EQ(invoice.color->rgba(), 0xFF15803Du);
    EXPECT_EQ(table(tab)->cellText(0, 1), QStringLiteral("Bidco Africa"));
    EXPECT_EQ(table(tab)->cellText(0, 2), QStringLiteral("Cash"));
    EXPECT_EQ(table(tab)->cellText(0, 3), QStringLiteral("Mar 5, 2025")); // as written, not local time
    EXPECT_EQ(table(tab)->cellText(0, 4), QStringLiteral("Ksh 1,387.50"));
    EXPECT_EQ(table(tab)->cell(0, 5).look->label, QStringLiteral("Ordered")); // an unknown status
    EXPECT_EQ(table(tab)->cellText(1, 1), QStringLiteral("—"));
    EXPECT_EQ(table(tab)->cellText(1, 2), QStringLiteral("—"));
    // This purchase does have a creation time, so the dash shows that the date column does not
    // fall back to it.
    EXPECT_EQ(table(tab)->cellText(1, 3), QStringLiteral("—"));
    EXPECT_EQ(table(tab)->cell(1, 5).look->label, QStringLiteral("Received"));
    // Two purchases at 15 a page fit on one page, so no pager is needed.
    EXPECT_FALSE(pager(tab)->isShown());
}

TEST_F(PurchasesTabTest, ChoosingAStatusOnPageThreeGoesBackToPageOne)
{
    // 45 at 15 a page makes three pages, so page 3 exists and can be left again.
    count = 45;
    showTab();
    EXPECT_EQ(pager(tab)->text(), QStringLiteral("Page 1 of 3"));
    tab->setPage(3);
    // back() needs at least one entry; showTab() has already waited for the first list reply, so
    // there is one.
    ASSERT_TRUE(spinUntil([&] { return listQueries().back() == "page=3&per=15"; }));
    QComboBox* filter = statusFilterBox(tab);
    ASSERT_EQ(filter->count(), 4);
    EXPECT_EQ(filter->itemText(0), QStringLiteral("All statuses"));
    const int received = filter->findText(QStringLiteral("Received"));
    filter->setCurrentIndex(received);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it itself.
    emit filter->activated(received);
    // The filter and the reset to page 1 must come in the same query. A narrower list may have no
    // page 3.
    ASSERT_TRUE(spinUntil([&] { return listQueries().back() == "page=1&per=15&status=received"; }));
    EXPECT_EQ(tab->page(), 1);
    EXPECT_EQ(tab->statusFilter(), QStringLiteral("received"));
}

TEST_F(PurchasesTabTest, KeystrokesRewriteTheLineAndTheOrderTotalInPlace)
{
    showTab();
    PurchaseForm* form = openWithPickLists();
    EXPECT_EQ(form->title(), QStringLiteral("New Purchase Order"));
    EXPECT_TRUE(strip(tab)->addButton()->isHidden());
    PurchaseLineRow* line = form->lines()[0];
    EXPECT_EQ(line->qtyField()->text(), QStringLiteral("1"));
    // The plain "0" is the starting text of a line. It takes two decimals only once an edit has
    // computed it.
    EXPECT_EQ(line->totalField()->text(), QStringLiteral("0"));
    EXPECT_TRUE(line->totalField()->isReadOnly());
    EXPECT_EQ(form->orderTotalLabel()->text(), QStringLiteral("Order Total: Ksh 0.00"));

    // The four fields are typed one after the other and the line follows: 3 × 150 + 72 − 10 =
    // 512.00.
    clearByKeys(line->qtyField());
    type(line->qtyField(), QStringLiteral("3"));
    clearByKeys(costField(line));
    type(costField(line), QStringLiteral("150"));
    clearByKeys(taxField(line));
    type(taxField(line), QStringLiteral("72"));
    clearByKeys(discountField(line));
    // The discount of 10 is typed in two steps, so that the last keystroke falls in a field that
    // already has the focus and one character in it.
    type(discountField(line), QStringLiteral("1"));
    QLineEdit* focused = discountField(line);
    type(focused, QStringLiteral("0"));
    EXPECT_EQ(line->totalField()->text(), QStringLiteral("512.00"));
    EXPECT_EQ(form->orderTotalLabel()->text(), QStringLiteral("Order Total: Ksh 512.00"));
    // The same field keeps the focus and the cursor: nothing was rebuilt.
    EXPECT_EQ(QApplication::focusWidget(), focused);
    // The cursor stands after both digits. Had the field been rebuilt or its text set again, the
    // focus or this position could have been lost.
    EXPECT_EQ(focused->cursorPosition(), 2);
    // The row is still the same object, so pointers taken before the edits stay usable.
    EXPECT_EQ(form->lines()[0], line);

    // A second line adds to the order total; a product choice does not recompute a line.
    rows(form)->addRequested();
    ASSERT_EQ(form->lines().size(), 1u); // LineRows' own add button is not this form's
    EXPECT_TRUE(rows(form)->addButton()->isHidden());
    form->addLine();
    ASSERT_EQ(form->lines().size(), 2u);
    // A new line has quantity 1, so a cost of 5 makes 5.00, and the order comes to 512 + 5 =
    // 517.00.
    type(costField(form->lines()[1]), QStringLiteral("5"));
    EXPECT_EQ(form->lines()[1]->totalField()->text(), QStringLiteral("5.00"));
    EXPECT_EQ(form->orderTotalLabel()->text(), QStringLiteral("Order Total: Ksh 517.00"));
    IdComboBox* product = productBox(line);
    product->setCurrentIndex(1);
    // The choice is made known by hand, as a change of index from code does not count as one by
    // the user. It stores p2 in the line and leaves the total as it was.
    emit product->activated(1);
    EXPECT_EQ(line->line().productId, QStringLiteral("p2"));
    EXPECT_EQ(line->totalField()->text(), QStringLiteral("512.00"));
}

TEST_F(PurchasesTabTest, ServerLinesShowTheirTotalUntilEdited)
{
    showTab();
    // No field is edited before these checks, so the texts are those of the server, with two
    // decimals for amounts and only the needed ones for the quantity.
    PurchaseForm* form = openWithPickLists(purchaseOf(serverPurchase));
    EXPECT_EQ(form->title(), QStringLiteral("Edit Purchase Order"));
    ASSERT_EQ(form->lines().size(), 2u);
    PurchaseLineRow* line = form->lines()[0];
    EXPECT_EQ(line->qtyField()->text(), QStringLiteral("2.5"));
    EXPECT_EQ(costField(line)->text(), QStringLiteral("150.00"));
    EXPECT_EQ(taxField(line)->text(), QStringLiteral("12.50"));
    EXPECT_EQ(line->totalField()->text(), QStringLiteral("387.50"));
    EXPECT_EQ(form->orderTotalLabel()->text(), QStringLiteral("Order Total: Ksh 1,387.50"));
    // A product the pick-list does not have shows nothing and is kept.
    EXPECT_EQ(productBox(form->lines()[1])->currentIndex(), -1);
    // The missing product stays in the line although the box shows no entry, so saving does not
    // lose it.
    EXPECT_EQ(form->lines()[1]->line().productId, QStringLiteral("p_gone"));
    EXPECT_EQ(purchaseDateField(form)->text(), QStringLiteral("2025-03-05"));
    EXPECT_EQ(receivedDateField(form)->text(), QString());
    EXPECT_EQ(statusBox(form)->currentIndex(), -1); // an unknown status shows no entry

    clearByKeys(line->qtyField());
    type(line->qtyField(), QStringLiteral("25"));
    EXPECT_EQ(line->totalField()->text(), QStringLiteral("3762.50")); // 25 × 150 + 12.50
    // Only the edited line is computed again. The other still adds the 1000 it came with: 3,762.50
    // + 1,000 = 4,762.50.
    EXPECT_EQ(form->orderTotalLabel()->text(), QStringLiteral("Order Total: Ksh 4,762.50"));
}

TEST_F(PurchasesTabTest, TheOrderBodyAsReceived)
{
    showTab();
    PurchaseForm* form = openWithPickLists(purchaseOf(serverPurchase));
    clearByKeys(invoiceField(form));
    // The letter is dropped as it is typed. The leading zeros stay in the field and vanish only in
    // the body, where the number is 42.
    type(invoiceField(form), QStringLiteral("00a42")); // digits only
    EXPECT_EQ(invoiceField(form)->text(), QStringLiteral("0042"));
    sdcField(form)->setText(QStringLiteral(" KRACU01 "));
    receivedDateField(form)->setText(QStringLiteral("  "));
    // Set from code and not typed, so the line's total is not computed again: the body has
    // quantity 1.0 beside the 1000.0 the server sent, not 200.
    form->lines()[1]->qtyField()->setText(QStringLiteral("1"));
    tab->submit();
    // The form closes when the save has succeeded, so by then the write has been recorded.
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0].method, "PUT");
    // The slash in the id is percent-encoded; left plain, it would split the id into two path
    // segments.
    EXPECT_EQ(writes()[0].path, "/purchases/pur%2F1");
    EXPECT_EQ(writes()[0].body,
              R"({"supplier_id":"sup_1","payment_method_id":"pm_cash","supplier_invoice_number":42,"status":"on_hold",)"
              R"("supplier_sdc_id":"KRACU01","purchase_date":"2025-03-05","received_date":"",)"
              R"("items":[{"product_id":"p1","quantity":2.5,"cost_price":150.0,"discount":0.0,"tax":12.5,"total_cost":387.5},)"
              R"({"product_id":"p_gone","quantity":1.0,"cost_price":200.0,"discount":0.0,"tax":0.0,"total_cost":1000.0}]})");

    // A new order: the chosen entries, "ordered", no optional keys.
    form = openWithPickLists();
    // Each choice needs both steps: the index changes what the box shows, and the emitted signal
    // tells the form about it.
    form->supplierBox()->setCurrentIndex(0);
    emit form->supplierBox()->activated(0);
    paymentBox(form)->setCurrentIndex(0);
    emit paymentBox(form)->activated(0);
    invoiceField(form)->setText(QStringLiteral("7"));
    productBox(form->lines()[0])->setCurrentIndex(0);
    emit productBox(form->lines()[0])->activated(0);
    // The entry is looked up by its stored value and not by its label. The choice replaces the
    // status a new order starts with, so the body says "received".
    const int received = statusBox(form)->findData(QStringLiteral("received"));
    statusBox(form)->setCurrentIndex(received);
    emit statusBox(form)->activated(received);
    tab->submit();
    // The writes are not cleared between the two saves, so the new order is the second entry.
    ASSERT_TRUE(spinUntil([&] { return writes().size() == 2u; }));
    EXPECT_EQ(writes()[1].method, "POST");
    EXPECT_EQ(writes()[1].body,
              R"({"supplier_id":"sup_1","payment_method_id":"pm_cash","supplier_invoice_number":7,"status":"received",)"
              R"("items":[{"product_id":"p1","quantity":1.0,"cost_price":0.0,"discount":0.0,"tax":0.0,"total_cost":0.0}]})");
}

TEST_F(PurchasesTabTest, ALineWithANegativeDiscountAndTaxKeepsTheirSigns)
{
    Json signedPurchase = serverPurchase;
    // The total agrees with the signs: 2 × 100 − 2.5 + 5 = 202.5. A negative discount raises it
    // and a negative tax lowers it.
    signedPurchase["items"] = Json::array({Json{{"product_id", "p1"},
                                                {"quantity", 2},
                                                {"cost_price", 100},
                                                {"discount", -5},
                                                {"tax", -2.5},
                                                {"total_cost", 202.5}}});
    showTab();
    PurchaseForm* form = openWithPickLists(purchaseOf(signedPurchase));
    PurchaseLineRow* line = form->lines()[0];
    EXPECT_EQ(discountField(line)->text(), QStringLiteral("-5.00"));
    EXPECT_EQ(taxField(line)->text(), QStringLiteral("-2.50"));
    EXPECT_EQ(line->totalField()->text(), QStringLiteral("202.50"));
    // Saved without an edit, so the test shows that the signs survive the way from the server
    // through the text fields and back.
    tab->submit();
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(Json::parse(writes()[0].body)["items"].dump(),
              R"([{"product_id":"p1","quantity":2.0,"cost_price":100.0,"discount":-5.0,"tax":-2.5,"total_cost":202.5}])");

    // The sign stays through an edit of the number, and the line's total follows it.
    form = openWithPickLists(purchaseOf(signedPurchase));
    line = form->lines()[0];
    // Typed behind "-5.00", the digit gives "-5.005": the sign is kept, and a third decimal is
    // accepted while typing.
    type(discountField(line), QStringLiteral("5"));
    EXPECT_EQ(discountField(line)->text(), QStringLiteral("-5.005"));
    clearByKeys(discountField(line));
    // The field still takes a minus after it has been emptied, because the value it was filled
    // with had one.
    type(discountField(line), QStringLiteral("-3"));
    EXPECT_EQ(discountField(line)->text(), QStringLiteral("-3"));
    EXPECT_EQ(line->totalField()->text(), QStringLiteral("200.50")); // 2 × 100 − 2.50 + 3
    // A field that came without a sign takes none.
    clearByKeys(costField(line));
    // The minus is dropped and the digit kept, since this cost arrived as a positive amount.
    type(costField(line), QStringLiteral("-7"));
    EXPECT_EQ(costField(line)->text(), QStringLiteral("7"));
}

TEST_F(PurchasesTabTest, FieldChecksThenRefusalsSendNothing)
{
    showTab();
    PurchaseForm* form = openWithPickLists();
    // All three errors appear after one submit, so a person sees everything that is missing at
    // once and not one field per attempt.
    tab->submit();
    EXPECT_EQ(fieldError(supplierField(form)), QStringLiteral("Required"));
    EXPECT_EQ(fieldError(paymentField(form)), QStringLiteral("Required"));
    EXPECT_EQ(fieldError(invoiceBox(form)), QStringLiteral("Required"));

    form->supplierBox()->setCurrentIndex(0);
    emit form->supplierBox()->activated(0);
    paymentBox(form)->setCurrentIndex(0);
    emit paymentBox(form)->activated(0);
    PurchaseLineRow* line = form->lines()[0];
    // The cases run on the same form, so they also show that an error goes away once its field is
    // right: the invoice error of the first case must be gone in the second.
    const struct {
        const char* invoice;
        const char* qty;
        const char* cost;
        const char* invoiceError;
        const char* qtyError;
        const char* costError;
    } cases[] = {
        {"12345678901234567890", "1", "0", "Invalid number", "", ""}, // does not fit 64 bits
        {"1", "", "0", "", "Required", ""},
        {"1", "1.2.3", "1..5", "", "Invalid number", "Invalid number"},
    };
    for (const auto& c : cases) {
        invoiceField(form)->setText(QString::fromUtf8(c.invoice));
        // Set from code to get past the field's validator, so that the check made on submit is
        // tested by itself.
        line->qtyField()->setText(QString::fromUtf8(c.qty));
        costField(line)->setText(QString::fromUtf8(c.cost));
        tab->submit();
        EXPECT_EQ(fieldError(invoiceBox(form)).toStdString(), c.invoiceError) << c.invoice;
        // The message belongs to the box around the field, so it is looked up from the field's
        // parent.
        EXPECT_EQ(fieldError(line->qtyField()->parentWidget()).toStdString(), c.qtyError) << c.qty;
        EXPECT_EQ(fieldError(costField(line)->parentWidget()).toStdString(), c.costError) << c.cost;
    }
    // The checks pass; the line still has no product.
    line->qtyField()->setText(QStringLiteral("1"));
    costField(line)->setText(QStringLiteral("0"));
    tab->submit();
    // The refusal shows on the form as a whole, unlike the errors above, which stand at their
    // fields. It is reached only when every field check has passed.
    EXPECT_EQ(form->error(), QStringLiteral("All line items must have a product selected."));
    // Gives a request sent by mistake time to arrive before the list of writes is checked.
    settle();
    EXPECT_TRUE(writes().empty());
}

TEST_F(PurchasesTabTest, AServerLineWithoutAProductStopsTheSave)
{
    Json p = serverPurchase;
    // A product missing from the reply becomes an empty id, not an unset one. The refusal has to
    // treat both as no product, or the order would be sent with an empty product_id.
    p["items"][1].erase("product_id");
    showTab();
    PurchaseForm* form = openWithPickLists(purchaseOf(p));
    EXPECT_EQ(form->lines()[1]->line().productId, QString());
    tab->submit();
    EXPECT_EQ(form->error(), QStringLiteral("All line items must have a product selected."));
    settle();
    EXPECT_TRUE(writes().empty());
}

TEST_F(PurchasesTabTest, TheOnlyLineHasNoRemoveButton)
{
    showTab();
    PurchaseForm* form = openWithPickLists();
    LineRows* rows = named<LineRows>(form, QStringLiteral("purchaseLines"));
    // isHidden() tells whether the button itself was hidden, whatever the state of the widgets
    // around it.
    EXPECT_TRUE(rows->removeButton(0)->isHidden());
    form->addLine();
    // With two lines either may go, so the button of the first line has to appear as well.
    EXPECT_FALSE(rows->removeButton(0)->isHidden());
    EXPECT_FALSE(rows->removeButton(1)->isHidden());
    type(costField(form->lines()[1]), QStringLiteral("9"));
    EXPECT_EQ(form->orderTotalLabel()->text(), QStringLiteral("Order Total: Ksh 9.00"));
    rows->removeButton(1)->click();
    ASSERT_EQ(form->lines().size(), 1u);
    // The 9.00 of the removed line leaves the order total at once, without an edit to the line
    // that stays.
    EXPECT_EQ(form->orderTotalLabel()->text(), QStringLiteral("Order Total: Ksh 0.00"));
    EXPECT_TRUE(rows->removeButton(0)->isHidden());
}

TEST_F(PurchasesTabTest, CancelDuringASlowSaveThenNewPurchaseKeepsTheNewForm)
{
    // Replaces the quick reply of the fixture. The 400 ms leave room to cancel the form and open
    // another while the save is still on its way.
    server.on("POST", "/purchases", Reply::json(Json{{"data", Json{{"id", "pur_9"}}}}, 201).after(std::chrono::milliseconds(400)));
    showTab();
    PurchaseForm* form = openWithPickLists();
    // setChosenId() picks the entry by its id, so neither an index nor an emitted signal is needed
    // here.
    form->supplierBox()->setChosenId(QStringLiteral("sup_1"));
    paymentBox(form)->setChosenId(QStringLiteral("pm_cash"));
    invoiceField(form)->setText(QStringLiteral("5"));
    productBox(form->lines()[0])->setChosenId(QStringLiteral("p1"));
    tab->submit();
    tab->submit(); // ignored while the first runs
    ASSERT_TRUE(form->isSaving());
    // During a save the two cancel buttons differ: the one in the header still works and the one
    // at the bottom does not.
    EXPECT_TRUE(form->headerCancel()->isEnabled());
    EXPECT_FALSE(test::named<TextButton>(form, "bottomCancel")->isEnabled());
    // Closes the form but does not call back the request, which is why a reply still arrives for a
    // form that is gone.
    form->headerCancel()->click();
    EXPECT_FALSE(tab->isFormOpen());
    strip(tab)->addButton()->click();
    ASSERT_TRUE(tab->isFormOpen());
    PurchaseForm* next = tab->form();
    // This text marks the new form. If the late reply reset or replaced it, the last check would
    // not find the 6.
    invoiceField(next)->setText(QStringLiteral("6"));
    // Counted while the slow save is still running, so the next list query can be put down to its
    // late success.
    const std::size_t before = listQueries().size();
    ASSERT_TRUE(spinUntil([&] { return listQueries().size() > before; })); // the late success still refreshes
    settle();
    // One write in all, which also shows that the second submit sent nothing.
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_TRUE(tab->isFormOpen());
    // The same object and not just an open form: the late reply must act only on the form that
    // started the save.
    EXPECT_EQ(tab->form(), next);
    EXPECT_FALSE(next->isSaving());
    EXPECT_EQ(invoiceField(next)->text(), QStringLiteral("6"));
}

TEST_F(PurchasesTabTest, DeleteAsksByInvoiceAndClosesOnlyItsOwnForm)
{
    showTab();
    // The form holds pur/1 while the first delete is for pur_2, so that delete must leave it open.
    tab->openEdit(purchaseOf(serverPurchase));
    confirmNextDelete();
    tab->deletePurchase(purchaseOf(purchases[1]));
    ASSERT_TRUE(spinUntil([&] { return writes().size() == 1u; }));
    EXPECT_EQ(writes()[0].path, "/purchases/pur_2");
    EXPECT_TRUE(question.contains(QStringLiteral("Delete Purchase")));
    EXPECT_TRUE(question.contains(QStringLiteral("Delete invoice #7? This cannot be undone.")));
    // Lets the reply to the delete be handled first; checked earlier, the form could still be open
    // only because nothing had happened yet.
    settle();
    EXPECT_TRUE(tab->isFormOpen());

    confirmNextDelete();
    tab->deletePurchase(purchaseOf(serverPurchase));
    // Deleting the purchase being edited closes its form, since there is nothing left to save to.
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    EXPECT_EQ(writes()[1].path, "/purchases/pur%2F1");
    // Neither delete leaves a message on the bar, unlike a product delete, which confirms itself
    // there.
    EXPECT_EQ(message(), QString());
}

TEST_F(PurchasesTabTest, NoPurchasesOffersNewPurchaseOnlyWhileTheFormIsClosed)
{
    // Set before the tab is shown, because the handler answers from these members when the first
    // request comes in.
    purchases = Json::array();
    count = 0;
    showTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Empty);
    EXPECT_EQ(body(tab)->message(), QStringLiteral("No purchases yet."));
    QWidget* action = named<QWidget>(body(tab), QStringLiteral("purchasesEmptyAdd"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isVisible());
    // Opening the form hides the button and leaves the list empty, so the body state stays the
    // same and only the offer to start a new purchase goes away until the form closes.
    tab->openCreate();
    EXPECT_FALSE(action->isVisible());
    tab->closeForm();
    EXPECT_TRUE(action->isVisible());
}

} // namespace
} // namespace orv::test

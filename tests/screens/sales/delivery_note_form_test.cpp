// Creating a delivery note at the loopback server: the debounced invoice search (one request
// for a burst, the text as typed, no "search" for an empty text, a failure keeping the results),
// linking an invoice (its lines, customer and notes; none for a walk-in; no items), unlinking,
// the newest of two picks winning, the optional keys of a catalogue line, and the created banner
// going with the note it names or when an edit opens.
#include "screens/sales/delivery_note_form.h"
#include "screens/sales/delivery_notes_tab.h"

#include "providers/app_state.h"
#include "sales_fixture.h"
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/catalog_line_edit.h"
#include "widgets/debounced_search_field.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/elided_label.h"
#include "widgets/form_banner.h"
#include "widgets/id_combo_box.h"
#include "widgets/line_rows.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

namespace orv::test {
namespace {

using sales::DeliveryNoteForm;
using sales::DeliveryNotesTab;

// The smallest customer the tests need: an id for the form to hold and a name for it to show.
Json customerJson(const char* id, const char* name) { return Json{{"id", id}, {"name", name}}; }

// Builds an invoice with two unlike lines. The first has a sku, a whole quantity and a tax of
// 7.6552 that must be rounded. The second has no sku and a quantity of 1.5, so the tests see both
// number formats and a missing item code.
Json invoiceWithItems(int number, Json customer)
{
    Json extra{{"items", Json::array({Json{{"id", "i1"}, {"product_id", "prd_1"}, {"product", {{"name", "Milk"}, {"sku", "MLK"}}},
                                           {"quantity", 2}, {"unit_price", 55.5}, {"discount", 1}, {"tax", 7.6552}},
                                      Json{{"id", "i2"}, {"product_id", "prd_2"}, {"product", {{"name", "Rice"}}},
                                           {"quantity", 1.5}, {"unit_price", 80}, {"discount", 0}, {"tax", 0}}})}};
    // A null customer leaves the key out altogether, which is how the tests make a walk-in
    // invoice: they pass Json().
    if (!customer.is_null())
        extra["customer"] = std::move(customer);
    return saleJson(number, "COMPLETED", std::move(extra));
}

// Answers each route the form uses with fixed data and shows a fresh tab per test. A test that
// needs another answer registers the same route again before the request goes out.
class DeliveryNoteFormTest : public SalesTabTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines after it use the inherited server and
        // window.
        SalesTabTest::SetUp();
        // The empty sku and the 16 percent rate are deliberate: later tests show that neither of
        // them reaches the created line.
        server.on("GET", "/products",
                  Reply::json(Json{{"products", Json::array({Json{{"id", "prd_9"}, {"name", "Bulk Salt"}, {"sku", ""},
                                                                  {"selling_price", 45.0}, {"tax_rate", 16.0}}})},
                                   {"total", 1}}));
        // openForm() waits for exactly two entries in the customer box, so adding a customer here
        // means changing the count there too.
        server.on("GET", "/customers",
                  Reply::json(Json{{"customers", Json::array({customerJson("c_1", "Grace Njeri"),
                                                              customerJson("c_2", "Otieno Hardware")})}}));
        server.on("GET", "/delivery-notes",
                  Reply::json(Json{{"delivery_notes", Json::array()}, {"pagination", {{"count", 0}, {"per", 20}}}}));
        // The search text picks the answer: "boom" fails with a 500, and any other text, or none,
        // finds invoices 1012 and 1013.
        server.on("GET", "/sales", [](const RecordedRequest& r) {
            if (queryValue(r, "search") == "boom")
                return Reply::json(Json{{"message", "Search is down"}}, 500);
            return Reply::json(salesPage(Json::array({invoiceWithItems(1012, customerJson("c_1", "Grace Njeri")),
                                                      saleJson(1013, "COMPLETED")}),
                                         2, 10));
        });
        // Three invoices for three cases: 1012 has a customer and two lines, 1013 gives the form
        // no lines to copy, and 1014 has lines but no customer.
        server.on("GET", "/sales/sal_1012", Reply::json(invoiceWithItems(1012, customerJson("c_1", "Grace Njeri"))));
        server.on("GET", "/sales/sal_1013", Reply::json(saleJson(1013, "COMPLETED")));
        server.on("GET", "/sales/sal_1014", Reply::json(invoiceWithItems(1014, Json())));
        // The reply carries no id, which is enough for tests that only look at the request. The
        // banner test replaces it with one that has an id.
        server.on("POST", "/delivery-notes", Reply::json(Json::object(), 201));
        // The tab is made after the routes, so whatever it requests on being shown finds an
        // answer. The window is its parent and deletes it.
        tab = new DeliveryNotesTab(&window);
        tab->resize(window.size());
        tab->show();
    }
    // Opens the create form and returns once products and customers have loaded, so tests can pick
    // either at once. The reference must not be used after a successful submit, because the tab
    // drops the form then.
    DeliveryNoteForm& openForm()
    {
        tab->openCreate();
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a reference. After a timeout the test therefore goes on.
        EXPECT_TRUE(spinUntil([&] {
            return appState().allProductsProvider.get().hasValue() && test::named<IdComboBox>(tab->form(), "deliveryNoteCustomer")->count() == 2;
        }));
        return *tab->form();
    }
    // Collects the invoice searches in order of arrival. The path must match exactly, so fetching
    // a single invoice such as /sales/sal_1012 is not counted.
    std::vector<RecordedRequest> searches() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == "GET" && r.path == "/sales")
                out.push_back(r);
        return out;
    }
    // Collects POST requests to any path, so an empty result means that nothing at all was posted.
    std::vector<RecordedRequest> posts() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == "POST")
                out.push_back(r);
        return out;
    }
    // Tells a key that is absent from one that is sent with an empty value, which comparing the
    // value with an empty text might not do.
    static bool hasKey(const RecordedRequest& r, const std::string& key)
    {
        for (const auto& [k, v] : r.queryItems)
            if (k == key)
                return true;
        return false;
    }
    // Picks an invoice and waits until it is linked. If one is linked already, the wait ends at
    // once with the old invoice, so call unlink() first. A timeout ends only this helper, not the
    // calling test.
    void link(DeliveryNoteForm& form, const char* id)
    {
        form.selectInvoice(QString::fromLatin1(id));
        ASSERT_TRUE(spinUntil([&] { return form.linkedInvoice().has_value(); }));
    }

    DeliveryNotesTab* tab = nullptr;
};

} // namespace

TEST_F(DeliveryNoteFormTest, ABurstOfTypingSendsOneSearchWithTheTextAsTyped)
{
    DeliveryNoteForm& form = openForm();
    test::named<DebouncedSearchField>(&form, "invoiceSearch")->setFocus();
    QTest::keyClicks(test::named<DebouncedSearchField>(&form, "invoiceSearch"), QStringLiteral(" gr"));
    QTest::qWait(150);
    // The second burst comes 150 ms after the first, while the first wait is still running, and
    // must restart that wait.
    QTest::keyClicks(test::named<DebouncedSearchField>(&form, "invoiceSearch"), QStringLiteral("ace "));
    EXPECT_TRUE(form.resultsOpen());
    QTest::qWait(250);
    // By now about 400 ms have passed since the first burst and 250 ms since the last. A delay
    // counted from the first key and shorter than 400 ms would already have sent a request.
    EXPECT_TRUE(searches().empty());
    ASSERT_TRUE(spinUntil([&] { return !searches().empty() && !form.isSearching(); }));
    // Leaves time for a second search to turn up, so the count of one below means something.
    QTest::qWait(450);
    ASSERT_EQ(searches().size(), 1u);
    EXPECT_EQ(queryValue(searches()[0], "page"), "1");
    EXPECT_EQ(queryValue(searches()[0], "page_size"), "10");
    // The spaces at both ends survive: the field sends the text untrimmed.
    EXPECT_EQ(queryValue(searches()[0], "search"), " grace ");
    EXPECT_EQ(form.invoiceResults().size(), 2u);

    // A failure is silent and keeps what was found.
    test::named<DebouncedSearchField>(&form, "invoiceSearch")->setText(QStringLiteral("boom"));
    // The count includes the earlier search, so two means that the failing one has reached the
    // server.
    ASSERT_TRUE(spinUntil([&] { return searches().size() == 2u && !form.isSearching(); }));
    QTest::qWait(50);
    EXPECT_EQ(form.invoiceResults().size(), 2u);
    EXPECT_FALSE(test::named<FormBanner>(&form, "deliveryNoteError")->isVisible());
}

TEST_F(DeliveryNoteFormTest, ATapOnTheClosedBoxSearchesWithoutText)
{
    DeliveryNoteForm& form = openForm();
    QTest::mouseClick(test::named<DebouncedSearchField>(&form, "invoiceSearch"), Qt::LeftButton);
    EXPECT_TRUE(form.resultsOpen());
    ASSERT_TRUE(spinUntil([&] { return !searches().empty() && !form.isSearching(); }));
    // The key itself must be missing; an empty "search" value would fail here.
    EXPECT_FALSE(hasKey(searches()[0], "search"));
    // Tapping the open box does nothing more.
    QTest::mouseClick(test::named<DebouncedSearchField>(&form, "invoiceSearch"), Qt::LeftButton);
    // Half a second is longer than a debounced search needs, so a request caused by the second
    // click would have arrived.
    QTest::qWait(500);
    EXPECT_EQ(searches().size(), 1u);
}

TEST_F(DeliveryNoteFormTest, TheInvoicesFoundArePaintedAndAClickLinksOne)
{
    DeliveryNoteForm& form = openForm();
    form.tapSearch();
    ASSERT_TRUE(spinUntil([&] { return form.invoiceResults().size() == 2u && !form.isSearching(); }));
    settle();
    // The pointer is kept to prove further down that the second search refills this very list
    // instead of building a new one.
    auto* list = test::named<QWidget>(&form, "invoiceResults")->findChild<QListView*>(QStringLiteral("invoiceResultList"));
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = list->model();
    // Every change the list makes from here on keeps the model's contract.
    QAbstractItemModelTester modelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model->rowCount(), 2);
    // No child widgets in the viewport means that the rows are drawn from the model, so their
    // number does not add widgets.
    EXPECT_TRUE(list->viewport()->findChildren<QWidget*>().isEmpty());
    // Painted rows have no label to read, so the text is checked through the role that screen
    // readers use.
    EXPECT_TRUE(model->index(0, 0).data(Qt::AccessibleTextRole).toString().startsWith(QStringLiteral("Invoice #")));
    EXPECT_LE(list->height(), DeliveryNoteForm::kResultsMaxHeight);

    // A new search fills the same list; however many invoices come, none is a widget.
    server.on("GET", "/sales", [](const RecordedRequest&) {
        // The first two invoices stay as they were and 1998 follow, 2000 in all, so row 1 is still
        // invoice 1013.
        Json many = Json::array({invoiceWithItems(1012, customerJson("c_1", "Grace Njeri")), saleJson(1013, "COMPLETED")});
        for (int i = 0; i < 1998; ++i)
            many.push_back(saleJson(2000 + i, "COMPLETED"));
        return Reply::json(salesPage(std::move(many), 2000, 10));
    });
    test::named<DebouncedSearchField>(&form, "invoiceSearch")->setText(QStringLiteral("grace"));
    ASSERT_TRUE(spinUntil([&] { return searches().size() == 2u && !form.isSearching(); }));
    settle();
    EXPECT_EQ(test::named<QWidget>(&form, "invoiceResults")->findChild<QListView*>(QStringLiteral("invoiceResultList")), list);
    EXPECT_EQ(list->model(), model);
    EXPECT_EQ(model->rowCount(), 2000);
    EXPECT_TRUE(list->viewport()->findChildren<QWidget*>().isEmpty());
    // Two rows only had to stay within the maximum height; 2000 rows must fill it exactly and
    // scroll.
    EXPECT_EQ(list->height(), DeliveryNoteForm::kResultsMaxHeight);

    const QModelIndex second = model->index(1, 0);
    // The id is copied before the click because linking empties the results.
    const QString id = form.invoiceResults().at(1).id;
    // Item views take mouse input on their viewport, and visualRect() is given in the viewport's
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    ASSERT_TRUE(spinUntil([&] { return form.linkedInvoice().has_value(); }));
    EXPECT_EQ(form.linkedInvoice()->id, id);
}

TEST_F(DeliveryNoteFormTest, LinkingCopiesTheLinesCustomerAndNotesAndUnlinkClearsThem)
{
    DeliveryNoteForm& form = openForm();
    form.tapSearch();
    ASSERT_TRUE(spinUntil([&] { return form.invoiceResults().size() == 2u; }));
    link(form, "sal_1012");
    // Linking ends the search: the box closes, its text goes and the results are dropped.
    EXPECT_FALSE(form.resultsOpen());
    EXPECT_TRUE(test::named<DebouncedSearchField>(&form, "invoiceSearch")->text().isEmpty());
    EXPECT_TRUE(form.invoiceResults().empty());
    EXPECT_EQ(form.customerId(), QStringLiteral("c_1"));
    EXPECT_EQ(test::named<QLabel>(&form, "lockedCustomerName")->text(), QStringLiteral("Grace Njeri"));
    EXPECT_EQ(test::named<QLabel>(&form, "linkedInvoiceTitle")->text(), QStringLiteral("Invoice #1012"));
    EXPECT_EQ(test::named<QPlainTextEdit>(&form, "deliveryNoteNotes")->toPlainText(), QStringLiteral("Delivery for Invoice #1012"));
    ASSERT_EQ(form.lineCount(), 2);
    EXPECT_EQ(test::named<QLabel>(form.line(0), "deliveryLineChosen")->text(), QStringLiteral("Milk"));
    EXPECT_EQ(test::named<QLineEdit>(form.line(0), "deliveryLineItemCode")->text(), QStringLiteral("MLK"));
    // A whole quantity is shown without decimals and a broken one with two: 2 gives "2", and 1.5
    // on the next line gives "1.50".
    EXPECT_EQ(test::named<DecimalLineEdit>(form.line(0), "deliveryLineQty")->text(), QStringLiteral("2"));
    // The invoice line has no unit, so this is the default of a new line.
    EXPECT_EQ(test::named<QLineEdit>(form.line(0), "deliveryLineUnit")->text(), QStringLiteral("PCS"));
    EXPECT_EQ(test::named<DecimalLineEdit>(form.line(0), "deliveryLinePrice")->text(), QStringLiteral("55.50"));
    EXPECT_EQ(test::named<DecimalLineEdit>(form.line(0), "deliveryLineDiscount")->text(), QStringLiteral("1.00"));
    // The invoice's 7.6552 is rounded to two decimals.
    EXPECT_EQ(test::named<DecimalLineEdit>(form.line(0), "deliveryLineTax")->text(), QStringLiteral("7.66"));
    EXPECT_EQ(test::named<DecimalLineEdit>(form.line(1), "deliveryLineQty")->text(), QStringLiteral("1.50"));
    EXPECT_TRUE(test::named<QLineEdit>(form.line(1), "deliveryLineItemCode")->text().isEmpty());

    form.submit();
    ASSERT_TRUE(spinUntil([&] { return posts().size() == 1u; }));
    const Json body = Json::parse(posts()[0].body);
    EXPECT_EQ(body["customer_id"], "c_1");
    EXPECT_EQ(body["invoice_id"], "sal_1012");
    EXPECT_EQ(body["notes"], "Delivery for Invoice #1012");
    EXPECT_EQ(body["items"].size(), 2u);
    EXPECT_FALSE(body["items"][1].contains("item_code"));
    // The form goes away only after the server has accepted the note. From here on `form` is
    // dangling, which is why the second half opens a new one.
    ASSERT_TRUE(spinUntil([&] { return tab->form() == nullptr; }));
    EXPECT_EQ(test::named<SuccessBanner>(tab, "deliveryNotesSuccess")->text(), QStringLiteral("Delivery note created successfully."));

    // Unlink clears the customer, notes typed after linking, and the lines.
    DeliveryNoteForm& next = openForm();
    link(next, "sal_1012");
    test::named<QPlainTextEdit>(&next, "deliveryNoteNotes")->setPlainText(QStringLiteral("typed later"));
    next.unlink();
    EXPECT_FALSE(next.linkedInvoice());
    EXPECT_EQ(next.customerId(), std::nullopt);
    EXPECT_TRUE(test::named<QPlainTextEdit>(&next, "deliveryNoteNotes")->toPlainText().isEmpty());
    // The form keeps one blank line rather than none, so there is still a row to type in.
    ASSERT_EQ(next.lineCount(), 1);
    EXPECT_TRUE(test::named<CatalogLineEdit>(next.line(0), "catalogLineEdit")->text().isEmpty());
    // isVisibleTo() asks whether the box is hidden within the form, whatever the state of the
    // window. The box takes the place of the locked name again.
    EXPECT_TRUE(test::named<IdComboBox>(&next, "deliveryNoteCustomer")->isVisibleTo(&next));
}

TEST_F(DeliveryNoteFormTest, AWalkInInvoiceLocksNoCustomerAndAnInvoiceWithoutItemsGivesOneEmptyLine)
{
    DeliveryNoteForm& form = openForm();
    link(form, "sal_1014");
    EXPECT_EQ(test::named<QLabel>(&form, "lockedCustomerName")->text(), QStringLiteral("Walk-in Customer"));
    EXPECT_EQ(form.customerId(), std::nullopt);
    form.submit();
    // The refusal is there as soon as submit() returns, so no waiting is needed and nothing is
    // sent.
    EXPECT_EQ(test::named<FormBanner>(&form, "deliveryNoteError")->text(), QStringLiteral("Please select a customer."));
    EXPECT_TRUE(posts().empty());

    // Without unlinking first, link() would return at once with invoice 1014 still in place.
    form.unlink();
    link(form, "sal_1013");
    ASSERT_EQ(form.lineCount(), 1);
    EXPECT_TRUE(test::named<CatalogLineEdit>(form.line(0), "catalogLineEdit")->text().isEmpty());
    EXPECT_EQ(test::named<DecimalLineEdit>(form.line(0), "deliveryLineQty")->text(), QStringLiteral("1"));
}

TEST_F(DeliveryNoteFormTest, OfTwoPicksTheNewestWins)
{
    // Delays the first pick by 300 ms so that its answer would come after that of the second pick.
    server.on("GET", "/sales/sal_1014", Reply::json(invoiceWithItems(1014, Json())).after(std::chrono::milliseconds(300)));
    DeliveryNoteForm& form = openForm();
    form.selectInvoice(QStringLiteral("sal_1014"));
    form.selectInvoice(QStringLiteral("sal_1013"));
    ASSERT_TRUE(spinUntil([&] { return form.linkedInvoice().has_value(); }));
    // Outlasts the 300 ms delay, so a late answer for 1014 would have had its chance to overwrite
    // 1013.
    QTest::qWait(450);
    EXPECT_EQ(form.linkedInvoice()->saleNumber, 1013);
    EXPECT_EQ(test::named<QPlainTextEdit>(&form, "deliveryNoteNotes")->toPlainText(), QStringLiteral("Delivery for Invoice #1013"));
    // Invoice 1014 has two lines, so a single line shows that none of it was mixed in.
    EXPECT_EQ(form.lineCount(), 1);
}

TEST_F(DeliveryNoteFormTest, AnEmptySkuAndAClearedUnitAreLeftOut)
{
    DeliveryNoteForm& form = openForm();
    test::named<IdComboBox>(&form, "deliveryNoteCustomer")->setCurrentIndex(1);
    // A combo box emits activated() only when the user chooses, not on setCurrentIndex(), so the
    // test sends the signal itself.
    emit test::named<IdComboBox>(&form, "deliveryNoteCustomer")->activated(1);
    EXPECT_EQ(form.customerId(), QStringLiteral("c_2"));
    auto* row = form.line(0);
    test::named<CatalogLineEdit>(row, "catalogLineEdit")->setFocus();
    QTest::keyClicks(test::named<CatalogLineEdit>(row, "catalogLineEdit"), QStringLiteral("salt"));
    // The lower-case "salt" finds "Bulk Salt", so the match ignores case and need not start at the
    // first letter.
    ASSERT_EQ(test::named<CatalogLineEdit>(row, "catalogLineEdit")->suggestions().size(), 1u);
    test::named<CatalogLineEdit>(row, "catalogLineEdit")->chooseSuggestion(0);
    EXPECT_EQ(test::named<QLabel>(row, "deliveryLineChosen")->text(), QStringLiteral("Bulk Salt"));
    EXPECT_EQ(test::named<DecimalLineEdit>(row, "deliveryLinePrice")->text(), QStringLiteral("45.00"));
    EXPECT_EQ(test::named<DecimalLineEdit>(row, "deliveryLineTax")->text(), QStringLiteral("0")); // the rate is not used
    test::named<QLineEdit>(row, "deliveryLineUnit")->clear();
    test::named<DecimalLineEdit>(row, "deliveryLineQty")->setText(QStringLiteral("2"));
    form.submit();
    ASSERT_TRUE(spinUntil([&] { return posts().size() == 1u; }));
    // Compared as text, so the order of the keys counts too. 2 x 45 gives 90, and neither
    // "item_code" nor "unit" appears in the line.
    EXPECT_EQ(posts()[0].body,
              R"({"customer_id":"c_2","subtotal":90.0,"tax":0.0,"discount":0.0,"total":90.0,"items":[{"product_id":"prd_9",)"
              R"("product_name":"Bulk Salt","quantity":2.0,"unit_price":45.0,"discount":0.0,"tax":0.0,"total":90.0}]})");
}

TEST_F(DeliveryNoteFormTest, AChosenNameTooLongForItsCellEndsInAnEllipsis)
{
    DeliveryNoteForm& form = openForm();
    ApiProduct product;
    product.id = QStringLiteral("prd_long");
    product.name = QStringLiteral("Coarse sea salt for industrial water softeners, fifty kilogram woven bag");
    product.sellingPrice = 45;
    form.line(0)->choose(product);
    // The cut depends on the width of the label, so it is checked only after the layout has
    // settled.
    settle();
    auto* chosen = test::named<ElidedLabel>(form.line(0), "deliveryLineChosen");
    ASSERT_NE(chosen, nullptr);
    // text() keeps the full name; only shownText() is shortened to fit.
    EXPECT_EQ(chosen->text(), product.name);
    EXPECT_TRUE(chosen->shownText().endsWith(QChar(0x2026))) << chosen->shownText().toStdString();
    // Choosing again on the same row must reuse the label and recompute the cut, so the short name
    // appears whole.
    form.line(0)->choose([] {
        ApiProduct p;
        p.id = QStringLiteral("prd_9");
        p.name = QStringLiteral("Salt");
        return p;
    }());
    settle();
    EXPECT_EQ(chosen->shownText(), QStringLiteral("Salt"));
}

TEST_F(DeliveryNoteFormTest, TheCreatedBannerGoesWithItsNoteOrWhenAnEditOpens)
{
    // The reply now names the note, which lets the tab tell a later deletion of dn_9 from that of
    // another note.
    server.on("POST", "/delivery-notes", Reply::json(Json{{"id", "dn_9"}, {"delivery_note_number", 9}}, 201));
    server.onPrefix("DELETE", "/delivery-notes/", Reply::json(Json::object()));
    // Creates a note and waits for its banner. An ASSERT that fails in here leaves only the
    // lambda, and the test carries on.
    const auto create = [&] {
        DeliveryNoteForm& form = openForm();
        link(form, "sal_1012");
        // Counted before submitting, so the wait below ends only when the list has been fetched
        // again after the creation.
        const int listed = server.requestCount("GET", "/delivery-notes");
        form.submit();
        ASSERT_TRUE(spinUntil([&] { return tab->form() == nullptr && server.requestCount("GET", "/delivery-notes") > listed; }));
        ASSERT_TRUE(test::named<SuccessBanner>(tab, "deliveryNotesSuccess")->isVisible());
    };
    // Only the id matters for the banner, so the note needs no other fields and does not have to
    // be in the list.
    const auto remove = [&](const char* id) {
        ApiDeliveryNote note;
        note.id = QString::fromLatin1(id);
        deleteThrough(tab, note, "/delivery-notes/", "/delivery-notes");
    };
    create();
    remove("dn_8");
    EXPECT_TRUE(test::named<SuccessBanner>(tab, "deliveryNotesSuccess")->isVisible());
    remove("dn_9");
    EXPECT_FALSE(test::named<SuccessBanner>(tab, "deliveryNotesSuccess")->isVisible());

    // The deletion hid the banner, so a second note is created to bring it back before the edit
    // opens.
    create();
    ApiDeliveryNote other;
    other.id = QStringLiteral("dn_8");
    tab->startEdit(other);
    EXPECT_FALSE(test::named<SuccessBanner>(tab, "deliveryNotesSuccess")->isVisible());
}

} // namespace orv::test

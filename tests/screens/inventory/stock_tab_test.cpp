// The stock tab against the loopback service: rows and pills, the form's checks, the body as
// received, what a successful record refreshes (and what it does not), a late reply for a form
// closed meanwhile, and the error view for a malformed date.
#include "screens/inventory/stock_tab.h"

#include "inventory_fixture.h"
#include "widgets/busy_slot.h"
#include "widgets/doc_table.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/spinner.h"
#include "widgets/text_button.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace orv::test {
namespace {

using inventory::StockTab;

// The list's parts, found by the names the list kit gives them.
ListStateView* body(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("adjustmentsState")); }
QLabel* countLabel(QObject* tab) { return named<QLabel>(tab, QStringLiteral("adjustmentsCount")); }
Pager* pager(QObject* tab) { return named<Pager>(tab, QStringLiteral("adjustmentsPager")); }
DocTable* table(QObject* tab) { return named<DocTable>(tab, QStringLiteral("adjustmentsTable")); }

// Tests shape the service's answer by changing adjustments or count before showTab(), because the
// route reads both members when a request arrives.
class StockTabTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        // The count is sent apart from the rows. By default two rows travel with a count of 1,
        // which shows whether the tab prints the service's count or counts its own rows.
        server.on("GET", "/stock-adjustments", [this](const RecordedRequest&) {
            std::lock_guard lock(mutex);
            return Reply::json(Json{{"adjustments", adjustments}, {"pagination", Json{{"count", count}, {"page", 1}}}});
        });
    }

    StockTab* showTab()
    {
        tab = showInWindow(new StockTab);
        // The wait ends on anything but Loading, an error included, so a test that needs rows must
        // check for Content itself. EXPECT is used because ASSERT can't stand in a function that
        // returns a value.
        EXPECT_TRUE(spinUntil([&] { return body(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }

    // An empty query counts GETs of the path whatever their query; otherwise the query must match
    // exactly. The result is a running total, so a test notes it beforehand and compares.
    int gets(const std::string& path, const std::string& query = {}) const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == "GET" && r.path == path && (query.empty() || r.query == query);
        return n;
    }

    // Bodies come in the order the server lists its requests, so posts()[1] is the second record
    // sent.
    std::vector<std::string> posts() const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.method == "POST" && r.path == "/stock-adjustments")
                out.push_back(r.body);
        return out;
    }

    void openWithProducts()
    {
        tab->openForm();
        // The box is tested for null before its entries are counted, and the wait lasts until
        // there is a product to choose. A failed ASSERT leaves just this helper; the calling test
        // goes on.
        ASSERT_TRUE(spinUntil([&] { return tab->productBox() && tab->productBox()->count() > 0; }));
    }

    // The first row has a value for each column. The second has no product, reason or notes and
    // carries an unknown type, so it runs the fallbacks.
    Json adjustments = Json::array({Json{{"product", Json{{"name", "Milk"}, {"sku", "MLK-1"}}},
                                         {"type", "ADDITION"},
                                         {"quantity", 5.0},
                                         {"reason", "Delivery"},
                                         {"notes", "Box 3"},
                                         {"created_at", "2026-03-05T07:04:00Z"}},
                                    Json{{"type", "TRANSFER"}, {"quantity", 2.5}, {"created_at", "2026-03-06T18:30:00Z"}}});
    long long count = 1;
    // Set by showTab(), which therefore has to come before openWithProducts() or a direct use of
    // the tab.
    StockTab* tab = nullptr;
};

TEST_F(StockTabTest, RowsCountAndPills)
{
    showTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Content);
    // Two rows are shown, yet the label says 1 because that is the count the service sent.
    EXPECT_EQ(countLabel(tab)->text(), QStringLiteral("1 adjustment"));
    EXPECT_EQ(table(tab)->cellText(0, 0), QStringLiteral("Mar 5, 2026\n07:04"));
    EXPECT_EQ(table(tab)->cellText(0, 1), QStringLiteral("Milk"));
    EXPECT_EQ(table(tab)->cell(0, 1).subtitle, QStringLiteral("MLK-1"));
    EXPECT_EQ(table(tab)->cellText(0, 2), QStringLiteral("Addition"));
    EXPECT_EQ(table(tab)->cellText(0, 3), QStringLiteral("5"));
    EXPECT_EQ(table(tab)->cellText(0, 4), QStringLiteral("Delivery — Box 3"));
    EXPECT_EQ(table(tab)->cellText(1, 1), QStringLiteral("—"));
    EXPECT_EQ(table(tab)->cellText(1, 2), QStringLiteral("Correction")); // an unknown type
    EXPECT_EQ(table(tab)->cell(1, 2).look->text.rgba(), 0xFF2563EBu);
    EXPECT_EQ(table(tab)->cellText(1, 3), QStringLiteral("2.5"));
    // A count of 1 fits on one page, so the pager stays hidden even though its form is already
    // set.
    EXPECT_FALSE(pager(tab)->isShown());
    EXPECT_EQ(pager(tab)->form(), Pager::Form::PageOf);
}

TEST_F(StockTabTest, TwentyOneRowsMakeTwoPagesByDefault)
{
    // The reply carries no page size, so the division uses the client's own: with 20 to a page, 21
    // rounds up to 2 pages. The two rows sent stay the same.
    count = 21;
    showTab();
    EXPECT_EQ(pager(tab)->pages(), 2);
    EXPECT_EQ(pager(tab)->text(), QStringLiteral("Page 1 of 2"));
}

// An adjustment sent without its time shows a dash, never the time the page was read.
TEST_F(StockTabTest, AnAdjustmentWithoutItsTimeShowsADash)
{
    // A time can be missing in two ways, with no key at all or with a null, and both must lead to
    // the same dash.
    adjustments[0].erase("created_at");
    adjustments[1]["created_at"] = nullptr;
    showTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Content);
    EXPECT_EQ(table(tab)->cellText(0, 0), QStringLiteral("—"));
    EXPECT_EQ(table(tab)->cellText(1, 0), QStringLiteral("—"));
}

TEST_F(StockTabTest, MalformedDateShowsTheErrorView)
{
    // One unreadable date puts the whole list in the error view, although the second row is well
    // formed. A missing date, by contrast, costs just a dash in its own cell.
    adjustments[0]["created_at"] = "not a date";
    showTab();
    EXPECT_EQ(body(tab)->state(), ListStateView::State::Error);
}

TEST_F(StockTabTest, FormChecksAndMessages)
{
    showTab();
    openWithProducts();
    EXPECT_EQ(tab->productBox()->itemText(0), QStringLiteral("Product 1 (stock: 11)"));
    // Nothing is chosen yet, so the filled product box alone must not count as a choice.
    tab->submit();
    EXPECT_EQ(fieldError(tab->productBoxField()), QStringLiteral("Required"));
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"0", "Must be > 0"},
                 {"1.2.3", "Must be > 0"},
                 {"", "Required"},
                 {"100000000000000000000", "Must be > 0"}}; // twenty digits: none the client holds
    tab->productBox()->setCurrentIndex(0);
    // Qt emits activated when a user picks an entry, not on setCurrentIndex, so the test sends the
    // signal itself to make the choice look like a user's.
    emit tab->productBox()->activated(0);
    // With a product chosen, the quantity is what stands in the way. The empty text follows
    // "1.2.3", so the message has to change back to "Required" and can't be left over from the
    // submit before.
    for (const auto& c : cases) {
        tab->quantityField()->setText(QString::fromLatin1(c.text));
        tab->submit();
        EXPECT_EQ(fieldError(tab->quantityBoxField()).toStdString(), c.message) << c.text;
    }
    // Gives a request sent by mistake time to reach the server before the check that there was
    // none.
    settle();
    EXPECT_TRUE(posts().empty());
    // Index 2 is the correction, as the new label shows and as the body in the next test confirms.
    tab->typeBox()->setCurrentIndex(2);
    EXPECT_EQ(tab->quantityLabel(), QStringLiteral("Set To *"));
}

TEST_F(StockTabTest, RecordSendsTheBodyAndRefreshesBothLists)
{
    server.on("POST", "/stock-adjustments", Reply::json(Json{{"id", "a9"}}, 201));
    showTab();
    // The products tab's page, held as that tab holds it: a record must fetch it again.
    Query<ProductsListResponse> productsPage = appState().productsFamily(PageSearch{1, QString()});
    // Held to the end of the test so the page still has a watcher when the record succeeds; the
    // wait below lets its first load finish before the counting starts.
    const Subscription productsWatch = productsPage.subscribe([] {});
    ASSERT_TRUE(spinUntil([&] { return !productsPage.get().isLoading(); }));
    // The products page and the form's pick-list share the path /products and differ in their
    // query, so the pick-list's query is left out of this count.
    const auto productPageGets = [&] {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == "GET" && r.path == "/products" && r.query != "page=1&page_size=500";
        return n;
    };
    const int pageGetsBefore = productPageGets();
    ASSERT_GE(pageGetsBefore, 1);
    openWithProducts();
    tab->productBox()->setChosenId(QStringLiteral("p1"));
    tab->typeBox()->setCurrentIndex(2);
    tab->quantityField()->setText(QStringLiteral("5"));
    tab->reasonField()->setText(QStringLiteral(" Count "));
    // Both totals are taken right before the submit, so the first loads of the tab and the form
    // aren't mistaken for a refresh.
    const int adjustmentsBefore = gets("/stock-adjustments");
    const int pickLists = gets("/products", "page=1&page_size=500");
    EXPECT_EQ(pickLists, 1);
    tab->submit();
    // A closed form is the sign of success. The refetches may still be on their way at that point,
    // which is why the checks on them wait.
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    ASSERT_EQ(posts().size(), 1u);
    // " Count " is sent trimmed, and the untouched notes field sends no key.
    EXPECT_EQ(posts()[0], R"({"product_id":"p1","type":"CORRECTION","quantity":5.0,"reason":"Count"})");
    EXPECT_TRUE(spinUntil([&] { return gets("/stock-adjustments") > adjustmentsBefore; }));
    EXPECT_TRUE(spinUntil([&] { return productPageGets() > pageGetsBefore; }));
    settle();
    // The form's product pick-list isn't fetched again by a record. The settle() before it lets a
    // late request show up first.
    EXPECT_EQ(gets("/products", "page=1&page_size=500"), pickLists);

    // Blank notes go as an empty text.
    tab->openForm();
    tab->productBox()->setChosenId(QStringLiteral("p1"));
    tab->notesField()->setText(QStringLiteral("  "));
    tab->submit();
    ASSERT_TRUE(spinUntil([&] { return posts().size() == 2; }));
    // The earlier form had a correction of 5, but this body says ADDITION and 1.0: reopening
    // starts from the defaults and keeps nothing from the last record.
    EXPECT_EQ(posts()[1], R"({"product_id":"p1","type":"ADDITION","quantity":1.0,"notes":""})");
}

TEST_F(StockTabTest, TheFormStandsOnAWhiteCardInTheInlineFieldLookWithAWhiteSpinnerWhileSaving)
{
    // The delay of 300 ms keeps the save running while the spinner is inspected; an instant reply
    // could close the form first.
    server.on("POST", "/stock-adjustments", Reply::json(Json{{"id", "a9"}}, 201).after(std::chrono::milliseconds(300)));
    showTab();
    openWithProducts();
    auto* form = named<QFrame>(tab, QStringLiteral("stockForm"));
    EXPECT_EQ(form->property("orvRole").toString(), QStringLiteral("card"));
    // A white ground inside the card's edge, on the pale page.
    const QImage img = form->grab().toImage().scaled(form->size());
    // The grab was scaled back to the widget's own size, so on a screen with a pixel ratio of 2
    // this is still 4 logical pixels down rather than 2.
    EXPECT_EQ(img.pixelColor(form->width() / 2, 4), QColor(Qt::white));
    for (QWidget* field : std::initializer_list<QWidget*>{tab->productBox(), tab->typeBox(), tab->quantityField(),
                                                          tab->reasonField(), tab->notesField()}) {
        EXPECT_EQ(field->property("fieldLook").toString(), QStringLiteral("inline")) << field->objectName().toStdString();
        // The caption is sought under the field's parent, so a field has to share its box with its
        // own label. The ASSERT below stops before a missing one is used.
        auto* caption = field->parentWidget()->findChild<QLabel*>(QStringLiteral("fieldLabel"));
        ASSERT_NE(caption, nullptr) << field->objectName().toStdString();
        EXPECT_EQ(caption->font().pixelSize(), 13) << field->objectName().toStdString();
    }
    tab->quantityField()->setFocus();
    settle();
    saveShot(window.grab().toImage(), QStringLiteral("stock_form_card"));

    tab->productBox()->setChosenId(QStringLiteral("p1"));
    auto* record = named<PrimaryButton>(tab, QStringLiteral("stockRecord"));
    // A real click tests the button's connection as well. The saving state must be there as soon
    // as the click returns, before the reply arrives.
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_TRUE(tab->isSaving());
    EXPECT_TRUE(record->isVisible());
    auto* spinner = record->findChild<Spinner*>(QStringLiteral("busySpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->color(), QColor(Qt::white));
    saveShot(window.grab().toImage(), QStringLiteral("stock_form_saving"));
    // Waits for the delayed reply, so the test doesn't end in the middle of the save.
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
}

TEST_F(StockTabTest, CancelDuringASlowRecordLeavesTheNextFormAlone)
{
    // The refusal comes after 400 ms, which leaves time to cancel the first form and open a second
    // while the request is still running.
    server.on("POST", "/stock-adjustments", Reply::json(Json{{"message", "Too late"}}, 422).after(std::chrono::milliseconds(400)));
    showTab();
    openWithProducts();
    tab->productBox()->setChosenId(QStringLiteral("p1"));
    tab->submit();
    ASSERT_TRUE(tab->isSaving());
    // During a save the header's cancel is the way out; the bottom one is disabled.
    EXPECT_TRUE(tab->headerCancel()->isEnabled());
    EXPECT_FALSE(tab->bottomCancel()->isEnabled());
    tab->headerCancel()->click();
    EXPECT_FALSE(tab->isFormOpen());
    tab->openForm();
    ASSERT_TRUE(tab->isFormOpen());
    EXPECT_FALSE(tab->isSaving());
    // The refusal belongs to the closed form, so it appears as a general message. The new form
    // must stay open, not saving, with an empty error line and a usable record button.
    ASSERT_TRUE(spinUntil([&] { return message() == QStringLiteral("Too late"); }));
    EXPECT_TRUE(tab->isFormOpen());
    EXPECT_FALSE(tab->isSaving());
    EXPECT_EQ(tab->formError(), QString());
    EXPECT_TRUE(tab->recordButton()->isEnabled());
}

} // namespace
} // namespace orv::test

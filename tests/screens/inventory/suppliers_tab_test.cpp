// The suppliers tab against the loopback service: rows and the count, the bodies as received,
// both refreshes seen at the service, the empty view's button with the form open, what a delete
// does to the form, and a late reply for a form closed meanwhile.
#include "screens/inventory/suppliers_tab.h"

#include "inventory_fixture.h"
#include "support/find_named.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/form_field.h"
#include "widgets/inline_form_card.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"
#include "widgets/spinner.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace orv::test {
namespace {

using inventory::SuppliersTab;

// The parts the tests reach, found by their object names.
QLineEdit* emailField(inventory::SuppliersTab* w)
{
    // The lookup starts from the form on each call, so a test that closes and reopens the form
    // gets the field of the current one.
    return named<QLineEdit>(w->form(), QStringLiteral("supplierEmail"));
}
// The box around the name field, where fieldError() reads the message; nameField() below is the
// input itself.
QWidget* nameBox(inventory::SuppliersTab* w) { return named<QWidget>(w->form(), QStringLiteral("supplierNameBox")); }
QLineEdit* nameField(inventory::SuppliersTab* w) { return named<QLineEdit>(w->form(), QStringLiteral("supplierName")); }
QPlainTextEdit* notesField(inventory::SuppliersTab* w)
{
    return named<QPlainTextEdit>(w->form(), QStringLiteral("supplierNotes"));
}
QLineEdit* phoneField(inventory::SuppliersTab* w)
{
    return named<QLineEdit>(w->form(), QStringLiteral("supplierPhone"));
}
QLineEdit* pinField(inventory::SuppliersTab* w) { return named<QLineEdit>(w->form(), QStringLiteral("supplierPin")); }

// The list's parts, found by the names the list kit gives them.
ListStateView* body(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("suppliersState")); }
QLabel* countLabel(QObject* tab) { return named<QLabel>(tab, QStringLiteral("suppliersCount")); }
Pager* pager(QObject* tab) { return named<Pager>(tab, QStringLiteral("suppliersPager")); }
SearchStrip* strip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("suppliersStrip")); }
DocTable* table(QObject* tab) { return named<DocTable>(tab, QStringLiteral("suppliersTable")); }

// The list route answers from the suppliers member, while the write routes give fixed replies and
// leave that member alone. A saved or deleted supplier thus doesn't change the rows; refreshes are
// seen by counting GETs.
class SuppliersTabTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        server.on("GET", "/suppliers", [this](const RecordedRequest& r) {
            std::lock_guard lock(mutex);
            const std::string search = param(r, "search");
            Json rows = Json::array();
            // The search is a plain, case-sensitive match within the name, and the count sent is
            // that of the matching rows: "zz" gives no rows and a count of 0.
            for (const auto& s : suppliers)
                if (search.empty() || s["name"].get<std::string>().find(search) != std::string::npos)
                    rows.push_back(s);
            return Reply::json(Json{{"suppliers", rows}, {"pagination", Json{{"count", rows.size()}, {"page", 1}, {"per", 15}}}});
        });
        server.on("POST", "/suppliers", Reply::json(Json{{"data", Json{{"id", "sup_new"}}}}, 201));
        // Edits and deletes carry the id in the path, so these routes match by prefix and accept
        // whichever supplier a test uses.
        server.onPrefix("PUT", "/suppliers/", Reply::json(Json::object()));
        server.onPrefix("DELETE", "/suppliers/", Reply::json(Json{{"message", "Supplier deleted"}}));
    }

    SuppliersTab* showTab()
    {
        tab = showInWindow(new SuppliersTab);
        // The wait ends on content, the empty view or an error alike, so the tests check the state
        // they need.
        EXPECT_TRUE(spinUntil([&] { return body(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }

    // The query tells two readers of /suppliers apart: "page=1&per=15" is the tab's list,
    // "page=1&per=200" the pick-list of the purchase form.
    int gets(const std::string& query) const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == "GET" && r.path == "/suppliers" && r.query == query;
        return n;
    }

    // Takes in everything that isn't a GET, so a check on the size also catches a write with the
    // wrong method.
    std::vector<RecordedRequest> writes() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method != "GET")
                out.push_back(r);
        return out;
    }

    // Just the id and the name are set; a test adds the other values it needs.
    static ApiSupplier supplier(const char* id, const char* name)
    {
        ApiSupplier s;
        s.id = QString::fromUtf8(id);
        s.name = QString::fromUtf8(name);
        return s;
    }

    // Answers the next delete question with yes.
    void confirmNextDelete()
    {
        // Must be called before deleteSupplier(). The timer fires from a running event loop,
        // whether the dialog runs its own or the test is already waiting. If no dialog is there by
        // then, nothing is accepted and the test's next wait fails.
        QTimer::singleShot(50, [this] {
            if (auto* d = window.findChild<ConfirmDeleteDialog*>()) {
                // The labels are read before accept(), while the dialog is still up. The bars keep
                // neighbouring texts from running together.
                for (QLabel* l : d->findChildren<QLabel*>())
                    question += l->text() + QLatin1Char('|');
                d->accept();
            }
        });
    }

    // The first supplier has no e-mail and the second has neither PIN nor notes, so both give
    // dashes. The slash in "sup/2" tests how an id is put into a path.
    Json suppliers = Json::array({Json{{"id", "sup_1"}, {"name", "Bidco Africa"}, {"pin_number", "P051"},
                                       {"notes", "Oil and soap\nTuesdays"}, {"created_at", "2026-01-01T08:00:00Z"}},
                                  Json{{"id", "sup/2"}, {"name", "Kenchic"}, {"email", "trade@kenchic.com"}}});
    SuppliersTab* tab = nullptr;
    // Collects the texts of each dialog answered and isn't cleared between them, so later checks
    // would also find earlier questions.
    QString question;
};

TEST_F(SuppliersTabTest, RowsCountAndDashes)
{
    showTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Content);
    EXPECT_EQ(countLabel(tab)->text(), QStringLiteral("2 suppliers"));
    EXPECT_EQ(table(tab)->cellText(0, 0), QStringLiteral("Bidco Africa"));
    EXPECT_TRUE(table(tab)->cell(0, 0).bold);
    EXPECT_EQ(table(tab)->cellText(0, 1), QStringLiteral("P051"));
    EXPECT_EQ(table(tab)->cellText(0, 2), QStringLiteral("—"));
    EXPECT_EQ(table(tab)->cellText(0, 4), QStringLiteral("Oil and soap\nTuesdays"));
    // The notes may take two lines in the table, which is what the line break in the first
    // supplier's notes needs.
    EXPECT_EQ(table(tab)->cell(0, 4).maxLines, 2);
    EXPECT_EQ(table(tab)->cellText(1, 1), QStringLiteral("—"));
    EXPECT_EQ(table(tab)->cellText(1, 2), QStringLiteral("trade@kenchic.com"));
    EXPECT_EQ(table(tab)->cellText(1, 4), QStringLiteral("—"));
    EXPECT_FALSE(pager(tab)->isShown());

    suppliers.erase(1);
    // Changing the service's rows doesn't reach the tab by itself; invalidating the family makes
    // the shown list load again, and the label turns to the singular.
    appState().suppliersFamily.invalidateAll();
    ASSERT_TRUE(spinUntil([&] { return countLabel(tab)->text() == QStringLiteral("1 supplier"); }));
}

TEST_F(SuppliersTabTest, BodiesAsReceivedAndBothListsRefreshed)
{
    // The purchase form's pick-list, watched as that tab does.
    Query<std::vector<ApiSupplier>> pickList = appState().allSuppliersProvider;
    // Keeps the pick-list watched through the whole test. Its first load is waited for below, so
    // the later totals of 2 and 3 can be read as one refresh per save.
    Subscription watching = pickList.subscribe([] {});
    showTab();
    ASSERT_TRUE(spinUntil([&] { return gets("page=1&per=200") == 1; }));
    const int listBefore = gets("page=1&per=15");

    tab->openCreate();
    ASSERT_TRUE(tab->isFormOpen());
    EXPECT_EQ(tab->form()->title(), QStringLiteral("New Supplier"));
    EXPECT_EQ(tab->form()->saveButton()->label(), QStringLiteral("Add Supplier"));
    // The strip's add button is hidden while the form is open and comes back once it closes.
    EXPECT_TRUE(strip(tab)->addButton()->isHidden());
    nameField(tab)->setText(QStringLiteral("   "));
    // The refused submit must send nothing; the single write counted further down proves that.
    tab->submit();
    EXPECT_EQ(fieldError(nameBox(tab)), QStringLiteral("Required"));
    nameField(tab)->setText(QStringLiteral("  Twiga Foods "));
    pinField(tab)->setText(QStringLiteral("   "));
    phoneField(tab)->setText(QStringLiteral(" +254 709 "));
    tab->submit();
    tab->submit(); // a second press while the first runs is ignored
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0].method, "POST");
    // The PIN of blanks goes as an empty text, the phone is trimmed, and the untouched e-mail and
    // notes send no key.
    EXPECT_EQ(writes()[0].body, R"({"name":"Twiga Foods","pin_number":"","phone_number":"+254 709"})");
    // A create refreshes two lists, the tab's own page and the purchase form's pick-list.
    EXPECT_TRUE(spinUntil([&] { return gets("page=1&per=15") > listBefore && gets("page=1&per=200") == 2; }));
    EXPECT_FALSE(strip(tab)->addButton()->isHidden());

    // An edit goes to its id as one path segment; an emptied field sends no key.
    ApiSupplier kenchic = supplier("sup/2", "Kenchic");
    kenchic.email = QStringLiteral("trade@kenchic.com");
    // The form is filled from the supplier passed in, not from a row of the table.
    tab->openEdit(kenchic);
    EXPECT_EQ(tab->form()->title(), QStringLiteral("Edit Supplier"));
    EXPECT_EQ(tab->form()->saveButton()->label(), QStringLiteral("Save Changes"));
    EXPECT_EQ(emailField(tab)->text(), QStringLiteral("trade@kenchic.com"));
    emailField(tab)->clear();
    notesField(tab)->setPlainText(QStringLiteral(" Frozen\nonly "));
    tab->submit();
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    ASSERT_EQ(writes().size(), 2u);
    EXPECT_EQ(writes()[1].method, "PUT");
    // Unescaped, the slash would split the id and the path would read /suppliers/sup/2, with one
    // segment too many.
    EXPECT_EQ(writes()[1].path, "/suppliers/sup%2F2");
    EXPECT_EQ(writes()[1].body, R"({"name":"Kenchic","notes":"Frozen\nonly"})");
    // The third load of the pick-list: first the watcher's, then the create's, now the edit's.
    EXPECT_TRUE(spinUntil([&] { return gets("page=1&per=200") == 3; }));
}

TEST_F(SuppliersTabTest, TheEmptyViewsButtonTurnsAnOpenFormIntoANewOne)
{
    suppliers = Json::array();
    showTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Empty);
    EXPECT_EQ(body(tab)->message(), QStringLiteral("No suppliers yet."));
    // The list is empty, but the edit form opens all the same because it takes its supplier from
    // the argument.
    tab->openEdit(supplier("sup_1", "Bidco Africa"));
    ASSERT_TRUE(tab->isFormOpen());
    EXPECT_EQ(nameField(tab)->text(), QStringLiteral("Bidco Africa"));
    auto* action = named<PrimaryButton>(body(tab), QStringLiteral("suppliersEmptyAdd"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isVisible()); // whether the form is open or not
    // The click has to turn the edit into a new supplier completely: title, name and editing id. A
    // leftover id would still tie the form to sup_1.
    action->click();
    ASSERT_TRUE(tab->isFormOpen());
    EXPECT_EQ(tab->form()->title(), QStringLiteral("New Supplier"));
    EXPECT_EQ(nameField(tab)->text(), QString());
    EXPECT_EQ(tab->editingId(), std::nullopt);

    // With a search applied: the no-match line and no button.
    tab->applySearch(QStringLiteral("zz"));
    // The search is answered by the service, so the new line is waited for. The same button is
    // then checked again: it is hidden with a search applied.
    ASSERT_TRUE(spinUntil([&] { return body(tab)->message() == QStringLiteral("No results for \"zz\""); }));
    EXPECT_FALSE(action->isVisible());
}

TEST_F(SuppliersTabTest, DeletingTheOpenSupplierClosesTheFormAnotherLeavesIt)
{
    Query<std::vector<ApiSupplier>> pickList = appState().allSuppliersProvider;
    Subscription watching = pickList.subscribe([] {});
    showTab();
    ASSERT_TRUE(spinUntil([&] { return gets("page=1&per=200") == 1; }));
    // sup_1 stays open in the form during both deletes: first of another supplier, then of sup_1
    // itself.
    tab->openEdit(supplier("sup_1", "Bidco Africa"));

    confirmNextDelete();
    tab->deleteSupplier(supplier("sup/2", "Kenchic"));
    // Waits for the request itself, since the open form gives no sign that this delete has gone
    // through.
    ASSERT_TRUE(spinUntil([&] { return writes().size() == 1u; }));
    EXPECT_EQ(writes()[0].path, "/suppliers/sup%2F2");
    EXPECT_TRUE(question.contains(QStringLiteral("Delete Supplier")));
    EXPECT_TRUE(question.contains(QStringLiteral("Delete \"Kenchic\"? This cannot be undone.")));
    EXPECT_TRUE(spinUntil([&] { return gets("page=1&per=200") == 2; }));
    // The next two checks expect that nothing happens, so pending work gets its turn first.
    settle();
    EXPECT_TRUE(tab->isFormOpen());
    EXPECT_EQ(message(), QString()); // no confirmation

    confirmNextDelete();
    tab->deleteSupplier(supplier("sup_1", "Bidco Africa"));
    // Deleting the supplier being edited closes its form, as there is nothing left to save to.
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    EXPECT_EQ(writes()[1].path, "/suppliers/sup_1");
}

TEST_F(SuppliersTabTest, ARefusedDeleteShowsTheServicesMessage)
{
    // Takes the place of the successful delete route from SetUp(). The 409 carries a message, and
    // that text is what the user must see.
    server.onPrefix("DELETE", "/suppliers/", Reply::json(Json{{"message", "Supplier has purchase orders"}}, 409));
    showTab();
    confirmNextDelete();
    tab->deleteSupplier(supplier("sup_1", "Bidco Africa"));
    ASSERT_TRUE(spinUntil([&] { return message() == QStringLiteral("Supplier has purchase orders"); }));
}

TEST_F(SuppliersTabTest, CancelDuringASlowSaveLeavesTheNextFormAlone)
{
    // The 400 ms leave room to look at the saving state, cancel, and open the next form before the
    // refusal arrives.
    server.on("POST", "/suppliers", Reply::json(Json{{"message", "Name taken"}}, 422).after(std::chrono::milliseconds(400)));
    showTab();
    tab->openCreate();
    nameField(tab)->setText(QStringLiteral("Bidco Africa"));
    tab->submit();
    ASSERT_TRUE(tab->form()->isSaving());
    // While saving, the header's cancel still works and the bottom one doesn't.
    EXPECT_TRUE(tab->form()->headerCancel()->isEnabled());
    EXPECT_FALSE(test::named<TextButton>(tab->form(), "bottomCancel")->isEnabled());
    // The save button keeps its label; a white spinner stands in its icon's place.
    PrimaryButton* save = tab->form()->saveButton();
    EXPECT_TRUE(save->isVisible());
    EXPECT_FALSE(save->isEnabled());
    auto* spinner = save->findChild<Spinner*>(QStringLiteral("busySpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->color(), QColor(Qt::white));
    // The fields have the inline look, their labels 13 px.
    for (QWidget* field : std::initializer_list<QWidget*>{nameField(tab), pinField(tab), notesField(tab)}) {
        EXPECT_EQ(field->property("fieldLook").toString(), QStringLiteral("inline")) << field->objectName().toStdString();
        EXPECT_EQ(field->parentWidget()->findChild<QLabel*>(QStringLiteral("fieldLabel"))->font().pixelSize(), 13);
    }
    saveShot(window.grab().toImage(), QStringLiteral("supplier_form_saving"));
    tab->form()->headerCancel()->click();
    EXPECT_FALSE(tab->isFormOpen());
    tab->openCreate();
    // Typed into the second form while the first save is still out, so a late reply that clears or
    // closes this form would be noticed.
    nameField(tab)->setText(QStringLiteral("typing"));
    // The late refusal is shown as a general message; the banner of the form now open must stay
    // empty.
    ASSERT_TRUE(spinUntil([&] { return message() == QStringLiteral("Name taken"); }));
    ASSERT_TRUE(tab->isFormOpen());
    EXPECT_FALSE(tab->form()->isSaving());
    EXPECT_EQ(tab->form()->error(), QString());
    EXPECT_EQ(nameField(tab)->text(), QStringLiteral("typing"));

    // A failure of the open form's own save shows in its banner and keeps what was typed.
    server.on("POST", "/suppliers", Reply::json(Json{{"message", "Name taken"}}, 422));
    // The same refusal, now without a delay and for the form that is still open, so it belongs in
    // that form's banner and the typed name is kept.
    tab->submit();
    ASSERT_TRUE(spinUntil([&] { return tab->form()->error() == QStringLiteral("Name taken"); }));
    EXPECT_FALSE(tab->form()->isSaving());
    EXPECT_EQ(nameField(tab)->text(), QStringLiteral("typing"));
}

} // namespace
} // namespace orv::test

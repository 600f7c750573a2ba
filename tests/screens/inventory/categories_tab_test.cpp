// The categories tab and its dialog against the loopback service: rows in the server's order
// shown as plain text, the failure text without "Retry", the bodies the dialog sends, the
// blank-name refusal, the delete confirmation and a refused delete in the server's words.
#include "screens/inventory/categories_tab.h"

#include "inventory_fixture.h"
#include "providers/app_state.h"
#include "screens/inventory/category_dialog.h"
#include "screens/inventory/category_list.h"
#include "support/find_named.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/list_state_view.h"
#include "widgets/primary_button.h"
#include "widgets/spinner.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace orv::test {
namespace {

using inventory::CategoriesTab;
using inventory::CategoryDialog;
using inventory::CategoryList;

// The parts the tests reach, found by their object names.
ListStateView* body(inventory::CategoriesTab* w) { return named<ListStateView>(w, QStringLiteral("categoriesState")); }
QPlainTextEdit* descriptionField(inventory::CategoryDialog* w)
{
    return named<QPlainTextEdit>(w, QStringLiteral("categoryDescription"));
}
QLineEdit* nameField(inventory::CategoryDialog* w) { return named<QLineEdit>(w, QStringLiteral("categoryName")); }

// The "/categories" route answers from the categories member at the time of each request, so a
// test changes the list by assigning that member before showTab(). The tests tell what the tab did
// in two ways: by the widgets' state and by the requests the server recorded.
class CategoriesTabTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        server.on("GET", "/categories", [this](const RecordedRequest&) {
            // Pairs with the lock a test takes when it swaps the rows, so a reply is built from
            // one whole list.
            std::lock_guard lock(mutex);
            return Reply::json(Json{{"categories", categories}});
        });
    }

    // Returns once the first fetch has ended, in rows, emptiness or failure alike. The wait is an
    // EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value, so
    // after a timeout the test still runs on.
    CategoriesTab* showTab()
    {
        tab = showInWindow(new CategoriesTab);
        EXPECT_TRUE(spinUntil([&] { return body(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }

    // Picks requests by method and by the start of the path, so a PUT to "/categories/c2" counts
    // as well as a POST to "/categories".
    std::vector<RecordedRequest> writes(const std::string& method) const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == method && r.path.rfind("/categories", 0) == 0)
                out.push_back(r);
        return out;
    }

    // Matches the whole path, unlike writes(), and adds 1 or 0 for each request. Tests take the
    // number before an action and wait for it to grow, which proves a new fetch.
    int categoryGets() const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == "GET" && r.path == "/categories";
        return n;
    }

    // The rows are sorted neither by name nor by id, so a client that sorted them would be caught.
    // They also cover the three description cases: filled, empty and absent.
    Json categories = Json::array({Json{{"id", "c2"}, {"name", "Zebra"}, {"description", "Striped"}},
                                   Json{{"id", "c1"}, {"name", "<b>x</b>"}, {"description", ""}},
                                   Json{{"id", "c3"}, {"name", "Apples"}}});
    // Looked up anew on each call, so that a test can compare the result with an earlier pointer
    // and see whether the list was rebuilt.
    CategoryList* list() const { return tab->findChild<CategoryList*>(QStringLiteral("categoryList")); }

    CategoriesTab* tab = nullptr;
};

TEST_F(CategoriesTabTest, RowsInTheServersOrderAsPlainText)
{
    showTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Content);
    QAbstractItemModel* rows = list()->model();
    // Stops the test here on a wrong count, because the loop below indexes names, which has three
    // entries, by row number.
    ASSERT_EQ(rows->rowCount(), 3);
    // Painted as given, never read as markup.
    const char* names[] = {"Zebra", "<b>x</b>", "Apples"};
    for (int i = 0; i < rows->rowCount(); ++i)
        EXPECT_EQ(rows->index(i, 0).data(Qt::DisplayRole).toString(), QString::fromUtf8(names[i]));
    // A description shows only when present and not empty.
    EXPECT_EQ(rows->index(0, 0).data(CategoryList::DescriptionRole).toString(), QStringLiteral("Striped"));
    // A null and an empty QString compare equal, so this holds whether the model gives an empty
    // text or no value.
    EXPECT_EQ(rows->index(1, 0).data(CategoryList::DescriptionRole).toString(), QString());
    EXPECT_EQ(rows->index(0, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Zebra, Striped"));
    // Without a description the name stands alone, with no trailing comma.
    EXPECT_EQ(rows->index(2, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Apples"));
    EXPECT_EQ(rows->index(2, 0).data(CategoryList::DescriptionRole).toString(), QString());
    // The size is compared as the query's text, through the fixture's param().
    for (const auto& r : server.requests())
        if (r.path == "/categories")
            EXPECT_EQ(param(r, "page_size"), "200");
}

TEST_F(CategoriesTabTest, FailureShowsItsTextWithoutRetry)
{
    // Takes the place of the route from SetUp(), so it has to be set before showTab() sends the
    // first fetch.
    server.on("GET", "/categories", Reply::json(Json{{"message", "Service down"}}, 500));
    showTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Error);
    EXPECT_FALSE(body(tab)->message().isEmpty());
    EXPECT_FALSE(body(tab)->retryButton()->isVisible());
}

// The rows are emptied before the tab exists, so the first reply is already empty and no earlier
// rows can influence the state.
TEST_F(CategoriesTabTest, EmptyListOffersAdd)
{
    categories = Json::array();
    showTab();
    EXPECT_EQ(body(tab)->state(), ListStateView::State::Empty);
    EXPECT_EQ(body(tab)->message(), QStringLiteral("No categories yet."));
}

TEST_F(CategoriesTabTest, DialogRefusesBlankNamesAndSendsTrimmedBodies)
{
    server.on("POST", "/categories", Reply::json(Json{{"id", "c9"}}, 201));
    server.on("PUT", "/categories/c2", Reply::json(Json{{"id", "c2"}}));
    showTab();

    // No category means a new one: the dialog takes the "Add" title and saves with POST. Passing a
    // category, as further down, gives "Edit" and PUT to its id.
    tab->showCategoryDialog(std::nullopt);
    auto* d = openDialog<CategoryDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->panel()->width(), CategoryDialog::kWidth);
    EXPECT_EQ(d->title(), QStringLiteral("Add Category"));
    nameField(d)->setText(QStringLiteral("   "));
    d->submit();
    EXPECT_EQ(d->errorText(), QStringLiteral("Category name is required."));
    // Gives a wrongly sent request time to reach the server; without it the check for no POST
    // could pass too early.
    settle();
    EXPECT_TRUE(writes("POST").empty());
    // A click beside the panel does not close it.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(2, 2));
    // The same pointer is expected, so a dialog that closed and was replaced by another would fail
    // too.
    EXPECT_EQ(openDialog<CategoryDialog>(), d);

    // Counted before the save, so that only a fetch made after this point satisfies the wait
    // below.
    const int before = categoryGets();
    nameField(d)->setText(QStringLiteral("  Snacks "));
    descriptionField(d)->setPlainText(QStringLiteral(" Crisps "));
    d->submit();
    ASSERT_TRUE(spinUntil([&] { return openDialog<CategoryDialog>() == nullptr; }));
    ASSERT_EQ(writes("POST").size(), 1u);
    // Compares the raw text, which fixes the order of the keys as well as the trimming: "  Snacks
    // " becomes "Snacks" and " Crisps " becomes "Crisps".
    EXPECT_EQ(writes("POST")[0].body, R"({"name":"Snacks","description":"Crisps"})");
    EXPECT_TRUE(spinUntil([&] { return categoryGets() > before; }));

    // Emptying an edited category's description sends the empty text.
    tab->showCategoryDialog(tab->shownCategories().at(0));
    // The route's rows do not change with the POST, so the first category is still "Zebra" with id
    // "c2", the one the PUT route above answers for.
    d = openDialog<CategoryDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), QStringLiteral("Edit Category"));
    EXPECT_EQ(descriptionField(d)->toPlainText(), QStringLiteral("Striped"));
    descriptionField(d)->clear();
    d->submit();
    ASSERT_TRUE(spinUntil([&] { return openDialog<CategoryDialog>() == nullptr; }));
    ASSERT_EQ(writes("PUT").size(), 1u);
    // The key stays in the body with an empty value; leaving it out would not tell the server to
    // clear "Striped".
    EXPECT_EQ(writes("PUT")[0].body, R"({"name":"Zebra","description":""})");
}

TEST_F(CategoriesTabTest, FailedSaveKeepsTheDialogWithTheMessage)
{
    server.on("POST", "/categories", Reply::json(Json{{"message", "Name taken"}}, 422));
    showTab();
    tab->showCategoryDialog(std::nullopt);
    auto* d = openDialog<CategoryDialog>();
    nameField(d)->setText(QStringLiteral("Dairy"));
    d->submit();
    // Saving begins inside submit(), so this wait ends with the server's reply and not before the
    // request has started. The dialog must stay open for d to remain usable in the checks after
    // it.
    ASSERT_TRUE(spinUntil([&] { return !d->isSaving(); }));
    EXPECT_EQ(d->errorText(), QStringLiteral("Name taken"));
    EXPECT_TRUE(d->cancelButton()->isEnabled());
}

TEST_F(CategoriesTabTest, TheRowsStandOnAWhiteCardAndASaveSpinsWhiteOnItsGreenButton)
{
    // The delay keeps the dialog in its saving state while it is examined. It has to outlast the
    // checks, the screenshot, the Escape key and settle(), or the dialog would already be closed
    // when the test expects it open.
    server.on("POST", "/categories", Reply::json(Json{{"id", "c9"}}, 201).after(std::chrono::milliseconds(300)));
    showTab();
    auto* card = named<QFrame>(tab, QStringLiteral("categoriesCard"));
    EXPECT_EQ(card->property("orvRole").toString(), QStringLiteral("card"));
    EXPECT_TRUE(card->isAncestorOf(list()));
    // Inside the card's edge the ground is white, not the pale page.
    const QImage img = card->grab().toImage().scaled(card->size());
    // The grab is in device pixels, so it was scaled back to the widget's own size; only then do
    // these coordinates fit on a high-density screen. The point lies in the third column from the
    // right, at half height.
    EXPECT_EQ(img.pixelColor(card->width() - 3, card->height() / 2), QColor(Qt::white));
    saveShot(window.grab().toImage(), QStringLiteral("categories_card"));

    tab->showCategoryDialog(std::nullopt);
    auto* d = openDialog<CategoryDialog>();
    ASSERT_NE(d, nullptr);
    nameField(d)->setText(QStringLiteral("Snacks"));
    d->submit();
    // Checked with no wait: submit() itself must enter the saving state, which leaves no moment
    // for a second press.
    ASSERT_TRUE(d->isSaving());
    PrimaryButton* save = d->saveButton();
    EXPECT_TRUE(save->isVisible());
    EXPECT_FALSE(d->cancelButton()->isEnabled());
    auto* spinner = save->findChild<Spinner*>(QStringLiteral("busySpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->color(), QColor(Qt::white));
    saveShot(window.grab().toImage(), QStringLiteral("category_dialog_saving"));
    // Escape while it saves leaves it open; the save then closes it.
    QTest::keyClick(d, Qt::Key_Escape);
    settle();
    EXPECT_EQ(openDialog<CategoryDialog>(), d);
    ASSERT_TRUE(spinUntil([&] { return openDialog<CategoryDialog>() == nullptr; }));
}

TEST_F(CategoriesTabTest, DeleteAsksThenConfirms)
{
    server.on("DELETE", "/categories/c3", Reply::empty(204));
    showTab();
    // Index 2 is "Apples" with id "c3", which matches the DELETE route above.
    tab->deleteCategory(tab->shownCategories().at(2));
    ASSERT_TRUE(spinUntil([&] { return openDialog<ConfirmDeleteDialog>() != nullptr; }));
    openDialog<ConfirmDeleteDialog>()->deleteButton()->click();
    // Waits for the request first and for the message after it, so a failure shows which of the
    // two steps did not happen.
    ASSERT_TRUE(spinUntil([&] { return !writes("DELETE").empty(); }));
    EXPECT_TRUE(spinUntil([&] { return message() == QStringLiteral("Category deleted"); }));
}

TEST_F(CategoriesTabTest, ARefusedDeleteShowsTheServersMessageAlone)
{
    server.on("DELETE", "/categories/c3", Reply::json(Json{{"message", "Category has 4 products"}}, 409));
    showTab();
    tab->deleteCategory(tab->shownCategories().at(2));
    ASSERT_TRUE(spinUntil([&] { return openDialog<ConfirmDeleteDialog>() != nullptr; }));
    openDialog<ConfirmDeleteDialog>()->deleteButton()->click();
    // Waits for any message and compares afterwards, so a wrong text is reported as it reads
    // instead of as a timeout. Full equality also rules out a prefix before the server's words.
    ASSERT_TRUE(spinUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Category has 4 products"));
}

TEST_F(CategoriesTabTest, ALongListIsPaintedAndItsIconsEditAndDelete)
{
    {
        // The block releases the lock before showTab(). The route's handler needs the same mutex,
        // so holding it longer would keep the fetch from being answered.
        std::lock_guard lock(mutex);
        categories = Json::array();
        // Every third row has a description: row 3 gets "Shelf 3" since 3 % 3 is 0, while row 1
        // gets an empty one. The clicks below use one row of each kind.
        for (int i = 0; i < 2000; ++i)
            categories.push_back(Json{{"id", "k" + std::to_string(i)}, {"name", "Category " + std::to_string(i)},
                                      {"description", i % 3 ? "" : "Shelf " + std::to_string(i)}});
    }
    showTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Content);
    CategoryList* l = list();
    ASSERT_NE(l, nullptr);
    QAbstractItemModel* model = l->model();
    // Every change the list makes from here on keeps the model's contract.
    QAbstractItemModelTester modelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model->rowCount(), 2000);
    // Rows are drawn by the view and not built as child widgets, which is what keeps 2000 of them
    // cheap.
    EXPECT_TRUE(l->viewport()->findChildren<QWidget*>().isEmpty());
    settle();

    // The edit icon of a row opens the dialog on its category; the delete icon asks first.
    const QRect edit = l->actionRect(1, CategoryList::Edit);
    // A click outside the viewport would miss the row, so the rectangle is checked before its
    // centre is used.
    ASSERT_TRUE(l->viewport()->rect().contains(edit));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, edit.center());
    auto* d = openDialog<CategoryDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), QStringLiteral("Edit Category"));
    EXPECT_EQ(nameField(d)->text(), QStringLiteral("Category 1"));
    d->reject();
    settle();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->actionRect(3, CategoryList::Delete).center());
    ASSERT_TRUE(spinUntil([&] { return openDialog<ConfirmDeleteDialog>() != nullptr; }));
    openDialog<ConfirmDeleteDialog>()->reject();
    settle();
    // Rejecting the confirmation must send nothing; settle() above gave a stray request time to
    // show up.
    EXPECT_TRUE(writes("DELETE").empty());
    // A click beside the icons does nothing.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(model->index(1, 0)).center());
    settle();
    EXPECT_EQ(openDialog<CategoryDialog>(), nullptr);

    // A fresh fetch keeps the list and its model.
    const int before = categoryGets();
    appState().categoriesProvider.invalidate();
    // The count grows when the request arrives, which is before the tab has handled the reply;
    // settle() below allows for that part.
    ASSERT_TRUE(spinUntil([&] { return categoryGets() > before; }));
    settle();
    EXPECT_EQ(list(), l);
    // The same model must be updated in place, which also means the tester above has watched the
    // refresh.
    EXPECT_EQ(l->model(), model);
    EXPECT_TRUE(l->viewport()->findChildren<QWidget*>().isEmpty());
}

} // namespace
} // namespace orv::test

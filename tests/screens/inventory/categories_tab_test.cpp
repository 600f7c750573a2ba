// The categories tab and its dialog against the loopback service: rows in the server's order
// shown as plain text, the failure text without "Retry", the bodies the dialog sends, the
// blank-name refusal, the delete confirmation and a refused delete in the server's words.
#include "screens/inventory/categories_tab.h"

#include "inventory_fixture.h"
#include "screens/inventory/category_dialog.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/list_state_view.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace orv::test {
namespace {

class CategoriesTabTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        server.on("GET", "/categories", [this](const RecordedRequest&) {
            std::lock_guard lock(mutex);
            return Reply::json(Json{{"categories", categories}});
        });
    }

    CategoriesTab* showTab()
    {
        tab = showInWindow(new CategoriesTab);
        EXPECT_TRUE(spinUntil([&] { return tab->body()->state() != ListStateView::State::Loading; }));
        return tab;
    }

    std::vector<RecordedRequest> writes(const std::string& method) const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == method && r.path.rfind("/categories", 0) == 0)
                out.push_back(r);
        return out;
    }

    int categoryGets() const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == "GET" && r.path == "/categories";
        return n;
    }

    Json categories = Json::array({Json{{"id", "c2"}, {"name", "Zebra"}, {"description", "Striped"}},
                                   Json{{"id", "c1"}, {"name", "<b>x</b>"}, {"description", ""}},
                                   Json{{"id", "c3"}, {"name", "Apples"}}});
    CategoriesTab* tab = nullptr;
};

TEST_F(CategoriesTabTest, RowsInTheServersOrderAsPlainText)
{
    showTab();
    ASSERT_EQ(tab->body()->state(), ListStateView::State::Content);
    const auto rows = tab->rowWidgets();
    ASSERT_EQ(rows.size(), 3u);
    const char* names[] = {"Zebra", "<b>x</b>", "Apples"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* name = rows[i]->findChild<QLabel*>(QStringLiteral("categoryName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QString::fromUtf8(names[i]));
        EXPECT_EQ(name->textFormat(), Qt::PlainText);
    }
    // A description shows only when present and not empty.
    EXPECT_NE(rows[0]->findChild<QLabel*>(QStringLiteral("categoryDescription")), nullptr);
    EXPECT_EQ(rows[1]->findChild<QLabel*>(QStringLiteral("categoryDescription")), nullptr);
    EXPECT_EQ(rows[2]->findChild<QLabel*>(QStringLiteral("categoryDescription")), nullptr);
    for (const auto& r : server.requests())
        if (r.path == "/categories")
            EXPECT_EQ(param(r, "page_size"), "200");
}

TEST_F(CategoriesTabTest, FailureShowsItsTextWithoutRetry)
{
    server.on("GET", "/categories", Reply::json(Json{{"message", "Service down"}}, 500));
    showTab();
    ASSERT_EQ(tab->body()->state(), ListStateView::State::Error);
    EXPECT_FALSE(tab->body()->message().isEmpty());
    EXPECT_FALSE(tab->body()->retryButton()->isVisible());
}

TEST_F(CategoriesTabTest, EmptyListOffersAdd)
{
    categories = Json::array();
    showTab();
    EXPECT_EQ(tab->body()->state(), ListStateView::State::Empty);
    EXPECT_EQ(tab->body()->message(), QStringLiteral("No categories yet."));
}

TEST_F(CategoriesTabTest, DialogRefusesBlankNamesAndSendsTrimmedBodies)
{
    server.on("POST", "/categories", Reply::json(Json{{"id", "c9"}}, 201));
    server.on("PUT", "/categories/c2", Reply::json(Json{{"id", "c2"}}));
    showTab();

    tab->showCategoryDialog(std::nullopt);
    auto* d = openDialog<CategoryDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->panel()->width(), CategoryDialog::kWidth);
    EXPECT_EQ(d->title(), QStringLiteral("Add Category"));
    d->nameField()->setText(QStringLiteral("   "));
    d->submit();
    EXPECT_EQ(d->errorText(), QStringLiteral("Category name is required."));
    settle();
    EXPECT_TRUE(writes("POST").empty());
    // A click beside the panel does not close it.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(openDialog<CategoryDialog>(), d);

    const int before = categoryGets();
    d->nameField()->setText(QStringLiteral("  Snacks "));
    d->descriptionField()->setPlainText(QStringLiteral(" Crisps "));
    d->submit();
    ASSERT_TRUE(spinUntil([&] { return openDialog<CategoryDialog>() == nullptr; }));
    ASSERT_EQ(writes("POST").size(), 1u);
    EXPECT_EQ(writes("POST")[0].body, R"({"name":"Snacks","description":"Crisps"})");
    EXPECT_TRUE(spinUntil([&] { return categoryGets() > before; }));

    // Emptying an edited category's description sends the empty text.
    tab->showCategoryDialog(tab->shownCategories().at(0));
    d = openDialog<CategoryDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), QStringLiteral("Edit Category"));
    EXPECT_EQ(d->descriptionField()->toPlainText(), QStringLiteral("Striped"));
    d->descriptionField()->clear();
    d->submit();
    ASSERT_TRUE(spinUntil([&] { return openDialog<CategoryDialog>() == nullptr; }));
    ASSERT_EQ(writes("PUT").size(), 1u);
    EXPECT_EQ(writes("PUT")[0].body, R"({"name":"Zebra","description":""})");
}

TEST_F(CategoriesTabTest, FailedSaveKeepsTheDialogWithTheMessage)
{
    server.on("POST", "/categories", Reply::json(Json{{"message", "Name taken"}}, 422));
    showTab();
    tab->showCategoryDialog(std::nullopt);
    auto* d = openDialog<CategoryDialog>();
    d->nameField()->setText(QStringLiteral("Dairy"));
    d->submit();
    ASSERT_TRUE(spinUntil([&] { return !d->isSaving(); }));
    EXPECT_EQ(d->errorText(), QStringLiteral("Name taken"));
    EXPECT_TRUE(d->cancelButton()->isEnabled());
}

TEST_F(CategoriesTabTest, DeleteAsksThenConfirms)
{
    server.on("DELETE", "/categories/c3", Reply::empty(204));
    showTab();
    tab->deleteCategory(tab->shownCategories().at(2));
    ASSERT_TRUE(spinUntil([&] { return openDialog<ConfirmDeleteDialog>() != nullptr; }));
    openDialog<ConfirmDeleteDialog>()->deleteButton()->click();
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
    ASSERT_TRUE(spinUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Category has 4 products"));
}

} // namespace
} // namespace orv::test

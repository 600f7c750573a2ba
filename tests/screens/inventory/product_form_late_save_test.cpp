// A save still under way when its form is closed: the back arrow works at once, a late success
// still refreshes the list and leaves a newer form alone, a late failure shows in the red bar.
#include "product_form_fixture.h"

#include "screens/inventory/products_tab.h"
#include "support/find_named.h"
#include "widgets/list_state_view.h"
#include "widgets/search_strip.h"
#include "widgets/tap_button.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using inventory::ProductFormPanel;
using inventory::ProductsTab;

// The list's parts, found by the names the list kit gives them.
ListStateView* body(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("productsState")); }
SearchStrip* strip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("productsStrip")); }

using F = ProductFormPanel::Field;
constexpr auto kSlow = std::chrono::milliseconds(500);

class LateSaveTest : public ProductFormTest {
protected:
    // The tab with a new product's form filled in and its save sent, slowly.
    ProductFormPanel* startSlowSave(ProductsTab*& tab)
    {
        tab = showInWindow(new ProductsTab);
        EXPECT_TRUE(spinUntil([&] { return body(tab)->state() == ListStateView::State::Content; }));
        strip(tab)->addButton()->click();
        auto* form = qobject_cast<ProductFormPanel*>(tab->form());
        EXPECT_NE(form, nullptr);
        EXPECT_TRUE(spinUntil([&] { return categoryPicker(form)->chips().size() == 3 && pickListsSettled(form); }));
        fillTexts(form);
        chooseAll(form);
        saveButton(form)->click();
        EXPECT_TRUE(form->isSaving());
        return form;
    }
};

TEST_F(LateSaveTest, ALateSuccessRefreshesTheListAndLeavesTheNewFormOpen)
{
    server.on("POST", "/products", [this](const RecordedRequest& r) {
        {
            std::lock_guard lock(mutex);
            Json p = r.json();
            p["id"] = "p_new";
            catalogue.push_back(p);
        }
        return Reply::json(Json{{"id", "p_new"}}, 201).after(kSlow);
    });
    ProductsTab* tab = nullptr;
    ProductFormPanel* first = startSlowSave(tab);
    QPointer<ProductFormPanel> firstForm(first);
    EXPECT_TRUE(backButton(first)->isEnabled());
    backButton(first)->click(); // usable while saving, and at once
    EXPECT_FALSE(tab->isFormOpen());
    strip(tab)->addButton()->click();
    auto* second = qobject_cast<ProductFormPanel*>(tab->form());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, firstForm.data());
    typeInto(second->field(F::Name), QStringLiteral("Half typed"));

    ASSERT_TRUE(spinUntil([&] { return writes().size() == 1 && server.requestCount("POST", "/products") == 1; }));
    spinFor(kSlow + std::chrono::milliseconds(200));
    // The newer form is untouched: open, not saving, no banner, its text kept.
    EXPECT_EQ(tab->form(), second);
    EXPECT_FALSE(second->isSaving());
    EXPECT_TRUE(second->bannerText().isEmpty());
    EXPECT_EQ(second->field(F::Name)->text(), QStringLiteral("Half typed"));
    EXPECT_TRUE(message().isEmpty()); // the products tab has no success text

    // Back in the list, the new product is counted.
    server.clearRequests();
    cancelButton(second)->click();
    ASSERT_TRUE(spinUntil([&] { return strip(tab)->count() == std::optional<QString>(QStringLiteral("22 products")); }));
}

TEST_F(LateSaveTest, ALateSuccessWithTheListShownFetchesItAgain)
{
    server.on("POST", "/products", Reply::json(Json{{"id", "p_new"}}, 201).after(kSlow));
    ProductsTab* tab = nullptr;
    ProductFormPanel* form = startSlowSave(tab);
    backButton(form)->click();
    ASSERT_TRUE(spinUntil([&] { return body(tab)->state() == ListStateView::State::Content; }));
    const auto before = productQueries().size();
    ASSERT_TRUE(spinUntil([&] { return productQueries().size() > before; }, std::chrono::seconds(3)));
    EXPECT_FALSE(tab->isFormOpen());
}

TEST_F(LateSaveTest, ALateFailureShowsInTheRedBar)
{
    server.on("POST", "/products", Reply::json(Json{{"error_message", "SKU already exists"}}, 422).after(kSlow));
    ProductsTab* tab = nullptr;
    ProductFormPanel* first = startSlowSave(tab);
    backButton(first)->click();
    strip(tab)->addButton()->click();
    auto* second = qobject_cast<ProductFormPanel*>(tab->form());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !message().isEmpty(); }, std::chrono::seconds(3)));
    EXPECT_EQ(message(), QStringLiteral("SKU already exists"));
    EXPECT_EQ(MessageBar::current(&window)->kind(), MessageKind::Error);
    EXPECT_TRUE(second->bannerText().isEmpty());
    EXPECT_FALSE(second->isSaving());
    EXPECT_EQ(tab->form(), second);
}

TEST_F(LateSaveTest, TheFormRunsItsSaveCallbackEvenWhenClosedAndClosesOnlyOnce)
{
    server.on("POST", "/products", Reply::json(Json{{"id", "p_new"}}, 201).after(kSlow));
    ProductFormPanel* form = openForm();
    ASSERT_TRUE(spinUntil([&] { return categoryPicker(form)->chips().size() == 3; }));
    fillTexts(form);
    chooseAll(form);
    saveButton(form)->click();
    backButton(form)->click();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(form->isClosed());
    saveButton(form)->click(); // a closed form sends nothing more
    ASSERT_TRUE(spinUntil([&] { return saved == 1; }, std::chrono::seconds(3)));
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(server.requestCount("POST", "/products"), 1);
}

} // namespace
} // namespace orv::test

// The inventory screen: the tab and title for each section key, and a tab shown again starting
// afresh.
#include "screens/inventory/inventory_screen.h"

#include "inventory_fixture.h"
#include "screens/inventory/products_tab.h"
#include "screens/placeholder_page.h"
#include "widgets/list_state_view.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using inventory::InventoryScreen;
using inventory::ProductsTab;

// The list's parts, found by the names the list kit gives them.
ListStateView* body(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("productsState")); }

// Built on the shared inventory fixture, which supplies the service, the window and the
// application state that the tests below drive.
class InventoryScreenTest : public InventoryTest {};

// One screen serves all the rows and only the section key changes, so a later row starts from
// whatever tab the row before it left showing. An unknown key and an empty key both fall back to
// the products tab under the general title "Inventory".
TEST_F(InventoryScreenTest, EachKeyShowsItsTabUnderItsTitle)
{
    const struct {
        const char* key;
        const char* title;
        const char* placeholder; // empty: a built tab
        // A row that stops after three strings keeps this default, so the rows for "products",
        // "no-such-tab" and the empty key all expect the products tab.
        const char* tabName = "productsTab";
    } cases[] = {
        {"products", "Products", ""},
        {"categories", "Categories", "", "categoriesTab"},
        {"colors", "Colors", "", "colorsTab"},
        {"stock", "Stock Management", "", "stockTab"},
        {"suppliers", "Suppliers", "", "suppliersTab"},
        {"purchases", "Purchases", "", "purchasesTab"},
        {"stock-movements", "Stock Movements", "", "movementsTab"},
        {"no-such-tab", "Inventory", ""},
        {"", "Inventory", ""},
    };
    auto* screen = showInWindow(new InventoryScreen);
    for (const auto& c : cases) {
        // Names the key in a failure message, since the checks below are the same lines for every
        // row.
        SCOPED_TRACE(c.key);
        appState().inventorySectionProvider.set(QString::fromUtf8(c.key));
        settle();
        EXPECT_EQ(screen->title().toStdString(), c.title);
        if (*c.placeholder) {
            auto* page = qobject_cast<PlaceholderPage*>(screen->currentTab());
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->heading().toStdString(), c.placeholder);
        } else {
            // Fatal because the next line dereferences the tab; a null tab ends the whole test,
            // not just this row.
            ASSERT_NE(screen->currentTab(), nullptr);
            EXPECT_EQ(screen->currentTab()->objectName().toStdString(), c.tabName);
        }
    }
}

TEST_F(InventoryScreenTest, ATabShownAgainStartsOnPageOneWithNoSearch)
{
    auto* screen = showInWindow(new InventoryScreen);
    auto* tab = qobject_cast<ProductsTab*>(screen->currentTab());
    ASSERT_NE(tab, nullptr);
    // The search and the page both leave their starting values here, so a tab that kept its old
    // state would fail the checks further down.
    tab->applySearch(QStringLiteral("Product"));
    tab->setPage(2);
    appState().inventorySectionProvider.set(QStringLiteral("colors"));
    settle();
    appState().inventorySectionProvider.set(QStringLiteral("products"));
    settle();
    // Looked up again because the first pointer belongs to the tab shown before the switch to
    // "colors", which need not exist any more.
    tab = qobject_cast<ProductsTab*>(screen->currentTab());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->page(), 1);
    EXPECT_EQ(tab->appliedSearch(), QString());
    ASSERT_TRUE(spinUntil([&] { return body(tab)->state() == ListStateView::State::Content; }));
    // Read only after the list shows content, so the last query is the one the new tab sent: page
    // 1 and no search key.
    EXPECT_EQ(productQueries().back(), "page=1&page_size=20");
}

} // namespace
} // namespace orv::test

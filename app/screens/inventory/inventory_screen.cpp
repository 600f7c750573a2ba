/*
 * Supplies the inventory section's tabs to a generic sectioned screen. sectionTabs() gives the
 * slugs and titles in display order, and buildTab() maps a slug to a new widget. The two are tied
 * only by the slug text, so a tab added to one must be added to the other.
 */
#include "screens/inventory/inventory_screen.h"

#include "providers/app_state.h"
#include "screens/inventory/categories_tab.h"
#include "screens/inventory/colors_tab.h"
#include "screens/inventory/movements_tab.h"
#include "screens/inventory/products_tab.h"
#include "screens/inventory/purchases_tab.h"
#include "screens/inventory/stock_tab.h"
#include "screens/inventory/suppliers_tab.h"

namespace orv::inventory {

const std::vector<SectionTab>& InventoryScreen::sectionTabs()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<SectionTab> tabs{
        {QStringLiteral("products"), QStringLiteral("Products")},
        {QStringLiteral("categories"), QStringLiteral("Categories")},
        {QStringLiteral("colors"), QStringLiteral("Colors")},
        {QStringLiteral("stock"), QStringLiteral("Stock Management")},
        {QStringLiteral("suppliers"), QStringLiteral("Suppliers")},
        {QStringLiteral("purchases"), QStringLiteral("Purchases")},
        {QStringLiteral("stock-movements"), QStringLiteral("Stock Movements")},
    };
    return tabs;
}

InventoryScreen::InventoryScreen(QWidget* parent)
    : SectionedScreen(appState().inventorySectionProvider, sectionTabs(), QStringLiteral("products"), QStringLiteral("Inventory"), parent)
{
    setObjectName(QStringLiteral("inventoryScreen"));
    // Called from this constructor because virtual calls made while the base is being constructed
    // would not reach this class's buildTab().
    refresh();
}

// The widgets are created without a parent, so the caller has to place them in the widget tree.
QWidget* InventoryScreen::buildTab(const SectionTab& tab)
{
    // Each tab is built afresh: one shown again starts on its first page with no search.
    if (tab.slug == QLatin1String("products"))
        return new ProductsTab;
    if (tab.slug == QLatin1String("categories"))
        return new CategoriesTab;
    if (tab.slug == QLatin1String("colors"))
        return new ColorsTab;
    if (tab.slug == QLatin1String("stock"))
        return new StockTab;
    if (tab.slug == QLatin1String("suppliers"))
        return new SuppliersTab;
    if (tab.slug == QLatin1String("purchases"))
        return new PurchasesTab;
    if (tab.slug == QLatin1String("stock-movements"))
        return new MovementsTab;
    // A slug matched by none of the cases is left to the base class.
    return SectionedScreen::buildTab(tab);
}

} // namespace orv::inventory

/*
 * Sets up the inventory screen by giving the shared sectioned screen its list of tabs, the
 * provider that holds the current section, a section key and a title.
 */
#include "screens/inventory_screen.h"

#include "providers/app_state.h"

namespace orv {

const std::vector<SectionTab>& InventoryScreen::sectionTabs()
{
    // Built once on the first call, so the returned reference stays valid for later callers. The
    // key "products" passed by the constructor matches the first entry.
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
}

} // namespace orv

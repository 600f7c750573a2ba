// End to end against the stand-in service: the products tab lists the catalogue on two pages,
// a stock removal lowers the product's stock in the list, and a product deleted leaves it.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/inventory/inventory_screen.h"
#include "screens/inventory/products_tab.h"
#include "screens/inventory/stock_adjust_dialog.h"
#include "screens/login_screen.h"
#include "shell/branch_stack.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/overlay_dialog.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace orv::test {
namespace {

using inventory::InventoryScreen;
using inventory::ProductsTab;
using inventory::StockAdjustDialog;

// The parts the tests reach, found by their object names.
PrimaryButton* applyButton(inventory::StockAdjustDialog* w)
{
    return named<PrimaryButton>(w, QStringLiteral("stockApply"));
}
QLineEdit* notesField(inventory::StockAdjustDialog* w) { return named<QLineEdit>(w, QStringLiteral("stockNotes")); }
QLineEdit* quantityField(inventory::StockAdjustDialog* w)
{
    return named<QLineEdit>(w, QStringLiteral("stockQuantity"));
}
QComboBox* typeBox(inventory::StockAdjustDialog* w) { return named<QComboBox>(w, QStringLiteral("stockType")); }

// The list's parts, found by the names the list kit gives them.
Pager* productsPager(QObject* tab) { return named<Pager>(tab, QStringLiteral("productsPager")); }
ListStateView* productsState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("productsState")); }
SearchStrip* productsStrip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("productsStrip")); }
DocTable* productsTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("productsTable")); }

class InventoryProductsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    // Reads the stock from the service's data, not from the list on screen, so the two can be
    // compared. An unknown SKU gives -1.
    long long stockOf(const std::string& sku) const
    {
        for (const auto& p : service.data().products)
            if (p["sku"] == sku)
                return p["stock"].get<long long>();
        return -1;
    }

    StandInService service;
};

// The steps share one catalogue and run in order: a removal that succeeds, one that is refused,
// then a deletion. The first shown product serves for all three, and it is read afresh from the
// tab each time because the list changes in between.
TEST_F(InventoryProductsTest, ListAdjustStockAndDelete)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();

    appState().inventorySectionProvider.set(QStringLiteral("products"));
    router.go(QStringLiteral("/inventory"));
    auto* screen = qobject_cast<InventoryScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/inventory"))));
    ASSERT_NE(screen, nullptr);
    auto* tab = qobject_cast<ProductsTab*>(screen->currentTab());
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(spinUntil([&] { return productsState(tab)->state() == ListStateView::State::Content; }));
    // Kept from before any change, as the deletion is later recognised by the count being one
    // lower.
    const auto total = service.data().products.size();
    // With 20 rows to a page, two pages mean a catalogue of 21 to 40 products.
    EXPECT_EQ(productsTable(tab)->rowCount(), 20);
    EXPECT_EQ(productsStrip(tab)->count(), std::optional<QString>(QString::number(total) + QStringLiteral(" products")));
    EXPECT_EQ(productsPager(tab)->text(), QStringLiteral("Page 1 of 2"));
    shoot(root, QStringLiteral("inventory_products"));

    // Remove 3 of the first product's stock.
    const std::string sku = tab->shownProducts().front().sku.toStdString();
    // Taken before the dialog opens, so both the service's figure and the list's can be held
    // against it.
    const long long before = stockOf(sku);
    tab->openStockDialog(tab->shownProducts().front());
    // openOver gives whatever dialog lies over the window, and the cast turns one of another kind
    // into null.
    auto* dialog = qobject_cast<StockAdjustDialog*>(OverlayDialog::openOver(&root));
    ASSERT_NE(dialog, nullptr);
    // Entry 1 is the removal: the stock checked below goes down by 3, not up.
    typeBox(dialog)->setCurrentIndex(1);
    quantityField(dialog)->setText(QStringLiteral("3"));
    notesField(dialog)->setText(QStringLiteral("Damaged in delivery"));
    shoot(root, QStringLiteral("inventory_stock_dialog"));
    root.resize(1280, 720);
    applyButton(dialog)->click();
    ASSERT_TRUE(spinUntil([&] { return OverlayDialog::openOver(&root) == nullptr; }));
    EXPECT_EQ(stockOf(sku), before - 3);
    // The service has the new stock as soon as the dialog is gone, but the list has to load it
    // again, so this check waits where the one above does not.
    ASSERT_TRUE(spinUntil([&] { return tab->shownProducts().front().stock == before - 3; }));

    // A refused removal keeps the dialog open with the service's message.
    tab->openStockDialog(tab->shownProducts().front());
    dialog = qobject_cast<StockAdjustDialog*>(OverlayDialog::openOver(&root));
    ASSERT_NE(dialog, nullptr);
    typeBox(dialog)->setCurrentIndex(1);
    quantityField(dialog)->setText(QStringLiteral("100000"));
    applyButton(dialog)->click();
    // A refused removal leaves the dialog open, so its closing cannot be waited for as before; the
    // end of the saving state is the sign that the answer has come.
    ASSERT_TRUE(spinUntil([&] { return !dialog->isSaving(); }));
    // Only the start of the message is compared, which leaves the rest of its wording free.
    EXPECT_TRUE(dialog->errorText().startsWith(QStringLiteral("Only "))) << dialog->errorText().toStdString();
    shoot(root, QStringLiteral("inventory_stock_dialog_refused"));
    root.resize(1280, 720);
    dialog->reject();
    // Lets the rejected dialog finish closing before the next one is looked for over the same
    // window.
    settle();

    // Delete the first product.
    const QString name = tab->shownProducts().front().name;
    tab->deleteProduct(tab->shownProducts().front());
    // The cast gives null both for no dialog and for one of another kind, so the wait ends only on
    // the delete question itself.
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<ConfirmDeleteDialog*>(OverlayDialog::openOver(&root)) != nullptr; }));
    shoot(root, QStringLiteral("inventory_delete_question"));
    root.resize(1280, 720);
    qobject_cast<ConfirmDeleteDialog*>(OverlayDialog::openOver(&root))->deleteButton()->click();
    // The stock removals did not change the number of products, so one fewer than at the start can
    // only be this deletion.
    ASSERT_TRUE(spinUntil([&] { return service.data().products.size() == total - 1; }));
    // The list may be empty while it reloads, so that is ruled out before front() is read.
    ASSERT_TRUE(spinUntil([&] { return !tab->shownProducts().empty() && tab->shownProducts().front().name != name; }));
    // Fatal if there is no message bar, because the next line reads its text through the pointer.
    ASSERT_NE(MessageBar::current(&root), nullptr);
    EXPECT_EQ(MessageBar::current(&root)->text(), QStringLiteral("Product deleted"));
    shoot(root, QStringLiteral("inventory_deleted"));
}

} // namespace
} // namespace orv::test

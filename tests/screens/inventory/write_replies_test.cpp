// Every inventory form at the loopback server with a reply it cannot read: products, suppliers,
// purchases, stock adjustments, stock changes, categories and colours take a 2xx as saved and a
// 500 as a failure that keeps the form.
#include "product_form_fixture.h"
#include "providers/app_state.h"
#include "screens/inventory/categories_tab.h"
#include "screens/inventory/category_dialog.h"
#include "screens/inventory/color_dialog.h"
#include "screens/inventory/colors_tab.h"
#include "screens/inventory/products_tab.h"
#include "screens/inventory/purchase_form.h"
#include "screens/inventory/purchase_line_row.h"
#include "screens/inventory/purchases_tab.h"
#include "screens/inventory/stock_adjust_dialog.h"
#include "screens/inventory/stock_tab.h"
#include "screens/inventory/suppliers_tab.h"
#include "support/find_named.h"
#include "support/write_replies.h"
#include "widgets/inline_form_card.h"
#include "widgets/list_state_view.h"
#include "widgets/search_strip.h"
#include "widgets/tap_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orv::test {
namespace {

using inventory::CategoriesTab;
using inventory::CategoryDialog;
using inventory::ColorDialog;
using inventory::ColorsTab;
using inventory::ProductFormPanel;
using inventory::ProductsTab;
using inventory::PurchaseForm;
using inventory::PurchasesTab;
using inventory::StockAdjustDialog;
using inventory::StockTab;
using inventory::SuppliersTab;

// The parts the tests reach, found by their object names.
QLineEdit* nameField(inventory::CategoryDialog* w) { return named<QLineEdit>(w, QStringLiteral("categoryName")); }
// One name serves three screens, chosen by the type of the argument. A dialog is searched
// directly, the suppliers tab through its form.
QLineEdit* nameField(inventory::ColorDialog* w) { return named<QLineEdit>(w, QStringLiteral("colorName")); }
QLineEdit* nameField(inventory::SuppliersTab* w) { return named<QLineEdit>(w->form(), QStringLiteral("supplierName")); }
IdComboBox* paymentBox(inventory::PurchaseForm* w) { return named<IdComboBox>(w, QStringLiteral("purchasePayment")); }
QLineEdit* invoiceField(inventory::PurchaseForm* w) { return named<QLineEdit>(w, QStringLiteral("purchaseInvoice")); }
QLineEdit* quantityField(inventory::StockAdjustDialog* w)
{
    return named<QLineEdit>(w, QStringLiteral("stockQuantity"));
}
IdComboBox* productBox(inventory::PurchaseLineRow* w) { return named<IdComboBox>(w, QStringLiteral("lineProduct")); }

// The list's parts, found by the names the list kit gives them.
SearchStrip* productsStrip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("productsStrip")); }

using F = ProductFormPanel::Field;

// The text expected in the form after a 500 whose body gives no readable message; the number is
// the HTTP status.
const QString kRefused = QStringLiteral("Request failed (500)");

// Each form under test is described by a WriteForm, a set of callbacks that open it, submit it,
// tell when the save has ended, check the two outcomes and close it. The callbacks capture this
// and look their widgets up when they run, so they stay valid after a form is closed and opened
// again, but must not outlive the fixture.
class InventoryWriteRepliesTest : public WriteRepliesTest<ProductFormTest> {
protected:
    void SetUp() override
    {
        // The product form's fixture sits beneath the reply test's base, and this one call sets up
        // both before the routes below are added.
        WriteRepliesTest<ProductFormTest>::SetUp();
        // This supplier and the payment method below are the choices purchase() picks by id, so
        // sup_1 and pm_cash must stay in step with it.
        server.on("GET", "/suppliers",
                  Reply::json(Json{{"suppliers", Json::array({Json{{"id", "sup_1"}, {"name", "Bidco Africa"}}})},
                                   {"pagination", Json{{"count", 1}, {"page", 1}, {"per", 15}}}}));
        server.on("GET", "/payment-methods",
                  Reply::json(Json{{"payment_methods", Json::array({Json{{"id", "pm_cash"}, {"name", "Cash"}}})}}));
        // The purchases and adjustments lists are empty; these tests look at the form and need no
        // rows.
        server.on("GET", "/purchases",
                  Reply::json(Json{{"purchases", Json::array()}, {"pagination", Json{{"count", 0}, {"page", 1}, {"per", 15}}}}));
        server.on("GET", "/stock-adjustments",
                  Reply::json(Json{{"adjustments", Json::array()}, {"pagination", Json{{"count", 0}, {"page", 1}}}}));
    }

    template <class W>
    W* showTab(W* w)
    {
        showInWindow(w);
        // The template keyword is needed because the type of w depends on W. The view found here
        // is waited on until it has left Loading.
        ListStateView* list = w->template findChild<ListStateView*>();
        EXPECT_TRUE(spinUntil([list] { return list->state() != ListStateView::State::Loading; }));
        return w;
    }
    // Leaves the window ready for the next opening. The order matters: the dialog is rejected
    // while the tab that opened it still exists, then the tab is deleted. Clearing shown keeps
    // tabOf() from casting a deleted tab.
    void close()
    {
        if (OverlayDialog* d = OverlayDialog::openOver(&window))
            d->reject();
        delete shown;
        shown = nullptr;
        watching = {};
    }

    WriteForm product()
    {
        WriteForm f{"new product", "POST", "/products", {"/products"}};
        f.open = [this] {
            auto* tab = showTab(new ProductsTab);
            productsStrip(tab)->addButton()->click();
            ProductFormPanel* form = productForm();
            ASSERT_NE(form, nullptr);
            // The pick-lists load after the form opens, so choices can't be made until the three
            // category chips are there and the lists have settled. A failed ASSERT leaves just
            // this lambda.
            ASSERT_TRUE(spinUntil([form] { return categoryPicker(form)->chips().size() == 3 && pickListsSettled(form); }));
            fillTexts(form);
            chooseAll(form);
        };
        f.submit = [this] { saveButton(productForm())->click(); };
        // A success closes the form and a failure leaves it open but no longer saving, so either
        // one ends the wait.
        f.settled = [this] { return !productForm() || !productForm()->isSaving(); };
        f.expectSaved = [this] { EXPECT_FALSE(tabOf<ProductsTab>()->isFormOpen()); };
        f.expectKept = [this] {
            ProductFormPanel* form = productForm();
            ASSERT_NE(form, nullptr);
            // A kept form must show the refusal and still hold what was filled in; the name stands
            // for the rest.
            EXPECT_EQ(form->bannerText(), kRefused);
            EXPECT_EQ(form->field(F::Name)->text(), QStringLiteral("Mumias Sugar 2kg"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm supplier()
    {
        WriteForm f{"new supplier", "POST", "/suppliers", {"/suppliers"}};
        f.open = [this] {
            auto* tab = showTab(new SuppliersTab);
            // Opens the form first, because nameField() searches inside it.
            tab->openCreate();
            nameField(tab)->setText(QStringLiteral("Twiga Foods"));
        };
        f.submit = [this] { tabOf<SuppliersTab>()->submit(); };
        f.settled = [this] {
            auto* tab = tabOf<SuppliersTab>();
            return !tab->isFormOpen() || !tab->form()->isSaving();
        };
        f.expectSaved = [this] { EXPECT_FALSE(tabOf<SuppliersTab>()->isFormOpen()); };
        f.expectKept = [this] {
            auto* tab = tabOf<SuppliersTab>();
            // Checked before the form is read: a tab that took the 500 as saved would have closed
            // it.
            ASSERT_TRUE(tab->isFormOpen());
            EXPECT_EQ(tab->form()->error(), kRefused);
            EXPECT_EQ(nameField(tab)->text(), QStringLiteral("Twiga Foods"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm purchase()
    {
        WriteForm f{"new purchase", "POST", "/purchases", {"/purchases"}};
        f.open = [this] {
            auto* tab = showTab(new PurchasesTab);
            tab->openCreate();
            PurchaseForm* form = tab->form();
            // Supplier, payment method and the first line's product come from separate lists that
            // load in no fixed order, so the wait needs an entry in all three.
            ASSERT_TRUE(spinUntil([form] {
                return form->supplierBox()->count() > 0 && paymentBox(form)->count() > 0 &&
                       productBox(form->lines()[0])->count() > 0;
            }));
            choose(form->supplierBox(), QStringLiteral("sup_1"));
            choose(paymentBox(form), QStringLiteral("pm_cash"));
            // The invoice number doubles as the mark that expectKept looks for after a failure.
            invoiceField(form)->setText(QStringLiteral("7"));
            choose(productBox(form->lines()[0]), QStringLiteral("p1"));
        };
        f.submit = [this] { tabOf<PurchasesTab>()->submit(); };
        f.settled = [this] {
            auto* tab = tabOf<PurchasesTab>();
            return !tab->isFormOpen() || !tab->form()->isSaving();
        };
        f.expectSaved = [this] { EXPECT_FALSE(tabOf<PurchasesTab>()->isFormOpen()); };
        f.expectKept = [this] {
            auto* tab = tabOf<PurchasesTab>();
            ASSERT_TRUE(tab->isFormOpen());
            EXPECT_EQ(tab->form()->error(), kRefused);
            EXPECT_EQ(invoiceField(tab->form())->text(), QStringLiteral("7"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm stockAdjustment()
    {
        // Two paths are named because a recorded adjustment changes both the adjustments list and
        // the products' stock.
        WriteForm f{"stock adjustment", "POST", "/stock-adjustments", {"/stock-adjustments", "/products"}};
        f.open = [this] {
            // The products tab's page, held as that tab holds it.
            watching = appState().productsFamily(PageSearch{1, QString()}).subscribe([] {});
            auto* tab = showTab(new StockTab);
            tab->openForm();
            ASSERT_TRUE(spinUntil([tab] { return tab->productBox() && tab->productBox()->count() > 0; }));
            tab->productBox()->setChosenId(QStringLiteral("p1"));
            // The type is left at its default; this quantity is looked for again after a failure.
            tab->quantityField()->setText(QStringLiteral("5"));
        };
        f.submit = [this] { tabOf<StockTab>()->submit(); };
        f.settled = [this] {
            auto* tab = tabOf<StockTab>();
            return !tab->isFormOpen() || !tab->isSaving();
        };
        f.expectSaved = [this] { EXPECT_FALSE(tabOf<StockTab>()->isFormOpen()); };
        f.expectKept = [this] {
            auto* tab = tabOf<StockTab>();
            ASSERT_TRUE(tab->isFormOpen());
            // The stock tab keeps its own form error and saving state, so they are asked of the
            // tab and not of a form object.
            EXPECT_EQ(tab->formError(), kRefused);
            EXPECT_EQ(tab->quantityField()->text(), QStringLiteral("5"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm stockChange()
    {
        // Sent to /stock from a dialog over the products tab, unlike the adjustment above, which
        // has a tab and a path of its own.
        WriteForm f{"stock change of a product", "POST", "/stock", {"/products"}};
        f.open = [this] {
            auto* tab = showTab(new ProductsTab);
            // showTab() also returns on an empty or failed list, so the rows are waited for here
            // before at(0) takes the first product.
            ASSERT_TRUE(spinUntil([tab] { return !tab->shownProducts().empty(); }));
            tab->openStockDialog(tab->shownProducts().at(0));
            StockAdjustDialog* d = openDialog<StockAdjustDialog>();
            ASSERT_NE(d, nullptr);
            quantityField(d)->setText(QStringLiteral("30"));
        };
        f.submit = [this] { named<TapButton>(openDialog<StockAdjustDialog>(), QStringLiteral("stockApply"))->click(); };
        f.settled = [this] {
            // No open dialog counts as settled, since a saved change closes it; otherwise the
            // dialog must have stopped saving.
            StockAdjustDialog* d = openDialog<StockAdjustDialog>();
            return !d || !d->isSaving();
        };
        f.expectSaved = [this] { EXPECT_EQ(openDialog<StockAdjustDialog>(), nullptr); };
        f.expectKept = [this] {
            StockAdjustDialog* d = openDialog<StockAdjustDialog>();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->errorText(), kRefused);
            EXPECT_EQ(quantityField(d)->text(), QStringLiteral("30"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm category()
    {
        WriteForm f{"new category", "POST", "/categories", {"/categories"}};
        f.open = [this] {
            auto* tab = showTab(new CategoriesTab);
            // With no category passed, the dialog creates one, which matches the POST to
            // /categories.
            tab->showCategoryDialog(std::nullopt);
            CategoryDialog* d = openDialog<CategoryDialog>();
            ASSERT_NE(d, nullptr);
            nameField(d)->setText(QStringLiteral("Snacks"));
        };
        // The dialog is looked up again on each call, so no pointer from an earlier opening is
        // used.
        f.submit = [this] { openDialog<CategoryDialog>()->submit(); };
        f.settled = [this] {
            CategoryDialog* d = openDialog<CategoryDialog>();
            return !d || !d->isSaving();
        };
        f.expectSaved = [this] { EXPECT_EQ(openDialog<CategoryDialog>(), nullptr); };
        f.expectKept = [this] {
            CategoryDialog* d = openDialog<CategoryDialog>();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->errorText(), kRefused);
            EXPECT_EQ(nameField(d)->text(), QStringLiteral("Snacks"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm color()
    {
        WriteForm f{"new colour", "POST", "/colors", {"/colors"}};
        f.open = [this] {
            auto* tab = showTab(new ColorsTab);
            // An empty optional again means a new entry, here a colour.
            tab->openDialog(std::nullopt);
            ColorDialog* d = openDialog<ColorDialog>();
            ASSERT_NE(d, nullptr);
            nameField(d)->setText(QStringLiteral("Sky"));
        };
        f.submit = [this] { openDialog<ColorDialog>()->submit(); };
        f.settled = [this] {
            ColorDialog* d = openDialog<ColorDialog>();
            return !d || !d->isSaving();
        };
        f.expectSaved = [this] { EXPECT_EQ(openDialog<ColorDialog>(), nullptr); };
        // The dialog must still be open with the refusal and the typed name, so the user can try
        // again without typing it anew.
        f.expectKept = [this] {
            ColorDialog* d = openDialog<ColorDialog>();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->errorText(), kRefused);
            EXPECT_EQ(nameField(d)->text(), QStringLiteral("Sky"));
        };
        f.close = [this] { close(); };
        return f;
    }

    template <class T>
    T* tabOf() const
    {
        // Gives null when no tab is shown or the one shown is of another type.
        return qobject_cast<T*>(shown);
    }
    ProductFormPanel* productForm() const
    {
        auto* tab = tabOf<ProductsTab>();
        // Null when the products tab isn't shown or has no form open; product() relies on that to
        // see that a save has closed the form.
        return tab ? qobject_cast<ProductFormPanel*>(tab->form()) : nullptr;
    }

    // Holds the products page for stockAdjustment() from its open callback until close().
    Subscription watching;
};

} // namespace

TEST_F(InventoryWriteRepliesTest, EveryInventoryFormJudgesAWriteByItsStatus)
{
    // Building the seven descriptions shows no widget yet; a form appears when its open callback
    // runs. The forms can share one window because each description closes what it opened.
    expectEveryReplyJudgedByStatus({product(), supplier(), purchase(), stockAdjustment(), stockChange(), category(), color()});
}

} // namespace orv::test

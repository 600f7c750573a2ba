// End to end against the stand-in service: a product added through the form, with a searched
// eTIMS classification, its codes, categories, tax and a colour, is found in the products list;
// edited, its new price shows there.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/inventory/etims_code_search.h"
#include "screens/inventory/inventory_screen.h"
#include "screens/inventory/product_form.h"
#include "screens/inventory/products_tab.h"
#include "screens/login_screen.h"
#include "shell/branch_stack.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/chip_picker.h"
#include "widgets/debounced_search_field.h"
#include "widgets/doc_table.h"
#include "widgets/id_combo_box.h"
#include "widgets/list_state_view.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace orv::test {
namespace {

using inventory::EtimsCodeSearch;
using inventory::InventoryScreen;
using inventory::ProductFormPanel;
using inventory::ProductsTab;

// The parts the tests reach, found by their object names.
ChipPicker* categoryPicker(inventory::ProductFormPanel* w)
{
    return named<ChipPicker>(w, QStringLiteral("categoryChips"));
}
ChipPicker* colorPicker(inventory::ProductFormPanel* w) { return named<ChipPicker>(w, QStringLiteral("colorChips")); }
IdComboBox* countryBox(inventory::ProductFormPanel* w) { return named<IdComboBox>(w, QStringLiteral("countryCode")); }
inventory::EtimsCodeSearch* etimsSearch(inventory::ProductFormPanel* w)
{
    return named<inventory::EtimsCodeSearch>(w, QStringLiteral("etimsSearch"));
}
// Takes the search widget, not the form, so a test reaches the text box in two steps, as in
// field(etimsSearch(form)).
DebouncedSearchField* field(inventory::EtimsCodeSearch* w)
{
    return named<DebouncedSearchField>(w, QStringLiteral("etimsSearchField"));
}
IdComboBox* packagingBox(inventory::ProductFormPanel* w)
{
    return named<IdComboBox>(w, QStringLiteral("packagingUnit"));
}
IdComboBox* quantityUnitBox(inventory::ProductFormPanel* w)
{
    return named<IdComboBox>(w, QStringLiteral("quantityUnit"));
}
PrimaryButton* saveButton(inventory::ProductFormPanel* w)
{
    return named<PrimaryButton>(w, QStringLiteral("productFormSave"));
}
IdComboBox* taxBox(inventory::ProductFormPanel* w) { return named<IdComboBox>(w, QStringLiteral("taxCategory")); }

// The list's parts, found by the names the list kit gives them.
ListStateView* productsState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("productsState")); }
SearchStrip* productsStrip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("productsStrip")); }
DocTable* productsTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("productsTable")); }

using F = ProductFormPanel::Field;

class InventoryProductFormTest : public UiTest {
protected:
    // The base address is set before the test body runs, so it is in place when the body creates
    // OrvantaErpApp and signs in.
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    // Scans the service's own products for the SKU and gives null when none matches. The pointer
    // leads into the service's list, so ask again after a save instead of keeping an old one.
    const Json* storedProduct(const std::string& sku) const
    {
        for (const auto& p : service.data().products)
            if (p["sku"] == sku)
                return &p;
        return nullptr;
    }

    // Selects the old text first, so the typed keys replace it: "205" typed over "199.50" leaves
    // "205", not the two run together. Going through key events makes the field react as it does
    // to a user, which setText would not do in full. An empty text types nothing and leaves the
    // old content.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand for whatever listens to it. The assert ends this helper alone; the calling
    // test carries on with the failure recorded.
    static void choose(IdComboBox* box, int index)
    {
        ASSERT_LT(index, box->count());
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // The chips are areas inside one picker widget, so the click goes to the picker at the centre
    // of the chip's rectangle. The first chip with the label is taken, and a missing label records
    // a failure without stopping the test.
    static void tapChip(ChipPicker* picker, const QString& label)
    {
        for (int i = 0; i < int(picker->chips().size()); ++i)
            if (picker->chips()[std::size_t(i)].label == label) {
                QTest::mouseClick(picker, Qt::LeftButton, {}, picker->chipRect(i).center());
                return;
            }
        ADD_FAILURE() << "no chip " << label.toStdString();
    }

    StandInService service;
};

// One product is followed through its whole life: added in the form, checked in the service's
// data, found by search in the list, then reopened and repriced. The later steps lean on the
// earlier ones, since the edit takes the single row that the search left.
TEST_F(InventoryProductFormTest, AddAProductThroughTheFormAndFindItInTheList)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();

    // The section is set before the navigation, because the current tab is read straight after it
    // and has to be the products tab.
    appState().inventorySectionProvider.set(QStringLiteral("products"));
    router.go(QStringLiteral("/inventory"));
    auto* screen = qobject_cast<InventoryScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/inventory"))));
    ASSERT_NE(screen, nullptr);
    auto* tab = qobject_cast<ProductsTab*>(screen->currentTab());
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(spinUntil([&] { return productsState(tab)->state() == ListStateView::State::Content; }));

    // Add.
    productsStrip(tab)->addButton()->click();
    auto* form = qobject_cast<ProductFormPanel*>(tab->form());
    ASSERT_NE(form, nullptr);
    // The choices offered by the form arrive on their own time. Picking by index or tapping a chip
    // needs them loaded, so nothing is filled in until each source has something to show.
    ASSERT_TRUE(spinUntil([&] {
        return !categoryPicker(form)->chips().empty() && countryBox(form)->count() > 0 &&
               packagingBox(form)->count() > 0 && quantityUnitBox(form)->count() > 0 && taxBox(form)->count() > 0 &&
               form->isColorSectionShown() && etimsSearch(form)->isResultBoxShown();
    }));
    shoot(root, QStringLiteral("product_form_new_empty"));
    // The screenshots leave the window at the small size, so the large one is restored before the
    // form is filled in.
    root.resize(1280, 720);
    typeInto(form->field(F::Name), QStringLiteral("Nzoia Brown Sugar 1kg"));
    typeInto(form->field(F::Sku), QStringLiteral("SGR-NZ-1KG"));
    typeInto(form->field(F::Barcode), QStringLiteral("6164001234567"));
    typeInto(form->field(F::Description), QStringLiteral("Brown sugar from Kakamega"));
    typeInto(form->field(F::Cost), QStringLiteral("165"));
    typeInto(form->field(F::Selling), QStringLiteral("199.5"));
    typeInto(form->field(F::Stock), QStringLiteral("40"));
    tapChip(categoryPicker(form), QStringLiteral("Staples"));
    EtimsCodeSearch* search = etimsSearch(form);
    typeInto(field(search), QStringLiteral("sugar"));
    // The field is debounced, so the search runs some time after the last key. Waiting for both
    // the query and a single result keeps pickRow(0) from taking the first row of the earlier,
    // unfiltered list.
    ASSERT_TRUE(spinUntil([&] { return search->query() == QStringLiteral("sugar") && search->results().size() == 1; }));
    search->pickRow(0);
    // The picks go by position, and the ids checked after the save tell which entries they were:
    // country 0 is cc_ke and quantity unit 1 is qu_kg.
    choose(countryBox(form), 0);
    choose(packagingBox(form), 0);
    choose(quantityUnitBox(form), 1);
    choose(taxBox(form), 0);
    tapChip(colorPicker(form), QStringLiteral("Brown"));
    // Once a row is picked the results grow past the single match again; the picture waits for
    // that so it shows the settled form.
    ASSERT_TRUE(spinUntil([&] { return search->results().size() > 1; }));
    shoot(root, QStringLiteral("product_form_new_filled"));
    root.resize(1280, 720);
    saveButton(form)->click();
    // The form closing marks the end of the save, so the service's data is read only after it.
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));

    const Json* stored = storedProduct("SGR-NZ-1KG");
    ASSERT_NE(stored, nullptr);
    // The service must hold the ids behind the chosen entries, not their labels, and numbers
    // instead of the typed text: "199.5" becomes 199.5 and "40" becomes 40.
    EXPECT_EQ((*stored)["etims_classification_code_id"], "cls_5016");
    EXPECT_EQ((*stored)["country_code_id"], "cc_ke");
    EXPECT_EQ((*stored)["quantity_unit_id"], "qu_kg");
    EXPECT_EQ((*stored)["selling_price"], 199.5);
    EXPECT_EQ((*stored)["stock"], 40);
    EXPECT_EQ((*stored)["colors"][0]["name"], "Brown");

    // Find it in the list.
    typeInto(productsStrip(tab)->field(), QStringLiteral("Nzoia"));
    // The applied search is checked along with the row count, so a list still showing the answer
    // to an earlier search does not pass. On a timeout the message prints all three values.
    ASSERT_TRUE(spinUntil([&] { return tab->appliedSearch() == QStringLiteral("Nzoia") && tab->shownProducts().size() == 1; }))
        << tab->appliedSearch().toStdString() << " " << tab->shownProducts().size() << " " << productsStrip(tab)->field()->text().toStdString();
    EXPECT_EQ(productsTable(tab)->cellText(0, 0), QStringLiteral("Nzoia Brown Sugar 1kg"));
    EXPECT_EQ(productsTable(tab)->cellText(0, 2), QStringLiteral("Staples"));
    EXPECT_EQ(productsTable(tab)->cellText(0, 3), QStringLiteral("16% VAT"));
    EXPECT_EQ(productsTable(tab)->cellText(0, 4), QStringLiteral("Ksh 199.50"));
    shoot(root, QStringLiteral("product_form_added_in_list"));
    root.resize(1280, 720);

    // Edit: the form starts from the product, and the new price reaches the list.
    tab->openForm(tab->shownProducts().front());
    // The form is asked for again, because the earlier pointer belongs to the add form, which has
    // closed.
    form = qobject_cast<ProductFormPanel*>(tab->form());
    ASSERT_NE(form, nullptr);
    // The price comes back with two decimals, so the stored 199.5 reads 199.50.
    EXPECT_EQ(form->field(F::Selling)->text(), QStringLiteral("199.50"));
    EXPECT_EQ(field(etimsSearch(form))->text(), QStringLiteral("50161500 \u2014 Sugar and sweeteners"));
    // The boxes can select the product's country and tax only once their choices are loaded. Index
    // 0 is what the add step chose in both.
    ASSERT_TRUE(spinUntil([&] { return countryBox(form)->currentIndex() == 0 && taxBox(form)->currentIndex() == 0 &&
                                       etimsSearch(form)->isResultBoxShown(); }));
    shoot(root, QStringLiteral("product_form_edit"));
    root.resize(1280, 720);
    typeInto(form->field(F::Selling), QStringLiteral("205"));
    saveButton(form)->click();
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    // The list refreshes separately from the form closing, hence a second wait. The size is tested
    // first so that front() is not called on an empty list.
    ASSERT_TRUE(spinUntil([&] { return tab->shownProducts().size() == 1 && tab->shownProducts().front().sellingPrice == 205.0; }));
    EXPECT_EQ(productsTable(tab)->cellText(0, 4), QStringLiteral("Ksh 205.00"));
    // The edit touched only the price, so the description must come through the second save
    // unchanged.
    EXPECT_EQ((*storedProduct("SGR-NZ-1KG"))["description"], "Brown sugar from Kakamega");
}

} // namespace
} // namespace orv::test

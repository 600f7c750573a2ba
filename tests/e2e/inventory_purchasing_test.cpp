// End to end against the stand-in service: a supplier added through the suppliers tab is
// offered by the purchase form, and a purchase order typed line by line reaches the service
// with its totals and shows at the head of the list; the status filter narrows the list.
#include "inventory_stand_in.h"

#include "screens/inventory/purchase_form.h"
#include "screens/inventory/purchase_line_row.h"
#include "screens/inventory/purchases_tab.h"
#include "screens/inventory/suppliers_tab.h"
#include "support/find_named.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace orv::test {
namespace {

using inventory::PurchaseForm;
using inventory::PurchaseLineRow;
using inventory::PurchasesTab;
using inventory::SuppliersTab;

// The parts the tests reach, found by their object names.
DecimalLineEdit* costField(inventory::PurchaseLineRow* w)
{
    return named<DecimalLineEdit>(w, QStringLiteral("lineCost"));
}
DecimalLineEdit* discountField(inventory::PurchaseLineRow* w)
{
    return named<DecimalLineEdit>(w, QStringLiteral("lineDiscount"));
}
QLineEdit* invoiceField(inventory::PurchaseForm* w) { return named<QLineEdit>(w, QStringLiteral("purchaseInvoice")); }
// Searches under the tab's form, not the whole tab, so the field is the one in the form.
QLineEdit* nameField(inventory::SuppliersTab* w) { return named<QLineEdit>(w->form(), QStringLiteral("supplierName")); }
IdComboBox* paymentBox(inventory::PurchaseForm* w) { return named<IdComboBox>(w, QStringLiteral("purchasePayment")); }
QLineEdit* phoneField(inventory::SuppliersTab* w)
{
    return named<QLineEdit>(w->form(), QStringLiteral("supplierPhone"));
}
IdComboBox* productBox(inventory::PurchaseLineRow* w) { return named<IdComboBox>(w, QStringLiteral("lineProduct")); }
QLineEdit* purchaseDateField(inventory::PurchaseForm* w) { return named<QLineEdit>(w, QStringLiteral("purchaseDate")); }
QComboBox* statusFilterBox(inventory::PurchasesTab* w)
{
    return named<QComboBox>(w, QStringLiteral("purchaseStatusFilter"));
}
DecimalLineEdit* taxField(inventory::PurchaseLineRow* w)
{
    return named<DecimalLineEdit>(w, QStringLiteral("lineTax"));
}

// The list's parts, found by the names the list kit gives them.
QLabel* purchasesCount(QObject* tab) { return named<QLabel>(tab, QStringLiteral("purchasesCount")); }
ListStateView* purchasesState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("purchasesState")); }
DocTable* purchasesTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("purchasesTable")); }
QLabel* suppliersCount(QObject* tab) { return named<QLabel>(tab, QStringLiteral("suppliersCount")); }
Pager* suppliersPager(QObject* tab) { return named<Pager>(tab, QStringLiteral("suppliersPager")); }
ListStateView* suppliersState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("suppliersState")); }
DocTable* suppliersTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("suppliersTable")); }

// Takes the service and the way to a tab from the base fixture, and adds access to the stored
// records and a pick by label.
class InventoryPurchasingTest : public InventoryStandInTest {
protected:
    // Gives a reference to the service's live data, so a size read inside a wait sees records as
    // they arrive. An unknown name throws from at().
    const Json& collection(const char* name) const { return service.data().collections.at(name); }

    // Picks by exact label, so the test does not depend on the order of the entries. findText
    // gives -1 for a missing label, which the assert reports before it is used as an index.
    // activated is sent by hand because setCurrentIndex does not emit it.
    static void choose(QComboBox* box, const QString& label)
    {
        const int at = box->findText(label);
        ASSERT_GE(at, 0) << label.toStdString();
        box->setCurrentIndex(at);
        emit box->activated(at);
    }
};

// The supplier made in the first half is the one ordered from in the second, which shows that the
// purchase form offers a supplier added in the same session.
TEST_F(InventoryPurchasingTest, AddASupplierThenOrderFromIt)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));

    auto* suppliers = showSection<SuppliersTab>(root, "suppliers");
    ASSERT_NE(suppliers, nullptr);
    ASSERT_TRUE(spinUntil([&] { return suppliersState(suppliers)->state() == ListStateView::State::Content; }));
    const std::size_t supplierCount = collection("suppliers").size();
    EXPECT_EQ(suppliersCount(suppliers)->text(), QString::number(supplierCount) + QStringLiteral(" suppliers"));
    // With 15 rows to a page, two pages mean 16 to 30 suppliers.
    EXPECT_EQ(suppliersTable(suppliers)->rowCount(), 15);
    EXPECT_EQ(suppliersPager(suppliers)->text(), QStringLiteral("Page 1 of 2"));
    suppliers->openCreate();
    // The spaces around the name are deliberate: the stored name checked below has none.
    nameField(suppliers)->setText(QStringLiteral(" Kakamega Millers "));
    phoneField(suppliers)->setText(QStringLiteral("+254 700 000 111"));
    shoot(root, QStringLiteral("inventory_suppliers_form"));
    root.resize(1280, 720);
    suppliers->submit();
    // Waits for the form to close and for the new record, so that back() below is the supplier
    // just added.
    ASSERT_TRUE(spinUntil([&] { return !suppliers->isFormOpen() && collection("suppliers").size() == supplierCount + 1; }));
    EXPECT_EQ(collection("suppliers").back()["name"], "Kakamega Millers");
    // No email was typed, and the field must then be left out of the record, not stored as an
    // empty text.
    EXPECT_FALSE(collection("suppliers").back().contains("email"));
    suppliers->applySearch(QStringLiteral("Kakamega"));
    // The new supplier is the only match, and the count uses the singular for one.
    ASSERT_TRUE(spinUntil([&] { return suppliersCount(suppliers)->text() == QStringLiteral("1 supplier"); }));

    auto* purchases = showSection<PurchasesTab>(root, "purchases");
    ASSERT_NE(purchases, nullptr);
    // showSection settles the window but does not wait for the list, so the load is awaited here.
    ASSERT_TRUE(spinUntil([&] { return purchasesState(purchases)->state() == ListStateView::State::Content; }));
    const std::size_t purchaseCount = collection("purchases").size();
    EXPECT_EQ(purchasesCount(purchases)->text(), QString::number(purchaseCount) + QStringLiteral(" purchases"));

    purchases->openCreate();
    PurchaseForm* form = purchases->form();
    // The form's choices load separately, and the supplier box must already hold the supplier
    // added above. A new form has one line from the start, which is why lines()[0] can be read at
    // once.
    ASSERT_TRUE(spinUntil([&] {
        return form->supplierBox()->findText(QStringLiteral("Kakamega Millers")) >= 0 && paymentBox(form)->count() > 0 &&
               productBox(form->lines()[0])->count() > 0;
    }));
    choose(form->supplierBox(), QStringLiteral("Kakamega Millers"));
    choose(paymentBox(form), QStringLiteral("M-Pesa"));
    // The leading zero tests the conversion to a number: "0770" is stored as 770 and listed as
    // #770.
    QTest::keyClicks(invoiceField(form), QStringLiteral("0770"));
    purchaseDateField(form)->setText(QStringLiteral("2026-03-05"));
    PurchaseLineRow* line = form->lines()[0];
    choose(productBox(line), QStringLiteral("Jogoo Maize Flour 2kg"));
    // The fields of the line are selected before typing so that the keys replace any text already
    // there instead of adding to it.
    line->qtyField()->selectAll();
    QTest::keyClicks(line->qtyField(), QStringLiteral("3"));
    costField(line)->selectAll();
    QTest::keyClicks(costField(line), QStringLiteral("150"));
    taxField(line)->selectAll();
    QTest::keyClicks(taxField(line), QStringLiteral("72"));
    discountField(line)->selectAll();
    QTest::keyClicks(discountField(line), QStringLiteral("10"));
    // Tax and discount are amounts, not percentages: 3 x 150 = 450, plus 72 is 522, less 10 is
    // 512.00. With a single line the order total is the same.
    EXPECT_EQ(line->totalField()->text(), QStringLiteral("512.00"));
    EXPECT_EQ(form->orderTotalLabel()->text(), QStringLiteral("Order Total: Ksh 512.00"));
    shoot(root, QStringLiteral("inventory_purchase_form"));
    root.resize(1280, 720);
    purchases->submit();
    ASSERT_TRUE(spinUntil([&] { return !purchases->isFormOpen() && collection("purchases").size() == purchaseCount + 1; }));
    // The service adds a new purchase at the end of its collection, while the list shows it in row
    // 0.
    const Json& saved = collection("purchases").back();
    EXPECT_EQ(saved["supplier_invoice_number"], 770);
    // The test picks no status, so "ordered" is what a purchase sent from this form gets by
    // itself.
    EXPECT_EQ(saved["status"], "ordered");
    EXPECT_EQ(saved["total_amount"], 512.0);
    // The row count comes first so that no cell is read from an empty table while the list
    // reloads.
    ASSERT_TRUE(spinUntil([&] { return purchasesTable(purchases)->rowCount() > 0 && purchasesTable(purchases)->cellText(0, 0) == QStringLiteral("#770"); }));
    EXPECT_EQ(purchasesTable(purchases)->cellText(0, 1), QStringLiteral("Kakamega Millers"));
    // The date typed as 2026-03-05 is shown in the list's own form, with the month's short name
    // and no zero before the day.
    EXPECT_EQ(purchasesTable(purchases)->cellText(0, 3), QStringLiteral("Mar 5, 2026"));
    EXPECT_EQ(purchasesTable(purchases)->cellText(0, 4), QStringLiteral("Ksh 512.00"));

    // The filter narrows the list to one status.
    std::size_t cancelled = 0;
    // Counted from the service's records, so the expected figure follows the data. Each comparison
    // adds 1 for a cancelled purchase and 0 for another.
    for (const auto& p : collection("purchases"))
        cancelled += p["status"] == "cancelled";
    choose(statusFilterBox(purchases), QStringLiteral("Cancelled"));
    // The count label is the sign that the filtered answer has arrived; reading the rows sooner
    // could meet those of the unfiltered list.
    ASSERT_TRUE(spinUntil([&] {
        return purchasesCount(purchases)->text() == QString::number(cancelled) + QStringLiteral(" purchases");
    }));
    // Checks the rows on the page shown, while the count above covers the whole filtered list.
    // Column 5 holds the status pill, whose label is in the cell's look.
    for (int r = 0; r < purchasesTable(purchases)->rowCount(); ++r)
        EXPECT_EQ(purchasesTable(purchases)->cell(r, 5).look->label, QStringLiteral("Cancelled"));
}

} // namespace
} // namespace orv::test

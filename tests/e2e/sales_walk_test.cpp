// End to end against the stand-in service, through all five sales tabs: record a sale in Make
// Sale, find it heading the invoices and open it, raise a credit note and a delivery note from
// it (the note copying its lines), then create a quotation and mark it accepted. Each document
// shows in its own list.
#include "stand_in_service.h"

#include "providers/app_state.h"
#include "screens/sales/credit_note_form.h"
#include "screens/sales/credit_notes_tab.h"
#include "screens/sales/delivery_note_form.h"
#include "screens/sales/delivery_notes_tab.h"
#include "screens/sales/invoices_tab.h"
#include "screens/sales/make_sale_line_row.h"
#include "screens/sales/make_sale_tab.h"
#include "screens/sales/quotation_form.h"
#include "screens/sales/quotations_tab.h"
#include "screens/sales/sale_detail_view.h"
#include "screens/sales/sales_screen.h"
#include "support/ui_fixture.h"
#include "widgets/busy_slot.h"
#include "widgets/catalog_line_edit.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/doc_detail_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/edit_panel.h"
#include "widgets/form_banner.h"
#include "widgets/id_combo_box.h"
#include "widgets/list_state_view.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <iostream>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* invoicesState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("invoicesState")); }

// The list's parts, found by the names the list kit gives them.
ListStateView* creditNotesState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("creditNotesState")); }
DocTable* creditNotesTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("creditNotesTable")); }
ListStateView* deliveryNotesState(QObject* tab)
{
    return named<ListStateView>(tab, QStringLiteral("deliveryNotesState"));
}
DocTable* deliveryNotesTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("deliveryNotesTable")); }
ListStateView* quotationsState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("quotationsState")); }

// As shoot, with a few turns of the event loop at each size, so layouts that follow the width
// (the header's chips, the dialog's body) have settled.
void settledShoot(QWidget& root, const QString& name)
{
    // One picture is saved per size, named like delivery_notes_list_1280x720. The root is left at
    // 900x600 afterwards, so the steps after a call run at the smaller size.
    for (const QSize size : {QSize(1280, 720), QSize(900, 600)}) {
        root.resize(size);
        QTest::qWait(60);
        saveShot(root.grab().toImage(), QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()));
    }
}

// One service serves the whole walk, since each later document is built on the sale recorded at
// the start.
class SalesWalkTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    // Acts as a user's pick. Setting the index alone does not emit activated, so a form that
    // listens for that signal would not notice the choice.
    static void choose(IdComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Switches the Sales screen to a section and returns its tab as the type asked for. The type
    // and the section name must belong together, otherwise the cast keeps failing and the result
    // is null after the wait. EXPECT is used because ASSERT cannot return from a function with a
    // value; callers therefore check the pointer themselves.
    template <typename Tab>
    Tab* show(sales::SalesScreen* screen, const char* section)
    {
        appState().salesSectionProvider.set(QString::fromLatin1(section));
        Tab* tab = nullptr;
        EXPECT_TRUE(spinUntil([&] { return (tab = qobject_cast<Tab*>(screen->currentTab())) != nullptr; }));
        return tab;
    }

    StandInService service;
};

} // namespace

TEST_F(SalesWalkTest, ASaleThroughEveryDocument)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();
    // The section is set before the Sales screen is opened, so it comes up on Make Sale.
    appState().salesSectionProvider.set(QStringLiteral("make-sale"));
    router.go(QStringLiteral("/sales"));
    auto* screen = qobject_cast<sales::SalesScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/sales"))));
    ASSERT_NE(screen, nullptr);

    // Make Sale.
    auto* sale = show<sales::MakeSaleTab>(screen, "make-sale");
    ASSERT_NE(sale, nullptr);
    // Products, customers and payment methods must all have arrived, because the picks below go by
    // index or by name and find nothing in an empty box.
    ASSERT_TRUE(spinUntil([&] {
        return !sale->products().empty() && test::named<IdComboBox>(sale, "saleCustomer")->count() > 2 && test::named<IdComboBox>(sale, "salePaymentMethod")->count() > 0;
    }));
    choose(test::named<IdComboBox>(sale, "saleCustomer"), test::named<IdComboBox>(sale, "saleCustomer")->findText(QStringLiteral("Grace Njeri")));
    choose(test::named<IdComboBox>(sale, "salePaymentMethod"), 0);
    choose(sale->line(0)->productBox(), 0);
    // A whole quantity here and a fractional one on the second line cover both ways the delivery
    // note writes quantities later on.
    sale->line(0)->qtyField()->setText(QStringLiteral("2"));
    sale->addLine();
    // A product with VAT, which Make Sale takes out of its price.
    const int taxed = sale->line(1)->productBox()->findText(QStringLiteral("Ketepa"), Qt::MatchStartsWith);
    ASSERT_GE(taxed, 0);
    choose(sale->line(1)->productBox(), taxed);
    sale->line(1)->qtyField()->setText(QStringLiteral("1.5"));
    test::named<QLineEdit>(sale, "amountTendered")->setText(QStringLiteral("100000"));
    sale->submit();
    // The slot stays busy while the sale is being sent. The error banner says nothing about the
    // outcome until that has ended.
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(sale, "busySlot")->isBusy(); }));
    // The banner's text is added to the failure message, so a refused sale shows its reason in the
    // test output.
    ASSERT_FALSE(test::named<FormBanner>(sale, "makeSaleError")->isVisible()) << test::named<FormBanner>(sale, "makeSaleError")->text().toStdString();
    // The sale just recorded is the last in the service's data. It is copied, and the copy is what
    // the credit note, the delivery note and the totals are checked against.
    const Json made = service.data().sales.back();
    const QString madeId = toQString(made["id"].get<std::string>());
    const std::int64_t madeNumber = made["sale_number"].get<std::int64_t>();
    // Guards the total check near the end: with no tax, the invoice total and the invoice total
    // plus VAT would be equal, and that check would prove nothing.
    ASSERT_GT(made["tax"].get<double>(), 0.0);

    // It heads the invoices and opens there.
    auto* invoices = show<sales::InvoicesTab>(screen, "invoices");
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(spinUntil([&] { return invoicesState(invoices)->state() == ListStateView::State::Content; }));
    ASSERT_FALSE(invoices->shownIds().empty());
    // The service adds the sale at the end of its data, and the tab has to show it at the top.
    EXPECT_EQ(invoices->shownIds().front(), madeId);
    invoices->viewInvoice(madeId);
    ASSERT_TRUE(spinUntil([&] {
        return invoices->isDetailOpen() && invoices->detail()->state() == sales::SaleDetailView::State::Shown;
    }));

    // A credit note from it.
    auto* credits = show<sales::CreditNotesTab>(screen, "credit-notes");
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(spinUntil([&] { return creditNotesState(credits)->state() == ListStateView::State::Content; }));
    // The count is taken only after the list has loaded; an earlier reading could be zero and make
    // the comparison after the submit meaningless.
    const int creditsBefore = creditNotesTable(credits)->rowCount();
    credits->openCreate();
    // The form opens at once but its list of sales is filled later, and the sale cannot be picked
    // before it is there.
    ASSERT_TRUE(spinUntil([&] { return credits->form() && !credits->form()->pickerIds().empty(); }));
    credits->form()->pick(madeId);
    // Picking a sale starts a load of its details. Both conditions are needed, since not loading
    // is also true of a form with no sale chosen.
    ASSERT_TRUE(spinUntil([&] { return !credits->form()->isLoadingSale() && credits->form()->chosenSale(); }));
    credits->form()->submit();
    // The return to list mode shows that the form was accepted; the wait after it then covers the
    // list being loaded again with one more row.
    ASSERT_TRUE(spinUntil([&] { return credits->mode() == sales::CreditNotesTab::Mode::List; }));
    ASSERT_TRUE(spinUntil([&] {
        return creditNotesState(credits)->state() == ListStateView::State::Content &&
               creditNotesTable(credits)->rowCount() == creditsBefore + 1;
    }));

    // A delivery note linked to it copies its lines.
    auto* notes = show<sales::DeliveryNotesTab>(screen, "delivery-notes");
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(spinUntil([&] { return deliveryNotesState(notes)->state() == ListStateView::State::Content; }));
    settledShoot(root, QStringLiteral("delivery_notes_list"));
    // The second note of the list is opened, so the data must be seeded with at least two; at()
    // throws if there are fewer. It is a copy, independent of later reloads.
    const ApiDeliveryNote shown = notes->shown().at(1);
    notes->viewNote(shown);
    settledShoot(root, QStringLiteral("delivery_note_dialog"));
    // The dialog must be out of the way before the create form is opened. The short wait after it
    // lets the event loop finish closing it.
    if (auto* dialog = root.findChild<DocDetailDialog*>(QStringLiteral("deliveryNoteDetailDialog")))
        dialog->reject();
    QTest::qWait(50);
    const int notesBefore = deliveryNotesTable(notes)->rowCount();
    notes->openCreate();
    sales::DeliveryNoteForm* form = notes->form();
    ASSERT_NE(form, nullptr);
    form->tapSearch();
    // The search runs with no text entered, and the sale made above is expected first among the
    // results. Waiting for the search to end as well keeps the results from changing while they
    // are read.
    ASSERT_TRUE(spinUntil([&] { return !form->invoiceResults().empty() && !form->isSearching(); }));
    EXPECT_EQ(form->invoiceResults().front().id, madeId);
    settledShoot(root, QStringLiteral("delivery_note_search"));
    form->selectInvoice(madeId);
    ASSERT_TRUE(spinUntil([&] { return form->linkedInvoice().has_value(); }));
    ASSERT_EQ(form->lineCount(), int(made["items"].size()));
    // Quantities are written in two ways: 2 stays a plain whole number, while the 1.5 entered in
    // Make Sale comes back with two decimals as 1.50.
    EXPECT_EQ(test::named<DecimalLineEdit>(form->line(0), "deliveryLineQty")->text(), QStringLiteral("2"));
    EXPECT_EQ(test::named<DecimalLineEdit>(form->line(1), "deliveryLineQty")->text(), QStringLiteral("1.50"));
    // The customer comes from the linked invoice and was never entered in this form.
    EXPECT_EQ(test::named<QLabel>(form, "lockedCustomerName")->text(), QStringLiteral("Grace Njeri"));
    test::named<QLineEdit>(form, "deliveryNoteShipping")->setText(QStringLiteral("Company van"));
    settledShoot(root, QStringLiteral("delivery_note_form_linked"));
    auto* area = notes->findChild<QScrollArea*>(QStringLiteral("deliveryNoteFormArea"));
    ASSERT_NE(area, nullptr);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    settledShoot(root, QStringLiteral("delivery_note_form_totals"));
    form->submit();
    ASSERT_TRUE(spinUntil([&] { return notes->form() == nullptr; }));
    EXPECT_EQ(test::named<SuccessBanner>(notes, "deliveryNotesSuccess")->text(), QStringLiteral("Delivery note created successfully."));
    ASSERT_TRUE(spinUntil([&] {
        return deliveryNotesState(notes)->state() == ListStateView::State::Content && deliveryNotesTable(notes)->rowCount() == notesBefore + 1;
    }));
    // Ties the new note to the sale by its number, which shows that the link was stored and not
    // just the copied lines.
    EXPECT_EQ(notes->shown().front().invoice->saleNumber, madeNumber);
    // The VAT inside the Make Sale prices is added again on top of the invoice total.
    const Json stored = service.data().collections.at("delivery_notes").back();
    const double invoiceTotal = made["total"].get<double>(), invoiceTax = made["tax"].get<double>();
    // An invoice total of 116 that holds 16 of VAT gives a delivery note total of 132. The
    // tolerance only allows for floating point rounding.
    EXPECT_NEAR(stored["total"].get<double>(), invoiceTotal + invoiceTax, 1e-9);
    std::cout << "delivery note total " << stored["total"].get<double>() << " = invoice total " << invoiceTotal
              << " + VAT " << invoiceTax << "\n";
    settledShoot(root, QStringLiteral("delivery_notes_created"));

    // A quotation, then accepted.
    auto* quotes = show<sales::QuotationsTab>(screen, "quotations");
    ASSERT_NE(quotes, nullptr);
    ASSERT_TRUE(spinUntil([&] { return quotationsState(quotes)->state() == ListStateView::State::Content; }));
    quotes->openCreate();
    ASSERT_NE(quotes->form(), nullptr);
    // Only the name and the price are filled in; the customer and the quantity keep whatever the
    // form starts with.
    test::named<CatalogLineEdit>(quotes->form()->line(0), "catalogLineEdit")->setText(QStringLiteral("Site visit"));
    test::named<DecimalLineEdit>(quotes->form()->line(0), "quotationLinePrice")->setText(QStringLiteral("1500"));
    quotes->form()->submit();
    ASSERT_TRUE(spinUntil([&] { return quotes->form() == nullptr; }));
    // No id is at hand here, so the new quotation is recognised by its single line and that line's
    // name. The size is tested before the first item is read.
    ASSERT_TRUE(spinUntil([&] {
        return quotationsState(quotes)->state() == ListStateView::State::Content && !quotes->shown().empty() &&
               quotes->shown().front().items.size() == 1 &&
               quotes->shown().front().items[0].productName == QStringLiteral("Site visit");
    }));
    quotes->startEdit(quotes->shown().front());
    test::named<QComboBox>(quotes, "quotationEditStatus")->setCurrentIndex(test::named<QComboBox>(quotes, "quotationEditStatus")->findData(QStringLiteral("accepted")));
    quotes->submitEdit();
    // The panel being hidden is not enough, since the row takes its new status from the list. Both
    // must hold before the row is checked.
    ASSERT_TRUE(spinUntil([&] {
        return !test::named<EditPanel>(quotes, "quotationEditPanel")->isVisible() && !quotes->shown().empty() &&
               quotes->shown().front().status == QStringLiteral("accepted");
    }));
    // Changing the status must leave the quotation's lines as they were.
    EXPECT_EQ(quotes->shown().front().items[0].productName, QStringLiteral("Site visit"));
}

} // namespace orv::test

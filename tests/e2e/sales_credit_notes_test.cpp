// End to end against the stand-in service: record a sale by hand in Make Sale, see it among the
// invoices, open a signed credit note, then raise a credit note against the new sale in three
// steps and find it in the list.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "providers/app_state.h"
#include "router.h"
#include "screens/login_screen.h"
#include "screens/sales/credit_note_detail_view.h"
#include "screens/sales/credit_note_form.h"
#include "screens/sales/credit_notes_tab.h"
#include "screens/sales/make_sale_line_row.h"
#include "screens/sales/make_sale_tab.h"
#include "screens/sales/sales_screen.h"
#include "support/ui_fixture.h"
#include "widgets/busy_slot.h"
#include "widgets/doc_table.h"
#include "widgets/form_banner.h"
#include "widgets/id_combo_box.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/list_state_view.h"
#include "widgets/qr_image.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* creditNotesState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("creditNotesState")); }
DocTable* creditNotesTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("creditNotesTable")); }

class SalesCreditNotesTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    // Picks an entry the way a user would: setCurrentIndex changes the box but doesn't emit
    // activated, so a form listening for that signal would miss the choice without the second
    // line.
    static void choose(IdComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    StandInService service;
};

} // namespace

TEST_F(SalesCreditNotesTest, RecordASaleThenCreditIt)
{
    OrvantaErpApp root;
    root.resize(1280, 720);
    root.show();
    Router& router = root.router();
    auto* login = qobject_cast<LoginScreen*>(router.loginScreen());
    ASSERT_NE(login, nullptr);
    login->emailField()->setText(QString::fromStdString(kEmail));
    login->passwordField()->setText(QString::fromStdString(kPassword));
    login->submit();
    ASSERT_TRUE(spinUntil([&] { return router.location() == QStringLiteral("/"); }));

    // The section is set before the route is opened, so the sales screen comes up on the Make Sale
    // form.
    appState().salesSectionProvider.set(QStringLiteral("make-sale"));
    router.go(QStringLiteral("/sales"));
    auto* screen = qobject_cast<sales::SalesScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/sales"))));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<sales::MakeSaleTab*>(screen->currentTab()); }));
    auto* sale = qobject_cast<sales::MakeSaleTab*>(screen->currentTab());
    EXPECT_EQ(screen->title(), QStringLiteral("Make Sale"));
    // Products, customers and payment methods must all have arrived first. Choosing earlier would
    // fail quietly, because findText gives -1 for a name that isn't in the box yet.
    ASSERT_TRUE(spinUntil([&] {
        return !sale->products().empty() && test::named<IdComboBox>(sale, "saleCustomer")->count() > 2 && test::named<IdComboBox>(sale, "salePaymentMethod")->count() > 0;
    }));
    choose(test::named<IdComboBox>(sale, "saleCustomer"), test::named<IdComboBox>(sale, "saleCustomer")->findText(QStringLiteral("Grace Njeri")));
    choose(test::named<IdComboBox>(sale, "salePaymentMethod"), 0);
    // The form already has its first line, at index 0; addLine below appends the one reached as
    // index 1.
    choose(sale->line(0)->productBox(), 0);
    sale->line(0)->qtyField()->setText(QStringLiteral("2"));
    sale->addLine();
    choose(sale->line(1)->productBox(), 1);
    // A fractional quantity is used on purpose: it is followed from here into the stored sale and
    // later into the credit note.
    sale->line(1)->qtyField()->setText(QStringLiteral("1.5"));
    test::named<DecimalLineEdit>(sale->line(1), "lineDiscount")->setText(QStringLiteral("10"));
    test::named<QLineEdit>(sale, "amountTendered")->setText(QStringLiteral("5000"));
    shoot(root, QStringLiteral("make_sale"));
    // Taken just before submitting, so the later comparison proves that exactly one sale was
    // stored.
    const std::size_t salesBefore = service.data().sales.size();
    sale->submit();
    // The form stops being busy whether the sale was accepted or refused, so both banners are
    // checked afterwards, and the error text is printed if there is one.
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(sale, "busySlot")->isBusy(); }));
    EXPECT_FALSE(test::named<FormBanner>(sale, "makeSaleError")->isVisible()) << test::named<FormBanner>(sale, "makeSaleError")->text().toStdString();
    // The stand-in answers inside a "data" wrapper, which the form does not look into.
    EXPECT_EQ(test::named<FormBanner>(sale, "makeSaleSuccess")->text(), QStringLiteral("Sale recorded successfully!"));
    ASSERT_EQ(service.data().sales.size(), salesBefore + 1);
    // A copy, not a reference, so it stays valid whatever the service does to its list of sales
    // later; the id is needed again when the credit note is raised.
    const Json made = service.data().sales.back();
    // Comparing the JSON text also checks the type: the number 1.5 dumps as 1.5, while a string
    // would come out with quotes around it.
    EXPECT_EQ(made["items"][1]["quantity"].dump(), "1.5");
    shoot(root, QStringLiteral("make_sale_done"));

    appState().salesSectionProvider.set(QStringLiteral("credit-notes"));
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<sales::CreditNotesTab*>(screen->currentTab()); }));
    auto* notes = qobject_cast<sales::CreditNotesTab*>(screen->currentTab());
    ASSERT_TRUE(spinUntil([&] { return creditNotesState(notes)->state() == ListStateView::State::Content; }));
    const int before = creditNotesTable(notes)->rowCount();
    // Stays at -1 if no note is verified, which the assertion below turns into a clear failure
    // before the value is used as an index. With several verified notes the last one is taken.
    int verified = -1;
    for (int i = 0; i < int(notes->shown().size()); ++i)
        if (notes->shown()[std::size_t(i)].isEtimsVerified())
            verified = i;
    ASSERT_GE(verified, 0);
    notes->viewCreditNote(notes->shown()[std::size_t(verified)].id);
    // Detail mode alone doesn't mean the note has loaded, so the view's own state is waited for
    // too.
    ASSERT_TRUE(spinUntil([&] {
        return notes->mode() == sales::CreditNotesTab::Mode::Detail &&
               notes->detail()->state() == sales::DocumentDetailView::State::Shown;
    }));
    auto* qr = notes->detail()->body()->findChild<QrImage*>();
    ASSERT_NE(qr, nullptr);
    // The modules are an optional value; having one shows that a QR pattern was really built,
    // where finding the widget would only show that it exists.
    EXPECT_TRUE(qr->modules().has_value());
    shoot(root, QStringLiteral("credit_note_detail"));
    // The body of the detail view is itself the scroll area, hence the cast where the form further
    // down needs a search by name.
    auto* detailScroll = qobject_cast<QScrollArea*>(notes->detail()->body());
    ASSERT_NE(detailScroll, nullptr);
    detailScroll->verticalScrollBar()->setValue(detailScroll->verticalScrollBar()->maximum());
    shoot(root, QStringLiteral("credit_note_detail_etims"));
    notes->backToList();

    notes->openCreate();
    sales::CreditNoteForm* form = notes->form();
    ASSERT_NE(form, nullptr);
    // The picker fills after the form opens, and front() below must not be called on an empty
    // list.
    ASSERT_TRUE(spinUntil([&] { return !form->pickerIds().empty(); }));
    shoot(root, QStringLiteral("credit_note_step1"));
    const QString madeId = toQString(made["id"].get<std::string>());
    ASSERT_EQ(form->pickerIds().front(), madeId); // the newest first
    form->pick(madeId);
    // Both conditions are needed: not loading could also mean that loading hasn't led to a sale,
    // and the lines are read from the chosen sale right after.
    ASSERT_TRUE(spinUntil([&] { return !form->isLoadingSale() && form->chosenSale(); }));
    ASSERT_EQ(form->lineCount(), 2);
    // The second line offers the whole quantity sold, 1.5, written with two decimals.
    EXPECT_EQ(test::named<DecimalLineEdit>(form->line(1), "creditQty")->text(), QStringLiteral("1.50"));
    // The first line is cut from the 2 sold to 1, so the note credits part of the sale and not all
    // of it.
    test::named<DecimalLineEdit>(form->line(0), "creditQty")->setText(QStringLiteral("1"));
    auto* formArea = notes->findChild<QScrollArea*>(QStringLiteral("creditNoteFormArea"));
    ASSERT_NE(formArea, nullptr);
    // Pending layout work has to run first, or the scroll maximum read on the next line could
    // still be that of a shorter form.
    QCoreApplication::processEvents();
    formArea->verticalScrollBar()->setValue(formArea->verticalScrollBar()->maximum());
    shoot(root, QStringLiteral("credit_note_step3"));
    form->submit();
    // The form gives way to the list once the note is accepted, so the return to List mode serves
    // as the sign of success.
    ASSERT_TRUE(spinUntil([&] { return notes->mode() == sales::CreditNotesTab::Mode::List; }));
    EXPECT_TRUE(test::named<SuccessBanner>(notes, "creditNotesSuccess")->text().startsWith(QStringLiteral("Credit note #")));
    // The list may still show its old rows in the content state, so the wait also asks for the
    // extra row.
    ASSERT_TRUE(spinUntil([&] {
        return creditNotesState(notes)->state() == ListStateView::State::Content &&
               creditNotesTable(notes)->rowCount() == before + 1;
    }));
    // Columns count from 0, so this is the third one. The new note is expected in the top row,
    // carrying the customer chosen for the sale at the start.
    EXPECT_EQ(creditNotesTable(notes)->cellText(0, 2), QStringLiteral("Grace Njeri"));
    shoot(root, QStringLiteral("credit_notes_list"));
}

} // namespace orv::test

// End to end against the stand-in service: raise a quotation with a catalogue line found by typing
// and a free-text line, find it first in the list, open it, mark it sent through the edit panel,
// then delete it.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "providers/app_state.h"
#include "router.h"
#include "screens/sales/quotation_form.h"
#include "screens/sales/quotations_tab.h"
#include "screens/sales/sales_screen.h"
#include "support/ui_fixture.h"
#include "widgets/busy_slot.h"
#include "widgets/catalog_line_edit.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/doc_detail_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/edit_panel.h"
#include "widgets/form_banner.h"
#include "widgets/list_state_view.h"
#include "widgets/text_button.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* quotationsState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("quotationsState")); }
DocTable* quotationsTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("quotationsTable")); }

// Each test gets its own service, so the quotation raised and deleted here cannot change the
// counts another test sees.
class SalesQuotationsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The address is set before the test creates the application root, so that signing in
        // already talks to this service.
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    StandInService service;
};

} // namespace

TEST_F(SalesQuotationsTest, RaiseOpenMarkSentAndDelete)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();
    // Choosing the section before navigating makes the Sales screen come up on quotations; the
    // wait further down allows for the tab becoming current a little later.
    appState().salesSectionProvider.set(QStringLiteral("quotations"));
    router.go(QStringLiteral("/sales"));
    auto* screen = qobject_cast<sales::SalesScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/sales"))));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<sales::QuotationsTab*>(screen->currentTab()); }));
    auto* tab = qobject_cast<sales::QuotationsTab*>(screen->currentTab());
    ASSERT_TRUE(spinUntil([&] { return quotationsState(tab)->state() == ListStateView::State::Content; }));
    // The starting count is compared twice: it must be one higher after the form is submitted, and
    // back at this value after the delete.
    const std::size_t before = service.data().collection("quotations").size();
    shoot(root, QStringLiteral("quotations_list"));

    tab->openCreate();
    sales::QuotationForm* form = tab->form();
    ASSERT_NE(form, nullptr);
    // Customers and the catalogue arrive separately. Without the wait for both, the customer
    // lookup could return -1 and typing could find nothing to suggest. More than one entry is
    // asked for in the customer box, so a single entry does not count as loaded.
    ASSERT_TRUE(spinUntil([&] { return test::named<QComboBox>(form, "quotationCustomer")->count() > 1 && !test::named<CatalogLineEdit>(form->line(0), "catalogLineEdit")->catalog().isEmpty(); }));
    QComboBox* customer = test::named<QComboBox>(form, "quotationCustomer");
    const int grace = customer->findText(QStringLiteral("Grace Njeri"));
    customer->setCurrentIndex(grace);
    // QComboBox emits activated only when a user picks an entry, not from setCurrentIndex, so the
    // test sends the signal itself for whatever listens to it.
    emit customer->activated(grace); // as a pick by the user

    // Typed as a cashier would: the suggestions follow the keys.
    sales::QuotLineRow* first = form->line(0);
    test::named<CatalogLineEdit>(first, "catalogLineEdit")->setFocus();
    // Real key events are sent here because QLineEdit emits textEdited for typing but not for
    // setText, which the free-text line below uses.
    QTest::keyClicks(test::named<CatalogLineEdit>(first, "catalogLineEdit"), QStringLiteral("oil"));
    ASSERT_FALSE(test::named<CatalogLineEdit>(first, "catalogLineEdit")->suggestions().empty());
    QAbstractItemView* popup = test::named<QCompleter>(test::named<CatalogLineEdit>(first, "catalogLineEdit"), "catalogSuggester")->popup();
    ASSERT_TRUE(spinUntil([&] { return popup->isVisible(); }));
    saveShot(root.grab().toImage(), QStringLiteral("quotation_suggestions_form"));
    // The suggestions open in a window of their own, which a grab of the root does not include, so
    // they get a second picture.
    saveShot(popup->grab().toImage(), QStringLiteral("quotation_suggestions_popup"));
    // Suggestions are positions in the catalogue, not names. If they were 7 and 12, this reads
    // catalogue entry 7, while chooseSuggestion below takes 0, the place within the suggestions.
    // Reading the name first gives the later checks something to compare with.
    const QString picked = test::named<CatalogLineEdit>(first, "catalogLineEdit")->catalog()[test::named<CatalogLineEdit>(first, "catalogLineEdit")->suggestions().front()];
    test::named<CatalogLineEdit>(first, "catalogLineEdit")->chooseSuggestion(0);
    ASSERT_TRUE(test::named<QLabel>(first, "quotationLineChosen")->isVisible());
    EXPECT_EQ(test::named<QLabel>(first, "quotationLineChosen")->text(), picked);
    test::named<DecimalLineEdit>(first, "quotationLineQty")->setText(QStringLiteral("3"));

    form->addLine();
    sales::QuotLineRow* second = form->line(1);
    // Nothing is chosen from the suggestions for this line, so the typed text itself becomes the
    // product name and the price has to be entered by hand.
    test::named<CatalogLineEdit>(second, "catalogLineEdit")->setText(QStringLiteral("Site visit"));
    test::named<DecimalLineEdit>(second, "quotationLineQty")->setText(QStringLiteral("1"));
    test::named<DecimalLineEdit>(second, "quotationLinePrice")->setText(QStringLiteral("1500"));
    test::named<QPlainTextEdit>(form, "quotationNotes")->setPlainText(QStringLiteral("Prices hold for two weeks."));
    shoot(root, QStringLiteral("quotation_form"));

    form->submit();
    // The tab drops its form once the quotation has been accepted, so a null form is the sign of
    // success. A refused submit would leave the form open and end in a timeout here.
    ASSERT_TRUE(spinUntil([&] { return tab->form() == nullptr; }));
    EXPECT_EQ(test::named<SuccessBanner>(tab, "quotationsSuccess")->text(), QStringLiteral("Quotation created successfully."));
    // This refers to the service's live data, so the size checked next already includes the new
    // record.
    const Json& all = service.data().collection("quotations");
    ASSERT_EQ(all.size(), before + 1);
    // New records are added at the end of the service's collection. The copy keeps this one
    // unchanged for the checks that follow.
    const Json made = all.back();
    EXPECT_EQ(made["items"].size(), 2u);
    EXPECT_EQ(made["items"][0]["product_name"].get<std::string>(), picked.toStdString());
    EXPECT_EQ(made["items"][1]["product_name"].get<std::string>(), "Site visit");
    // The service keeps the new quotation last while the tab shows it first. Matching the id, not
    // just the Content state, makes sure the reloaded list is on show and not the one from before.
    ASSERT_TRUE(spinUntil([&] {
        return quotationsState(tab)->state() == ListStateView::State::Content && !tab->shown().empty() &&
               tab->shown().front().id == toQString(made["id"].get<std::string>());
    }));
    EXPECT_EQ(quotationsTable(tab)->cellText(0, 2), QStringLiteral("Grace Njeri"));

    // A copy is kept because the list is loaded again after the edit and after the delete; its id
    // is what the last wait compares against.
    const ApiQuotation shown = tab->shown().front();
    tab->viewQuotation(shown);
    auto* dialog = root.findChild<DocDetailDialog*>(QStringLiteral("quotationDetailDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(spinUntil([&] { return dialog->isVisible(); }));
    shoot(root, QStringLiteral("quotation_detail"));
    dialog->close();
    // Waits until the dialog has left the object tree, so that the steps after it work with the
    // tab alone.
    ASSERT_TRUE(spinUntil([&] { return !root.findChild<DocDetailDialog*>(QStringLiteral("quotationDetailDialog")); }));

    tab->startEdit(shown);
    ASSERT_TRUE(test::named<EditPanel>(tab, "quotationEditPanel")->isVisible());
    // The status is looked up by the data stored with the entry, not by its label. An unknown
    // status would give index -1 and empty data, which the next assertion catches.
    test::named<QComboBox>(tab, "quotationEditStatus")->setCurrentIndex(test::named<QComboBox>(tab, "quotationEditStatus")->findData(QStringLiteral("sent")));
    ASSERT_EQ(test::named<QComboBox>(tab, "quotationEditStatus")->currentData().toString(), QStringLiteral("sent"));
    shoot(root, QStringLiteral("quotation_edit"));
    tab->submitEdit();
    // The change is awaited in two stages, first in the service's record and then in the tab. The
    // last record is still the new quotation, since nothing has been added after it.
    ASSERT_TRUE(spinUntil([&] {
        const Json& now = service.data().collection("quotations");
        return !now.empty() && now.back()["status"] == "sent";
    }));
    // The panel must have closed and the reloaded row must carry the new status before the delete
    // starts, because the delete is given that row.
    ASSERT_TRUE(spinUntil([&] {
        return !tab->editing() && !tab->shown().empty() && tab->shown().front().status == QStringLiteral("sent");
    }));

    tab->confirmDelete(tab->shown().front());
    ConfirmDeleteDialog* confirm = nullptr;
    // The lambda stores the dialog it finds in the outer pointer, so the pointer is set and the
    // dialog visible by the time the button is clicked.
    ASSERT_TRUE(spinUntil([&] { return (confirm = root.findChild<ConfirmDeleteDialog*>()) && confirm->isVisible(); }));
    confirm->deleteButton()->click();
    ASSERT_TRUE(spinUntil([&] { return service.data().collection("quotations").size() == before; }));
    // Waits for the list to catch up with the service. It must still have a row, so the test
    // relies on the service being seeded with at least one quotation.
    ASSERT_TRUE(spinUntil([&] {
        return quotationsState(tab)->state() == ListStateView::State::Content && !tab->shown().empty() &&
               tab->shown().front().id != shown.id;
    }));
}

} // namespace orv::test

// Every sales form at the loopback server with a reply it cannot read: Make Sale and the creation
// and edit of credit notes, quotations and delivery notes take a 2xx as saved (without the number
// the reply held) and a 500 as a failure that keeps the form.
#include "providers/app_state.h"
#include "sales_fixture.h"
#include "screens/sales/credit_note_form.h"
#include "screens/sales/credit_notes_tab.h"
#include "screens/sales/delivery_note_form.h"
#include "screens/sales/delivery_notes_tab.h"
#include "screens/sales/make_sale_line_row.h"
#include "screens/sales/make_sale_tab.h"
#include "screens/sales/quotation_form.h"
#include "screens/sales/quotations_tab.h"
#include "support/find_named.h"
#include "support/write_replies.h"
#include "widgets/busy_slot.h"
#include "widgets/catalog_line_edit.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/edit_panel.h"
#include "widgets/form_banner.h"
#include "widgets/id_combo_box.h"
#include "widgets/list_state_view.h"

#include <QComboBox>
#include <QPointer>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orv::test {
namespace {

using namespace sales;

// Describes each sales write as a WriteForm: the request it makes, plus callbacks that open and
// fill the tab, submit, tell when the reply was handled, check both outcomes and tear down. The
// single test hands all seven to the shared check. The callbacks capture only the fixture. Open
// stores the new tab in the widget member and the others look it up there by type, so open must
// run first and close must run before the next open. The text below is the message every
// expectKept looks for after a refused write.
const QString kRefused = QStringLiteral("Request failed (500)");

Json pageOf(const char* key, Json rows)
{
    // The count is read before rows is moved into the page. Taken inside the initializer it would
    // come after the move, and a moved-from Json is null with size 0.
    const auto count = rows.size();
    return Json{{key, std::move(rows)}, {"pagination", {{"count", count}, {"page", 1}, {"per", 20}}}};
}

// Only the customer, payment method and items are set here; saleJson supplies the rest. Its empty
// items array is overwritten because extra keys win. The record is sal_1012 with a total of 1112,
// which is not the sum of its one line of 200.
Json invoiceWithLine()
{
    return saleJson(1012, "COMPLETED",
                    Json{{"customer", {{"id", "cus_1"}, {"name", "Grace Wanjiku"}}},
                         {"payment_method_id", "pm_cash"},
                         {"items", Json::array({Json{{"id", "i1"}, {"product_id", "prd_1"}, {"product", {{"name", "Milk"}}},
                                                     {"quantity", 2}, {"unit_price", 100.0}, {"discount", 0.0},
                                                     {"tax", 0.0}, {"total", 200.0}}})}});
}

// One draft row that serves three document types, which differ in the key of their number:
// sale_number for credit notes, quotation_number and delivery_note_number for the others. The id
// passed in must match the path in the edit forms, such as cn_7 for /credit-notes/cn_7.
Json document(const char* id, const char* numberKey)
{
    return Json{{"id", id},
                {numberKey, 7},
                {"subtotal", 200.0},
                {"tax", 0.0},
                {"discount", 0.0},
                {"total", 200.0},
                {"status", "draft"},
                {"created_at", "2026-03-04T10:00:00Z"},
                {"items", Json::array({Json{{"product_name", "Milk"}, {"quantity", 2}, {"unit_price", 100.0},
                                            {"discount", 0.0}, {"total", 200.0}}})}};
}

// Picks an entry by its id the way a user would. A failed assertion leaves only this helper, so
// the caller goes on with its next step.
void choose(IdComboBox* box, const QString& id)
{
    // findData gives -1 for an id the box does not hold, for instance while its list is still
    // loading. The open callbacks therefore wait for the counts first.
    const int index = box->findData(id);
    ASSERT_GE(index, 0) << id.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user. Code that
    // listens for that signal would miss the choice without this line.
    emit box->activated(index);
}

// Stands on SalesTabTest for the server, the window and the sign-in, and adds the records the
// seven forms need. At most one tab is meant to be alive at a time, held in widget.
class SalesWriteRepliesTest : public WriteRepliesTest<SalesTabTest> {
protected:
    void SetUp() override
    {
        // The base set-up goes first: it signs in and shows the window before these routes are
        // added.
        WriteRepliesTest<SalesTabTest>::SetUp();
        // Each list holds exactly one record. The waits in the open callbacks compare against
        // these counts, so a record added here changes the numbers they must wait for.
        server.on("GET", "/products",
                  Reply::json(Json{{"products", Json::array({Json{{"id", "prd_1"}, {"name", "Milk"}, {"sku", "MLK"},
                                                                  {"selling_price", 100.0}, {"tax_rate", 0.0}}})},
                                   {"total", 1}}));
        server.on("GET", "/customers", Reply::json(Json{{"customers", Json::array({Json{{"id", "cus_1"}, {"name", "Grace Wanjiku"}}})}}));
        server.on("GET", "/payment-methods",
                  Reply::json(Json{{"payment_methods", Json::array({Json{{"id", "pm_cash"}, {"name", "Cash"}}})}}));
        server.on("GET", "/sales", Reply::json(salesPage(Json::array({invoiceWithLine()}), 1, 50)));
        // The invoice is served in the list and under its own path from the same builder, so the
        // picker row and the chosen sale agree.
        server.on("GET", "/sales/sal_1012", Reply::json(invoiceWithLine()));
        server.on("GET", "/credit-notes",
                  Reply::json(pageOf("credit_notes", Json::array({document("cn_7", "sale_number")}))));
        server.on("GET", "/quotations",
                  Reply::json(pageOf("quotations", Json::array({document("quo_7", "quotation_number")}))));
        server.on("GET", "/delivery-notes",
                  Reply::json(pageOf("delivery_notes",
                                     Json::array({document("dn_7", "delivery_note_number")}))));
    }

    // Returns the concrete type so that open can go on filling the tab, while widget keeps it as a
    // plain QWidget. A child made after its window is shown stays hidden until show() is called,
    // and the isVisible checks would then fail.
    template <class W>
    W* show(W* w)
    {
        widget = w;
        w->resize(window.size());
        w->show();
        return w;
    }
    // Deletes the tab first and then drops the subscription, which only Make Sale sets. Deleting a
    // null widget does nothing, so calling this twice does no harm.
    void close()
    {
        delete widget;
        widget = nullptr;
        watching = {};
    }

    WriteForm makeSale()
    {
        WriteForm f{"Make Sale", "POST", "/sales", {"/sales"}};
        f.open = [this] {
            // The invoice list the sale lands in, watched as the invoices tab would.
            watching = appState().salesListProvider.subscribe([] {});
            auto* tab = show(new MakeSaleTab(&window));
            // Waits until the product list and both boxes are loaded. The customer box counts 2,
            // one more than the single customer served, while the payment box holds just pm_cash.
            ASSERT_TRUE(spinUntil([tab] {
                return tab->products().size() == 1 && test::named<IdComboBox>(tab, "saleCustomer")->count() == 2 && test::named<IdComboBox>(tab, "salePaymentMethod")->count() == 1;
            }));
            choose(test::named<IdComboBox>(tab, "saleCustomer"), QStringLiteral("cus_1"));
            choose(test::named<IdComboBox>(tab, "salePaymentMethod"), QStringLiteral("pm_cash"));
            choose(tab->line(0)->productBox(), QStringLiteral("prd_1"));
            tab->line(0)->qtyField()->setText(QStringLiteral("2"));
        };
        f.submit = [this] { makeSaleTab()->submit(); };
        // Make Sale stays open after a save, so its busy slot alone tells that the reply was
        // handled. The creation forms of the other tabs disappear and need a second condition.
        f.settled = [this] { return !test::named<BusySlot>(makeSaleTab(), "busySlot")->isBusy(); };
        // A saved sale shows the general success text without a sale number, and the form is
        // emptied for the next sale.
        f.expectSaved = [this] {
            MakeSaleTab* tab = makeSaleTab();
            EXPECT_TRUE(test::named<FormBanner>(tab, "makeSaleSuccess")->isVisible());
            EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleSuccess")->text(), QStringLiteral("Sale recorded successfully!"));
            EXPECT_FALSE(test::named<FormBanner>(tab, "makeSaleError")->isVisible());
            // A missing choice and a choice with an empty id both pass here, whereas the product
            // on the next line must have no choice at all.
            EXPECT_EQ(test::named<IdComboBox>(tab, "saleCustomer")->chosenId().value_or(QString()), QString());
            EXPECT_EQ(tab->line(0)->productBox()->chosenId(), std::nullopt);
            saveShot(window.grab().toImage(), QStringLiteral("make_sale_unreadable_reply"));
        };
        // After a refusal the customer and the typed quantity must still be there, so the user can
        // submit again without refilling the form.
        f.expectKept = [this] {
            MakeSaleTab* tab = makeSaleTab();
            EXPECT_EQ(test::named<FormBanner>(tab, "makeSaleError")->text(), kRefused);
            EXPECT_TRUE(test::named<FormBanner>(tab, "makeSaleError")->isVisible());
            EXPECT_FALSE(test::named<FormBanner>(tab, "makeSaleSuccess")->isVisible());
            EXPECT_EQ(test::named<IdComboBox>(tab, "saleCustomer")->chosenId(), std::optional<QString>(QStringLiteral("cus_1")));
            EXPECT_EQ(tab->line(0)->qtyField()->text(), QStringLiteral("2"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm creditNoteCreation()
    {
        WriteForm f{"credit note creation", "POST", "/credit-notes", {"/credit-notes"}};
        f.open = [this] {
            auto* tab = show(new CreditNotesTab(&window));
            tab->openCreate();
            // The invoice picker and the payment methods load separately, so both are awaited
            // before an invoice is picked.
            ASSERT_TRUE(spinUntil([tab] { return tab->form()->pickerIds().size() == 1 && test::named<IdComboBox>(tab->form(), "creditPaymentMethod")->count() == 1; }));
            tab->form()->pick(QStringLiteral("sal_1012"));
            // Picking an invoice does not make it the chosen sale at once. Submitting before
            // chosenSale has a value would test a form that is not yet filled.
            ASSERT_TRUE(spinUntil([tab] { return tab->form()->chosenSale().has_value(); }));
        };
        f.submit = [this] { creditNotesTab()->form()->submit(); };
        f.settled = [this] {
            CreditNotesTab* tab = creditNotesTab();
            // The mode is tested first, so the form and its busy slot are looked at only while the
            // tab has not returned to its list.
            return tab->mode() == CreditNotesTab::Mode::List || !test::named<BusySlot>(tab->form(), "busySlot")->isBusy();
        };
        f.expectSaved = [this] {
            CreditNotesTab* tab = creditNotesTab();
            EXPECT_EQ(tab->mode(), CreditNotesTab::Mode::List);
            EXPECT_TRUE(test::named<SuccessBanner>(tab, "creditNotesSuccess")->isVisible());
            EXPECT_EQ(test::named<SuccessBanner>(tab, "creditNotesSuccess")->text(), QStringLiteral("Credit note created successfully!"));
        };
        f.expectKept = [this] {
            CreditNotesTab* tab = creditNotesTab();
            EXPECT_EQ(tab->mode(), CreditNotesTab::Mode::Create);
            EXPECT_EQ(test::named<FormBanner>(tab->form(), "creditNoteError")->text(), kRefused);
            EXPECT_TRUE(tab->form()->chosenSale().has_value());
            // The one line comes from the invoice picked in open, whose items array holds a single
            // entry.
            EXPECT_EQ(tab->form()->lineCount(), 1);
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm creditNoteEdit()
    {
        WriteForm f{"credit note edit", "PUT", "/credit-notes/cn_7", {"/credit-notes"}};
        f.open = [this] {
            auto* tab = show(new CreditNotesTab(&window));
            // Editing starts from a row of the loaded list, so the row has to arrive before
            // shown()[0] may be read.
            ASSERT_TRUE(spinUntil([tab] { return tab->shown().size() == 1; }));
            tab->startEdit(tab->shown()[0]);
            // A text that the served record does not have. Finding it again in expectKept proves
            // the edit was kept and not reloaded from the server.
            test::named<QPlainTextEdit>(tab, "creditNoteEditNotes")->setPlainText(QStringLiteral("One carton returned"));
        };
        f.submit = [this] { creditNotesTab()->submitEdit(); };
        f.settled = [this] { return !test::named<EditPanel>(creditNotesTab(), "creditNoteEditPanel")->saveSlot()->isBusy(); };
        // The closed panel is the whole check for this edit; a banner is checked only for the
        // quotation edit.
        f.expectSaved = [this] { EXPECT_FALSE(test::named<EditPanel>(creditNotesTab(), "creditNoteEditPanel")->isVisible()); };
        f.expectKept = [this] {
            CreditNotesTab* tab = creditNotesTab();
            EXPECT_TRUE(test::named<EditPanel>(tab, "creditNoteEditPanel")->isVisible());
            EXPECT_EQ(test::named<EditPanel>(tab, "creditNoteEditPanel")->error(), kRefused);
            EXPECT_EQ(test::named<QPlainTextEdit>(tab, "creditNoteEditNotes")->toPlainText(), QStringLiteral("One carton returned"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm quotationCreation()
    {
        WriteForm f{"quotation creation", "POST", "/quotations", {"/quotations"}};
        f.open = [this] {
            auto* tab = show(new QuotationsTab(&window));
            tab->openCreate();
            ASSERT_TRUE(spinUntil([] { return appState().allProductsProvider.get().hasValue(); }));
            // The catalogue holds only Milk, so this is a free-text line and its price is typed by
            // hand on the next line.
            test::named<CatalogLineEdit>(tab->form()->line(0), "catalogLineEdit")->setText(QStringLiteral("Delivery"));
            test::named<DecimalLineEdit>(tab->form()->line(0), "quotationLinePrice")->setText(QStringLiteral("50"));
        };
        f.submit = [this] { quotationsTab()->form()->submit(); };
        f.settled = [this] {
            QuotationsTab* tab = quotationsTab();
            // The form is gone once the quotation is saved, so the null test has to come before
            // the busy slot is looked up in it.
            return !tab->form() || !test::named<BusySlot>(tab->form(), "busySlot")->isBusy();
        };
        f.expectSaved = [this] {
            QuotationsTab* tab = quotationsTab();
            EXPECT_EQ(tab->form(), nullptr);
            EXPECT_TRUE(test::named<SuccessBanner>(tab, "quotationsSuccess")->isVisible());
            EXPECT_EQ(test::named<SuccessBanner>(tab, "quotationsSuccess")->text(), QStringLiteral("Quotation created successfully."));
        };
        f.expectKept = [this] {
            QuotationsTab* tab = quotationsTab();
            // An assertion and not an expectation: it leaves the lambda when the form is gone,
            // before the lines below use the pointer.
            ASSERT_NE(tab->form(), nullptr);
            EXPECT_EQ(test::named<FormBanner>(tab->form(), "errorBanner")->text(), kRefused);
            EXPECT_EQ(test::named<CatalogLineEdit>(tab->form()->line(0), "catalogLineEdit")->text(), QStringLiteral("Delivery"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm quotationEdit()
    {
        WriteForm f{"quotation edit", "PUT", "/quotations/quo_7", {"/quotations"}};
        f.open = [this] {
            auto* tab = show(new QuotationsTab(&window));
            ASSERT_TRUE(spinUntil([tab] { return tab->shown().size() == 1; }));
            tab->startEdit(tab->shown()[0]);
            test::named<QPlainTextEdit>(tab, "quotationEditNotes")->setPlainText(QStringLiteral("Call back on Monday"));
        };
        f.submit = [this] { quotationsTab()->submitEdit(); };
        // The panel's own save slot is watched, because the edit panel is looked up again by name
        // whether it is open or closed.
        f.settled = [this] { return !test::named<EditPanel>(quotationsTab(), "quotationEditPanel")->saveSlot()->isBusy(); };
        f.expectSaved = [this] {
            QuotationsTab* tab = quotationsTab();
            EXPECT_FALSE(test::named<EditPanel>(tab, "quotationEditPanel")->isVisible());
            EXPECT_TRUE(test::named<SuccessBanner>(tab, "quotationsSuccess")->isVisible());
            EXPECT_EQ(test::named<SuccessBanner>(tab, "quotationsSuccess")->text(), QStringLiteral("Quotation updated."));
        };
        f.expectKept = [this] {
            QuotationsTab* tab = quotationsTab();
            EXPECT_TRUE(test::named<EditPanel>(tab, "quotationEditPanel")->isVisible());
            EXPECT_EQ(test::named<EditPanel>(tab, "quotationEditPanel")->error(), kRefused);
            EXPECT_EQ(test::named<QPlainTextEdit>(tab, "quotationEditNotes")->toPlainText(), QStringLiteral("Call back on Monday"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm deliveryNoteCreation()
    {
        WriteForm f{"delivery note creation", "POST", "/delivery-notes", {"/delivery-notes"}};
        f.open = [this] {
            auto* tab = show(new DeliveryNotesTab(&window));
            tab->openCreate();
            ASSERT_TRUE(spinUntil([tab] {
                // This customer box counts 1 where the one in Make Sale counts 2: it has no entry
                // besides the customer served. The products must be loaded too before the line is
                // filled.
                return appState().allProductsProvider.get().hasValue() && test::named<IdComboBox>(tab->form(), "deliveryNoteCustomer")->count() == 1;
            }));
            choose(test::named<IdComboBox>(tab->form(), "deliveryNoteCustomer"), QStringLiteral("cus_1"));
            // Again a name outside the catalogue. No quantity is typed, so the line is submitted
            // with the one the form gives it.
            test::named<CatalogLineEdit>(tab->form()->line(0), "catalogLineEdit")->setText(QStringLiteral("Bulk Salt"));
        };
        f.submit = [this] { deliveryNotesTab()->form()->submit(); };
        f.settled = [this] {
            DeliveryNotesTab* tab = deliveryNotesTab();
            return !tab->form() || !test::named<BusySlot>(tab->form(), "busySlot")->isBusy();
        };
        f.expectSaved = [this] {
            DeliveryNotesTab* tab = deliveryNotesTab();
            EXPECT_EQ(tab->form(), nullptr);
            EXPECT_TRUE(test::named<SuccessBanner>(tab, "deliveryNotesSuccess")->isVisible());
            EXPECT_EQ(test::named<SuccessBanner>(tab, "deliveryNotesSuccess")->text(), QStringLiteral("Delivery note created successfully."));
        };
        f.expectKept = [this] {
            DeliveryNotesTab* tab = deliveryNotesTab();
            ASSERT_NE(tab->form(), nullptr);
            EXPECT_EQ(test::named<FormBanner>(tab->form(), "deliveryNoteError")->text(), kRefused);
            EXPECT_EQ(test::named<CatalogLineEdit>(tab->form()->line(0), "catalogLineEdit")->text(), QStringLiteral("Bulk Salt"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm deliveryNoteEdit()
    {
        WriteForm f{"delivery note edit", "PUT", "/delivery-notes/dn_7", {"/delivery-notes"}};
        f.open = [this] {
            auto* tab = show(new DeliveryNotesTab(&window));
            ASSERT_TRUE(spinUntil([tab] { return tab->shown().size() == 1; }));
            tab->startEdit(tab->shown()[0]);
            // Typed for this edit alone, so expectKept can tell a kept draft from the stored note.
            test::named<QPlainTextEdit>(tab, "deliveryNoteEditNotes")->setPlainText(QStringLiteral("Leave at the gate"));
        };
        f.submit = [this] { deliveryNotesTab()->submitEdit(); };
        f.settled = [this] { return !test::named<EditPanel>(deliveryNotesTab(), "deliveryNoteEditPanel")->saveSlot()->isBusy(); };
        f.expectSaved = [this] { EXPECT_FALSE(test::named<EditPanel>(deliveryNotesTab(), "deliveryNoteEditPanel")->isVisible()); };
        f.expectKept = [this] {
            DeliveryNotesTab* tab = deliveryNotesTab();
            EXPECT_TRUE(test::named<EditPanel>(tab, "deliveryNoteEditPanel")->isVisible());
            EXPECT_EQ(test::named<EditPanel>(tab, "deliveryNoteEditPanel")->error(), kRefused);
            EXPECT_EQ(test::named<QPlainTextEdit>(tab, "deliveryNoteEditNotes")->toPlainText(), QStringLiteral("Leave at the gate"));
        };
        f.close = [this] { close(); };
        return f;
    }

    // The cast gives null when no tab is open or when it is of another type. The callbacks use the
    // result unchecked, so each accessor is meant for the form whose open created that tab.
    MakeSaleTab* makeSaleTab() const { return qobject_cast<MakeSaleTab*>(widget.data()); }
    CreditNotesTab* creditNotesTab() const { return qobject_cast<CreditNotesTab*>(widget.data()); }
    QuotationsTab* quotationsTab() const { return qobject_cast<QuotationsTab*>(widget.data()); }
    DeliveryNotesTab* deliveryNotesTab() const { return qobject_cast<DeliveryNotesTab*>(widget.data()); }

    // Turns null by itself when the tab is deleted elsewhere, as SalesTabTest::TearDown does with
    // the window's children, so it never dangles.
    QPointer<QWidget> widget;
    Subscription watching;
};

} // namespace

// All seven forms run in one test against one server. A new sales form needs its own builder above
// and an entry in this list, and nothing reports one that was left out.
TEST_F(SalesWriteRepliesTest, EverySalesFormJudgesAWriteByItsStatus)
{
    expectEveryReplyJudgedByStatus({makeSale(), creditNoteCreation(), creditNoteEdit(), quotationCreation(),
                                    quotationEdit(), deliveryNoteCreation(), deliveryNoteEdit()});
}

} // namespace orv::test

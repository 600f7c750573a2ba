// The stock dialog against the loopback service: what each opening starts with, the bodies the
// service receives, the refusals made before sending, and what a reply does once the dialog is
// closed.
#include "screens/inventory/stock_adjust_dialog.h"

#include "inventory_fixture.h"
#include "screens/inventory/products_tab.h"
#include "support/find_named.h"
#include "widgets/list_state_view.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace orv::test {
namespace {

using inventory::ProductsTab;
using inventory::StockAdjustDialog;

// The parts the tests reach, found by their object names.
PrimaryButton* applyButton(inventory::StockAdjustDialog* w)
{
    return named<PrimaryButton>(w, QStringLiteral("stockApply"));
}
TextButton* cancelButton(inventory::StockAdjustDialog* w)
{
    return named<TextButton>(w, QStringLiteral("stockCancel"));
}
QLineEdit* notesField(inventory::StockAdjustDialog* w) { return named<QLineEdit>(w, QStringLiteral("stockNotes")); }
QLineEdit* quantityField(inventory::StockAdjustDialog* w)
{
    return named<QLineEdit>(w, QStringLiteral("stockQuantity"));
}
// Tests pick the type by menu index: 0 is ADDITION, 1 is REMOVAL and 2 is CORRECTION. A new menu
// order would change what these tests send.
QComboBox* typeBox(inventory::StockAdjustDialog* w) { return named<QComboBox>(w, QStringLiteral("stockType")); }

// The list's parts, found by the names the list kit gives them.
ListStateView* body(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("productsState")); }

// Each test starts with a products tab whose list has loaded, because open() takes its product
// from the rows on show.
class StockAdjustDialogTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        tab = showInWindow(new ProductsTab);
        // The rows arrive over the network, so the set-up waits for the Content state. A fatal
        // failure here makes gtest skip the test body, which would otherwise index an empty list.
        ASSERT_TRUE(spinUntil([&] { return body(tab)->state() == ListStateView::State::Content; }));
    }

    // Goes through the tab instead of building the dialog directly, so the tab's refresh after a
    // change is exercised too. at() throws for a row that is not shown, and the result is null
    // when no dialog is open.
    StockAdjustDialog* open(int row = 0)
    {
        tab->openStockDialog(tab->shownProducts().at(std::size_t(row)));
        return openDialog<StockAdjustDialog>();
    }

    // The list's own queries can be among the recorded requests, so method and path are both
    // matched. Bodies stay raw text in the order recorded, which lets a test compare key order and
    // absent keys exactly.
    std::vector<std::string> stockBodies() const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.method == "POST" && r.path == "/stock")
                out.push_back(r.body);
        return out;
    }

    ProductsTab* tab = nullptr;
};

// Changes the type, the quantity and the notes, cancels, then opens the same product again. A
// value carried over from the first opening would show in the second set of checks.
TEST_F(StockAdjustDialogTest, EachOpeningStartsAfresh)
{
    StockAdjustDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->panel()->width(), 380);
    EXPECT_EQ(d->type(), QStringLiteral("ADDITION"));
    EXPECT_EQ(quantityField(d)->text(), QStringLiteral("1"));
    EXPECT_EQ(notesField(d)->text(), QString());
    EXPECT_EQ(d->currentStockText(), QStringLiteral("Current Stock: 11"));
    EXPECT_EQ(d->quantityLabel(), QStringLiteral("Quantity"));
    // For a correction the number replaces the stock instead of being added or taken away, so the
    // label has to follow the type at once.
    typeBox(d)->setCurrentIndex(2);
    EXPECT_EQ(d->quantityLabel(), QStringLiteral("Set Stock To"));
    quantityField(d)->setText(QStringLiteral("40"));
    notesField(d)->setText(QStringLiteral("count"));
    cancelButton(d)->click();
    settle();
    EXPECT_EQ(openDialog<StockAdjustDialog>(), nullptr);

    d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type(), QStringLiteral("ADDITION"));
    EXPECT_EQ(quantityField(d)->text(), QStringLiteral("1"));
    EXPECT_EQ(notesField(d)->text(), QString());
    EXPECT_EQ(d->quantityLabel(), QStringLiteral("Quantity"));
}

TEST_F(StockAdjustDialogTest, TheQuantityTakesDigitsOnly)
{
    StockAdjustDialog* d = open();
    quantityField(d)->clear();
    // Sent as key presses because QLineEdit::setText() does not apply a validator. Each bad key is
    // dropped alone: 1, 2 and 3 stay while a, the dot, the minus and the space go. Without the
    // clear() before it, the opening "1" would remain in the text.
    QTest::keyClicks(quantityField(d), QStringLiteral("1a2.-3 "));
    EXPECT_EQ(quantityField(d)->text(), QStringLiteral("123"));
}

TEST_F(StockAdjustDialogTest, BodiesAsReceivedAndAcceptedChangesRefreshTheList)
{
    server.on("POST", "/stock", Reply::json(Json{{"data", Json::object()}}, 201));
    // The notes have three outcomes: an untouched field leaves the key out, blanks alone send an
    // empty string, and other text is sent trimmed, so " Shelf count " becomes "Shelf count".
    const struct {
        int type;
        const char* quantity;
        const char* notes;
        const char* body;
    } cases[] = {
        {1, "3", "", R"({"product_id":"p1","adjustment_type":"REMOVAL","quantity":3})"},
        {0, "5", "   ", R"({"product_id":"p1","adjustment_type":"ADDITION","quantity":5,"notes":""})"},
        {2, "40", " Shelf count ", R"({"product_id":"p1","adjustment_type":"CORRECTION","quantity":40,"notes":"Shelf count"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Emptied in each round so that stockBodies() holds this case's body alone, and so that
        // the product query awaited at the end is not one left from the first load or an earlier
        // round.
        server.clearRequests();
        StockAdjustDialog* d = open();
        typeBox(d)->setCurrentIndex(c.type);
        quantityField(d)->setText(QString::fromUtf8(c.quantity));
        notesField(d)->setText(QString::fromUtf8(c.notes));
        applyButton(d)->click();
        // Read straight after the click, before the event loop runs again, so the saving state
        // must be set within the click itself and not when the request goes out.
        EXPECT_TRUE(d->isSaving());
        EXPECT_FALSE(cancelButton(d)->isEnabled());
        ASSERT_TRUE(spinUntil([&] { return openDialog<StockAdjustDialog>() == nullptr; }));
        EXPECT_EQ(stockBodies(), (std::vector<std::string>{c.body}));
        EXPECT_TRUE(message().isEmpty()); // closed silently
        // The refresh is a separate request that may reach the server after the dialog has gone,
        // hence a wait and not a direct check.
        ASSERT_TRUE(spinUntil([&] { return !productQueries().empty(); }));
    }
}

TEST_F(StockAdjustDialogTest, EmptyAndZeroAreRefusedBeforeSending)
{
    // A success is registered so that a request sent by mistake would be accepted and recorded,
    // not lost in an unrelated error.
    server.on("POST", "/stock", Reply::json(Json::object(), 201));
    for (const char* quantity : {"", "0"}) {
        // Type 2 is included because setting the stock to 0 might seem a valid correction, yet it
        // is refused like an addition of 0.
        for (int type : {0, 2}) {
            StockAdjustDialog* d = open();
            typeBox(d)->setCurrentIndex(type);
            quantityField(d)->setText(QString::fromUtf8(quantity));
            applyButton(d)->click();
            EXPECT_EQ(d->errorText(), QStringLiteral("Enter a quantity of at least 1."));
            EXPECT_FALSE(d->isSaving());
            d->reject();
            settle();
        }
    }
    // Requests travel asynchronously, so an immediate check could pass before a stray one arrived.
    spinFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(stockBodies().empty());
}

TEST_F(StockAdjustDialogTest, FailuresShowInTheDialogWithTheValuesKept)
{
    // Text that comes with the service's reply is shown as it stands, while a connection failure
    // gets one fixed sentence.
    const struct {
        bool refused; // nothing listens: a connection failure, not a reply
        const char* text;
    } cases[] = {
        {false, "Only 11 in stock"},
        {true, "Failed to adjust stock."},
    };
    server.on("POST", "/stock", Reply::json(Json{{"error_message", "Only 11 in stock"}}, 422));
    for (const auto& c : cases) {
        // The list was loaded during set-up, so the dialog can still open on a product when the
        // address leads nowhere.
        ApiConfig::setBaseUrlForTesting(c.refused ? QStringLiteral("http://127.0.0.1:9/api/v1") : server.baseUrl());
        StockAdjustDialog* d = open();
        typeBox(d)->setCurrentIndex(1);
        quantityField(d)->setText(QStringLiteral("30"));
        applyButton(d)->click();
        // A failure leaves the dialog open, so the plain pointer is still good when the wait ends.
        ASSERT_TRUE(spinUntil([&] { return !d->isSaving(); }));
        EXPECT_EQ(d->errorText().toStdString(), c.text);
        EXPECT_EQ(quantityField(d)->text(), QStringLiteral("30"));
        EXPECT_EQ(d->type(), QStringLiteral("REMOVAL"));
        EXPECT_TRUE(cancelButton(d)->isEnabled());
        EXPECT_EQ(openDialog<StockAdjustDialog>(), d);
        d->reject();
        settle();
    }
    // The address is set through a static call and is not tied to this fixture, so it is put back
    // for whatever runs next.
    ApiConfig::setBaseUrlForTesting(server.baseUrl());
}

TEST_F(StockAdjustDialogTest, ClosedWhileSavingAFailureShowsTheRedBar)
{
    // The delay holds the reply back until the dialog has been closed.
    server.on("POST", "/stock",
              Reply::json(Json{{"error_message", "Stock is locked"}}, 409).after(std::chrono::milliseconds(300)));
    QPointer<StockAdjustDialog> d = open();
    applyButton(d)->click();
    // reject() closes the dialog even while it saves, although the Cancel button is disabled then
    // and Escape is ignored.
    d->reject(); // a click outside while the change is on its way
    settle();
    EXPECT_EQ(openDialog<StockAdjustDialog>(), nullptr);
    // With no dialog left to show the error in, the text must reach the window's message bar.
    ASSERT_TRUE(spinUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Stock is locked"));
    EXPECT_EQ(MessageBar::current(&window)->kind(), MessageKind::Error);
}

TEST_F(StockAdjustDialogTest, ClosedWhileSavingASuccessStillRefreshes)
{
    server.on("POST", "/stock", Reply::json(Json::object(), 201).after(std::chrono::milliseconds(300)));
    QPointer<StockAdjustDialog> d = open();
    applyButton(d)->click();
    d->reject();
    settle();
    // Cleared while the reply is still held back, so the query awaited next is one made after the
    // close.
    server.clearRequests();
    ASSERT_TRUE(spinUntil([&] { return !productQueries().empty(); }));
    EXPECT_TRUE(message().isEmpty());
}

TEST_F(StockAdjustDialogTest, ASecondApplyWhileSavingSendsNothingMore)
{
    server.on("POST", "/stock", Reply::json(Json::object(), 201).after(std::chrono::milliseconds(200)));
    StockAdjustDialog* d = open();
    applyButton(d)->click();
    // Tries two further routes to sending, a direct call and Return in the quantity field, both
    // before the 200 ms reply arrives.
    d->submit();
    QTest::keyClick(quantityField(d), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return openDialog<StockAdjustDialog>() == nullptr; }));
    EXPECT_EQ(stockBodies().size(), 1u);
}

TEST_F(StockAdjustDialogTest, EscapeLeavesADialogThatSavesOpenAndTheResultStillLands)
{
    const struct {
        const char* label;
        Reply reply;
        bool closes; // a success closes the dialog it landed in
        const char* error;
    } cases[] = {
        {"success", Reply::json(Json::object(), 201).after(std::chrono::milliseconds(300)), true, ""},
        {"refusal", Reply::json(Json{{"error_message", "Stock is locked"}}, 409).after(std::chrono::milliseconds(300)),
         false, "Stock is locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server.on("POST", "/stock", c.reply);
        QPointer<StockAdjustDialog> d = open();
        // Focus goes to a child so that the first Escape starts where a user's would.
        quantityField(d)->setFocus();
        applyButton(d)->click();
        ASSERT_TRUE(d->isSaving());
        // focusWidget() is null when no window of the application is active, and the key then goes
        // to the dialog. The second press is sent to the dialog in either case.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.data(), Qt::Key_Escape);
        QTest::keyClick(d, Qt::Key_Escape);
        settle();
        ASSERT_EQ(openDialog<StockAdjustDialog>(), d.data()) << "Escape closed a dialog that saves";
        // A success may delete the dialog, so a cleared QPointer counts as finished and is tested
        // before isSaving() is called.
        ASSERT_TRUE(spinUntil([&] { return !d || !d->isSaving(); }));
        settle();
        if (c.closes) {
            EXPECT_EQ(openDialog<StockAdjustDialog>(), nullptr);
        } else {
            ASSERT_EQ(openDialog<StockAdjustDialog>(), d.data());
            EXPECT_EQ(d->errorText().toStdString(), c.error); // in the dialog, not the message bar
            EXPECT_TRUE(message().isEmpty());
            // Done saving, Escape closes it again.
            QTest::keyClick(d, Qt::Key_Escape);
            settle();
            EXPECT_EQ(openDialog<StockAdjustDialog>(), nullptr);
        }
    }
}

TEST_F(StockAdjustDialogTest, TheErrorBoxKeepsItsGapAndTheTypeMenuShowsItsThreeEntries)
{
    StockAdjustDialog* d = open();
    quantityField(d)->clear();
    applyButton(d)->click();
    settle();
    ASSERT_EQ(d->errorText(), QStringLiteral("Enter a quantity of at least 1."));
    auto* box = named<QWidget>(d, QStringLiteral("stockError"));
    auto* current = named<QWidget>(d, QStringLiteral("stockCurrent"));
    // QRect::bottom() is top + height - 1, so one more is taken off to get the free pixels. A box
    // at top 100 with height 20 has bottom 119; a label at top 132 then gives 132 - 119 - 1 = 12.
    EXPECT_EQ(current->geometry().top() - box->geometry().bottom() - 1, StockAdjustDialog::kErrorGap);
    saveShot(window.grab().toImage(), QStringLiteral("stock_dialog_error"));

    QComboBox* type = typeBox(d);
    type->showPopup();
    settle();
    QAbstractItemView* view = type->view();
    ASSERT_TRUE(view->isVisible());
    int whole = 0;
    for (int i = 0; i < type->count(); ++i) {
        const QRect row = view->visualRect(view->model()->index(i, 0));
        // Adds 1 for a row that lies entirely within the viewport and 0 for one that is cut off,
        // scrolled away or without height. visualRect() uses viewport coordinates, so the two
        // rectangles compare directly.
        whole += row.height() > 0 && view->viewport()->rect().contains(row);
    }
    EXPECT_EQ(whole, 3);
    saveShot(window.grab().toImage(), QStringLiteral("stock_dialog_type_menu"));
    type->hidePopup();
}

} // namespace
} // namespace orv::test

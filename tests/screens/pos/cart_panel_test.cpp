/*
 * Runs the cart panel in a shown window against a scripted server and checks the till from filling
 * the cart to the receipt. A typical test sets defaults or a canned reply, calls shownPanel(),
 * fills the cart through the shared app state, enters a tender, calls completeSale() and spins the
 * event loop until the success dialog or a message bar appears. The panel and the tests share the
 * cart, customer and payment providers, so a test can change state behind the panel and read the
 * outcome from either side. Replies, stored settings and window size are set before the step that
 * uses them.
 */
#include "screens/pos/cart_panel.h"

#include "core/formatting.h"
#include "pos_fixture.h"
#include "screens/pos/cart_line_tile.h"
#include "screens/pos/product_tile.h"
#include "screens/pos/sale_submission.h"
#include "screens/pos/sale_success_dialog.h"
#include "services/db_service.h"
#include "support/find_named.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"

#include "support/full_disk.h"
#include "widgets/widget_test_util.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QVBoxLayout>

using namespace orv;
using namespace orv::pos;
using namespace orv::test;

namespace {

// 2 x 65 + 1 x 450
constexpr const char* kLines =
    R"("items":[{"product_id":"p1","quantity":2,"unit_price":65.0,"discount":0,"tax":0,"total":130.0},)"
    R"({"product_id":"p2","quantity":1,"unit_price":450.0,"discount":0,"tax":0,"total":450.0}])";

ApiCustomer customer(const char* id, const char* name)
{
    ApiCustomer c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromLatin1(name);
    return c;
}

// Shared base of the plain and the parameterized suites here. The window, server, printing and
// opener objects the tests use are not declared in this class but come with PosTest.
class CartPanelTest : public PosTest {
protected:
    // Call it once per test: it installs a layout on the window, and a Qt widget accepts only one.
    // It returns after the providers have settled, so callers can read the pickers at once. The
    // window's widget tree owns the panel.
    CartPanel* shownPanel(ReceiptService receipts = ReceiptService())
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new CartPanel(&window);
        // Set before the window is shown and before any sale, so a receipt is written where the
        // test expects it.
        panel->setReceiptService(std::move(receipts));
        layout->addWidget(panel);
        screenOrPanel = panel;
        window.show();
        // The pickers are filled once the customers, methods and defaults have loaded.
        EXPECT_TRUE(spinUntil([&] {
            AppState& s = appState();
            return settled(s.paymentMethodsProvider) && settled(s.orgSettingsProvider) &&
                   settled(s.allCustomersProvider);
        }));
        // The providers being settled does not mean the widgets have caught up, so pending events
        // are run before the panel is handed out.
        settle();
        return panel;
    }

    // Leaves two lines: product 0 added twice merges into quantity 2, and product 1 has quantity
    // 1, so the total is 2 x 65 + 450 = 580. A truthy result from add() is a refusal, hence
    // ASSERT_FALSE. A failed assertion here leaves only this helper, and the calling test goes on.
    void fillCart()
    {
        auto& cart = appState().posCartProvider;
        ASSERT_FALSE(cart.add(product(0)));
        ASSERT_FALSE(cart.add(product(0)));
        ASSERT_FALSE(cart.add(product(1)));
    }

    // The bar is looked up by top-level window, so any widget inside it will do. With no bar the
    // result is an empty string, which makes a comparison with an expected text fail instead of
    // crashing.
    static QString shownMessage(QWidget* w)
    {
        auto* bar = MessageBar::current(w->window());
        return bar ? bar->text() : QString();
    }
    // Gives 0 when no bar is shown, a value that none of the expected durations here uses.
    static int shownDuration(QWidget* w)
    {
        auto* bar = MessageBar::current(w->window());
        return bar ? bar->durationMs() : 0;
    }

};

// Follows one panel from empty to filled and back to empty. Nothing is rebuilt by hand between
// steps, so each check also proves that the panel follows changes in the cart provider.
TEST_F(CartPanelTest, ShowsLinesTotalsAndChange)
{
    CartPanel* panel = shownPanel();
    EXPECT_TRUE(panel->showsEmptyCart());
    EXPECT_EQ(test::named<PrimaryButton>(panel, "completeSaleButton")->label(), QStringLiteral("Add items to sell"));
    EXPECT_FALSE(test::named<PrimaryButton>(panel, "completeSaleButton")->isTappable());
    EXPECT_FALSE(test::named<TapButton>(panel, "clearCartButton")->isVisible());

    fillCart();
    ASSERT_EQ(panel->lineTiles().size(), 2u);
    EXPECT_EQ(panel->lineTiles()[0]->quantityText(), QStringLiteral("2"));
    EXPECT_EQ(panel->lineTiles()[0]->lineTotalText(), format::money(130.0));
    EXPECT_EQ(panel->totalText(), format::money(580.0));
    EXPECT_EQ(test::named<PrimaryButton>(panel, "completeSaleButton")->label(), QStringLiteral("Complete Sale  F4"));
    EXPECT_TRUE(test::named<TapButton>(panel, "clearCartButton")->isVisible());

    // The total is 580, so 600 gives 20 back and 500 leaves 80 open. The shortfall is shown as a
    // positive amount, and only the label tells the two cases apart.
    test::named<QLineEdit>(panel, "tenderedField")->setText(QStringLiteral("600"));
    EXPECT_EQ(panel->changeLabelText(), QStringLiteral("Change Given"));
    EXPECT_EQ(panel->changeAmountText(), format::money(20.0));
    test::named<QLineEdit>(panel, "tenderedField")->setText(QStringLiteral("500"));
    EXPECT_EQ(panel->changeLabelText(), QStringLiteral("Short by"));
    EXPECT_EQ(panel->changeAmountText(), format::money(80.0));

    // The steppers go through the cart's rules; minus at 1 removes the line.
    test::named<StepButton>(panel->lineTiles()[1], "cartLinePlus")->click();
    EXPECT_EQ(appState().posCartProvider.items()[1].quantity, 2);
    test::named<StepButton>(panel->lineTiles()[1], "cartLineMinus")->click();
    test::named<StepButton>(panel->lineTiles()[1], "cartLineMinus")->click();
    ASSERT_EQ(appState().posCartProvider.items().size(), 1u);
    test::named<TapButton>(panel->lineTiles()[0], "cartLineRemove")->click();
    EXPECT_TRUE(panel->showsEmptyCart());
}

TEST_F(CartPanelTest, PickersShowTheDefaultsAndThePicks)
{
    // The defaults have to be in place before the panel is built, because shownPanel() waits for
    // them to load and the pickers are read straight afterwards.
    setDefaults("pm_mpesa", "cus_002");
    CartPanel* panel = shownPanel();
    EXPECT_EQ(test::named<QComboBox>(panel, "customerPicker")->currentText(), QStringLiteral("Grace Njeri"));
    EXPECT_EQ(test::named<QComboBox>(panel, "paymentPicker")->currentText(), QStringLiteral("M-Pesa"));
    appState().posCustomerProvider.set(std::nullopt);
    appState().posPaymentMethodIdProvider.set(QStringLiteral("pm_cash"));
    EXPECT_EQ(test::named<QComboBox>(panel, "paymentPicker")->currentText(), QStringLiteral("Cash"));
    // An id that matches no loaded method must select nothing. Falling back to the first row would
    // show a method that the sale is not set to use.
    appState().posPaymentMethodIdProvider.set(QStringLiteral("pm_unknown"));
    EXPECT_EQ(test::named<QComboBox>(panel, "paymentPicker")->currentIndex(), -1); // the hint "Select payment method *"
}

// One sale that the panel turns down itself; the message is compared in full.
struct RefusalCase {
    const char* name;
    const char* defaultMethod;
    const char* tendered;
    const char* message;
};

class CartPanelRefusal : public CartPanelTest, public testing::WithParamInterface<RefusalCase> {};

// A refusal must leave everything as it was: no request, no processing state and both cart lines
// still there, so the cashier can correct the entry and press again.
TEST_P(CartPanelRefusal, RefusesWithoutSending)
{
    const auto& c = GetParam();
    setDefaults(c.defaultMethod, "");
    CartPanel* panel = shownPanel();
    fillCart();
    test::named<QLineEdit>(panel, "tenderedField")->setText(QString::fromUtf8(c.tendered));
    panel->completeSale();
    settle();
    EXPECT_EQ(shownMessage(panel), QString::fromUtf8(c.message)) << c.name;
    EXPECT_EQ(shownDuration(panel), 4000);
    EXPECT_EQ(MessageBar::current(panel->window())->kind(), MessageKind::Error);
    EXPECT_FALSE(panel->isProcessing());
    // Absence of a request can only be checked after some time: a request sent by mistake would
    // need the event loop to reach the server, and without this wait the next check could pass too
    // early.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(salePosts().empty());
    EXPECT_EQ(appState().posCartProvider.items().size(), 2u);
}

// The first case has two faults, no method and a tender of letters, and expects the message about
// the method, which fixes the order of the checks. The last case is one cent below the total of
// 580.00, the smallest shortfall there can be.
INSTANTIATE_TEST_SUITE_P(
    Cases, CartPanelRefusal,
    testing::Values(RefusalCase{"empty default method is none", "", "abc", "Please select a payment method"},
                    RefusalCase{"letters", "pm_cash", "abc", "Amount tendered is not a valid number"},
                    RefusalCase{"not finite", "pm_cash", "NaN", "Amount tendered is not a valid number"},
                    RefusalCase{"short", "pm_cash", "579.99", "Amount tendered is less than the total"}));

struct BodyCase {
    const char* name;
    const char* defaultMethod;
    const char* defaultCustomer;
    // Left empty when nothing is picked, so that the default customer, if there is one, applies.
    std::optional<int> pickedCustomer; // index in the customer picker
    const char* tendered;
    std::string expected;
};

class CartPanelBody : public CartPanelTest, public testing::WithParamInterface<BodyCase> {};

// The body is compared as text, so key order and number form count too: 0 and 0.0 are different
// results here even though they are equal as JSON numbers.
TEST_P(CartPanelBody, PostsTheSaleAsTheServiceExpects)
{
    const auto& c = GetParam();
    setDefaults(c.defaultMethod, c.defaultCustomer);
    CartPanel* panel = shownPanel();
    fillCart();
    if (c.pickedCustomer) {
        test::named<QComboBox>(panel, "customerPicker")->setCurrentIndex(*c.pickedCustomer);
        // QComboBox emits activated only when a user chooses an item, not on setCurrentIndex(), so
        // the signal is sent by hand to imitate a real pick.
        emit test::named<QComboBox>(panel, "customerPicker")->activated(*c.pickedCustomer);
    }
    test::named<QLineEdit>(panel, "tenderedField")->setText(QString::fromUtf8(c.tendered));
    panel->completeSale();
    // Waiting for the dialog also guarantees that the request has been answered, so the posts can
    // be read without a further wait.
    ASSERT_TRUE(spinUntil([&] { return panel->successDialog() != nullptr; })) << c.name;
    const auto posts = salePosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, c.expected) << c.name;
    EXPECT_EQ(posts[0].header("Authorization"), "Bearer tok-1");
}

// The total is 580 throughout, so 600 gives 20.0 change and 1000 gives 420.0. An empty tender
// counts as exact payment. Without a customer the customer_id key is left out instead of being
// sent as null, and with one it follows the items. Picker index 2 is cus_002, as the row at index
// 0 is not a customer.
INSTANTIATE_TEST_SUITE_P(
    Cases, CartPanelBody,
    testing::Values(
        BodyCase{"walk-in with cash change", "pm_cash", "", std::nullopt, "600",
                 std::string(R"({"subtotal":580.0,"tax":0,"discount":0,"total":580.0,"payment_method_id":"pm_cash",)"
                             R"("amount_tendered":600.0,"change_given":20.0,"status":"COMPLETED",)") +
                     kLines + "}"},
        BodyCase{"empty tender records the total", "pm_cash", "", std::nullopt, "",
                 std::string(R"({"subtotal":580.0,"tax":0,"discount":0,"total":580.0,"payment_method_id":"pm_cash",)"
                             R"("amount_tendered":580.0,"change_given":0.0,"status":"COMPLETED",)") +
                     kLines + "}"},
        BodyCase{"default customer goes last", "pm_mpesa", "cus_001", std::nullopt, "580.00",
                 std::string(R"({"subtotal":580.0,"tax":0,"discount":0,"total":580.0,"payment_method_id":"pm_mpesa",)"
                             R"("amount_tendered":580.0,"change_given":0.0,"status":"COMPLETED",)") +
                     kLines + R"(,"customer_id":"cus_001"})"},
        BodyCase{"picked customer over the default", "pm_cash", "cus_001", 2, "1000",
                 std::string(R"({"subtotal":580.0,"tax":0,"discount":0,"total":580.0,"payment_method_id":"pm_cash",)"
                             R"("amount_tendered":1000.0,"change_given":420.0,"status":"COMPLETED",)") +
                     kLines + R"(,"customer_id":"cus_002"})"}));

// Walks the whole successful path: processing starts, the till is reset, the receipt is saved, the
// sale is cached, and then the dialog prints and closes.
TEST_F(CartPanelTest, SuccessResetsTheTillSavesTheReceiptAndOpensTheDialog)
{
    CartPanel* panel = shownPanel();
    fillCart();
    appState().posPaymentMethodIdProvider.set(QStringLiteral("pm_mpesa"));
    appState().posCustomerProvider.set(customer("cus_002", "Grace Njeri"));
    test::named<QLineEdit>(panel, "tenderedField")->setText(QStringLiteral("600"));
    panel->completeSale();
    // Checked before the event loop runs again: the panel has to be busy as soon as completeSale()
    // returns, or a quick second press could start another sale.
    EXPECT_TRUE(panel->isProcessing());
    ASSERT_TRUE(spinUntil([&] { return panel->successDialog() != nullptr; }));

    EXPECT_FALSE(panel->isProcessing());
    EXPECT_TRUE(appState().posCartProvider.items().empty());
    EXPECT_FALSE(appState().posCustomerProvider.get());
    // The picks are cleared to nothing instead of being set to the defaults. The picker then shows
    // Cash because no pick stands in the way of the default.
    EXPECT_FALSE(appState().posPaymentMethodIdProvider.get());
    EXPECT_TRUE(test::named<QLineEdit>(panel, "tenderedField")->text().isEmpty());
    EXPECT_EQ(test::named<QComboBox>(panel, "paymentPicker")->currentText(), QStringLiteral("Cash")); // the default shows again

    SaleSuccessDialog* dialog = panel->successDialog();
    EXPECT_EQ(dialog->messageText(), QStringLiteral("Sale #1001 recorded successfully."));
    EXPECT_EQ(dialog->totalText(), QStringLiteral("Total: ") + format::money(580.0));
    // A default ReceiptService gives the same folder as the one the panel received from
    // shownPanel(), so the path can be worked out independently of the dialog.
    const QString expectedPath = ReceiptService().receiptsDirectory() + QStringLiteral("/receipt-1001.pdf");
    ASSERT_EQ(dialog->notices(), QStringList{expectedPath});
    QFile file(expectedPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes, so an empty file or one of another format fails
    // here.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));

    // The reply's inner sale is cached.
    const auto cached = awaitThrowing(DbService::getCachedSales());
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0]["id"], "sal_1001");

    // Without a stored printer, printing opens the saved file; the dialog stays.
    dialog->print();
    // Printing runs asynchronously: the flag is set when print() returns and drops once the event
    // loop has finished the job.
    EXPECT_TRUE(dialog->isPrinting());
    ASSERT_TRUE(spinUntil([&] { return !dialog->isPrinting(); }));
    EXPECT_EQ(opener->opened, QStringList{expectedPath});
    EXPECT_EQ(dialog->notices(), QStringList{expectedPath});
    test::named<TapButton>(dialog, "saleCloseButton")->click();
    EXPECT_FALSE(dialog->isVisible());
    // Closing only schedules the deletion, and a nested event loop may leave deferred deletes
    // waiting. Sending them explicitly makes the panel's dialog pointer read as null below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel->successDialog());
}

TEST_F(CartPanelTest, PrintFailureIsShownAndCanBeRetried)
{
    // The printer is both stored as the selected one and listed as present. Without a stored one,
    // print() would open the saved file, as the previous test shows, and the failure would not be
    // reached.
    awaitThrowing(DbService::setSetting(QStringLiteral("selected_printer"), QStringLiteral("TM-T20")));
    printing->printers = {PrinterInfo{QStringLiteral("TM-T20")}};
    printing->printFailure = QStringLiteral("Printer is offline");
    CartPanel* panel = shownPanel();
    fillCart();
    panel->completeSale();
    ASSERT_TRUE(spinUntil([&] { return panel->successDialog() != nullptr; }));
    SaleSuccessDialog* dialog = panel->successDialog();
    dialog->print();
    ASSERT_TRUE(spinUntil([&] { return !dialog->isPrinting(); }));
    // The saved path stays as the first notice and the print error is added after it. A failed
    // print does not hide where the receipt is.
    ASSERT_EQ(dialog->notices().size(), 2);
    EXPECT_TRUE(dialog->notices()[1].startsWith(QStringLiteral("Print error: ")));
    EXPECT_TRUE(dialog->notices()[1].contains(QStringLiteral("Printer is offline")));

    // Once the fault is cleared, the same dialog prints again. The old error disappears, leaving
    // one notice, and the single recorded job shows that the failed attempt was not counted as
    // one.
    printing->printFailure.reset();
    dialog->print();
    ASSERT_TRUE(spinUntil([&] { return !dialog->isPrinting(); }));
    EXPECT_EQ(dialog->notices().size(), 1);
    ASSERT_EQ(printing->jobs.size(), 1u);
    EXPECT_EQ(printing->jobs[0].name, QStringLiteral("Receipt #1001"));
}

struct FailureCase {
    const char* name;
    Reply reply;
    QString message;
    // Set where the message ends in detail that the test does not pin down; then only its
    // beginning is compared.
    bool prefixOnly;
    int durationMs;
};

class CartPanelFailure : public CartPanelTest, public testing::WithParamInterface<FailureCase> {};

// The opposite of the success path: after a failed request the cart, the chosen customer and the
// typed tender remain, so the sale can be tried again without entering anything twice.
TEST_P(CartPanelFailure, KeepsTheCartPicksAndTender)
{
    const auto& c = GetParam();
    server.on("POST", "/sales", c.reply);
    CartPanel* panel = shownPanel();
    fillCart();
    appState().posCustomerProvider.set(customer("cus_002", "Grace Njeri"));
    test::named<QLineEdit>(panel, "tenderedField")->setText(QStringLiteral("600"));
    panel->completeSale();
    // completeSale() sets the flag before it returns, so waiting for it to drop really waits for
    // the reply and cannot pass before the sale has begun.
    ASSERT_TRUE(spinUntil([&] { return !panel->isProcessing(); })) << c.name;
    settle();
    if (c.prefixOnly)
        EXPECT_TRUE(shownMessage(panel).startsWith(c.message)) << shownMessage(panel).toStdString();
    else
        EXPECT_EQ(shownMessage(panel), c.message) << c.name;
    EXPECT_EQ(shownDuration(panel), c.durationMs) << c.name;
    EXPECT_EQ(appState().posCartProvider.items().size(), 2u);
    EXPECT_TRUE(appState().posCustomerProvider.get());
    EXPECT_EQ(test::named<QLineEdit>(panel, "tenderedField")->text(), QStringLiteral("600"));
    EXPECT_FALSE(panel->successDialog());
    // A sale the server turned down must not turn up among the cached sales.
    EXPECT_TRUE(awaitThrowing(DbService::getCachedSales()).empty());
}

// A readable error_message is shown word for word for 4000 ms. In the second case the message is a
// number instead of text, so the general prefix is shown for 6000 ms.
INSTANTIATE_TEST_SUITE_P(
    Cases, CartPanelFailure,
    testing::Values(FailureCase{"refused", Reply::json(Json{{"error_message", "Insufficient stock for Eggs"}}, 422),
                                QStringLiteral("Insufficient stock for Eggs"), false, 4000},
                    // A success that cannot be read is a sale (see below); an error reply of the
                    // wrong shape is not.
                    FailureCase{"error reply of the wrong shape", Reply::json(Json{{"message", 5}}, 500),
                                QStringLiteral("Failed to complete sale: "), true, 6000}));

// The server's acceptance decides whether the sale stands. A receipt that cannot be saved becomes
// a notice in the dialog and does not bring the cart back, which would invite a second charge.
TEST_F(CartPanelTest, ASaleTheServerAcceptedCompletesEvenWhenTheReceiptCannotBeSaved)
{
    // Documents is a file, so the receipts folder cannot be made.
    QTemporaryDir dir;
    const QString blocked = dir.filePath(QStringLiteral("Documents"));
    // Opening for writing creates the file, which then takes the name that the receipts folder
    // would need as its parent.
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ReceiptService::Options options;
    options.documentsRoot = blocked;
    CartPanel* panel = shownPanel(ReceiptService(options));
    fillCart();
    panel->completeSale();
    ASSERT_TRUE(spinUntil([&] { return panel->successDialog() != nullptr; }));
    EXPECT_TRUE(appState().posCartProvider.items().empty());
    const QStringList notices = panel->successDialog()->notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("PDF error: "))) << notices[0].toStdString();
}

// On a full disk the receipt finds no room: the sale still completes, the dialog says why, and
// no empty or half-written file is left where the receipt would have been.
TEST_F(CartPanelTest, ASaleOnAFullDiskSaysWhyTheReceiptWasNotSavedAndLeavesNoFile)
{
    // With no folder to work in, the test hands over to runChild() and ends here; the rest runs
    // only when a folder is given.
    const QString documents = FullDisk::folder();
    if (documents.isEmpty())
        return FullDisk::runChild();
    ReceiptService::Options options;
    options.documentsRoot = documents;
    const ReceiptService receipts(options);
    // The folder is there: it is the file that cannot be written.
    ASSERT_TRUE(awaitThrowing(receipts.ensureReceiptsFolder()));
    CartPanel* panel = shownPanel(receipts);
    fillCart();
    // The order matters: the folder is made and the panel loaded while there is still room.
    // Filling the disk earlier could make one of those steps fail instead of the writing of the
    // receipt.
    FullDisk::fill();
    panel->completeSale();
    ASSERT_TRUE(spinUntil([&] { return panel->successDialog() != nullptr; }));
    EXPECT_TRUE(appState().posCartProvider.items().empty());
    EXPECT_EQ(panel->successDialog()->messageText(), QStringLiteral("Sale #1001 recorded successfully."));
    const QStringList notices = panel->successDialog()->notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("PDF error: "))) << notices[0].toStdString();
    // Hidden entries are listed as well, since a partly written file could be left under a hidden
    // temporary name.
    EXPECT_EQ(QDir(receipts.receiptsDirectory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// A success whose body cannot be read is a sale the server made: the till settles and says the
// number is unknown. An error reply that cannot be read stays a failure that keeps the cart.
TEST_F(CartPanelTest, AnUnreadableSuccessIsASaleAndAnUnreadableErrorIsNot)
{
    struct Case {
        const char* name;
        Reply reply;
        bool accepted;
    };
    // The accepted replies fail in different ways: JSON that stops inside a key, a 0xff byte that
    // valid UTF-8 cannot contain, and HTML. The status alone separates them from the two errors,
    // whose bodies are just as unusable.
    const Case cases[] = {
        {"201 cut short", Reply::raw(201, R"({"data":{"id":"sal_9","sale_nu)", "application/json"), true},
        {"200 not UTF-8", Reply::raw(200, "{\"data\":\"\xff\"}", "application/json"), true},
        {"200 not JSON", Reply::raw(200, "<html>ok</html>", "text/html"), true},
        {"500 message not text", Reply::json(Json{{"message", 5}}, 500), false},
        {"502 not JSON", Reply::raw(502, "<html>Bad gateway</html>", "text/html"), false},
    };
    QTemporaryDir dir;
    ReceiptService::Options options;
    options.documentsRoot = dir.filePath(QStringLiteral("Documents"));
    CartPanel* panel = shownPanel(ReceiptService(options));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one panel, and a failed one keeps its cart. Without clearing, the next
        // fill would raise the quantities to 4 and 2 while the line count stayed at 2.
        appState().posCartProvider.clear();
        fillCart();
        server.on("POST", "/sales", c.reply);
        // Posts add up over the cases, so each one is checked against the count before it.
        const std::size_t posts = salePosts().size();
        panel->completeSale();
        ASSERT_TRUE(spinUntil([&] { return !panel->isProcessing(); }));
        EXPECT_EQ(salePosts().size(), posts + 1);
        if (c.accepted) {
            ASSERT_TRUE(panel->successDialog());
            EXPECT_EQ(panel->successDialog()->messageText(), SaleSuccessDialog::kNumberUnknown);
            EXPECT_EQ(panel->successDialog()->notices(), QStringList{kUnreadableSaleReply});
            EXPECT_FALSE(panel->successDialog()->isSaleNumberKnown());
            EXPECT_TRUE(appState().posCartProvider.items().empty());
            panel->completeSale(); // nothing left to post
            settle();
            EXPECT_EQ(salePosts().size(), posts + 1);
            // The dialog has to be really gone before the next round, otherwise the wait or the
            // check for no dialog could meet the one from this case.
            panel->successDialog()->dismiss();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            EXPECT_FALSE(panel->successDialog());
            EXPECT_EQ(appState().posCartProvider.items().size(), 2u);
        }
    }
    // With the sale number unknown, no receipt is written, and the failed cases write none either.
    EXPECT_TRUE(QDir(ReceiptService(options).receiptsDirectory()).entryList(QDir::Files).isEmpty());
}

// Names from the server show as they stand in the tooltips of the product tile, the cart line and
// the customer picker: markup in them is never rendered.
TEST_F(CartPanelTest, TooltipsShowServerTextAsItStands)
{
    // Covers formatting tags, a tag that would load an image, and text in which & and < are plain
    // characters.
    const QString names[] = {QStringLiteral("<b>Bold</b> & <i>Co</i>"), QStringLiteral("<img src=\"x.png\">Milk"),
                             QStringLiteral("Tom & Jerry <3")};
    Json customers = Json::array();
    for (const QString& n : names)
        customers.push_back(Json{{"id", "cus_" + std::to_string(customers.size())}, {"name", n.toStdString()}});
    server.on("GET", "/customers", Reply::json(Json{{"customers", customers}}));
    CartPanel* panel = shownPanel();
    // Plays the part of Qt's tooltip display. The tip must be recognised as rich text, or its
    // escapes would appear literally; rendering it and taking the plain text must then give back
    // the exact name.
    const auto shownAs = [](const QString& tip) {
        EXPECT_TRUE(Qt::mightBeRichText(tip)) << tip.toStdString(); // so it is read as escaped text
        QTextDocument doc;
        doc.setHtml(tip);
        return doc.toPlainText();
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i].toStdString());
        ApiProduct p = product(0);
        // A new id per round keeps the products from merging into one cart line, so round i ends
        // with i + 1 lines and the newest is the last.
        p.id = QStringLiteral("px%1").arg(i);
        p.name = names[i];
        ProductTile tile(p, {});
        EXPECT_EQ(shownAs(tile.toolTip()), names[i]);
        ASSERT_FALSE(appState().posCartProvider.add(p));
        settle();
        const auto lines = panel->lineTiles();
        ASSERT_EQ(lines.size(), std::size_t(i + 1));
        auto* name = lines.back()->findChild<ElidedLabel*>();
        ASSERT_TRUE(name);
        EXPECT_EQ(shownAs(name->toolTip()), names[i]);
        // Row 0 of the picker comes before the customers, so customer i sits at row i + 1.
        EXPECT_EQ(shownAs(test::named<QComboBox>(panel, "customerPicker")->itemData(i + 1, Qt::ToolTipRole).toString()), names[i]);
    }
    // An empty text must stay empty: wrapped in markup it would bring up a blank tooltip.
    EXPECT_TRUE(plainToolTip(QString()).isEmpty());
}

// With the saved path and a print error both shown at the smallest window, the dialog grows to
// hold every line of both notices.
TEST_F(CartPanelTest, TheSuccessDialogGrowsWithItsNotices)
{
    awaitThrowing(DbService::setSetting(QStringLiteral("selected_printer"), QStringLiteral("TM-T20")));
    printing->printers = {PrinterInfo{QStringLiteral("TM-T20")}};
    printing->printFailure = QStringLiteral("The printer TM-T20 did not answer: check that it is switched on, "
                                            "has paper, and is connected to this computer or the network");
    QTemporaryDir dir;
    ReceiptService::Options options;
    // Long names in the path make the first notice wrap, just as the long printer message does for
    // the second.
    options.documentsRoot = dir.filePath(QStringLiteral("Shop documents/Front counter till/Receipts kept for audit"));
    window.resize(900, 600);
    CartPanel* panel = shownPanel(ReceiptService(options));
    fillCart();
    panel->completeSale();
    ASSERT_TRUE(spinUntil([&] { return panel->successDialog() != nullptr; }));
    SaleSuccessDialog* dialog = panel->successDialog();
    dialog->print();
    ASSERT_TRUE(spinUntil([&] { return !dialog->isPrinting(); }));
    settle();
    ASSERT_EQ(dialog->notices().size(), 2);
    auto* card = dialog->findChild<QWidget*>(QStringLiteral("saleSuccessCard"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(dialog->rect().contains(card->geometry()));
    // Only visible labels with word wrap can be cut off by a card that is too low. For each, the
    // height must reach what its text needs at its present width.
    for (QLabel* text : card->findChildren<QLabel*>()) {
        if (!text->isVisible() || !text->wordWrap())
            continue;
        SCOPED_TRACE(text->text().toStdString());
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        // A label's position is relative to its direct parent, so it is mapped to the card before
        // the two rectangles are compared.
        const QRect inCard(text->mapTo(card, QPoint(0, 0)), text->size());
        EXPECT_TRUE(card->rect().contains(inCard));
    }
    saveShot(window.grab().toImage(), QStringLiteral("sale_success_notices_900x600"));
}

TEST_F(CartPanelTest, OneSaleAtATimeAndLinesAddedMeanwhileStay)
{
    // The delay keeps the sale open long enough for the second press and the cart changes below to
    // fall between request and reply.
    server.on("POST", "/sales", Reply::json(saleReply(1002), 201).after(std::chrono::milliseconds(300)));
    CartPanel* panel = shownPanel();
    ASSERT_FALSE(appState().posCartProvider.add(product(0)));
    panel->completeSale();
    ASSERT_TRUE(panel->isProcessing());
    panel->completeSale(); // a second press while the first runs
    // The request has to be out before the cart is changed, so that the additions cannot be part
    // of what was sold.
    ASSERT_TRUE(server.waitForRequests(1));
    // While the sale is out: one more unit of the sold product and a new line.
    ASSERT_FALSE(appState().posCartProvider.add(product(0)));
    ASSERT_FALSE(appState().posCartProvider.add(product(1)));
    ASSERT_TRUE(spinUntil([&] { return panel->successDialog() != nullptr; }));
    spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(salePosts().size(), 1u);
    EXPECT_EQ(salePosts()[0].json()["items"].size(), 1u);
    // One unit of p1 was sold and the cart held two by the time of the reply, so one is left. The
    // p2 line was not in the sale and stays whole. Clearing the cart outright would lose both.
    const PosCart& left = appState().posCartProvider.items();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].product.id, QStringLiteral("p1"));
    EXPECT_EQ(left[0].quantity, 1);
    EXPECT_EQ(left[1].product.id, QStringLiteral("p2"));
    EXPECT_EQ(left[1].quantity, 1);
}

// Settling the till must not depend on the panel being alive, for instance when the screen is
// closed during a sale. Otherwise goods already sold would still be in the cart.
TEST_F(CartPanelTest, ALateReplyAfterThePanelIsGoneStillSettlesTheTill)
{
    server.on("POST", "/sales", Reply::json(saleReply(1003), 201).after(std::chrono::milliseconds(200)));
    CartPanel* panel = shownPanel();
    fillCart();
    panel->completeSale();
    ASSERT_TRUE(server.waitForRequests(1));
    // Deleted only after the server has the request and before its delayed reply, so the reply
    // arrives with no panel to receive it.
    delete panel;
    ASSERT_TRUE(spinUntil([&] { return appState().posCartProvider.items().empty(); }));
    settle();
    // With the panel gone there is nothing to report through, so neither a message nor a dialog
    // may appear in the window that remains.
    EXPECT_FALSE(MessageBar::current(&window));
    EXPECT_TRUE(window.findChildren<SaleSuccessDialog*>().isEmpty());
}

} // namespace

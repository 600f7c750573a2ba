/*
 * Drives a PosScreen with key and mouse events and checks what reaches the cart, the message bar
 * and the scripted server. The PosScreenTest cases go through shownScreen(), which returns once
 * the first product load has ended; codes are then typed by scan() or typeAtPace() into whichever
 * widget has the focus. Results that depend on a reply are awaited with spinUntil, while things
 * that must not happen are given a short spinFor before the check. The last two tests need no
 * server: one shows that a huge ProductGrid makes few tiles, the other checks its column
 * arithmetic.
 */
#include "screens/pos/pos_screen.h"

#include "pos_fixture.h"
#include "screens/pos/barcode_listener.h"
#include "screens/pos/cart_panel.h"
#include "screens/pos/pos_toolbar.h"
#include "screens/pos/product_grid.h"
#include "screens/pos/sale_success_dialog.h"
#include "support/find_named.h"
#include "widgets/dialog_cover.h"
#include "widgets/message_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QScrollBar>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace orv;
using namespace orv::pos;
using namespace orv::test;

namespace {

class PosScreenTest : public PosTest {
protected:
    // Call it once per test: it gives window its layout, and a widget can hold only one. Recording
    // the screen in screenOrPanel lets TearDown delete it before the server stops.
    PosScreen* shownScreen()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* screen = new PosScreen(&window);
        layout->addWidget(screen);
        screenOrPanel = screen;
        window.show();
        QApplication::setActiveWindow(&window);
        // Without an active window QApplication::focusWidget() is null, and the typing helpers
        // would have no target.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Any state but Loading ends the wait, so the screen is returned after a failed or empty
        // load as well.
        EXPECT_TRUE(spinUntil([&] { return screen->grid()->state() != ProductGrid::State::Loading; }));
        return screen;
    }

    // Counts the requests whose search equals the argument exactly. An empty argument counts the
    // unfiltered loads, since a request without a search item leaves s empty.
    int productRequests(const std::string& search) const
    {
        int n = 0;
        for (const auto& r : server.requests()) {
            if (r.method != "GET" || r.path != "/products")
                continue;
            std::string s;
            for (const auto& [k, v] : r.queryItems)
                if (k == "search")
                    s = v;
            n += s == search;
        }
        return n;
    }

    // Types the code as a scanner does, into whatever has the focus, and ends it with Enter.
    static void scan(const QString& code)
    {
        // The target is taken once, so all keys and the Enter go to the same widget even if the
        // focus moves meanwhile.
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target);
        QTest::keyClicks(target, code);
        QTest::keyClick(target, Qt::Key_Return);
    }

    // Keys typed into the focused control at a pace the listener's clock sees, Enter after
    // the same gap.
    void typeAtPace(PosScreen* screen, const QString& keys, int gapMs)
    {
        // From here on the listener reads nowMs, also after this call has returned, so the gaps
        // cost no real waiting. With a gap of 10 and nowMs at 10000, the first key falls at 10010,
        // the thirteenth at 10130 and Enter at 10140.
        test::named<BarcodeListener>(screen, "barcodeListener")->setClock([this] { return nowMs; });
        for (QChar c : keys) {
            nowMs += gapMs;
            // Looked up again for each key, because handling one key may move the focus before the
            // next.
            QWidget* target = QApplication::focusWidget();
            ASSERT_TRUE(target);
            QTest::keyClick(target, c.toLatin1());
        }
        nowMs += gapMs;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    SaleSuccessDialog* openSuccessDialog(PosScreen* screen)
    {
        // The receipt data is made up here, so the dialog opens without a sale having to be
        // completed first.
        ReceiptData data;
        data.saleNumber = 1001;
        data.total = 65;
        auto* dialog = SaleSuccessDialog::open(screen, data, QStringLiteral("/receipts/receipt_1001.pdf"), std::nullopt);
        settle();
        return dialog;
    }

    // Kept across calls, so a second burst of keys comes later on the clock than the first.
    std::int64_t nowMs = 10000;

    static QString message(QWidget* w)
    {
        // Without a bar the text is empty, so a comparison with an expected message fails instead
        // of dereferencing null.
        auto* bar = MessageBar::current(w->window());
        return bar ? bar->text() : QString();
    }
};

TEST_F(PosScreenTest, ShowsThePageWithItsBadges)
{
    PosScreen* screen = shownScreen();
    ASSERT_EQ(screen->grid()->state(), ProductGrid::State::Products);
    const auto tiles = screen->grid()->tiles();
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0]->badge().text, QStringLiteral("48"));
    EXPECT_EQ(tiles[0]->badge().variant, BadgeVariant::green);
    // Sugar and delivery both have stock 0. Only the sugar is marked and dimmed, because the
    // delivery's product type is a service.
    EXPECT_EQ(tiles[2]->badge().text, QStringLiteral("Out"));
    EXPECT_TRUE(tiles[2]->isDimmed());
    EXPECT_EQ(tiles[3]->badge().text, QStringLiteral("Service"));
    EXPECT_FALSE(tiles[3]->isDimmed());
    EXPECT_FALSE(test::named<QWidget>(screen, "scannerBanner")->isVisible());

    // A click adds; an out-of-stock tile ignores clicks.
    QTest::mouseClick(tiles[1], Qt::LeftButton);
    QTest::mouseClick(tiles[2], Qt::LeftButton);
    ASSERT_EQ(appState().posCartProvider.items().size(), 1u);
    EXPECT_EQ(appState().posCartProvider.items()[0].product.id, QStringLiteral("p2"));
}

TEST_F(PosScreenTest, AScanAddsTheProductOnce)
{
    PosScreen* screen = shownScreen();
    // The mode is turned on through its switch here, which also tests the way from the switch to
    // the provider, the banner and the listener. Later tests set the provider directly.
    test::named<BarcodeModeSwitch>(screen, "barcodeModeSwitch")->click();
    ASSERT_TRUE(appState().barcodeModeProvider.get());
    EXPECT_TRUE(test::named<QWidget>(screen, "scannerBanner")->isVisible());
    EXPECT_TRUE(test::named<BarcodeListener>(screen, "barcodeListener")->isEnabled());

    scan(QStringLiteral("6161100110011"));
    ASSERT_EQ(appState().posCartProvider.items().size(), 1u);
    // A quantity of 2 here would mean that one scan had been handled twice.
    EXPECT_EQ(appState().posCartProvider.items()[0].quantity, 1);
    EXPECT_EQ(message(screen), QStringLiteral("Added: Brookside Milk 500ml"));
    EXPECT_EQ(MessageBar::current(&window)->durationMs(), 1000);
    // The SKU matches too.
    scan(QStringLiteral("MLK-500"));
    // The SKU names the product already in the cart, so its quantity goes from 1 to 2 and the cart
    // keeps a single line.
    EXPECT_EQ(appState().posCartProvider.items()[0].quantity, 2);

    scan(QStringLiteral("6161100110066")); // sugar, out of stock
    EXPECT_EQ(message(screen), QStringLiteral("Out of stock"));
    EXPECT_EQ(MessageBar::current(&window)->durationMs(), 2000);
    EXPECT_EQ(appState().posCartProvider.items().size(), 1u);
}

TEST_F(PosScreenTest, AScanOffThePageAsksTheServer)
{
    // Page loads leave p9 out and only search replies carry it, so it can reach the cart only
    // after a lookup by the scanned code.
    hiddenProducts.push_back(productJson("p9", "Pishori Rice 1kg", "RCE-1KG", "6161100110059", 230.0, 4));
    PosScreen* screen = shownScreen();
    appState().barcodeModeProvider.set(true);
    scan(QStringLiteral("6161100110059"));
    ASSERT_TRUE(spinUntil([&] { return !appState().posCartProvider.items().empty(); }));
    EXPECT_EQ(appState().posCartProvider.items()[0].product.id, QStringLiteral("p9"));
    EXPECT_EQ(productRequests("6161100110059"), 1);

    // A server match that is not exact is still not found.
    scan(QStringLiteral("Rice"));
    // The scripted server does answer "Rice" with p9, whose name contains it. The screen must
    // refuse that match because neither the SKU nor the barcode equals the code.
    ASSERT_TRUE(spinUntil([&] { return message(screen).startsWith(QStringLiteral("No product")); }));
    EXPECT_EQ(message(screen), QStringLiteral("No product found for barcode: Rice"));
    EXPECT_EQ(MessageBar::current(&window)->durationMs(), 2000);
    EXPECT_EQ(appState().posCartProvider.items().size(), 1u);
}

TEST_F(PosScreenTest, NoScansWhileBarcodeModeIsOff)
{
    PosScreen* screen = shownScreen();
    // The screen itself gets the focus, so the keys are not typed into a text field.
    screen->setFocus();
    scan(QStringLiteral("6161100110011"));
    // A lookup started by mistake would need a moment for its reply before the cart could show it.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(appState().posCartProvider.items().empty());
}

TEST_F(PosScreenTest, SearchWaitsForThePauseAndClearCancelsIt)
{
    PosScreen* screen = shownScreen();
    QTest::keyClicks(test::named<QLineEdit>(screen, "productSearch"), QStringLiteral("Egg"));
    spinFor(std::chrono::milliseconds(150));
    // The prefixes are counted as well, since a search per keystroke would show up as "E" or "Eg".
    EXPECT_EQ(productRequests("E") + productRequests("Eg") + productRequests("Egg"), 0);
    ASSERT_TRUE(spinUntil([&] { return screen->appliedSearch() == QStringLiteral("Egg"); }));
    ASSERT_TRUE(spinUntil([&] { return screen->grid()->state() == ProductGrid::State::Products; }));
    EXPECT_EQ(productRequests("Egg"), 1);
    EXPECT_EQ(productRequests("E") + productRequests("Eg"), 0);
    // Only "Kenchic Eggs" contains "Egg" in its name; the SKU "EGG-30" would have to match in
    // full.
    EXPECT_EQ(screen->grid()->tiles().size(), 1u);
    EXPECT_TRUE(test::named<QAction>(screen, "clearSearch")->isVisible());

    // Typing and clearing at once: the pending search never runs.
    QTest::keyClicks(test::named<QLineEdit>(screen, "productSearch"), QStringLiteral("zz"));
    // The field holds "Eggzz" at this point. Clearing must act at once, so appliedSearch() is
    // empty before any more events run, and the longer wait afterwards shows that the typed text
    // does not come back.
    test::named<QAction>(screen, "clearSearch")->trigger();
    EXPECT_TRUE(test::named<QLineEdit>(screen, "productSearch")->text().isEmpty());
    EXPECT_TRUE(screen->appliedSearch().isEmpty());
    spinFor(std::chrono::milliseconds(450));
    EXPECT_TRUE(screen->appliedSearch().isEmpty());
    EXPECT_EQ(productRequests("Eggzz"), 0);
    EXPECT_FALSE(test::named<QAction>(screen, "clearSearch")->isVisible());

    QTest::keyClicks(test::named<QLineEdit>(screen, "productSearch"), QStringLiteral("zzz"));
    ASSERT_TRUE(spinUntil([&] { return screen->grid()->state() == ProductGrid::State::Empty; }));
    // A search without results names its term, while an empty catalogue has a text of its own,
    // which the next test checks.
    EXPECT_EQ(screen->grid()->messageText(), QStringLiteral("No products match \"zzz\""));
}

TEST_F(PosScreenTest, AFailedLoadOffersRetry)
{
    // Scripted before the screen exists, because its very first load has to fail.
    server.on("GET", "/products", Reply::json(Json{{"error_message", "Catalogue offline"}}, 503));
    PosScreen* screen = shownScreen();
    ASSERT_EQ(screen->grid()->state(), ProductGrid::State::Failed);
    EXPECT_EQ(screen->grid()->messageText(), QStringLiteral("Failed to load products: Catalogue offline"));
    // Takes the place of the failing reply before the click, so the retry gets an empty list and
    // the grid goes from Failed to Empty.
    server.on("GET", "/products", Reply::json(Json{{"products", Json::array()}}));
    static_cast<TapButton*>(screen->grid()->findChild<QWidget*>(QStringLiteral("retryButton")))->click();
    ASSERT_TRUE(spinUntil([&] { return screen->grid()->state() == ProductGrid::State::Empty; }));
    EXPECT_EQ(screen->grid()->messageText(), QStringLiteral("No products in catalogue yet"));
}

TEST_F(PosScreenTest, NewSaleResetsCartAndPicksAndASaleReloadsTheGrid)
{
    PosScreen* screen = shownScreen();
    // A result that tests false means that the cart accepted the product.
    ASSERT_FALSE(appState().posCartProvider.add(product(0)));
    appState().posPaymentMethodIdProvider.set(QStringLiteral("pm_mpesa"));
    test::named<QLineEdit>(screen->cartPanel(), "tenderedField")->setText(QStringLiteral("100"));
    test::named<TapButton>(screen, "newSaleButton")->click();
    EXPECT_TRUE(appState().posCartProvider.items().empty());
    EXPECT_FALSE(appState().posPaymentMethodIdProvider.get());
    // New sale drops the cart and the chosen payment method but leaves the tendered amount
    // standing.
    EXPECT_EQ(test::named<QLineEdit>(screen->cartPanel(), "tenderedField")->text(), QStringLiteral("100"));

    // Counted just before the sale. The success dialog alone does not prove that the grid was
    // reloaded, so a growing count is awaited separately.
    const int before = productRequests("");
    ASSERT_FALSE(appState().posCartProvider.add(product(0)));
    test::named<QLineEdit>(screen->cartPanel(), "tenderedField")->clear();
    screen->cartPanel()->completeSale();
    ASSERT_TRUE(spinUntil([&] { return screen->cartPanel()->successDialog() != nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return productRequests("") > before; }));
}

TEST_F(PosScreenTest, AScanIntoTheTenderedFieldAddsTheProductAndLeavesTheField)
{
    PosScreen* screen = shownScreen();
    appState().barcodeModeProvider.set(true);
    QLineEdit* tendered = test::named<QLineEdit>(screen->cartPanel(), "tenderedField");
    tendered->setText(QStringLiteral("100"));
    tendered->setFocus();
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == tendered; }));

    // Gaps of 10 ms count as a scanner. The keys are sent to the field itself, yet "100" must
    // stand there afterwards and not "100" followed by the barcode.
    typeAtPace(screen, QStringLiteral("6161100110011"), 10);
    ASSERT_EQ(appState().posCartProvider.items().size(), 1u);
    EXPECT_EQ(appState().posCartProvider.items()[0].product.id, QStringLiteral("p1"));
    EXPECT_EQ(tendered->text(), QStringLiteral("100"));
    // 100 tendered against 65 for the milk leaves 35 to hand back, hence this label.
    EXPECT_EQ(screen->cartPanel()->changeLabelText(), QStringLiteral("Change Given"));
}

TEST_F(PosScreenTest, TypingAtAPersonsPaceIntoAFieldIsNoScan)
{
    PosScreen* screen = shownScreen();
    appState().barcodeModeProvider.set(true);
    hiddenProducts.push_back(productJson("p7", "Sample Box", "100", "100", 20.0, 9)); // a code "100" would add it
    QLineEdit* tendered = test::named<QLineEdit>(screen->cartPanel(), "tenderedField");
    tendered->setFocus();
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == tendered; }));

    // A gap of 120 ms is clearly typing, while 51 probes close to the limit. The test before takes
    // 10 as a scan, so the limit lies somewhere from 10 up to just under 51.
    for (int gap : {120, 51}) {
        SCOPED_TRACE(gap);
        tendered->clear();
        typeAtPace(screen, QStringLiteral("100"), gap);
        spinFor(std::chrono::milliseconds(100));
        EXPECT_TRUE(appState().posCartProvider.items().empty());
        EXPECT_EQ(tendered->text(), QStringLiteral("100"));
    }
    // "0" is counted too, because a listener that began a new code after each slow gap would be
    // left with the last digit of "100".
    EXPECT_EQ(productRequests("100") + productRequests("0"), 0);

    // In the search box a person's pace still counts, as it always did.
    test::named<QLineEdit>(screen, "productSearch")->setFocus();
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == test::named<QLineEdit>(screen, "productSearch"); }));
    typeAtPace(screen, QStringLiteral("MLK-500"), 120);
    ASSERT_EQ(appState().posCartProvider.items().size(), 1u);
    // Unlike the tendered field, the search box keeps the code that was typed into it.
    EXPECT_EQ(test::named<QLineEdit>(screen, "productSearch")->text(), QStringLiteral("MLK-500"));
}

TEST_F(PosScreenTest, NoScanReachesTheCartWhileADialogCoversTheTill)
{
    PosScreen* screen = shownScreen();
    appState().barcodeModeProvider.set(true);
    SaleSuccessDialog* dialog = openSuccessDialog(screen);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(DialogCover::covers(screen));

    typeAtPace(screen, QStringLiteral("6161100110011"), 10);
    spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(appState().posCartProvider.items().empty());

    // Focus put beneath the dialog comes back to it, and a scan there counts no more.
    test::named<QLineEdit>(screen->cartPanel(), "tenderedField")->setFocus();
    ASSERT_TRUE(spinUntil([&] { return dialog->isAncestorOf(QApplication::focusWidget()) ||
                                       QApplication::focusWidget() == dialog; }));
    typeAtPace(screen, QStringLiteral("6161100110011"), 10);
    spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(appState().posCartProvider.items().empty());
    // The keys must not land in the covered field either, where they would read as an amount.
    EXPECT_TRUE(test::named<QLineEdit>(screen->cartPanel(), "tenderedField")->text().isEmpty());

    // Once it is closed, scans count again.
    dialog->dismiss();
    settle();
    EXPECT_FALSE(DialogCover::covers(screen));
    // The focused control went away with the dialog, and typeAtPace() needs a focused widget to
    // send its keys to.
    screen->setFocus();
    typeAtPace(screen, QStringLiteral("6161100110011"), 10);
    EXPECT_EQ(appState().posCartProvider.items().size(), 1u);
}

TEST_F(PosScreenTest, TabCannotLeaveAnOpenDialog)
{
    PosScreen* screen = shownScreen();
    SaleSuccessDialog* dialog = openSuccessDialog(screen);
    ASSERT_TRUE(dialog);
    auto insideDialog = [&] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == dialog || dialog->isAncestorOf(f));
    };
    // The first Tab goes to whichever widget has the focus, so the focus must have arrived in the
    // dialog before the loop starts.
    ASSERT_TRUE(spinUntil(insideDialog));
    QSet<QWidget*> visited;
    // Eight Tabs forward, then four Shift+Tabs back, with the focus checked after each, so a chain
    // that is open at either end fails at the step that leaves the dialog.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), i < 8 ? Qt::Key_Tab : Qt::Key_Backtab,
                        i < 8 ? Qt::NoModifier : Qt::ShiftModifier);
        ASSERT_TRUE(insideDialog()) << i << " " << QApplication::focusWidget()->objectName().toStdString();
        visited.insert(QApplication::focusWidget());
    }
    // Every control of the dialog is reached on the way round.
    EXPECT_TRUE(visited.contains(test::named<TapButton>(dialog, "saleCloseButton")));
    EXPECT_TRUE(visited.contains(test::named<TapButton>(dialog, "printReceiptButton")));
}

// A reply far beyond a page (a server ignoring the page size) gets tiles only for the rows in
// sight; scrolling shows any product, the last one included, and a click adds the one shown.
TEST(ProductGridView, OnlyTheRowsInSightHaveTiles)
{
    std::vector<ApiProduct> products(100000);
    for (std::size_t i = 0; i < products.size(); ++i) {
        products[i].id = QStringLiteral("p%1").arg(i);
        products[i].name = QStringLiteral("Product %1").arg(i);
        products[i].sku = QStringLiteral("SKU-%1").arg(i);
        products[i].stock = 10;
    }
    std::vector<QString> clicked;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The callback writes to clicked, which is declared before window and so outlives the grid.
    auto* grid = new ProductGrid([&](const ApiProduct& p) { clicked.push_back(p.id); }, [] {}, &window);
    layout->addWidget(grid);
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid->showProducts(products, {});
    QCoreApplication::processEvents();

    ProductTileView* view = grid->view();
    const int width = view->viewport()->width();
    const int columns = ProductGrid::columnsFor(width);
    const int rowPitch = int(std::lround(ProductGrid::tileWidthFor(width) / ProductTile::kAspect)) + ProductGrid::kSpacing;
    // The + 2 allows for rows cut off at the top and the bottom. With a pitch of 100 and a height
    // of 650, scrolled by 60, the view spans 60 to 710 and touches eight rows, which is 6 + 2.
    const auto inSight = std::size_t(columns * (view->viewport()->height() / rowPitch + 2));
    auto check = [&](const char* where) {
        SCOPED_TRACE(where);
        const auto tiles = grid->tiles();
        ASSERT_FALSE(tiles.empty());
        EXPECT_LE(tiles.size(), inSight);
        for (std::size_t k = 0; k < tiles.size(); ++k) {
            // Tiles follow the product order without a gap from firstShown() on, and none is kept
            // outside the viewport.
            EXPECT_EQ(tiles[k]->product().id, products[view->firstShown() + k].id);
            EXPECT_TRUE(tiles[k]->geometry().intersects(view->viewport()->rect()));
        }
    };
    check("top");
    EXPECT_EQ(grid->tiles().front()->product().id, QStringLiteral("p0"));

    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    check("bottom");
    ProductTile* last = grid->tiles().back();
    EXPECT_EQ(last->product().id, QStringLiteral("p99999"));
    // Being partly in sight is not enough here: at the end of the scroll range the last tile must
    // be wholly visible.
    EXPECT_TRUE(view->viewport()->rect().contains(last->geometry()));
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(clicked, std::vector<QString>{QStringLiteral("p99999")});

    view->scrollToProduct(50000);
    QCoreApplication::processEvents();
    check("middle");
    const auto tiles = grid->tiles();
    // Only asks that p50000 is among the tiles; where in the view it lands is left open.
    EXPECT_TRUE(std::any_of(tiles.begin(), tiles.end(),
                            [](ProductTile* t) { return t->product().id == QStringLiteral("p50000"); }));

    // A short reply after the long one: the grid is back to one page at the top.
    products.resize(3);
    // The view is still scrolled to the middle at this point. check() captures products by
    // reference, so it compares with the shortened list.
    grid->showProducts(products, {});
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->tiles().size(), 3u);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    check("short");
}

// Narrow product areas (the smallest window leaves about 250 px) take fewer columns rather than
// tiles too narrow for their price and badge; no tile grows past its largest width.
TEST(ProductGridColumns, FewerColumnsRatherThanCutTiles)
{
    struct Case {
        int width;
        int columns;
        int tileWidth;
    };
    // The cases agree with margins of 32 px in total and 14 px between tiles. For 634, 602 px
    // remain, two gaps leave 574, and a third of that is 191. For 360, two columns would be only
    // 157 px wide, so one column is taken and capped at 220.
    const Case cases[] = {
        {100, 1, 68}, {254, 1, 220}, {360, 1, 220}, {400, 2, 177}, {634, 3, 191}, {1000, 5, 182},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ProductGrid::columnsFor(c.width), c.columns);
        EXPECT_EQ(ProductGrid::tileWidthFor(c.width), c.tileWidth);
    }
    // Starts at the narrowest width that holds one tile of minimum size; below it the single tile
    // has to shrink further, as in the 100 px case.
    for (int width = 2 * ProductGrid::kMargin + ProductTile::kMinWidth; width <= 2400; ++width) {
        SCOPED_TRACE(width);
        const int columns = ProductGrid::columnsFor(width);
        const int tile = ProductGrid::tileWidthFor(width);
        EXPECT_GE(tile, ProductTile::kMinWidth);
        EXPECT_LE(tile, ProductTile::kMaxWidth);
        // The tile width has to be rounded down: at 634 px, three tiles of 192 and two gaps would
        // take 604 of the 602 px available.
        EXPECT_LE(columns * tile + (columns - 1) * ProductGrid::kSpacing, width - 2 * ProductGrid::kMargin);
    }
}

} // namespace

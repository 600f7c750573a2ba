// End to end against the stand-in service: sign in, open the point of sale through the router,
// scan one product in barcode mode and click another, tender cash, complete the sale, find its
// receipt file, and see the lowered stock when the grid loads again.
#include "stand_in_service.h"

#include "core/formatting.h"
#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/login_screen.h"
#include "screens/pos/cart_line_tile.h"
#include "screens/pos/cart_panel.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/pos_toolbar.h"
#include "screens/pos/product_grid.h"
#include "screens/pos/sale_submission.h"
#include "screens/pos/sale_success_dialog.h"
#include "services/receipt_service.h"
#include "shell/branch_stack.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/primary_button.h"
#include "widgets/widget_test_util.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <thread>

namespace orv::test {
namespace {

// The tile of a product, scrolled into sight: only the tiles in sight exist.
pos::ProductTile* tileOf(pos::ProductGrid* grid, const QString& sku)
{
    const auto& products = grid->products();
    for (std::size_t i = 0; i < products.size(); ++i)
        if (products[i].sku == sku)
            grid->view()->scrollToProduct(i);
    for (pos::ProductTile* tile : grid->tiles())
        if (tile->product().sku == sku)
            return tile;
    return nullptr;
}

class PosSaleTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    // The stand-in's product record for a SKU.
    devserver::Json productRecord(const std::string& sku) const
    {
        for (const auto& p : service.data().products)
            if (p["sku"] == sku)
                return p;
        return nullptr;
    }

    // Signs in as the demo user and opens the point of sale through the router, at 1280x720.
    pos::PosScreen* openTill(OrvantaErpApp& root)
    {
        root.resize(1280, 720);
        root.show();
        QApplication::setActiveWindow(&root);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&root));
        Router& router = root.router();

        auto* login = qobject_cast<LoginScreen*>(router.loginScreen());
        EXPECT_NE(login, nullptr);
        if (!login)
            return nullptr;
        login->emailField()->setText(QString::fromStdString(kEmail));
        login->passwordField()->setText(QString::fromStdString(kPassword));
        login->submit();
        EXPECT_TRUE(spinUntil([&] { return router.location() == QStringLiteral("/"); }));

        router.go(QStringLiteral("/pos"));
        EXPECT_EQ(router.location(), QStringLiteral("/pos"));
        auto* pos = qobject_cast<pos::PosScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/pos"))));
        EXPECT_NE(pos, nullptr);
        EXPECT_TRUE(pos && pos->isVisible());
        return pos;
    }

    StandInService service;
};

TEST_F(PosSaleTest, ScanClickTenderCompleteAndSeeTheStockFall)
{
    OrvantaErpApp root;
    pos::PosScreen* pos = openTill(root);
    ASSERT_NE(pos, nullptr);
    pos::ProductGrid* grid = pos->grid();
    pos::CartPanel* cart = pos->cartPanel();
    ASSERT_TRUE(spinUntil([&] { return grid->state() == pos::ProductGrid::State::Products; }));
    ASSERT_TRUE(spinUntil([&] { return test::named<QComboBox>(cart, "paymentPicker")->currentText() == QStringLiteral("Cash"); }));

    const devserver::Json milk = productRecord("MLK-500");
    const devserver::Json flour = productRecord("FLR-2KG");
    ASSERT_FALSE(milk.is_null());
    ASSERT_FALSE(flour.is_null());
    const long long milkStock = milk["stock"].get<long long>();
    const long long flourStock = flour["stock"].get<long long>();

    // Barcode mode on, then the scanner types into the focused search field and ends with Enter.
    QTest::mouseClick(test::named<pos::BarcodeModeSwitch>(pos, "barcodeModeSwitch"), Qt::LeftButton);
    ASSERT_TRUE(test::named<QWidget>(pos, "scannerBanner")->isVisible());
    test::named<QLineEdit>(pos, "productSearch")->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return test::named<QLineEdit>(pos, "productSearch")->hasFocus(); }));
    const QString milkCode = QString::fromStdString(milk["barcode"].get<std::string>());
    QTest::keyClicks(test::named<QLineEdit>(pos, "productSearch"), milkCode);
    QTest::keyClick(test::named<QLineEdit>(pos, "productSearch"), Qt::Key_Return);
    ASSERT_EQ(cart->lineTiles().size(), 1u);
    EXPECT_EQ(cart->lineTiles()[0]->item().product.sku, QStringLiteral("MLK-500"));

    // The scan also typed the code into the search: the grid follows it, and clearing brings
    // the whole page back for a click.
    ASSERT_TRUE(spinUntil([&] { return pos->appliedSearch() == milkCode; }));
    ASSERT_TRUE(spinUntil([&] { return grid->state() == pos::ProductGrid::State::Products && grid->tiles().size() == 1; }));
    test::named<QAction>(pos, "clearSearch")->trigger();
    ASSERT_TRUE(spinUntil([&] { return tileOf(grid, QStringLiteral("FLR-2KG")) != nullptr; }));
    pos::ProductTile* flourTile = tileOf(grid, QStringLiteral("FLR-2KG"));
    QTest::mouseClick(flourTile, Qt::LeftButton);
    ASSERT_EQ(cart->lineTiles().size(), 2u);

    const double total = milk["selling_price"].get<double>() + flour["selling_price"].get<double>();
    EXPECT_EQ(cart->totalText(), format::money(total));

    // Cash tendered above the total.
    QTest::mouseClick(test::named<QLineEdit>(cart, "tenderedField"), Qt::LeftButton);
    QTest::keyClicks(test::named<QLineEdit>(cart, "tenderedField"), QStringLiteral("500"));
    EXPECT_EQ(cart->changeLabelText(), QStringLiteral("Change Given"));
    EXPECT_EQ(cart->changeAmountText(), format::money(500.0 - total));

    shoot(root, QStringLiteral("pos_cart"));

    // The smallest window still shows every tile's content and keeps the till's controls in reach.
    root.resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(root.size(), QSize(900, 600));
    for (pos::ProductTile* tile : grid->tiles())
        EXPECT_GE(tile->width(), pos::ProductTile::kMinWidth);
    const auto wholyShown = [&](QWidget* w) {
        const QRect inRoot(w->mapTo(&root, QPoint(0, 0)), w->size());
        return w->isVisible() && root.rect().contains(inRoot) && w->visibleRegion().boundingRect() == w->rect();
    };
    EXPECT_TRUE(wholyShown(test::named<PrimaryButton>(cart, "completeSaleButton")));
    // The amount tendered and the change stay in view above it without any scrolling.
    EXPECT_TRUE(wholyShown(test::named<QLineEdit>(cart, "tenderedField")));
    EXPECT_TRUE(wholyShown(test::named<QWidget>(cart, "changeRow")));
    EXPECT_LT(test::named<QWidget>(cart, "changeRow")->mapTo(&root, QPoint(0, 0)).y(),
              test::named<PrimaryButton>(cart, "completeSaleButton")->mapTo(&root, QPoint(0, 0)).y());
    test::named<QLineEdit>(pos, "productSearch")->setFocus(Qt::TabFocusReason);
    test::named<QLineEdit>(cart, "tenderedField")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wholyShown(test::named<QLineEdit>(cart, "tenderedField")));

    root.resize(1280, 720);
    QCoreApplication::processEvents();

    const long long saleNumber = service.data().nextSaleNumber;
    QTest::mouseClick(test::named<PrimaryButton>(cart, "completeSaleButton"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return cart->successDialog() != nullptr; }, std::chrono::seconds(15)));
    pos::SaleSuccessDialog* dialog = cart->successDialog();
    ASSERT_TRUE(dialog->isVisible());
    bool titled = false;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        titled = titled || (label->text() == pos::SaleSuccessDialog::kTitle && label->isVisible());
    EXPECT_TRUE(titled);
    EXPECT_EQ(dialog->messageText(), QStringLiteral("Sale #%1 recorded successfully.").arg(saleNumber));
    EXPECT_EQ(dialog->totalText(), QStringLiteral("Total: ") + format::money(total));

    // The receipt file, in the receipts folder under this test's Documents.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString receipt = ReceiptService().receiptsDirectory() + QStringLiteral("/receipt-%1.pdf").arg(saleNumber);
    EXPECT_TRUE(receipt.startsWith(QDir::cleanPath(documents) + u'/'));
    const QFileInfo file(receipt);
    ASSERT_TRUE(file.exists()) << receipt.toStdString();
    EXPECT_GT(file.size(), 0);
    EXPECT_TRUE(dialog->notices().contains(receipt));

    shoot(root, QStringLiteral("pos_sale_complete"));

    // The service recorded what the cashier rang up.
    ASSERT_FALSE(service.data().sales.empty());
    const auto& sale = service.data().sales.back();
    EXPECT_EQ(sale["sale_number"].get<long long>(), saleNumber);
    EXPECT_EQ(sale["payment_method_id"], "pm_cash");
    EXPECT_DOUBLE_EQ(sale["amount_tendered"].get<double>(), 500.0);
    ASSERT_EQ(sale["items"].size(), 2u);

    // The till is reset, and the grid's next load carries the lowered stock.
    EXPECT_TRUE(cart->showsEmptyCart());
    EXPECT_TRUE(test::named<QLineEdit>(cart, "tenderedField")->text().isEmpty());
    const auto stockOf = [&](const QString& sku) -> long long {
        for (const ApiProduct& p : grid->products())
            if (p.sku == sku)
                return p.stock;
        return -1;
    };
    ASSERT_TRUE(spinUntil([&] {
        return stockOf(QStringLiteral("MLK-500")) == milkStock - 1 && stockOf(QStringLiteral("FLR-2KG")) == flourStock - 1;
    }));
    EXPECT_EQ(tileOf(grid, QStringLiteral("MLK-500"))->badge().text, QString::number(milkStock - 1));
    EXPECT_EQ(tileOf(grid, QStringLiteral("FLR-2KG"))->badge().text, QString::number(flourStock - 1));

    QPointer<pos::SaleSuccessDialog> closing(dialog);
    QTest::mouseClick(test::named<TapButton>(dialog, "saleCloseButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    shoot(root, QStringLiteral("pos_after_sale"));
}

// The server records the sale but its 201 reaches the till cut short: the till counts the sale as
// made, so pressing Complete again can never post the same cart a second time.
TEST_F(PosSaleTest, ASaleWhoseReplyIsCutShortStillCompletesOnce)
{
    std::atomic<int> salePosts = 0;
    service.alterReplies([&](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "POST" || req.path.find("/sales") == std::string::npos)
            return;
        ++salePosts;
        res.body.resize(res.body.size() / 2);
    });

    OrvantaErpApp root;
    pos::PosScreen* pos = openTill(root);
    ASSERT_NE(pos, nullptr);
    pos::ProductGrid* grid = pos->grid();
    pos::CartPanel* cart = pos->cartPanel();
    ASSERT_TRUE(spinUntil([&] { return tileOf(grid, QStringLiteral("MLK-500")) != nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return test::named<QComboBox>(cart, "paymentPicker")->currentText() == QStringLiteral("Cash"); }));
    QTest::mouseClick(tileOf(grid, QStringLiteral("MLK-500")), Qt::LeftButton);
    ASSERT_EQ(cart->lineTiles().size(), 1u);
    const std::size_t salesBefore = service.data().sales.size();
    const QString receipts = ReceiptService().receiptsDirectory();
    const QStringList filesBefore = QDir(receipts).entryList(QDir::Files);

    QTest::mouseClick(test::named<PrimaryButton>(cart, "completeSaleButton"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return cart->successDialog() != nullptr; }, std::chrono::seconds(15)));
    pos::SaleSuccessDialog* dialog = cart->successDialog();
    bool titled = false;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        titled = titled || (label->text() == pos::SaleSuccessDialog::kTitle && label->isVisible());
    EXPECT_TRUE(titled);
    EXPECT_EQ(dialog->messageText(), pos::SaleSuccessDialog::kNumberUnknown);
    EXPECT_EQ(dialog->notices(), QStringList{pos::kUnreadableSaleReply});
    EXPECT_FALSE(test::named<TapButton>(dialog, "printReceiptButton")->isVisible());
    EXPECT_TRUE(cart->showsEmptyCart());
    EXPECT_EQ(QDir(receipts).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(service.data().sales.size(), salesBefore + 1);
    shoot(root, QStringLiteral("pos_sale_reply_unreadable"));

    // Complete again: nothing is left to post.
    dialog->dismiss();
    QCoreApplication::processEvents();
    QTest::mouseClick(test::named<PrimaryButton>(cart, "completeSaleButton"), Qt::LeftButton);
    spinFor(std::chrono::milliseconds(300));
    EXPECT_EQ(salePosts.load(), 1);
    EXPECT_EQ(service.data().sales.size(), salesBefore + 1);
}

} // namespace
} // namespace orv::test

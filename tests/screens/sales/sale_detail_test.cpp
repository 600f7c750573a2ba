// One sale's detail at the loopback server: the cards, the QR code and "Verify Receipt", the
// failure offline without the cache, and a slow earlier reply that must not replace a later sale.
#include "screens/sales/invoice_rules.h"
#include "screens/sales/invoices_tab.h"
#include "screens/sales/sale_detail_cards.h"
#include "screens/sales/sale_detail_view.h"

#include "core/formatting.h"
#include "sales_fixture.h"
#include "services/db_service.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/qr_image.h"
#include "widgets/tap_button.h"
#include "widgets/totals_block.h"
#include "support/find_named.h"

#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* invoicesState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("invoicesState")); }
DocTable* invoicesTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("invoicesTable")); }

using sales::InvoicesTab;
using sales::SaleDetailView;

// Shared by the sale and by the checks on the QR code and the opener, which must both get the link
// unchanged.
const std::string kLink = "https://etims.kra.go.ke/common/link/etims/receipt/indexEtimsReceiptData?Data=P051";

// A sale with every card filled. The second item has no product object, so the table has only its
// product id to show, and its quantity of 2.5 tests the decimals. Discount and change are zero so
// that their rows can be shown to be left out.
Json fullSale()
{
    return saleJson(
        1042, "COMPLETED",
        Json{{"display_number", "INV-1042"},
             {"customer", {{"id", "cus_1"}, {"name", "Otieno Hardware Ltd"}, {"phone", "+254 722 111 222"}}},
             {"discount", 0.0},
             {"payment_method_id", "pm_cash"},
             {"amount_tendered", 1500.0},
             {"change_given", 0.0},
             {"etims_verification_url", kLink},
             {"etims_receipt_signature", "V249-J39C-FJ48-HE2W"},
             {"etims_mrc_number", "WIS00300"},
             {"items", Json::array({Json{{"id", "i1"}, {"product_id", "prd_1"}, {"product", {{"name", "Milk"}, {"sku", "MLK"}}},
                                         {"quantity", 3}, {"unit_price", 65.0}, {"tax", 0}, {"total", 195.0}},
                                    Json{{"id", "i2"}, {"product_id", "prd_9"}, {"quantity", 2.5},
                                         {"unit_price", 100.0}, {"tax", 0}, {"total", 250.0}}})}});
}

class SaleDetailTest : public SalesTabTest {
protected:
    // Lists two sales, with 1042 in row 0. Replies for a single sale are not registered here, so
    // each test chooses what its detail request gets.
    void SetUp() override
    {
        SalesTabTest::SetUp();
        server.on("GET", "/sales", Reply::json(salesPage(Json::array({fullSale(), saleJson(1043, "PENDING")}), 2)));
    }
    // Waits for Content and not just for the end of loading, because the tests go on to click rows
    // or open sales from a filled list.
    InvoicesTab& openList()
    {
        tab = new InvoicesTab(&window);
        tab->resize(window.size());
        tab->show();
        EXPECT_TRUE(spinUntil([&] { return invoicesState(tab)->state() == ListStateView::State::Content; }));
        return *tab;
    }
    // Clicks the centre of the icon's rectangle on the table's viewport, so the real mouse
    // handling of the actions column is tested. The row must be laid out already, which openList
    // sees to.
    void clickEye(int row)
    {
        QWidget* viewport = invoicesTable(tab)->view()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, invoicesTable(tab)->iconRect(row, sales::kActionsColumn, sales::kViewIcon).center());
    }
    // True after a failure as well as after success, so tests check the state next. It reads the
    // detail view, so the waits ask isDetailOpen first and rely on && to stop there.
    bool detailSettled() const { return tab->detail()->state() != SaleDetailView::State::Loading; }

    InvoicesTab* tab = nullptr;
};

} // namespace

TEST_F(SaleDetailTest, TheEyeOpensTheSaleWithItsCards)
{
    server.on("GET", "/sales/sal_1042", Reply::json(fullSale()));
    openList();
    clickEye(0);
    ASSERT_TRUE(spinUntil([&] { return tab->isDetailOpen() && detailSettled(); }));
    SaleDetailView* detail = tab->detail();
    ASSERT_EQ(detail->state(), SaleDetailView::State::Shown);
    // Opening the detail fetches the sale once, although the list already holds a copy of it.
    EXPECT_EQ(server.requestCount("GET", "/sales/sal_1042"), 1);
    ASSERT_TRUE(detail->sale());
    EXPECT_EQ(detail->sale()->saleNumber, 1042);

    QWidget* body = detail->body();
    QStringList values;
    for (auto* l : body->findChildren<QLabel*>(QStringLiteral("detailValue")))
        values << l->text();
    EXPECT_TRUE(values.contains(QStringLiteral("1042")));
    EXPECT_TRUE(values.contains(QStringLiteral("INV-1042")));
    auto* items = body->findChild<DocTable*>(QStringLiteral("itemsTable"));
    ASSERT_NE(items, nullptr);
    // One row more than the sale has items. The second item is still found at row 1, so the extra
    // row does not come before it.
    ASSERT_EQ(items->rowCount(), 3);
    EXPECT_EQ(items->cellText(1, 0), QStringLiteral("prd_9"));
    EXPECT_EQ(items->cellText(1, 2), QStringLiteral("2.50"));
    auto* totals = body->findChild<TotalsBlock*>();
    ASSERT_NE(totals, nullptr);
    // No value means that the row itself is absent: a zero discount and zero change are left out,
    // while the tendered amount is shown.
    EXPECT_EQ(totals->valueOf(QStringLiteral("Discount")), std::nullopt);
    EXPECT_EQ(totals->valueOf(QStringLiteral("Change")), std::nullopt);
    EXPECT_EQ(totals->valueOf(QStringLiteral("Amount Tendered")), format::money(1500.0));
    auto* qr = body->findChild<QrImage*>();
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->link(), QString::fromStdString(kLink));

    auto* verify = body->findChild<TapButton*>(QStringLiteral("verifyReceipt"));
    ASSERT_NE(verify, nullptr);
    QTest::mouseClick(verify, Qt::LeftButton);
    // Lets pending events run before the recorded links are read. The opener of the fixture notes
    // the link, and the list must hold exactly this one.
    settle();
    EXPECT_EQ(opener->links, QStringList{QString::fromStdString(kLink)});

    QTest::mouseClick(detail->backButton(), Qt::LeftButton);
    EXPECT_FALSE(tab->isDetailOpen());
}

TEST_F(SaleDetailTest, ANarrowDetailFoldsItsCardsOnTheFirstShow)
{
    // The detail is laid out at its width before it is first shown, so no resize follows the show.
    for (const int width : {600, 1100}) {
        SCOPED_TRACE(width);
        QWidget host;
        host.resize(width, 600);
        auto* column = new QVBoxLayout(&host);
        // Builds the body straight from a parsed sale, with neither tab nor server, so that only
        // the width of the host decides the layout.
        column->addWidget(sales::saleDetailBody(ApiSale::fromJson(fullSale()), {}, &host));
        // Forces the layout to hand out sizes while the host is still hidden. Otherwise the cards
        // could get their width only during the show, which is not the case tested here.
        column->activate();
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        settle();
        auto* info = named<QWidget>(&host, QStringLiteral("invoiceInfoCard"));
        auto* customer = named<QWidget>(&host, QStringLiteral("customerCard"));
        auto* etims = named<QWidget>(&host, QStringLiteral("etimsCard"));
        auto* payment = named<QWidget>(&host, QStringLiteral("paymentCard"));
        ASSERT_TRUE(info && customer && etims && payment);
        // At 600 the second card of each pair must lie below the first, and at 1100 beside it. The
        // x check makes sure that the wide layout really uses two columns.
        const bool folded = width < 720;
        EXPECT_EQ(customer->y() > info->y(), folded);
        EXPECT_EQ(payment->y() > etims->y(), folded);
        EXPECT_EQ(customer->x() > info->x(), !folded);
    }
}

TEST_F(SaleDetailTest, OnlyWebLinksReachTheOpener)
{
    // Two schemes that must be refused come before one web link. Comparing the whole list
    // afterwards shows both that the web link got through and that nothing else did.
    for (const QString& link : {QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd"),
                                QStringLiteral("https://etims.example/v?x=1")})
        SaleDetailView::openVerificationLink(link);
    settle();
    EXPECT_EQ(opener->links, QStringList{QStringLiteral("https://etims.example/v?x=1")});
}

TEST_F(SaleDetailTest, WithoutALinkTheSaleIsNotVerifiedAndAnEmptyLinkShowsTheEmptyBox)
{
    // As the credit-note detail: no link reads "Not ETIMS verified", an empty one the empty QR box.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "an empty link" : "no link");
        Json sale = fullSale();
        // The key is erased first, so one pass has no link at all and the other has an empty one.
        // The two are told apart: a missing link gives the label and no QR widget, an empty link
        // gives the widget and no label.
        sale.erase("etims_verification_url");
        if (empty)
            sale["etims_verification_url"] = "";
        // The second pass registers the same path again, and its reply has to take the place of
        // the first.
        server.on("GET", "/sales/sal_1042", Reply::json(sale));
        openList();
        tab->viewInvoice(QStringLiteral("sal_1042"));
        ASSERT_TRUE(spinUntil([&] { return tab->isDetailOpen() && detailSettled(); }));
        QWidget* body = tab->detail()->body();
        auto* qr = body->findChild<QrImage*>();
        auto* none = body->findChild<QLabel*>(QStringLiteral("notVerified"));
        EXPECT_EQ(qr != nullptr, empty);
        EXPECT_EQ(none != nullptr, !empty);
        if (qr) {
            // The box is there but holds no code: there are no modules to draw and its link is
            // empty.
            EXPECT_FALSE(qr->modules().has_value());
            EXPECT_EQ(qr->link(), QString());
        }
        if (none) {
            EXPECT_EQ(none->text(), QStringLiteral("Not ETIMS verified"));
        }
        // The tab goes before the next pass opens another, so the window never holds two of them.
        // The pointer is cleared because it would otherwise dangle until openList sets it.
        delete tab;
        tab = nullptr;
        settle();
    }
}

TEST_F(SaleDetailTest, OfflineShowsTheErrorWithoutTheCache)
{
    // The sale is put in the cache first, so the error below proves that the detail does not fall
    // back on it. With an empty cache the test would prove nothing.
    await(DbService::cacheSale(ApiSale::fromJson(fullSale()).toJson()));
    // The list has to load while the server still answers, since openList waits for its rows.
    openList();
    server.stop(); // nothing answers any more
    tab->viewInvoice(QStringLiteral("sal_1042"));
    ASSERT_TRUE(spinUntil([&] { return tab->isDetailOpen() && detailSettled(); }, std::chrono::seconds(10)));
    EXPECT_EQ(tab->detail()->state(), SaleDetailView::State::Error);
    EXPECT_TRUE(tab->detail()->errorText().startsWith(QStringLiteral("Error: "))) << tab->detail()->errorText().toStdString();
    // "Error: " is seven characters long, so a longer text means that an actual message follows
    // it.
    EXPECT_GT(tab->detail()->errorText().size(), 7);
    EXPECT_FALSE(tab->detail()->sale());
    // The way back must remain after a failure, or the user would be stuck on the error.
    EXPECT_TRUE(tab->detail()->backButton()->isVisible());
}

TEST_F(SaleDetailTest, ASlowReplyForAnEarlierSaleNeverReplacesTheLaterOne)
{
    // Slow enough for the test to leave this sale and open the next before the reply arrives.
    server.on("GET", "/sales/sal_1042", Reply::json(fullSale()).after(std::chrono::milliseconds(600)));
    server.on("GET", "/sales/sal_1043", Reply::json(saleJson(1043, "PENDING")));
    openList();
    tab->viewInvoice(QStringLiteral("sal_1042"));
    // Waits only for the detail to open, not to settle, so the request for 1042 is still
    // unanswered when the test goes back.
    ASSERT_TRUE(spinUntil([&] { return tab->isDetailOpen(); }));
    tab->backToList();
    tab->viewInvoice(QStringLiteral("sal_1043"));
    ASSERT_TRUE(spinUntil([&] { return tab->isDetailOpen() && detailSettled(); }));
    EXPECT_EQ(tab->detail()->sale()->saleNumber, 1043);
    // 900 ms is longer than the 600 ms delay, so the late reply has come by the time of the
    // checks. Without this wait they would pass before anything could go wrong.
    spinFor(std::chrono::milliseconds(900)); // the slow reply for 1042 arrives meanwhile
    // Both the id and the loaded sale are checked, because a late reply could replace the contents
    // while the id still names 1043.
    EXPECT_EQ(tab->detail()->saleId(), QStringLiteral("sal_1043"));
    ASSERT_TRUE(tab->detail()->sale());
    EXPECT_EQ(tab->detail()->sale()->saleNumber, 1043);
}

} // namespace orv::test

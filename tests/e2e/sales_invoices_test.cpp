// End to end against the stand-in service: sign in, open Sales, page through the invoices, open a
// sale with its eTIMS link and read its QR code back with a scanner.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/login_screen.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/invoices_tab.h"
#include "screens/sales/sale_detail_view.h"
#include "screens/sales/sales_screen.h"
#include "support/ui_fixture.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/qr_image.h"
#include "widgets/tap_button.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
QLabel* invoicesCount(QObject* tab) { return named<QLabel>(tab, QStringLiteral("invoicesCount")); }
ListStateView* invoicesState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("invoicesState")); }
DocTable* invoicesTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("invoicesTable")); }
Pager* invoicesPager(QObject* tab) { return named<Pager>(tab, QStringLiteral("invoicesPager")); }

// GoogleTest builds a new fixture for each test, so the service and its data start afresh every
// time. As a member, the service outlives the application root, which is a local of the test body.
class SalesInvoicesTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // This has to run before a test builds the application root, so that requests made from
        // the first screen on go to this fixture's service.
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    StandInService service;
};

// Draws the widget in the middle of a white canvas twice its size, saves that as a PNG and hands
// the file to zbarimg. A 200 pixel wide widget lands at x 100 to 300 of a 400 pixel canvas, which
// leaves the blank margin a scanner needs around a QR code. The result is empty if the program
// cannot start or finds no code.
QString decodeQr(QWidget& qr)
{
    // The directory is deleted with its contents when this object goes out of scope, so the
    // scanner must have finished reading before the function returns.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    QImage shot(qr.size() * 2, QImage::Format_RGB32);
    shot.fill(Qt::white);
    qr.render(&shot, QPoint(qr.width() / 2, qr.height() / 2));
    shot.save(file);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    zbar.waitForFinished(20000);
    // zbarimg ends each code with a newline; trimming it lets the caller compare the text with the
    // link directly.
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace

TEST_F(SalesInvoicesTest, PageThroughOpenASaleAndScanItsCode)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();

    router.go(QStringLiteral("/sales"));
    auto* screen = qobject_cast<sales::SalesScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/sales"))));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("Invoices"));
    auto* tab = qobject_cast<sales::InvoicesTab*>(screen->currentTab());
    ASSERT_NE(tab, nullptr);
    // The count, the pager and the table are filled from a reply, so they can be read only once
    // the list has reached Content.
    ASSERT_TRUE(spinUntil([&] { return invoicesState(tab)->state() == ListStateView::State::Content; }));
    const std::size_t total = service.data().sales.size();
    EXPECT_EQ(invoicesCount(tab)->text(), QString::number(total) + QStringLiteral(" invoice(s)"));
    // The page count depends on the seeded data: at 20 rows a page, three pages means 41 to 60
    // sales. Seeding more or fewer than that breaks this line and the later checks for page 2.
    EXPECT_EQ(invoicesPager(tab)->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_EQ(invoicesTable(tab)->rowCount(), 20);
    shoot(root, QStringLiteral("invoices"));

    QTest::mouseClick(test::named<TapButton>(invoicesPager(tab), "pagerNext"), Qt::LeftButton);
    // Both conditions are needed, because the ids read further down must be those of page 2 as
    // loaded, not merely a pager that has already moved on.
    ASSERT_TRUE(spinUntil([&] {
        return invoicesPager(tab)->text() == QStringLiteral("Page 2 of 3") &&
               invoicesState(tab)->state() == ListStateView::State::Content;
    }));

    // A sale with the current link key.
    int row = -1;
    QString id;
    // Takes the first sale whose link is present and not empty. The key is tested before it is
    // read, since indexing a const JSON object by a missing key is undefined.
    for (const auto& s : service.data().sales)
        if (s.contains("etims_verification_url") && !s["etims_verification_url"].get<std::string>().empty()) {
            id = QString::fromStdString(s["id"].get<std::string>());
            break;
        }
    ASSERT_FALSE(id.isEmpty());
    // Looks for the sale among the rows of the page on show. The row stays -1 when the sale is on
    // another page, and the test then opens it by id instead of clicking.
    const auto& ids = tab->shownIds();
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id)
            row = int(i);
    if (row >= 0) {
        // The click goes to the viewport, as that is the widget of an item view that receives
        // mouse events for its cells.
        QTest::mouseClick(invoicesTable(tab)->view()->viewport(), Qt::LeftButton, {},
                          invoicesTable(tab)->iconRect(row, sales::kActionsColumn, sales::kViewIcon).center());
    } else {
        tab->viewInvoice(id);
    }
    ASSERT_TRUE(spinUntil([&] {
        return tab->isDetailOpen() && tab->detail()->state() == sales::SaleDetailView::State::Shown;
    }));
    auto* qr = tab->detail()->body()->findChild<QrImage*>();
    ASSERT_NE(qr, nullptr);
    // The scan runs only where zbarimg is installed; without it the link is still checked for its
    // scheme, so the test passes on a machine that has no scanner.
    if (!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        EXPECT_EQ(decodeQr(*qr), qr->link());
    EXPECT_TRUE(qr->link().startsWith(QStringLiteral("https://")));
    shoot(root, QStringLiteral("invoice_detail"));

    QTest::mouseClick(tab->detail()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return invoicesState(tab)->state() == ListStateView::State::Content; }));
    // Closing the detail must return to the page the sale was opened from, not to page 1.
    EXPECT_EQ(invoicesPager(tab)->text(), QStringLiteral("Page 2 of 3"));
}

} // namespace orv::test

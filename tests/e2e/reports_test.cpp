// End to end against the stand-in service: sign in, open each report, read its figures from the
// stand-in's own sales and products, choose another period, and take the shots of each report.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "providers/app_state.h"
#include "router.h"
#include "screens/reports/period_bar.h"
#include "screens/reports/report_kit.h"
#include "screens/reports/report_page.h"
#include "screens/reports/reports_screen.h"
#include "shell/branch_stack.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace orv::test {
namespace {

class ReportsEndToEndTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    // The end of the report at each size: the page is scrolled to its foot after the window has
    // taken the size, since a narrower window makes the report taller.
    static void shootEnd(QWidget& root, reports::ReportPage* page, const QString& name)
    {
        // The bar is fetched once and serves both sizes; its maximum is read anew in each round,
        // after the window has settled.
        QScrollBar* bar = named<QScrollArea>(page, QStringLiteral("reportScroll"))->verticalScrollBar();
        for (const QSize size : {QSize(1280, 720), QSize(900, 600)}) {
            root.resize(size);
            settle();
            bar->setValue(bar->maximum());
            settle();
            saveShot(root.grab().toImage(), QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()));
        }
        // Back to the top, so that later pictures of this page don't begin at its foot.
        bar->setValue(0);
    }

    StandInService service;
};

// The state view that tells whether a report is loading, failed or filled; the tests wait on it
// before they read any figure.
ListStateView* body(reports::ReportPage* page) { return named<ListStateView>(page, QStringLiteral("reportBody")); }

// Collects the section headings in the order the widget tree gives them, so the comparison covers
// their order as well as their wording. The report must already be filled, as page->report() is
// used without a check.
QStringList titlesOf(const reports::ReportPage* page)
{
    QStringList out;
    for (const QLabel* l : page->report()->findChildren<QLabel*>(QStringLiteral("reportSectionTitle")))
        out << l->text();
    return out;
}

} // namespace

TEST_F(ReportsEndToEndTest, EachReportFromTheStandInsFiguresAtBothSizes)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();
    // Period and section are set before the route is opened, so the screen starts on the sales
    // report over all time.
    appState().reportPeriodProvider.set(QStringLiteral("all"));
    appState().reportsSectionProvider.set(QStringLiteral("sales"));
    router.go(QStringLiteral("/reports"));
    auto* screen = qobject_cast<reports::ReportsScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/reports"))));
    ASSERT_NE(screen, nullptr);

    // Section keys with the headings each report must show, in order. A missing, extra or moved
    // heading fails the comparison.
    const struct {
        const char* key;
        QStringList titles;
    } reportsShown[] = {
        {"sales", {"Sales Overview", "Payment Methods", "Sales by Date", "Top Products"}},
        {"inventory", {"Inventory Overview", "Product Inventory"}},
        {"financial", {"Financial Overview", "Revenue by Payment Method", "Daily Revenue"}},
        {"top-products", {"Top Products", "Product Rankings", "Category Breakdown"}},
    };
    for (const auto& r : reportsShown) {
        SCOPED_TRACE(r.key);
        appState().reportsSectionProvider.set(QString::fromUtf8(r.key));
        // The tab is read straight after the section is set, with no wait between, so the screen
        // has to switch tabs within the set call itself.
        auto* page = qobject_cast<reports::ReportPage*>(screen->currentTab());
        ASSERT_NE(page, nullptr);
        // On a timeout the view's own message is printed, which tells a failed load from a slow
        // one.
        ASSERT_TRUE(spinUntil([&] { return body(page)->state() == ListStateView::State::Content; }))
            << body(page)->message().toStdString();
        EXPECT_EQ(titlesOf(page), r.titles);
        shoot(root, QStringLiteral("report_") + QString::fromUtf8(r.key));
        shootEnd(root, page, QStringLiteral("report_") + QString::fromUtf8(r.key) + QStringLiteral("_end"));
    }

    // The inventory report lists the stand-in's stock items (services hold no stock).
    appState().reportsSectionProvider.set(QStringLiteral("inventory"));
    // The loop ended on top-products, so the inventory tab has to be chosen and waited for again.
    auto* inventory = qobject_cast<reports::ReportPage*>(screen->currentTab());
    ASSERT_TRUE(spinUntil([&] { return body(inventory)->state() == ListStateView::State::Content; }));
    auto* table = inventory->report()->findChild<DocTable*>(QStringLiteral("inventoryTable"));
    ASSERT_NE(table, nullptr);
    int stocked = 0;
    // Each comparison adds 0 or 1. A product without a product_type reads as an empty string,
    // which differs from "service", so it counts as stocked.
    for (const auto& p : service.data().products)
        stocked += p.value("product_type", "") != "service";
    EXPECT_EQ(table->rowCount(), stocked);
    EXPECT_LT(stocked, int(service.data().products.size()));

    // Today's sales alone: the stand-in seeds one a few minutes ago.
    appState().reportsSectionProvider.set(QStringLiteral("sales"));
    auto* sales = qobject_cast<reports::ReportPage*>(screen->currentTab());
    ASSERT_TRUE(spinUntil([&] { return body(sales)->state() == ListStateView::State::Content; }));
    QComboBox* menu = named<QComboBox>(sales, QStringLiteral("reportPeriodMenu"));
    const int today = menu->findText(QStringLiteral("Today"));
    menu->setCurrentIndex(today);
    // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the user, so the
    // signal is sent by hand as if the entry had been clicked.
    emit menu->activated(today);
    // The content state alone isn't enough to go on. The wait also needs the cards to exist, the
    // second one to show something other than 0, and the provider to hold a value with no load
    // under way, so that the value can be read below.
    ASSERT_TRUE(spinUntil([&] {
        return body(sales)->state() == ListStateView::State::Content && !sales->report()->findChildren<reports::ReportStatCard*>().isEmpty() &&
               sales->report()->findChildren<reports::ReportStatCard*>().value(1)->value() != QStringLiteral("0") &&
               appState().salesReportProvider.get().hasValue() && !appState().salesReportProvider.get().isLoading();
    }));
    EXPECT_GE(appState().salesReportProvider.get().value().totalTransactions, 1);
    shoot(root, QStringLiteral("report_sales_today"));
}

} // namespace orv::test

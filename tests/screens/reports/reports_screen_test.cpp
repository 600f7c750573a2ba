// The reports screen against the loopback server: which report each section shows, the period
// each request carries (and the inventory report's none), what a refresh and a new period show
// meanwhile, the period kept after leaving, the figures, bars and badges of each report, empty
// sections left out, and the failure view with its retry.
#include "screens/reports/reports_screen.h"

#include "providers/app_state.h"
#include "screens/reports/financial_report_panel.h"
#include "screens/reports/inventory_report_panel.h"
#include "screens/reports/period_bar.h"
#include "screens/reports/report_kit.h"
#include "screens/reports/sales_report_panel.h"
#include "screens/reports/top_products_panel.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/proportion_bar.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using namespace reports;

// The page's parts, found by their object names.
PeriodBar* band(ReportPage* page) { return named<PeriodBar>(page, QStringLiteral("reportPeriodBar")); }
ListStateView* body(ReportPage* page) { return named<ListStateView>(page, QStringLiteral("reportBody")); }
QComboBox* periodMenu(ReportPage* page) { return named<QComboBox>(page, QStringLiteral("reportPeriodMenu")); }
RowIconButton* refreshButton(ReportPage* page) { return named<RowIconButton>(page, QStringLiteral("reportRefresh")); }

// A sales reply whose two payment methods are chosen against the default total: 2500 of 10000
// fills a quarter of its bar, and 15000 exceeds the total and fills it completely. Passing another
// total changes the headline figure and the base of the shares, which lets a test tell a new reply
// from the previous one.
Json salesReply(double total = 10000)
{
    return Json{{"summary", {{"total_sales", total}, {"total_transactions", 1234}, {"average_transaction", 8.1}}},
                {"payment_methods", Json::array({Json{{"method", "M-Pesa"}, {"count", 1234}, {"total", 2500}},
                                                 Json{{"method", "Cash"}, {"count", 3}, {"total", 15000}}})},
                {"sales_by_date", Json::array({Json{{"date", "2026-12-15"}, {"total", 1234.5}, {"count", 7}}})},
                {"top_products", Json::array({Json{{"product", {{"name", "Milk"}, {"sku", "MLK-500"}}}, {"quantity", 12.6},
                                                   {"revenue", 819}}})}};
}

// Fixture that serves the four report endpoints, signs in and shows the window that parents each
// screen. A test may replace a reply with server.on before opening a screen or asking for a
// refresh. It then waits for a body state or a recorded request, because replies arrive through
// the event loop, and reads what the page shows through the static helpers.
class ReportsScreenTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Section and period live in the app state, not in the screen, so both are set before a
        // screen opens. The "month" here is why the first sales request carries period=month.
        appState().reportsSectionProvider.set(QStringLiteral("sales"));
        appState().reportPeriodProvider.set(QStringLiteral("month"));
        server.on("GET", "/reports/sales", Reply::json(salesReply()));
        // An empty object is a valid reply for these three reports: the page reaches its content
        // state with cards and no lists. Tests that need figures register their own reply for the
        // path.
        server.on("GET", "/reports/financial", Reply::json(Json::object()));
        server.on("GET", "/reports/top-products", Reply::json(Json::object()));
        server.on("GET", "/reports/inventory", Reply::json(Json::object()));
        startSignedIn();
        // The bars take their pixel widths from the layout, so the window needs a real size for
        // the fill checks to mean anything.
        window.resize(1280, 720);
        window.show();
    }

    void TearDown() override
    {
        // Screens go first, while the server and the app state still exist. Only direct children
        // are listed because deleting a widget deletes its descendants, and a recursive list would
        // then hold dangling pointers.
        for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete child;
        settle();
        server.stop();
        UiTest::TearDown();
    }

    // The window owns the returned screen, and TearDown deletes it. A test may delete it earlier,
    // since a destroyed child removes itself from its parent.
    ReportsScreen* openScreen()
    {
        auto* screen = new ReportsScreen(&window);
        // The window has no layout, so the screen must be sized by hand to fill it.
        screen->setGeometry(window.rect());
        screen->show();
        return screen;
    }

    // Gives null when the current tab is not a ReportPage. Sections have different pages, so call
    // it again after changing the section instead of keeping the old pointer.
    static ReportPage* pageOf(ReportsScreen* screen) { return qobject_cast<ReportPage*>(screen->currentTab()); }

    // Returns false if the state does not come up in time, so callers wrap it in ASSERT_TRUE and
    // stop there.
    bool waitForState(ReportPage* page, ListStateView::State state)
    {
        return spinUntil([&] { return body(page)->state() == state; });
    }

    // Copies the GET requests recorded for one path, in the order the server lists them, so back()
    // is the latest. The path is matched without the query and without the /api/v1 prefix that
    // target carries. back() on an empty result is undefined, so a test first waits until a
    // request or a loaded report proves there is one.
    std::vector<RecordedRequest> requestsTo(const std::string& path) const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == "GET" && r.path == path)
                out.push_back(r);
        return out;
    }

    // Lists the titles in the order findChildren meets them. Comparing the whole list also proves
    // that no further section is present.
    static QStringList sectionTitles(const ReportPage* page)
    {
        QStringList out;
        for (const QLabel* l : page->report()->findChildren<QLabel*>(QStringLiteral("reportSectionTitle")))
            out << l->text();
        return out;
    }

    // Puts each card into one text such as "Total Sales=KES 10,000.00", with " (compact)" added
    // for the small variant, so one list comparison covers labels, values, order and size.
    static QStringList statTexts(const ReportPage* page)
    {
        QStringList out;
        for (const ReportStatCard* c : page->report()->findChildren<ReportStatCard*>())
            out << c->label() + QStringLiteral("=") + c->value() + (c->isCompact() ? QStringLiteral(" (compact)") : QString());
        return out;
    }

    // Server texts are never read as markup.
    static void expectPlainLabels(const ReportPage* page)
    {
        const auto labels = page->report()->findChildren<QLabel*>();
        EXPECT_FALSE(labels.isEmpty());
        for (const QLabel* l : labels)
            EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text().toStdString();
    }

    // One painted share line as the page shows it now.
    struct Share {
        QString name;
        QString detail;
        QString amount;
        // The share given by the model, from 0 to 1. The detail text beside it may state more than
        // 100%.
        double fraction = 0;
        int width = 0; // of its bar
        // Filled part of the bar in pixels, from 0 up to width.
        int fill = 0;
    };
    // Flattens the rows of every ShareList in the report into one list. Texts and fraction come
    // from the model, while width and fill come from the view, so a test can hold the painted bar
    // against the figure it stands for. The pixel values follow the layout and are worth comparing
    // only once the bar has its width.
    static std::vector<Share> blocks(const ReportPage* page)
    {
        std::vector<Share> out;
        for (const ShareList* list : page->report()->findChildren<ShareList*>())
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                out.push_back({index.data(Qt::DisplayRole).toString(), index.data(ShareList::DetailRole).toString(),
                               index.data(ShareList::AmountRole).toString(), index.data(ShareList::FractionRole).toDouble(),
                               list->barRect(row).width(), list->fillWidth(row)});
            }
        return out;
    }

    // Picks a period by its label as a user would. The assertions need a void function, and a
    // failed one leaves this helper but not the calling test.
    void choosePeriod(ReportPage* page, const QString& label)
    {
        QComboBox* menu = periodMenu(page);
        ASSERT_NE(menu, nullptr);
        // findText gives -1 for an unknown label.
        const int index = menu->findText(label);
        ASSERT_GE(index, 0);
        menu->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt reserves for a choice made
        // by the user, so the signal is sent by hand.
        emit menu->activated(index);
    }

    // Parent of the screens opened by openScreen. It outlives them because TearDown deletes its
    // children before the fixture is destroyed.
    QWidget window;
};

TEST_F(ReportsScreenTest, EachSectionKeyShowsItsReportAndAnUnknownOneTheSalesReport)
{
    // The key must match exactly: "stock" and the capitalised "Sales" both count as unknown. They
    // get the general title "Reports" together with the sales panel, so title and panel are
    // checked separately.
    const struct {
        const char* key;
        const char* title;
        const char* panel;
    } cases[] = {
        {"sales", "Sales Report", "salesReportPanel"},
        {"inventory", "Inventory Report", "inventoryReportPanel"},
        {"financial", "Financial Report", "financialReportPanel"},
        {"top-products", "Top Products", "topProductsPanel"},
        {"stock", "Reports", "salesReportPanel"},
        {"Sales", "Reports", "salesReportPanel"},
    };
    ReportsScreen* screen = openScreen();
    for (const auto& c : cases) {
        appState().reportsSectionProvider.set(QString::fromUtf8(c.key));
        settle(2);
        EXPECT_EQ(screen->title(), QString::fromUtf8(c.title)) << c.key;
        // Stops here on a missing tab, because the next line dereferences it.
        ASSERT_NE(screen->currentTab(), nullptr);
        EXPECT_EQ(screen->currentTab()->objectName(), QString::fromUtf8(c.panel)) << c.key;
    }
    // The inventory report's band holds Refresh alone.
    appState().reportsSectionProvider.set(QStringLiteral("inventory"));
    settle(2);
    // Looked up with findChild directly, since null is the expected result for this page.
    EXPECT_EQ(pageOf(screen)->findChild<QComboBox*>(QStringLiteral("reportPeriodMenu")), nullptr);
    EXPECT_EQ(refreshButton(pageOf(screen))->toolTip(), QStringLiteral("Refresh"));
    EXPECT_EQ(refreshButton(pageOf(screen))->iconPx(), 18);
}

TEST_F(ReportsScreenTest, ThePeriodChosenIsSentByEachPeriodReportAndTheInventoryReportSendsNone)
{
    ReportsScreen* screen = openScreen();
    ReportPage* sales = pageOf(screen);
    ASSERT_TRUE(waitForState(sales, ListStateView::State::Content));
    // Content means a reply has arrived, so at least one request is recorded and back() is valid.
    EXPECT_EQ(requestsTo("/reports/sales").back().query, "period=month");
    QComboBox* menu = periodMenu(sales);
    QStringList labels;
    for (int i = 0; i < menu->count(); ++i)
        labels << menu->itemText(i);
    EXPECT_EQ(labels, (QStringList{"Today", "This Week", "This Month", "This Quarter", "This Year", "All Time"}));
    EXPECT_EQ(menu->currentText(), QStringLiteral("This Month"));

    choosePeriod(sales, QStringLiteral("This Year"));
    // The choice is in the app state as soon as the menu reports it, whereas the request reaches
    // the server later and has to be waited for.
    EXPECT_EQ(appState().reportPeriodProvider.get(), QStringLiteral("year"));
    ASSERT_TRUE(spinUntil([&] { return requestsTo("/reports/sales").back().query == "period=year"; }));

    // No period is picked on this page. It sends and shows "year" because the period reports share
    // reportPeriodProvider.
    appState().reportsSectionProvider.set(QStringLiteral("financial"));
    ASSERT_TRUE(spinUntil([&] { return !requestsTo("/reports/financial").empty(); }));
    EXPECT_EQ(requestsTo("/reports/financial").back().query, "period=year");
    EXPECT_EQ(periodMenu(pageOf(screen))->currentText(), QStringLiteral("This Year"));

    appState().reportsSectionProvider.set(QStringLiteral("top-products"));
    ASSERT_TRUE(spinUntil([&] { return !requestsTo("/reports/top-products").empty(); }));
    // The ranking request carries a fixed limit after the period.
    EXPECT_EQ(requestsTo("/reports/top-products").back().query, "period=year&limit=20");

    appState().reportsSectionProvider.set(QStringLiteral("inventory"));
    ASSERT_TRUE(spinUntil([&] { return !requestsTo("/reports/inventory").empty(); }));
    // The query must be missing altogether, not just lack a period; the full target below confirms
    // it.
    EXPECT_FALSE(requestsTo("/reports/inventory").back().hasQuery);
    EXPECT_EQ(requestsTo("/reports/inventory").back().target, "/api/v1/reports/inventory");

    // Runs over everything the server recorded during the test, not only the report paths.
    for (const RecordedRequest& r : server.requests())
        EXPECT_EQ(r.query.find("cashier_id"), std::string::npos) << r.target;
}

TEST_F(ReportsScreenTest, RefreshKeepsTheReportWhileANewPeriodShowsTheSpinner)
{
    ReportsScreen* screen = openScreen();
    ReportPage* sales = pageOf(screen);
    ASSERT_TRUE(waitForState(sales, ListStateView::State::Content));
    // A QPointer becomes null when the report widget is deleted, so the later comparisons do not
    // touch a dangling pointer.
    QPointer<QWidget> shown = sales->report();

    // The delay leaves time to look at the page between request and reply, and the total of 20000
    // makes the new report recognisable. This reply stays registered, so the later fetches in this
    // test are slow as well.
    server.on("GET", "/reports/sales", Reply::json(salesReply(20000)).after(400ms));
    // Counted before the click, so that a larger count proves the refresh was sent.
    const std::size_t before = requestsTo("/reports/sales").size();
    QTest::mouseClick(refreshButton(sales), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return requestsTo("/reports/sales").size() > before; }));
    // Waiting for the reply: the last figures stay.
    EXPECT_EQ(body(sales)->state(), ListStateView::State::Content);
    // The very same widget is still in place, so the report was not rebuilt with the old figures.
    EXPECT_EQ(sales->report(), shown.data());
    // Holds once a new report stands in the page. If the old one is deleted first, shown turns
    // null and the wait continues until the page has a report again.
    ASSERT_TRUE(spinUntil([&] { return sales->report() != shown.data(); }));
    EXPECT_TRUE(statTexts(sales).contains(QStringLiteral("Total Sales=KES 20,000.00")));

    // A new period shows the spinner until its report arrives.
    choosePeriod(sales, QStringLiteral("Today"));
    // Unlike a refresh, a period change must not leave the old figures up, as they would stand
    // under the wrong period.
    ASSERT_TRUE(waitForState(sales, ListStateView::State::Loading));
    ASSERT_TRUE(waitForState(sales, ListStateView::State::Content));
    EXPECT_EQ(requestsTo("/reports/sales").back().query, "period=today");

    // A refresh followed by a new period before the reply: the spinner still shows.
    QTest::mouseClick(refreshButton(sales), Qt::LeftButton);
    // The refresh for "today" is still under way here. Its rule of keeping the last figures must
    // not carry over to the newly chosen period.
    choosePeriod(sales, QStringLiteral("All Time"));
    ASSERT_TRUE(waitForState(sales, ListStateView::State::Loading));
    ASSERT_TRUE(waitForState(sales, ListStateView::State::Content));
}

TEST_F(ReportsScreenTest, ThePeriodSurvivesLeavingTheScreen)
{
    {
        // The unique_ptr destroys the screen at the end of the block although the window is its
        // parent. The screen then leaves the window's child list, so TearDown does not delete it a
        // second time.
        std::unique_ptr<ReportsScreen> screen(openScreen());
        ReportPage* sales = pageOf(screen.get());
        ASSERT_TRUE(waitForState(sales, ListStateView::State::Content));
        choosePeriod(sales, QStringLiteral("This Quarter"));
        ASSERT_TRUE(spinUntil([&] { return requestsTo("/reports/sales").back().query == "period=quarter"; }));
    }
    settle();
    // The earlier visit already sent period=quarter, so the query alone could not prove a new
    // fetch. The count can.
    const std::size_t before = requestsTo("/reports/sales").size();
    ReportsScreen* again = openScreen();
    ReportPage* sales = pageOf(again);
    // SetUp chose "month", so this text can only come from the choice made on the deleted screen.
    EXPECT_EQ(periodMenu(sales)->currentText(), QStringLiteral("This Quarter"));
    // The report was dropped with the screen: opening it again fetches it again.
    ASSERT_TRUE(spinUntil([&] { return requestsTo("/reports/sales").size() > before; }));
    EXPECT_EQ(requestsTo("/reports/sales").back().query, "period=quarter");
}

TEST_F(ReportsScreenTest, SalesReportFiguresBarsAndTables)
{
    ReportsScreen* screen = openScreen();
    ReportPage* sales = pageOf(screen);
    ASSERT_TRUE(waitForState(sales, ListStateView::State::Content));
    EXPECT_EQ(sectionTitles(sales), (QStringList{"Sales Overview", "Payment Methods", "Sales by Date", "Top Products"}));
    EXPECT_EQ(statTexts(sales), (QStringList{"Total Sales=KES 10,000.00", "Transactions=1,234", "Avg. Transaction=KES 8.10"}));
    // The size is asserted before the wait below indexes the first entry.
    ASSERT_EQ(blocks(sales).size(), 2u);
    // Waits for the layout to give the bar a real width. On a bar of zero width the fill checks
    // below would pass without showing anything.
    ASSERT_TRUE(spinUntil([&] { return blocks(sales)[0].width > 100; }));
    const auto lines = blocks(sales);
    EXPECT_EQ(lines[0].name, QStringLiteral("M-Pesa"));
    EXPECT_EQ(lines[0].detail, QStringLiteral("1234 transactions"));
    EXPECT_EQ(lines[0].amount, QStringLiteral("KES 2,500.00"));
    EXPECT_DOUBLE_EQ(lines[0].fraction, 0.25);
    // A quarter of the width need not be a whole number of pixels, so one pixel of difference is
    // allowed. The full bar further down must match exactly.
    EXPECT_NEAR(lines[0].fill, lines[0].width / 4.0, 1.0);
    EXPECT_DOUBLE_EQ(lines[1].fraction, 1.0);
    EXPECT_EQ(lines[1].fill, lines[1].width);
    // The first table is sales by date, with the transaction count in column 1. The second is top
    // products, with the quantity in column 2, where 12.6 is rounded to "13".
    const auto tables = sales->report()->findChildren<TextTable*>();
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0]->cellText(0, 1), QStringLiteral("7"));
    EXPECT_EQ(tables[1]->cellText(0, 2), QStringLiteral("13"));
    expectPlainLabels(sales);

    // Total sales of 0: every bar empty.
    server.on("GET", "/reports/sales", Reply::json(salesReply(0)));
    sales->refresh();
    // value(0) gives an empty text when there are no cards, so the wait does not index an empty
    // list.
    ASSERT_TRUE(spinUntil([&] { return statTexts(sales).value(0) == QStringLiteral("Total Sales=KES 0.00"); }));
    for (const Share& b : blocks(sales)) {
        // With a total of 0 there is nothing to divide by, so 2500 and 15000 both end as an exact
        // 0.
        EXPECT_EQ(b.fraction, 0.0);
        EXPECT_EQ(b.fill, 0);
    }
}

TEST_F(ReportsScreenTest, InventoryTableTextsBadgesAndMissingCategories)
{
    // The four products differ on purpose: Milk is complete, Rice has no category key, Sugar has
    // an empty category object, and the last one has markup in its name and an unknown status.
    // Fields left out, such as Sugar's stock value, must not stop the report from loading.
    server.on("GET", "/reports/inventory",
              Reply::json(Json{{"summary", {{"total_products", 1234}, {"total_stock_value", -1234.5}, {"low_stock_items", 1},
                                            {"out_of_stock_items", 1}}},
                               {"products", Json::array({Json{{"name", "Milk"}, {"sku", "MLK-500"}, {"category", {{"name", "Dairy"}}},
                                                              {"stock", 12.6}, {"min_stock_level", 10}, {"stock_value", 655.2},
                                                              {"status", "IN_STOCK"}},
                                                         Json{{"name", "Rice"}, {"sku", "RCE-1KG"}, {"stock", 4},
                                                              {"min_stock_level", 10}, {"stock_value", 760}, {"status", "LOW_STOCK"}},
                                                         Json{{"name", "Sugar"}, {"sku", "SGR-1KG"}, {"category", Json::object()},
                                                              {"stock", 0}, {"status", "OUT_OF_STOCK"}},
                                                         Json{{"name", "<b>Soap</b>"}, {"sku", "SOP"}, {"stock", 1},
                                                              {"status", "DISCONTINUED"}}})}}));
    // Set before the screen is created, so the inventory report is the first page it shows.
    appState().reportsSectionProvider.set(QStringLiteral("inventory"));
    ReportsScreen* screen = openScreen();
    ReportPage* page = pageOf(screen);
    ASSERT_TRUE(waitForState(page, ListStateView::State::Content));
    EXPECT_EQ(sectionTitles(page), (QStringList{"Inventory Overview", "Product Inventory"}));
    EXPECT_EQ(statTexts(page), (QStringList{"Total Products=1,234", "Stock Value=KES -1,234.50", "Low Stock=1", "Out of Stock=1"}));
    auto* table = page->report()->findChild<DocTable*>(QStringLiteral("inventoryTable"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->cell(0, 0).text, QStringLiteral("Milk"));
    // Name and SKU share column 0, as the cell's text and its subtitle.
    EXPECT_EQ(table->cell(0, 0).subtitle, QStringLiteral("MLK-500"));
    EXPECT_EQ(table->cellText(0, 1), QStringLiteral("Dairy"));
    EXPECT_EQ(table->cellText(0, 2), QStringLiteral("13"));
    EXPECT_EQ(table->cellText(0, 3), QStringLiteral("10"));
    EXPECT_EQ(table->cellText(0, 4), QStringLiteral("KES 655.20"));
    // A missing category and one without a name look the same: an em dash.
    EXPECT_EQ(table->cellText(1, 1), QString::fromUtf8("\u2014"));
    EXPECT_EQ(table->cellText(2, 1), QString::fromUtf8("\u2014"));
    // The tags appear as typed. The label check below covers the QLabels, so the table cell is
    // compared here on its own.
    EXPECT_EQ(table->cellText(3, 0), QStringLiteral("<b>Soap</b>"));
    expectPlainLabels(page);
    // Row 3 holds the status "DISCONTINUED", which falls back to the In Stock badge.
    const struct {
        int row;
        const char* label;
        QColor text;
    } badges[] = {{0, "In Stock", QColor(0x15, 0x80, 0x3D)}, {1, "Low Stock", QColor(0xB4, 0x53, 0x09)},
                  {2, "Out of Stock", QColor(0xE1, 0x1D, 0x48)}, {3, "In Stock", QColor(0x15, 0x80, 0x3D)}};
    for (const auto& b : badges) {
        const DocCell& cell = table->cell(b.row, 5);
        EXPECT_EQ(cell.kind, CellKind::Pill);
        // Asserted because the checks below dereference look; edge is tested the same way before
        // it is read.
        ASSERT_TRUE(cell.look);
        EXPECT_EQ(cell.look->label, QString::fromUtf8(b.label));
        EXPECT_EQ(cell.look->text, b.text);
        ASSERT_TRUE(cell.look->edge.has_value());
        // The edge is the text colour made translucent. rgb() leaves the alpha out of the
        // comparison, so the alpha of 60 out of 255 is checked separately.
        EXPECT_EQ(cell.look->edge->rgb(), b.text.rgb());
        EXPECT_EQ(cell.look->edge->alpha(), 60);
        EXPECT_EQ(cell.look->radius, 5);
    }
}

TEST_F(ReportsScreenTest, FinancialReportKeepsThePaymentMethodOrderAndShowsUnclampedShares)
{
    // Sent as raw text, so the order of the payment methods on the wire is exactly the one written
    // here. It is not alphabetical, which exposes any sorting on the way to the page.
    server.on("GET", "/reports/financial",
              Reply::raw(200,
                         R"({"summary":{"total_revenue":10000,"subtotal_revenue":8620.69,"tax_collected":1379.31,)"
                         R"("estimated_cogs":5000,"gross_profit":3620.69,"gross_profit_margin":42,"inventory_value":99,)"
                         R"("total_transactions":1234},"revenue_by_payment_method":{"M-Pesa":2500,"Cash":15000,"Card":0},)"
                         R"("daily_revenue":[{"date":"2026-12-15","revenue":10000,"transactions":1234}]})",
                         "application/json"));
    appState().reportsSectionProvider.set(QStringLiteral("financial"));
    ReportPage* page = pageOf(openScreen());
    ASSERT_TRUE(waitForState(page, ListStateView::State::Content));
    EXPECT_EQ(sectionTitles(page), (QStringList{"Financial Overview", "Revenue by Payment Method", "Daily Revenue"}));
    // The first four cards are full size and the last four compact. The margin arrives as the
    // number 42 and is shown with one decimal, unlike the margins in the product ranking, where 20
    // reads "20%".
    EXPECT_EQ(statTexts(page),
              (QStringList{"Total Revenue=KES 10,000.00", "Tax Collected=KES 1,379.31", "Gross Profit=KES 3,620.69",
                           "Profit Margin=42.0%", "Subtotal Revenue=KES 8,620.69 (compact)", "Est. COGS=KES 5,000.00 (compact)",
                           "Inventory Value=KES 99.00 (compact)", "Transactions=1,234 (compact)"}));
    ASSERT_EQ(blocks(page).size(), 3u);
    ASSERT_TRUE(spinUntil([&] { return blocks(page)[0].width > 100; }));
    const auto lines = blocks(page);
    // Joining the three names checks both the names and their order in one comparison.
    EXPECT_EQ(lines[0].name + lines[1].name + lines[2].name, QStringLiteral("M-PesaCashCard"));
    EXPECT_EQ(lines[0].amount, QStringLiteral("KES 2,500.00"));
    EXPECT_EQ(lines[0].detail, QStringLiteral("25.0%"));
    EXPECT_NEAR(lines[0].fill, lines[0].width / 4.0, 1.0);
    // The text states the real share, 15000 of 10000, while the bar stops at its full width.
    EXPECT_EQ(lines[1].detail, QStringLiteral("150.0%"));
    EXPECT_EQ(lines[1].fill, lines[1].width);
    EXPECT_EQ(lines[2].fill, 0);
    expectPlainLabels(page);
}

TEST_F(ReportsScreenTest, TopProductsRankingAndCategoryBreakdown)
{
    // The ranks 3 and 1234 do not match the row positions, so the test can tell a rank taken from
    // the reply from one counted by row. The second product has no category, sales or margin
    // fields, which exercises the defaults.
    server.on("GET", "/reports/top-products",
              Reply::json(Json{{"summary", {{"total_products", 2}, {"total_units_sold", 12.6}, {"total_revenue", 400},
                                            {"total_profit", 80}}},
                               {"top_products", Json::array({Json{{"rank", 3}, {"name", "Milk"}, {"sku", "MLK-500"}, {"category", "Dairy"},
                                                                  {"units_sold", 12.6}, {"revenue", 100}, {"profit", 20},
                                                                  {"profit_margin", 20}},
                                                             Json{{"rank", 1234}, {"name", "Rice"}, {"sku", "RCE"}}})},
                               {"category_breakdown", Json::array({Json{{"category", "Dairy"}, {"units_sold", 12.6},
                                                                        {"revenue", 100}, {"product_count", 3}}})}}));
    appState().reportsSectionProvider.set(QStringLiteral("top-products"));
    ReportPage* page = pageOf(openScreen());
    ASSERT_TRUE(waitForState(page, ListStateView::State::Content));
    EXPECT_EQ(sectionTitles(page), (QStringList{"Top Products", "Product Rankings", "Category Breakdown"}));
    EXPECT_EQ(statTexts(page), (QStringList{"Total Products=2", "Units Sold=13", "Revenue=KES 400.00", "Profit=KES 80.00"}));
    auto* table = page->report()->findChild<DocTable*>(QStringLiteral("rankingTable"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->cellText(0, 0), QStringLiteral("#3"));
    EXPECT_EQ(table->cell(0, 0).color, QColor(0x15, 0x80, 0x3D));
    EXPECT_EQ(table->cell(0, 1).subtitle, QStringLiteral("MLK-500"));
    EXPECT_EQ(table->cellText(0, 2), QStringLiteral("Dairy"));
    EXPECT_EQ(table->cellText(0, 3), QStringLiteral("13"));
    EXPECT_EQ(table->cellText(0, 5), QStringLiteral("KES 20.00"));
    EXPECT_EQ(table->cellText(0, 6), QStringLiteral("20%"));
    EXPECT_EQ(table->cellText(1, 0), QStringLiteral("#1234"));
    // The missing category becomes an em dash, and the missing margin in column 6 becomes "0%".
    EXPECT_EQ(table->cellText(1, 2), QString::fromUtf8("\u2014"));
    EXPECT_EQ(table->cellText(1, 6), QStringLiteral("0%"));
    // No wait for a bar width is needed, because only texts and fractions from the model are read
    // here, not pixels.
    const auto lines = blocks(page);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].detail, QString::fromUtf8("3 products \u00B7 13 units"));
    // The category's revenue of 100 is set against the summary's 400.
    EXPECT_DOUBLE_EQ(lines[0].fraction, 0.25);
    expectPlainLabels(page);
}

TEST_F(ReportsScreenTest, AReportWithEveryListEmptyShowsOnlyItsTitleAndCards)
{
    const struct {
        const char* key;
        const char* title;
        int cards;
    } cases[] = {{"sales", "Sales Overview", 3}, {"inventory", "Inventory Overview", 4},
                 {"financial", "Financial Overview", 8}, {"top-products", "Top Products", 4}};
    // The default sales reply contains lists, so it is replaced by one with explicit empty arrays.
    // The other three reports still get the empty object from SetUp, so both empty and absent
    // lists are covered.
    server.on("GET", "/reports/sales",
              Reply::json(Json{{"summary", {{"total_sales", 5}}}, {"payment_methods", Json::array()},
                               {"sales_by_date", Json::array()}, {"top_products", Json::array()}}));
    ReportsScreen* screen = openScreen();
    for (const auto& c : cases) {
        appState().reportsSectionProvider.set(QString::fromUtf8(c.key));
        // Taken anew for each key, as every section has its own page.
        ReportPage* page = pageOf(screen);
        ASSERT_TRUE(waitForState(page, ListStateView::State::Content)) << c.key;
        EXPECT_EQ(sectionTitles(page), QStringList{QString::fromUtf8(c.title)}) << c.key;
        EXPECT_EQ(int(page->report()->findChildren<ReportStatCard*>().size()), c.cards) << c.key;
        // An empty section must leave out its widget too, not merely its title, so each kind of
        // list is searched for across the whole report.
        EXPECT_TRUE(page->report()->findChildren<ShareList*>().isEmpty()) << c.key;
        EXPECT_TRUE(page->report()->findChildren<TextTable*>().isEmpty()) << c.key;
        EXPECT_TRUE(page->report()->findChildren<DocTable*>().isEmpty()) << c.key;
    }
}

TEST_F(ReportsScreenTest, AFailureShowsTheCloudOffViewAndRetryKeepsItUntilTheReply)
{
    // The reply has status 500, and the server's own error_message is what the failure view must
    // show.
    server.on("GET", "/reports/sales", Reply::json(Json{{"error_message", "Reports are resting"}}, 500));
    ReportPage* page = pageOf(openScreen());
    ASSERT_TRUE(waitForState(page, ListStateView::State::Error));
    EXPECT_EQ(body(page)->message(), QStringLiteral("Reports are resting"));
    EXPECT_EQ(test::named<IconLabel>(body(page), "listFailureIcon")->glyph(), Icon::CloudOff);
    EXPECT_EQ(test::named<IconLabel>(body(page), "listFailureIcon")->iconSize(), 48);
    EXPECT_EQ(test::named<IconLabel>(body(page), "listFailureIcon")->color(), theme::textMuted);
    EXPECT_EQ(body(page)->retryButton()->label(), QStringLiteral("Retry"));
    EXPECT_EQ(body(page)->retryButton()->glyph(), Icon::Refresh);
    // The message itself: 14 px in the icon's grey.
    QLabel* message = nullptr;
    // The label is identified by its text, and the assertion below stops the test if none matched.
    for (QLabel* l : body(page)->findChildren<QLabel*>())
        if (l->text() == QLatin1String("Reports are resting"))
            message = l;
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->font().pixelSize(), 14);
    EXPECT_EQ(message->palette().color(QPalette::WindowText), theme::textMuted);
    // The band stays usable during a failure, so another period can be chosen without retrying
    // first.
    EXPECT_TRUE(band(page)->isEnabled());

    // A good reply, delayed so that the page can be observed while the retry is still waiting.
    server.on("GET", "/reports/sales", Reply::json(salesReply()).after(400ms));
    const std::size_t before = requestsTo("/reports/sales").size();
    QTest::mouseClick(body(page)->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return requestsTo("/reports/sales").size() > before; }));
    // Like a refresh, a retry keeps what is on the page: the failure view stays up instead of a
    // spinner until the reply replaces it.
    EXPECT_EQ(body(page)->state(), ListStateView::State::Error);
    ASSERT_TRUE(waitForState(page, ListStateView::State::Content));
    EXPECT_EQ(sectionTitles(page).value(0), QStringLiteral("Sales Overview"));
}

TEST_F(ReportsScreenTest, AReplyAfterTheScreenIsGoneLandsNowhere)
{
    // The delay keeps the reply outstanding while the screen is deleted.
    server.on("GET", "/reports/sales", Reply::json(salesReply()).after(300ms));
    QPointer<ReportsScreen> screen = openScreen();
    // Deleting before the request has reached the server would test a different case, so the test
    // waits for it to be recorded.
    ASSERT_TRUE(spinUntil([&] { return !requestsTo("/reports/sales").empty(); }));
    // Deleted directly rather than through TearDown, so that the provider can still be watched
    // afterwards.
    delete screen.data();
    // Nothing watches the report any more: it is dropped, and its late reply is dropped with it.
    EXPECT_TRUE(spinUntil([] { return !appState().salesReportProvider.isActive(); }));
}

} // namespace
} // namespace orv::test

// Every module list against the stand-in service holding seven-figure amounts and 60-character
// names, from the smallest window up: the status and row actions stay in view, money, dates and
// pills are never cut, and no list scrolls sideways.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "providers/app_state.h"
#include "router.h"
#include "support/async.h"
#include "support/ui_fixture.h"
#include "widgets/doc_table.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QAbstractScrollArea>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>

namespace orv::test {
namespace {

// Every amount of a listed row becomes seven figures with cents and every name 60 characters;
// the reply's own counts and pages stay.
void inflate(nlohmann::ordered_json& j, bool inRow = false)
{
    static const std::string kName = "Wanjiru Kamau Hardware, Paints & General Supplies of Nakuru.";
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            // The match is on any part of the key, so unit_price, total_amount and balance_due all
            // count as money. An object or array under such a key isn't a number, so it falls
            // through to the recursion and its own members are judged by their own keys.
            const bool money = key.find("amount") != std::string::npos || key.find("total") != std::string::npos ||
                               key.find("price") != std::string::npos || key.find("balance") != std::string::npos ||
                               key.find("cost") != std::string::npos;
            // Either the key is exactly name or it ends in _name: customer_name has 13 characters,
            // so the last 5 are compared from position 8. The size test comes first because size()
            // - 5 would wrap round on a shorter key.
            const bool name = key == "name" || (key.size() > 5 && key.compare(key.size() - 5, 5, "_name") == 0);
            if (inRow && money && value.is_number())
                value = 1234567.89;
            else if (inRow && name && value.is_string())
                value = kName;
            else
                inflate(value, inRow);
        }
    } else if (j.is_array()) {
        // The first array met marks everything below it as a row, and the flag is never lowered
        // again, so a product object nested in a sale is inflated too. Outside an array the flag
        // stays false, which is what spares the totals in a reply's envelope.
        for (auto& item : j)
            inflate(item, true);
    }
}

class ListsFitTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
        service.shapeData([](devserver::DevData& data) {
            // The stand-in starts with no stock adjustments; three of each kind's widest look.
            nlohmann::ordered_json& adjustments = data.collection("stock_adjustments");
            // One adjustment is made for each entry, so the array must keep as many entries as the
            // loop below has rounds.
            const char* types[] = {"CORRECTION", "ADDITION", "REMOVAL"};
            for (int i = 0; i < 3; ++i)
                adjustments.push_back({{"id", "adj_fit_" + std::to_string(i)},
                                       {"product", {{"id", "p"}, {"name", "n"}, {"sku", "SKU-0001"}}},
                                       {"type", types[i]},
                                       {"quantity", 1250},
                                       {"reason", "Counted again after the December stock take at the back store"},
                                       {"created_at", "2026-09-30T09:15:00Z"}});
            // These four sets are held as members of their own, apart from the named collections,
            // so they need their own pass. Both passes come after the adjustments are added, so
            // that the short product name "n" given there is widened as well, while the quantity
            // of 1250 matches no money key and stays.
            for (nlohmann::ordered_json* rows : {&data.products, &data.categories, &data.customers, &data.sales})
                inflate(*rows);
            for (auto& [name, rows] : data.collections)
                inflate(rows);
        });
    }
    // As a member of the fixture the service outlives the application, which is a local of the
    // test body, so requests made while the window closes still have a server.
    StandInService service;
};

// One list to visit. The name labels failures and, with spaces turned to underscores, the picture;
// the route may be shared by several lists, and pick is what tells them apart.
struct ListCase {
    const char* name;
    const char* route;
    std::function<void()> pick; // chooses the screen's section before it is shown
};

// The tables of the window that are on screen and hold rows.
std::vector<DocTable*> shownTables(QWidget& root)
{
    // The search goes through the whole widget tree, including screens that are built but hidden,
    // so visibility has to be tested. Asking for rows as well lets a caller use a non-empty result
    // as the sign that a list has loaded.
    std::vector<DocTable*> out;
    for (DocTable* table : root.findChildren<DocTable*>())
        if (table->isVisible() && table->rowCount() > 0)
            out.push_back(table);
    return out;
}

// Checks one table at the window's present size. All checks are EXPECTs, so a single run reports
// every column and cell that fails instead of stopping at the first.
void expectFits(DocTable& table, const QString& where)
{
    SCOPED_TRACE(where.toStdString());
    QTableView* view = table.view();
    // A scroll bar's maximum is 0 when there is nothing beyond the viewport to scroll to.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "the rows scroll sideways";
    // Nor may a page the table stands in scroll sideways, taking the actions out of the window.
    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "the page " << area->objectName().toStdString()
                                                                 << " scrolls sideways";
    // The widths are gathered next to each column's tooltip text so that a failure shows which
    // column took the room.
    const int columns = table.model()->columnCount();
    int sum = 0;
    std::string widths;
    for (int c = 0; c < columns; ++c) {
        sum += view->isColumnHidden(c) ? 0 : view->columnWidth(c);
        widths += table.model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString() + " " +
                  std::to_string(view->columnWidth(c)) + "; ";
    }
    // The visible columns are added up and compared with the viewport, not the view, because the
    // viewport leaves out the frame and a vertical scroll bar.
    EXPECT_LE(sum, view->viewport()->width()) << "the last columns are out of view: " << widths << "in "
                                              << view->viewport()->width();
    // An amount or a date that is not marked whole would be the first to be cut.
    static const QRegularExpression figure(
        QStringLiteral("^(Ksh|KES) |^\\d{1,2} [A-Z][a-z]{2} \\d{4}$|^[A-Z][a-z]{2} \\d{1,2}, \\d{4}"));
    // This pass looks at how cells are marked, not at pixels: a one-line text such as "Ksh
    // 1,234,567.89", "30 Sep 2026" or "Sep 30, 2026" must be marked whole on the cell or on its
    // column. Cells allowed more than one line are passed over, since they can wrap.
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < columns; ++c) {
            const DocCell& cell = table.cell(r, c);
            if (cell.maxLines == 1 && figure.match(cell.text).hasMatch())
                EXPECT_TRUE(cell.whole || table.model()->columns()[std::size_t(c)].whole)
                    << "row " << r << " column " << c << " \"" << cell.text.toStdString() << "\" may be cut";
        }
    // This pass measures: a cell marked whole needs a column at least as wide as its natural
    // width. The width is read through shownColumn because the column that displays a cell need
    // not be the one that holds it; hidden columns are skipped.
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < columns; ++c)
            if (table.cell(r, c).whole || view->isColumnHidden(c))
                EXPECT_GE(view->columnWidth(table.shownColumn(c)), table.naturalWidth(r, c))
                    << "row " << r << " column " << c << " \"" << table.cellText(r, c).toStdString() << "\" is cut";
}

TEST_F(ListsFitTest, EveryListFitsFromTheSmallestWindowUp)
{
    AppState& state = appState();
    // Returns a setter to be run later, so building the table of cases changes no section. It
    // keeps a reference to the cell and the bare pointer to the slug, so slugs must be string
    // literals or otherwise outlive the cases.
    const auto section = [](GroupedCell<QString>& cell, const char* slug) {
        return [&cell, slug] { cell.set(QString::fromUtf8(slug)); };
    };
    const std::vector<ListCase> cases{
        {"invoices", "/sales", section(state.salesSectionProvider, "invoices")},
        {"credit notes", "/sales", section(state.salesSectionProvider, "credit-notes")},
        {"quotations", "/sales", section(state.salesSectionProvider, "quotations")},
        {"delivery notes", "/sales", section(state.salesSectionProvider, "delivery-notes")},
        {"products", "/inventory", section(state.inventorySectionProvider, "products")},
        {"colours", "/inventory", section(state.inventorySectionProvider, "colors")},
        {"stock", "/inventory", section(state.inventorySectionProvider, "stock")},
        {"suppliers", "/inventory", section(state.inventorySectionProvider, "suppliers")},
        {"purchases", "/inventory", section(state.inventorySectionProvider, "purchases")},
        {"stock movements", "/inventory", section(state.inventorySectionProvider, "stock-movements")},
        {"customers", "/customers", section(state.customersSectionProvider, "customers")},
        {"customer logins", "/customers", section(state.customersSectionProvider, "logins")},
        {"online orders", "/customers", section(state.customersSectionProvider, "orders")},
        {"all expenses", "/expenses", section(state.expensesSectionProvider, "all")},
        {"expense types", "/expenses", section(state.expensesSectionProvider, "types")},
        {"journal entries", "/accounts", section(state.accountsSectionProvider, "journal-entries")},
        {"users", "/users", [] {}},
    };

    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    for (const ListCase& list : cases) {
        SCOPED_TRACE(list.name);
        // Every list starts from the same size and from the home page. Leaving for home hides the
        // previous list, so the wait below can't be satisfied by its rows, which matters where two
        // cases in a row share a route.
        root.resize(1280, 720);
        root.router().go(QStringLiteral("/"));
        list.pick();
        root.router().go(QString::fromUtf8(list.route));
        // A list that never fills is recorded as a failure and skipped, so the remaining lists are
        // still checked.
        if (!spinUntil([&] { return !shownTables(root).empty(); })) {
            ADD_FAILURE() << list.name << ": no rows came";
            continue;
        }
        for (const QSize size : {QSize(900, 600), QSize(1024, 700), QSize(1280, 720), QSize(1920, 1080)}) {
            root.resize(size);
            // The wait runs the event loop, giving the layouts and column widths time to follow
            // the new size before they are measured.
            QTest::qWait(60);
            // The tables are looked up again at each size, so one that a resize shows or hides is
            // judged by its present state.
            for (DocTable* table : shownTables(root))
                expectFits(*table, QStringLiteral("%1 at %2x%3 (%4)")
                                       .arg(QString::fromUtf8(list.name))
                                       .arg(size.width())
                                       .arg(size.height())
                                       .arg(table->objectName()));
        }
        shoot(root, QStringLiteral("list_%1").arg(QString::fromUtf8(list.name).replace(QLatin1Char(' '), QLatin1Char('_'))));
    }
}

} // namespace
} // namespace orv::test

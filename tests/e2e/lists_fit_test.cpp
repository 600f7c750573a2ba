// Every module list against the stand-in service, at the smallest window and a common one: the
// status and row actions stay in view, money, dates and pills are never cut, and no list
// scrolls sideways.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "providers/app_state.h"
#include "router.h"
#include "support/async.h"
#include "support/ui_fixture.h"
#include "widgets/doc_table.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>

namespace orv::test {
namespace {

class ListsFitTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }
    StandInService service;
};

struct ListCase {
    const char* name;
    const char* route;
    std::function<void()> pick; // chooses the screen's section before it is shown
};

// The tables of the window that are on screen and hold rows.
std::vector<DocTable*> shownTables(QWidget& root)
{
    std::vector<DocTable*> out;
    for (DocTable* table : root.findChildren<DocTable*>())
        if (table->isVisible() && table->rowCount() > 0)
            out.push_back(table);
    return out;
}

void expectFits(DocTable& table, const QString& where)
{
    SCOPED_TRACE(where.toStdString());
    QTableView* view = table.view();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "the rows scroll sideways";
    const int columns = table.model()->columnCount();
    int sum = 0;
    for (int c = 0; c < columns; ++c)
        sum += view->columnWidth(c);
    EXPECT_LE(sum, view->viewport()->width()) << "the last columns are out of view";
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < columns; ++c)
            if (table.cell(r, c).whole)
                EXPECT_GE(view->columnWidth(c), table.naturalWidth(r, c))
                    << "row " << r << " column " << c << " \"" << table.cellText(r, c).toStdString() << "\" is cut";
}

TEST_F(ListsFitTest, EveryListFitsFromTheSmallestWindowUp)
{
    AppState& state = appState();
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
        root.resize(1280, 720);
        root.router().go(QStringLiteral("/"));
        list.pick();
        root.router().go(QString::fromUtf8(list.route));
        if (!spinUntil([&] { return !shownTables(root).empty(); })) {
            ADD_FAILURE() << list.name << ": no rows came";
            continue;
        }
        for (const QSize size : {QSize(900, 600), QSize(1280, 720)}) {
            root.resize(size);
            QTest::qWait(60);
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

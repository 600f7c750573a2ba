// End to end against the stand-in service: the categories, colours, stock and movements tabs
// load their lists and keep every type pill whole at both window sizes, with the stock form open
// over its list.
#include "inventory_stand_in.h"

#include "screens/inventory/categories_tab.h"
#include "screens/inventory/colors_tab.h"
#include "screens/inventory/movements_tab.h"
#include "screens/inventory/stock_tab.h"
#include "support/find_named.h"
#include "widgets/doc_table.h"
#include "widgets/id_combo_box.h"
#include "widgets/list_state_view.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

namespace orv::test {
namespace {

using inventory::CategoriesTab;
using inventory::ColorsTab;
using inventory::MovementsTab;
using inventory::StockTab;

// The parts the tests reach, found by their object names.
ListStateView* body(inventory::CategoriesTab* w) { return named<ListStateView>(w, QStringLiteral("categoriesState")); }

// The list's parts, found by the names the list kit gives them.
DocTable* adjustmentsTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("adjustmentsTable")); }
ListStateView* colorsState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("colorsState")); }
DocTable* colorsTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("colorsTable")); }
ListStateView* movementsState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("movementsState")); }
DocTable* movementsTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("movementsTable")); }

class InventoryListsTest : public InventoryStandInTest {
protected:
    // The tab, once its list has finished loading.
    template <class Tab>
    Tab* showSection(OrvantaErpApp& root, const char* section)
    {
        Tab* tab = InventoryStandInTest::showSection<Tab>(root, section);
        ListStateView* list = tab ? tab->template findChild<ListStateView*>() : nullptr;
        if (list && !spinUntil([&] { return list->state() != ListStateView::State::Loading; }))
            ADD_FAILURE() << section << " did not finish loading";
        return tab;
    }

    // Shoots root at both sizes; at each, the window keeps the size asked for and every pill of
    // table fits inside its cell's padding.
    static void shootAndCheck(OrvantaErpApp& root, const QString& name, DocTable* table)
    {
        shoot(root, name); // ends at 900x600
        EXPECT_EQ(root.width(), 900) << name.toStdString() << ": the content holds the window wider";
        if (!table)
            return;
        for (int c = 0; c < table->model()->columnCount(); ++c)
            for (int r = 0; r < table->rowCount(); ++r) {
                const DocCell& cell = table->cell(r, c);
                if (cell.kind != CellKind::Pill)
                    continue;
                ASSERT_TRUE(cell.look) << name.toStdString();
                const int inner = table->view()->columnWidth(c) - 2 * DocTable::kCellPadX;
                EXPECT_LE(TintedPill::sizeFor(*cell.look).width(), inner)
                    << name.toStdString() << ": \"" << cell.look->label.toStdString() << "\" is cut";
            }
        root.resize(1280, 720);
    }
};

TEST_F(InventoryListsTest, EachTabReadsWholeAtBothSizes)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));

    auto* categories = showSection<CategoriesTab>(root, "categories");
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(body(categories)->state(), ListStateView::State::Content);
    shootAndCheck(root, QStringLiteral("inventory_categories"), nullptr);

    auto* colors = showSection<ColorsTab>(root, "colors");
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colorsState(colors)->state(), ListStateView::State::Content);
    shootAndCheck(root, QStringLiteral("inventory_colors"), colorsTable(colors));

    auto* stock = showSection<StockTab>(root, "stock");
    ASSERT_NE(stock, nullptr);
    // One removal recorded through the form gives the list a row with its type pill.
    stock->openForm();
    ASSERT_TRUE(spinUntil([&] { return stock->productBox()->count() > 1; }));
    stock->productBox()->setCurrentIndex(1);
    emit stock->productBox()->activated(1);
    stock->typeBox()->setCurrentIndex(stock->typeBox()->findText(QStringLiteral("Removal")));
    stock->quantityField()->setText(QStringLiteral("2"));
    stock->reasonField()->setText(QStringLiteral("Damaged in transit from the Nakuru branch"));
    stock->submit();
    ASSERT_TRUE(spinUntil([&] { return !stock->isFormOpen() && adjustmentsTable(stock)->rowCount() == 1; }))
        << stock->formError().toStdString() << " open=" << stock->isFormOpen() << " rows=" << adjustmentsTable(stock)->rowCount();
    EXPECT_EQ(adjustmentsTable(stock)->cell(0, 2).look->label, QStringLiteral("Removal"));
    stock->openForm();
    shootAndCheck(root, QStringLiteral("inventory_stock_form"), adjustmentsTable(stock));
    stock->closeForm();

    auto* movements = showSection<MovementsTab>(root, "stock-movements");
    ASSERT_NE(movements, nullptr);
    EXPECT_EQ(movementsState(movements)->state(), ListStateView::State::Content);
    shootAndCheck(root, QStringLiteral("inventory_movements"), movementsTable(movements));
}

} // namespace
} // namespace orv::test

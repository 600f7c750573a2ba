// The kit pieces the document forms added: the edit panel, lines that can all be replaced and
// keep their remove slot, totals that change their figures in place, and clickable table rows.
#include "widgets/busy_slot.h"
#include "widgets/doc_table.h"
#include "widgets/edit_panel.h"
#include "widgets/form_banner.h"
#include "widgets/line_rows.h"
#include "widgets/primary_button.h"
#include "widgets/tap_button.h"
#include "widgets/totals_block.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace orv;

namespace {

// Each test sets up one widget, shows it where position or visibility matters, and checks it
// through public accessors, child labels and signal spies. The showing is needed because isVisible
// is false for a child of a window that is not shown, whatever the child's own state. Several
// checks compare a widget with itself before and after a change, so the order of the steps counts.
class KitAdditionsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

} // namespace

// Order on the line is checked by x position: the fields as they were added, then the save slot.
// The last argument of addField sets the share of the width, so Notes with 3 must be wider than
// Status with 2.
TEST_F(KitAdditionsTest, EditPanelLaysOutFieldsBeforeSaveAndReportsErrors)
{
    EditPanel panel;
    // The tags must come out as written: heading() returns them and the label is plain text, so
    // text from a document cannot turn into formatting.
    panel.setHeading(QStringLiteral("Edit Credit Note #<b>7</b>"));
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    panel.addField(QStringLiteral("Status"), first, 2);
    panel.addField(QStringLiteral("Notes"), second, 3);
    panel.resize(800, 200);
    panel.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.heading(), QStringLiteral("Edit Credit Note #<b>7</b>"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("editPanelHeading"))->textFormat(), Qt::PlainText);
    // Maps each widget's corner to its window. x() is relative to the direct parent and would not
    // compare between widgets with different parents.
    const auto left = [](QWidget* w) { return w->mapTo(w->window(), QPoint()).x(); };
    EXPECT_LT(left(first), left(second));
    EXPECT_LT(left(second), left(panel.saveSlot()));
    EXPECT_GT(second->width(), first->width());
    EXPECT_EQ(first->property("fieldLook").toString(), QStringLiteral("form"));

    EXPECT_FALSE(panel.errorBanner()->isVisible());
    panel.setError(QStringLiteral("Credit note is locked"));
    EXPECT_TRUE(panel.errorBanner()->isVisible());
    EXPECT_EQ(panel.error(), QStringLiteral("Credit note is locked"));
    // Closing the banner empties error() as well, so the stored text and what the user sees do not
    // drift apart.
    QTest::mouseClick(panel.errorBanner()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(panel.errorBanner()->isVisible());
    EXPECT_TRUE(panel.error().isEmpty());

    QSignalSpy saves(&panel, &EditPanel::saveRequested);
    QTest::mouseClick(panel.saveButton(), Qt::LeftButton);
    EXPECT_EQ(saves.count(), 1);
    // begin returns true when it starts the busy state and false when that state is already on, so
    // a caller can use the result to refuse a second save.
    ASSERT_TRUE(panel.saveSlot()->begin());
    EXPECT_FALSE(panel.saveButton()->isVisible()); // the spinner stands in its place
    EXPECT_FALSE(panel.saveSlot()->begin());
}

// A lone line hides its remove button but keeps the space for it. The field's width therefore
// stays the same when a second line brings the button up.
TEST_F(KitAdditionsTest, LinesCanAllBeReplacedAndKeepTheirRemoveSlot)
{
    LineRows rows(Icon::RemoveCircleOutline);
    rows.resize(500, 200);
    rows.show();
    auto* only = new QLineEdit;
    rows.addRow(only);
    // Lets the layout run; the width read below is not settled before that.
    QCoreApplication::processEvents();
    EXPECT_FALSE(rows.removeButton(0)->isVisible());
    const int loneWidth = only->width();
    rows.addRow(new QLineEdit);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rows.removeButton(0)->isVisible());
    EXPECT_EQ(only->width(), loneWidth); // the hidden button kept its slot

    QSignalSpy removing(&rows, &LineRows::rowRemoving);
    QSignalSpy changed(&rows, &LineRows::rowsChanged);
    // clear goes down to zero lines, which removeRow does not do. rowRemoving is sent for each
    // line, twice here, but rowsChanged once for the whole call.
    rows.clear();
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(removing.count(), 2);
    EXPECT_EQ(changed.count(), 1);
}

// When the labels and their order stay the same, setRows writes new figures into the labels it
// has. A different set of lines makes it start over.
TEST_F(KitAdditionsTest, TotalsChangeTheirFiguresInPlace)
{
    TotalsBlock block;
    block.setRows({{QStringLiteral("Subtotal"), QStringLiteral("Ksh 1.00")},
                   {QStringLiteral("Total"), QStringLiteral("Ksh 1.00"), std::nullopt, true, true}});
    const QList<QLabel*> before = block.findChildren<QLabel*>();
    block.setRows({{QStringLiteral("Subtotal"), QStringLiteral("Ksh 2.00")},
                   {QStringLiteral("Total"), QStringLiteral("Ksh 2.00"), std::nullopt, true, true}});
    // Compares the label pointers and their order, not their texts, so equal-looking replacements
    // do not count.
    EXPECT_EQ(block.findChildren<QLabel*>(), before);
    EXPECT_EQ(block.valueOf(QStringLiteral("Total")), QStringLiteral("Ksh 2.00"));
    QStringList shown;
    for (QLabel* l : block.findChildren<QLabel*>(QStringLiteral("totalsValue")))
        shown << l->text();
    EXPECT_EQ(shown, QStringList({QStringLiteral("Ksh 2.00"), QStringLiteral("Ksh 2.00")}));
    // Other lines rebuild the block.
    block.setRows({{QStringLiteral("Subtotal"), QStringLiteral("Ksh 2.00")}});
    // One value label in place of two: those of the old lines must no longer be children of the
    // block when setRows returns, not merely hidden.
    EXPECT_EQ(block.findChildren<QLabel*>(QStringLiteral("totalsValue")).size(), 1);
}

// Clicks the same cell before and after setRowsClickable, then an icon. The row click reports
// index 1, and the icon click reaches iconClicked alone, leaving the row count at 1.
TEST_F(KitAdditionsTest, ClickableRowsReportTheRowAndIconsStayIcons)
{
    DocTable table({{QStringLiteral("Invoice #"), 1}, {QStringLiteral("Total"), 1}, {QString(), 0, Qt::AlignLeft, 36}});
    table.resize(600, 300);
    table.setRows({{DocCell::mono(QStringLiteral("#1")), DocCell::money(5), DocCell::actions({{Icon::ChevronRight, Qt::gray, QString()}})},
                   {DocCell::mono(QStringLiteral("#2")), DocCell::money(6), DocCell::actions({{Icon::ChevronRight, Qt::gray, QString()}})}});
    table.show();
    QCoreApplication::processEvents();
    QSignalSpy rowsClicked(&table, &DocTable::rowClicked);
    // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the view
    // around it.
    const QPoint onRow = table.view()->visualRect(table.model()->index(1, 0)).center();
    QTest::mouseClick(table.view()->viewport(), Qt::LeftButton, {}, onRow);
    EXPECT_EQ(rowsClicked.count(), 0); // not clickable until asked
    table.setRowsClickable(true);
    QTest::mouseClick(table.view()->viewport(), Qt::LeftButton, {}, onRow);
    ASSERT_EQ(rowsClicked.count(), 1);
    EXPECT_EQ(rowsClicked.at(0).at(0).toInt(), 1);
    QSignalSpy iconsClicked(&table, &DocTable::iconClicked);
    // Row 0, column 2, first icon: the chevron of invoice #1.
    QTest::mouseClick(table.view()->viewport(), Qt::LeftButton, {}, table.iconRect(0, 2, 0).center());
    EXPECT_EQ(iconsClicked.count(), 1);
    EXPECT_EQ(rowsClicked.count(), 1);
}

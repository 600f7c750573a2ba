// The kit pieces the supplier and purchase forms added: the inline form card with its two
// Cancels and guarded save, a list's own control in the search strip, and a table grown to its
// rows that makes room for its sideways bar.
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/debounced_search_field.h"
#include "widgets/doc_table.h"
#include "widgets/inline_form_card.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"
#include "widgets/text_button.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

using namespace orv;

namespace {

class InlineFormKitTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

TEST_F(InlineFormKitTest, TheHeaderCancelStaysWhileASaveRuns)
{
    InlineFormCard card(Icon::Add, QStringLiteral("New Supplier"), QStringLiteral("Add Supplier"), Icon::Add);
    QSignalSpy cancel(&card, &InlineFormCard::cancelRequested);
    QSignalSpy save(&card, &InlineFormCard::saveRequested);
    EXPECT_EQ(card.title(), QStringLiteral("New Supplier"));
    EXPECT_EQ(card.saveButton()->label(), QStringLiteral("Add Supplier"));
    EXPECT_EQ(card.error(), QString());
    card.saveButton()->click();
    EXPECT_EQ(save.count(), 1);

    // begin() returns true only for the call that starts the save. From then until end() the
    // bottom Cancel is disabled, while the header one still emits cancelRequested: one signal
    // here, and a second from the bottom button once the save has ended.
    ASSERT_TRUE(card.begin());
    EXPECT_FALSE(card.begin()); // one save at a time
    EXPECT_TRUE(card.isSaving());
    EXPECT_TRUE(card.saveSlot()->isBusy());
    EXPECT_FALSE(test::named<TextButton>(&card, "bottomCancel")->isEnabled());
    EXPECT_TRUE(card.headerCancel()->isEnabled());
    card.headerCancel()->click();
    EXPECT_EQ(cancel.count(), 1);
    card.end();
    EXPECT_FALSE(card.isSaving());
    EXPECT_TRUE(test::named<TextButton>(&card, "bottomCancel")->isEnabled());
    test::named<TextButton>(&card, "bottomCancel")->click();
    EXPECT_EQ(cancel.count(), 2);

    // The message comes back exactly as given, markup included, and an empty string clears it.
    card.setError(QStringLiteral("<b>Name taken</b>"));
    EXPECT_EQ(card.error(), QStringLiteral("<b>Name taken</b>"));
    card.setError(QString());
    EXPECT_EQ(card.error(), QString());
    card.setHeading(Icon::Edit, QStringLiteral("Edit Supplier"));
    EXPECT_EQ(card.title(), QStringLiteral("Edit Supplier"));
    auto* title = card.findChild<QLabel*>(QStringLiteral("formTitle"));
    ASSERT_NE(title, nullptr);
    // A QLabel guesses the format by default, so a title holding tags would be shown as rich text
    // without this setting.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
}

TEST_F(InlineFormKitTest, AListsOwnControlStandsBetweenTheFieldAndTheCount)
{
    SearchStrip strip(QStringLiteral("Search purchases…"), QStringLiteral("New Purchase"), [] {});
    auto* filter = new QComboBox;
    // The combo box is made without a parent; the strip has to adopt it, which the last check
    // confirms.
    strip.addTool(filter);
    auto* row = qobject_cast<QHBoxLayout*>(strip.layout());
    ASSERT_NE(row, nullptr);
    // Positions are compared with the field's own, so whatever stands before the field in the row
    // does not matter.
    const int field = row->indexOf(strip.field());
    EXPECT_EQ(row->indexOf(filter), field + 1);
    EXPECT_EQ(row->indexOf(strip.countLabel()), field + 2);
    EXPECT_EQ(filter->parentWidget(), &strip);
}

TEST_F(InlineFormKitTest, AFittedTableMakesRoomForItsSidewaysBar)
{
    DocTable table({{QStringLiteral("A"), 1}, {QStringLiteral("B"), 1}});
    table.setFitToRows(true);
    table.setMinimumContentWidth(900);
    table.setRows({{DocCell::plain(QStringLiteral("a")), DocCell::plain(QStringLiteral("b"))}});
    // 400 pixels are fewer than the 900 the content asks for, so the sideways bar gets a range to
    // scroll.
    table.resize(400, table.height());
    table.show();
    // Layout work is posted to the event loop, so it must run before the bar's range and the
    // table's height are read.
    QCoreApplication::processEvents();
    ASSERT_GT(table.view()->horizontalScrollBar()->maximum(), 0);
    // The height is the header, one row, 4 pixels and the bar. Without the bar's share it would
    // cover part of the only row.
    EXPECT_EQ(table.height(), DocTable::kHeaderHeight + DocTable::kRowHeight + 4 +
                                  table.view()->horizontalScrollBar()->sizeHint().height());
    EXPECT_EQ(table.view()->verticalScrollBar()->maximum(), 0); // nothing hides under the header
    // At 1000 pixels the 900 fit, so the table has to give the bar's height back, not just grow
    // when it is needed.
    table.resize(1000, table.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(table.height(), DocTable::kHeaderHeight + DocTable::kRowHeight + 4);
}

} // namespace

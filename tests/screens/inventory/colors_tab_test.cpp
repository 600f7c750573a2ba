// The colours tab and its dialog against the loopback service: the table's cells, the default
// page size, the bodies the dialog sends, the refresh after a save and a refused delete.
#include "screens/inventory/colors_tab.h"

#include "inventory_fixture.h"
#include "screens/inventory/color_dialog.h"
#include "support/find_named.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/search_strip.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

namespace orv::test {
namespace {

using inventory::ColorDialog;
using inventory::ColorsTab;

// The parts the tests reach, found by their object names.
QLineEdit* hexField(inventory::ColorDialog* w) { return named<QLineEdit>(w, QStringLiteral("colorHex")); }
QLineEdit* nameField(inventory::ColorDialog* w) { return named<QLineEdit>(w, QStringLiteral("colorName")); }

// The list's parts, found by the names the list kit gives them.
ListStateView* body(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("colorsState")); }
Pager* pager(QObject* tab) { return named<Pager>(tab, QStringLiteral("colorsPager")); }
SearchStrip* strip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("colorsStrip")); }
DocTable* table(QObject* tab) { return named<DocTable>(tab, QStringLiteral("colorsTable")); }

// The "/colors" route answers from colorRows, count and per, whatever page or search is asked for.
// The total is separate from the rows, so a test can have three rows on screen and still a pager
// for 25.
class ColorsTabTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        server.on("GET", "/colors", [this](const RecordedRequest&) {
            std::lock_guard lock(mutex);
            Json paging{{"count", count}, {"page", 1}};
            // A negative per leaves the key out of the reply altogether, which is a different case
            // from sending a number.
            if (per >= 0)
                paging["per"] = per;
            return Reply::json(Json{{"colors", colorRows}, {"pagination", paging}});
        });
    }

    // Returns when the first fetch has ended, whatever its outcome, so tests can read the state at
    // once. Rows and routes must be set before this call to affect that fetch.
    ColorsTab* showTab()
    {
        tab = showInWindow(new ColorsTab);
        EXPECT_TRUE(spinUntil([&] { return body(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }

    // Matches the start of the path, so "/colors" also finds "/colors/k3". The result is a copy,
    // and a later request shows only in a new call.
    std::vector<RecordedRequest> requests(const std::string& method, const std::string& prefix) const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == method && r.path.rfind(prefix, 0) == 0)
                out.push_back(r);
        return out;
    }

    // One colour for each case of the code: filled, empty and absent. The table treats the last
    // two differently.
    Json colorRows = Json::array({Json{{"id", "k1"}, {"name", "Blue"}, {"hex_code", "#0284c7"}},
                                  Json{{"id", "k2"}, {"name", "Plain"}, {"hex_code", ""}},
                                  Json{{"id", "k3"}, {"name", "Unset"}}});
    long long count = 25;
    long long per = -1; // absent: the reply counts as ten a page
    ColorsTab* tab = nullptr;
};

TEST_F(ColorsTabTest, TableShowsSwatchesAndUpperCaseCodes)
{
    showTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Content);
    ASSERT_EQ(table(tab)->rowCount(), 3);
    EXPECT_EQ(table(tab)->cell(0, 0).kind, CellKind::Swatch);
    // The value reads alpha, red, green, blue: "#0284c7" with full alpha gives 0xFF0284C7.
    EXPECT_EQ(table(tab)->cell(0, 0).color->rgba(), 0xFF0284C7u);
    EXPECT_EQ(table(tab)->cellText(0, 1), QStringLiteral("Blue"));
    EXPECT_EQ(table(tab)->cellText(0, 2), QStringLiteral("#0284C7"));
    // An empty code: a black swatch and an empty cell.
    EXPECT_EQ(table(tab)->cell(1, 0).color->rgba(), 0xFF000000u);
    EXPECT_EQ(table(tab)->cellText(1, 2), QString());
    // A colour with no code at all shows the black code in its cell, unlike the empty code in the
    // row above it.
    EXPECT_EQ(table(tab)->cellText(2, 2), QStringLiteral("#000000"));
    EXPECT_EQ(strip(tab)->count().value_or(QString()), QStringLiteral("25 colors"));
    // No "per" in the reply counts as ten a page.
    EXPECT_EQ(pager(tab)->pages(), 3);
    EXPECT_EQ(pager(tab)->form(), Pager::Form::Centred);
    // "Edit" and "Delete" stand 8 px apart.
    const QRect edit = table(tab)->iconRect(0, 3, 0);
    const QRect remove = table(tab)->iconRect(0, 3, 1);
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: an icon over
    // pixels 0 to 19 and the next one starting at 28 give 28 - 19 - 1 = 8.
    EXPECT_EQ(remove.left() - edit.right() - 1, 8);
    EXPECT_EQ(edit.top(), remove.top());
    saveShot(window.grab().toImage(), QStringLiteral("colors_tab"));
    ASSERT_FALSE(requests("GET", "/colors").empty());
    EXPECT_EQ(param(requests("GET", "/colors")[0], "per"), "15");
}

TEST_F(ColorsTabTest, DialogDefaultsAndBodies)
{
    server.on("POST", "/colors", Reply::json(Json{{"id", "k9"}}, 201));
    server.on("PUT", "/colors/k3", Reply::json(Json{{"id", "k3"}}));
    showTab();

    tab->openDialog(std::nullopt);
    // Needs no wait: openDialog() on the tab has the dialog up when it returns. The call on this
    // line is the fixture's, which finds it.
    auto* d = openDialog<ColorDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->panel()->width(), ColorDialog::kWidth);
    EXPECT_EQ(d->title(), QStringLiteral("Add Color"));
    EXPECT_EQ(hexField(d)->text(), QStringLiteral("#0284c7"));
    nameField(d)->setText(QStringLiteral(" "));
    // A single space trims to nothing and is refused. The dialog stays open, so the same one is
    // filled in properly below.
    d->submit();
    EXPECT_EQ(d->errorText(), QStringLiteral("Color name is required."));
    nameField(d)->setText(QStringLiteral(" Sky "));
    hexField(d)->clear();
    // Taken before the save so that the wait after it sees only a new fetch.
    const std::size_t gets = requests("GET", "/colors").size();
    d->submit();
    ASSERT_TRUE(spinUntil([&] { return openDialog<ColorDialog>() == nullptr; }));
    ASSERT_EQ(requests("POST", "/colors").size(), 1u);
    // The name is trimmed, and a cleared code is sent as an empty text; the "#0284c7" the field
    // opened with does not come back.
    EXPECT_EQ(requests("POST", "/colors")[0].body, R"({"name":"Sky","hex_code":""})");
    EXPECT_TRUE(spinUntil([&] { return requests("GET", "/colors").size() > gets; }));

    // A colour stored without a code opens with "#000000"; an edit refreshes the list too.
    ASSERT_TRUE(spinUntil([&] { return tab->shownColors().size() == 3; }));
    // The save has set off a refresh, so the wait above makes sure three rows are there before
    // at(2) picks "Unset".
    tab->openDialog(tab->shownColors().at(2));
    d = openDialog<ColorDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), QStringLiteral("Edit Color"));
    EXPECT_EQ(hexField(d)->text(), QStringLiteral("#000000"));
    const std::size_t before = requests("GET", "/colors").size();
    d->submit();
    ASSERT_TRUE(spinUntil([&] { return openDialog<ColorDialog>() == nullptr; }));
    // Saving without touching a field still writes the shown "#000000", so a colour that had no
    // code gets one.
    EXPECT_EQ(requests("PUT", "/colors/k3")[0].body, R"({"name":"Unset","hex_code":"#000000"})");
    EXPECT_TRUE(spinUntil([&] { return requests("GET", "/colors").size() > before; }));
}

TEST_F(ColorsTabTest, EmptyTexts)
{
    colorRows = Json::array();
    // Set along with the rows, because the route does not derive the total from them.
    count = 0;
    showTab();
    EXPECT_EQ(body(tab)->message(), QStringLiteral("No colors yet. Add your first color."));
    // The reply is empty with or without a search, so only the text can change. That is why the
    // wait below is on the message.
    tab->applySearch(QStringLiteral("re"));
    ASSERT_TRUE(spinUntil([&] { return body(tab)->message() == QStringLiteral("No colors match \"re\""); }));
}

TEST_F(ColorsTabTest, ARefusedDeleteShowsTheServersMessageAlone)
{
    server.on("DELETE", "/colors/k2", Reply::json(Json{{"message", "Color is used by 2 products"}}, 409));
    showTab();
    // Index 1 is "Plain" with id "k2", which the DELETE route above refuses.
    tab->deleteColor(tab->shownColors().at(1));
    ASSERT_TRUE(spinUntil([&] { return openDialog<ConfirmDeleteDialog>() != nullptr; }));
    openDialog<ConfirmDeleteDialog>()->deleteButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Color is used by 2 products"));
    // The refusal must not be followed by a second attempt.
    EXPECT_EQ(requests("DELETE", "/colors").size(), 1u);
}

} // namespace
} // namespace orv::test

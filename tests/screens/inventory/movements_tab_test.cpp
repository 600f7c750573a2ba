// The stock movements tab against the loopback service, and its cell rules: branch codes before
// ids, whole quantities, dates as written or "—", never today's date.
#include "screens/inventory/movements_tab.h"

#include "inventory_fixture.h"
#include "screens/inventory/movements_rules.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/search_strip.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using inventory::MovementsTab;

// The list's parts, found by the names the list kit gives them.
ListStateView* body(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("movementsState")); }
// These finders go by object name, so renaming a part in the list breaks the tests here and not
// the build.
Pager* pager(QObject* tab) { return named<Pager>(tab, QStringLiteral("movementsPager")); }
SearchStrip* strip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("movementsStrip")); }
DocTable* table(QObject* tab) { return named<DocTable>(tab, QStringLiteral("movementsTable")); }

TEST(MovementsRules, DatesAsWrittenOrADash)
{
    // The day is taken as written in the text: 23:30 at +03:00 stays 5 Mar, with no shift to
    // another zone. Text that is no date passes through, while a null string and an absent value
    // both give the dash.
    const struct {
        std::optional<QString> at;
        const char* shown;
    } cases[] = {
        {QStringLiteral("2026-03-05T23:30:00Z"), "5 Mar 2026"},
        {QStringLiteral("2026-03-05T23:30:00.123+03:00"), "5 Mar 2026"}, // no change of zone
        {QStringLiteral("2026-12-01"), "1 Dec 2026"},
        {QStringLiteral("yesterday"), "yesterday"}, // shown as received
        {QString(), "—"},
        {std::nullopt, "—"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inventory::movementDateText(c.at).toStdString(), c.shown) << c.at.value_or(QStringLiteral("<none>")).toStdString();
    // The noun stays plural even for one; the tab's own count is checked against the same wording
    // below.
    EXPECT_EQ(inventory::movementCountText(1), QStringLiteral("1 movements"));
    EXPECT_EQ(inventory::movementEmptyText(QStringLiteral("x")), QStringLiteral("No movements match \"x\""));
    // An empty search means the list itself has no rows, so the text quotes nothing.
    EXPECT_EQ(inventory::movementEmptyText(QString()), QStringLiteral("No stock movements yet."));
}

class MovementsTabTest : public InventoryTest {};

TEST_F(MovementsTabTest, TableOfBranchesQuantitiesAndDates)
{
    // The first row has the code "00" beside the id "b-1", and the code wins; its empty
    // destination code falls back to "b-2". The second row leaves out the source code and the date
    // altogether, giving "b-3" and a dash. The tags in its product name must come out as plain
    // characters.
    const Json rows = Json::array({
        Json{{"product_name", "Milk"}, {"from_bhf_id", "00"}, {"from_etims_branch_id", "b-1"}, {"to_bhf_id", ""},
             {"to_etims_branch_id", "b-2"}, {"quantity", 12}, {"created_at", "2026-03-05T08:00:00Z"}},
        Json{{"product_name", "<b>x</b>"}, {"from_etims_branch_id", "b-3"}, {"to_bhf_id", "02"}, {"quantity", 3}},
    });
    // The count says 1 although two rows are sent, so the strip's "1 movements" can only come from
    // the pagination block and not from counting rows.
    server.on("GET", "/stock-movements",
              Reply::json(Json{{"stock_movements", rows}, {"pagination", Json{{"count", 1}, {"page", 1}}}}));
    auto* tab = showInWindow(new MovementsTab);
    ASSERT_TRUE(spinUntil([&] { return body(tab)->state() == ListStateView::State::Content; }));
    const char* expected[2][5] = {{"Milk", "00", "b-2", "12", "5 Mar 2026"}, {"<b>x</b>", "b-3", "02", "3", "—"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(table(tab)->cellText(r, c).toStdString(), expected[r][c]) << r << "," << c;
    EXPECT_EQ(strip(tab)->count().value_or(QString()), QStringLiteral("1 movements"));
    // A count of 1 fits on a single page, so there is nothing to turn to and the pager stays
    // hidden.
    EXPECT_FALSE(pager(tab)->isShown());
    // Without this flag the loop would pass even if no request for the movements had been
    // recorded, because its checks would never run.
    bool asked = false;
    for (const auto& r : server.requests())
        if (r.path == "/stock-movements") {
            asked = true;
            EXPECT_EQ(param(r, "per"), "15");
            EXPECT_EQ(param(r, "page"), "1");
        }
    EXPECT_TRUE(asked);
}

TEST_F(MovementsTabTest, ReplyWithoutPerCountsTenAPage)
{
    // The pagination block leaves out "per", though the tab asks for 15 rows a page.
    server.on("GET", "/stock-movements",
              Reply::json(Json{{"stock_movements", Json::array({Json{{"product_name", "Milk"}, {"quantity", 1}}})},
                               {"pagination", Json{{"count", 21}, {"page", 1}}}}));
    auto* tab = showInWindow(new MovementsTab);
    ASSERT_TRUE(spinUntil([&] { return body(tab)->state() == ListStateView::State::Content; }));
    // 21 rows at ten a page make 3 pages. Counting by the 15 that were requested would give 2, so
    // this number shows which page size is used.
    EXPECT_EQ(pager(tab)->pages(), 3);
    EXPECT_EQ(pager(tab)->form(), Pager::Form::Centred);
}

} // namespace
} // namespace orv::test

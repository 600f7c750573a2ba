// The expense summary against the loopback server: the period it opens on, "Reset", reading
// every page of the period up to the cap, the groups with their totals and bars, and failures.
#include "screens/expenses/expense_reports_tab.h"

#include "core/clock.h"
#include "expenses_fixture.h"
#include "providers/app_state.h"
#include "screens/expenses/expense_rules.h"
#include "support/find_named.h"
#include "widgets/date_field.h"
#include "widgets/form_banner.h"
#include "widgets/proportion_bar.h"
#include "widgets/text_button.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QLabel>

#include <gtest/gtest.h>


namespace orv::test {
namespace {

using expenses::ExpenseReportsTab;
using View = ExpenseReportsTab::View;

// The parts the tests reach, found by their object names.
QLabel* cappedLabel(expenses::ExpenseReportsTab* w) { return named<QLabel>(w, QStringLiteral("summaryCapped")); }
QLabel* countLabel(expenses::ExpenseReportsTab* w) { return named<QLabel>(w, QStringLiteral("summaryCount")); }
FormBanner* failureBanner(expenses::ExpenseReportsTab* w)
{
    return named<FormBanner>(w, QStringLiteral("summaryError"));
}
DateField* fromField(expenses::ExpenseReportsTab* w) { return named<DateField>(w, QStringLiteral("summaryFrom")); }
TextButton* resetButton(expenses::ExpenseReportsTab* w) { return named<TextButton>(w, QStringLiteral("summaryReset")); }
DateField* toField(expenses::ExpenseReportsTab* w) { return named<DateField>(w, QStringLiteral("summaryTo")); }
QLabel* totalLabel(expenses::ExpenseReportsTab* w) { return named<QLabel>(w, QStringLiteral("summaryTotal")); }

// 25 expenses, 20 a page: Fuel is seen first, Rent only on page 2 yet largest, one group has no
// type, and Fuel and the untyped tie.
Json periodExpense(int i)
{
    // The totals are 10 × 300 = 3,000 for Fuel, 5 × 600 = 3,000 without a type, 5 × 200 = 1,000
    // for Power and, from index 20 on, 5 × 1,000 = 5,000 for Rent: 12,000 in all.
    if (i < 10)
        return expenseRecord(i, 300, "Fuel");
    if (i < 15)
        return expenseRecord(i, 600, nullptr);
    if (i < 20)
        return expenseRecord(i, 200, "Power");
    return expenseRecord(i, 1000, "Rent");
}

// Page p of a period of count expenses, made by make(i).
TestServer::Handler pagesOf(std::int64_t count, std::function<Json(int)> make)
{
    // The handler keeps copies of count and make, as it is called long after pagesOf() has
    // returned. Each page reports the full count, and page 2 of 25 holds indexes 20 to 24. A page
    // past the end would be an empty list.
    return [count, make](const RecordedRequest& r) {
        const int page = std::stoi(queryValue(r, "page"));
        Json list = Json::array();
        for (std::int64_t i = std::int64_t(page - 1) * 20; i < std::min<std::int64_t>(count, page * 20); ++i)
            list.push_back(make(int(i)));
        return Reply::json(expensesPage(std::move(list), count));
    };
}

// Fixture for the summary tests. The clock stands at 17 March 2026, since the period the tab opens
// on is worked out from today.
class ExpenseReportsTabTest : public ExpensesTest {
protected:
    void SetUp() override
    {
        ExpensesTest::SetUp();
        const QDateTime now(QDate(2026, 3, 17), QTime(12, 0));
        // Has to happen before open(), because the tab picks its first period while opening. The
        // source counts in microseconds, so the milliseconds are multiplied by 1000.
        clock::setSource([ms = now.toMSecsSinceEpoch()] { return ms * 1000; });
    }
    void TearDown() override
    {
        ExpensesTest::TearDown();
        clock::setSource(nullptr);
    }
    ExpenseReportsTab* open()
    {
        tab = showInWindow(new ExpenseReportsTab);
        EXPECT_TRUE(settled());
        return tab;
    }
    // Failed and Empty count as settled too. After a change of dates the old view may still be in
    // place, so tests then wait for the view or request they expect.
    bool settled()
    {
        return spinUntil([&] { return tab->view() != View::Loading; });
    }
    std::vector<RecordedRequest> gets() const { return requestsTo("GET", "/expenses"); }

    QPointer<ExpenseReportsTab> tab;
};

TEST_F(ExpenseReportsTabTest, OpensOnTheMonthToDateAndResetAsksForEverything)
{
    open();
    EXPECT_EQ(fromField(tab)->text(), QStringLiteral("2026-03-01"));
    // The period has no end date at first, so the opening request must not carry an end_date key
    // either.
    EXPECT_EQ(toField(tab)->date(), std::nullopt);
    RecordedRequest first = gets().back();
    EXPECT_EQ(queryValue(first, "page"), "1");
    EXPECT_EQ(queryValue(first, "per"), "20");
    EXPECT_EQ(queryValue(first, "start_date"), "2026-03-01");
    for (const auto& [k, v] : first.queryItems)
        EXPECT_TRUE(k == "page" || k == "per" || k == "start_date") << k;
    // Both pickers open on today, whatever the field holds.
    for (DateField* field : {fromField(tab), toField(tab)}) {
        OverlayDialog* picker = field->openPicker();
        auto* calendar = test::named<QCalendarWidget>(picker, "datePickerCalendar");
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 17));
        EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
        picker->reject();
    }
    tab->setToDate(QStringLiteral("2026-03-10"));
    // Makes sure the request for the new end date has been recorded before Reset is clicked, so
    // that the wait after it can't be met by an older request.
    ASSERT_TRUE(spinUntil([&] { return queryValue(gets().back(), "end_date") == "2026-03-10"; }));
    ASSERT_TRUE(resetButton(tab)->isVisible());
    resetButton(tab)->click();
    EXPECT_FALSE(resetButton(tab)->isVisible());
    EXPECT_EQ(fromField(tab)->date(), std::nullopt);
    EXPECT_EQ(toField(tab)->date(), std::nullopt);
    // Two query items mean page and per alone: both date keys are gone, not sent empty.
    ASSERT_TRUE(spinUntil([&] { return gets().back().queryItems.size() == 2u; }));
    EXPECT_EQ(queryValue(gets().back(), "page"), "1");
}

TEST_F(ExpenseReportsTabTest, SumsEveryPageByTypeLargestFirstWithTiesInFirstSeenOrder)
{
    server.on("GET", "/expenses", pagesOf(25, periodExpense));
    open();
    ASSERT_EQ(tab->view(), View::Summary);
    // 25 expenses at 20 a page take two requests. Rent appears on the second one alone, so a
    // summary of the first page would miss the largest group.
    EXPECT_EQ(tab->pagesRead(), 2);
    EXPECT_EQ(totalLabel(tab)->text(), QStringLiteral("Ksh 12,000.00"));
    EXPECT_EQ(countLabel(tab)->text(), QStringLiteral("25 expenses in 4 categories"));
    EXPECT_FALSE(cappedLabel(tab)->isVisible());
    // A share is the group's total divided by the largest group's, not by the grand total: Fuel
    // gets 3,000 / 5,000 = 0.6 and Power 1,000 / 5,000 = 0.2. Fuel comes before the equal untyped
    // group because it was seen first.
    const struct {
        const char* name;
        const char* total;
        double share;
    } want[] = {{"Rent", "Ksh 5,000.00", 1.0}, {"Fuel", "Ksh 3,000.00", 0.6}, {"Uncategorized", "Ksh 3,000.00", 0.6},
                {"Power", "Ksh 1,000.00", 0.2}};
    ASSERT_EQ(tab->groups().size(), std::size(want));
    for (int i = 0; i < int(std::size(want)); ++i) {
        EXPECT_EQ(tab->groupName(i), QString::fromUtf8(want[i].name)) << i;
        EXPECT_EQ(tab->groupTotal(i), QString::fromUtf8(want[i].total)) << i;
        EXPECT_DOUBLE_EQ(tab->bar(i)->fraction(), want[i].share) << i;
    }
    // The largest group fills the track once its bar has moved there.
    ProportionBar* largest = tab->bar(0);
    // fraction() gives the target at once, but the drawn fill gets there gradually, so its width
    // has to be waited for.
    ASSERT_TRUE(spinUntil([&] { return largest->fillWidth() == largest->width(); }));
    EXPECT_EQ(largest->height(), 8);
}

TEST_F(ExpenseReportsTabTest, ReadsAtMostFiftyPagesAndSaysSo)
{
    // 1,100 expenses would fill 55 pages. The cap of 50 pages leaves 50 × 20 = 1,000 of them,
    // which at 10 each add up to 10,000.
    server.on("GET", "/expenses", pagesOf(1100, [](int i) { return expenseRecord(i, 10, "Fuel"); }));
    open();
    ASSERT_EQ(tab->view(), View::Summary);
    EXPECT_EQ(tab->pagesRead(), expenses::kSummaryMaxPages);
    // Looks at the requests themselves, to prove that no page beyond the cap was fetched and then
    // left out of the sum.
    int highest = 0;
    for (const auto& r : gets())
        highest = std::max(highest, std::stoi(queryValue(r, "page")));
    EXPECT_EQ(highest, 50);
    EXPECT_EQ(countLabel(tab)->text(), QStringLiteral("1000 expenses in 1 categories"));
    EXPECT_EQ(totalLabel(tab)->text(), QStringLiteral("Ksh 10,000.00"));
    EXPECT_TRUE(cappedLabel(tab)->isVisible());
    EXPECT_EQ(cappedLabel(tab)->text(), QStringLiteral("Summary of the first 1000 of 1100 expenses."));
}

TEST_F(ExpenseReportsTabTest, OneExpenseIsOneFullGroup)
{
    // Uses the fixture's default list of one Rent expense, which is its own largest group and so
    // has a full bar.
    open();
    ASSERT_EQ(tab->view(), View::Summary);
    EXPECT_EQ(countLabel(tab)->text(), QStringLiteral("1 expenses in 1 categories"));
    EXPECT_EQ(tab->groupName(0), QStringLiteral("Rent"));
    EXPECT_DOUBLE_EQ(tab->bar(0)->fraction(), 1.0);
}

TEST_F(ExpenseReportsTabTest, AFailingLaterPageShowsTheBannerAndAnEmptyPeriodSaysSo)
{
    const auto firstGood = pagesOf(25, periodExpense);
    // Page one succeeds and page two fails, so the summary has to give up part of the way through.
    server.on("GET", "/expenses", [firstGood](const RecordedRequest& r) {
        if (queryValue(r, "page") == "2")
            return Reply::json(Json{{"error_message", "Page two is resting"}}, 500);
        return firstGood(r);
    });
    open();
    // One failed page fails the whole summary; the total of page one is not presented as if it
    // covered the period.
    ASSERT_EQ(tab->view(), View::Failed);
    EXPECT_TRUE(failureBanner(tab)->isVisible());
    EXPECT_EQ(failureBanner(tab)->text(), QStringLiteral("Page two is resting"));
    // The dates stay usable.
    server.on("GET", "/expenses", Reply::json(expensesPage(Json::array(), 0)));
    tab->setFromDate(QStringLiteral("2026-01-01"));
    // Waits for Empty by name, as the Failed view left from before would already satisfy
    // settled().
    ASSERT_TRUE(spinUntil([&] { return tab->view() == View::Empty; }));
    EXPECT_FALSE(failureBanner(tab)->isVisible());
}

} // namespace
} // namespace orv::test

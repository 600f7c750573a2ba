// The three statements against the loopback server with the clock at 15 March: the dates they
// ask for, the picker, the cells left blank, the section cards, net income and the balance lines.
#include "screens/accounts/statement_tabs.h"

#include "screens/accounts/statement_lines.h"
#include "support/find_named.h"
#include "widgets/finance_kit.h"
#include "widgets/labels.h"

#include "accounts_fixture.h"
#include "core/clock.h"
#include "providers/app_state.h"
#include "widgets/date_field.h"
#include "widgets/elided_text.h"
#include "widgets/list_state_view.h"
#include "widgets/overlay_dialog.h"
#include "widgets/text_button.h"
#include "widgets/tinted_pill.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QDateTime>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using namespace accounts;

// The texts of each painted line, in order, line by line.
std::vector<QStringList> lineCells(const StatementLines* lines)
{
    // Reads the model because the lines are painted, not built from labels, so a search for child
    // widgets would miss them.
    std::vector<QStringList> out;
    for (int row = 0; row < lines->model()->rowCount(); ++row)
        out.push_back(lines->model()->index(row, 0).data(StatementLines::CellTextsRole).toStringList());
    return out;
}

// Matches whole texts only, first in the labels and then in the painted lines, since a statement
// shows text both ways. Hidden labels count as well.
bool hasText(const QWidget* w, const QString& text)
{
    for (const QLabel* l : w->findChildren<QLabel*>())
        if (l->text() == text)
            return true;
    for (const StatementLines* lines : w->findChildren<StatementLines*>())
        for (const QStringList& cells : lineCells(lines))
            if (cells.contains(text))
                return true;
    return false;
}

// The texts of one line's labels, in order.
QStringList lineTexts(const QWidget* line)
{
    QStringList out;
    for (const QLabel* l : line->findChildren<QLabel*>())
        out << l->text();
    return out;
}

QString labelText(const QWidget* w, const char* name)
{
    const auto* l = w->findChild<QLabel*>(QString::fromUtf8(name));
    // A missing label yields a marker text, so the comparison fails with a readable message and no
    // null pointer is touched.
    return l ? l->text() : QStringLiteral("<none>");
}

// Fixes the clock before any tab is built, because the tabs take their first dates from it.
class StatementTabsTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // The source returns microseconds, hence milliseconds times 1000. Noon leaves twelve hours
        // on either side before the date would change.
        clock::setSource([] { return QDateTime(QDate(2026, 3, 15), QTime(12, 0)).toMSecsSinceEpoch() * 1000; });
    }
    void TearDown() override
    {
        // Clears the source so that the fixed date does not carry over into other tests in the
        // same process.
        clock::setSource(nullptr);
        AccountsTest::TearDown();
    }
    // Shows a new tab and returns it once its first load is over. Both Content and Error end the
    // wait, so a test that depends on one of them must check the state itself.
    template <class T>
    T* open()
    {
        auto* tab = showInWindow(new T);
        // EXPECT, as a function with a return value cannot use ASSERT. A timeout is recorded as a
        // failure, but the tab is still returned and the test goes on.
        EXPECT_TRUE(spinUntil([&] { return test::named<ListStateView>(tab, "statementBody")->state() != ListStateView::State::Loading; }));
        return tab;
    }
};

TEST_F(StatementTabsTest, TheDatesAskedForAndACancelledPicker)
{
    // The replies are close to empty because only the queries matter here.
    server.on("GET", "/accounting/trial-balance", Reply::json(Json{{"rows", Json::array()}, {"is_balanced", true}}));
    server.on("GET", "/accounting/profit-and-loss", Reply::json(Json::object()));
    server.on("GET", "/accounting/balance-sheet", Reply::json(Json::object()));
    auto* tb = open<TrialBalanceTab>();
    EXPECT_EQ(requestsTo("GET", "/accounting/trial-balance").back().query, "as_of=2026-03-15");
    auto* pl = open<ProfitAndLossTab>();
    // The default period runs from the first of the month to today: 1 to 15 March with the clock
    // set above.
    EXPECT_EQ(requestsTo("GET", "/accounting/profit-and-loss").back().query, "start_date=2026-03-01&end_date=2026-03-15");
    open<BalanceSheetTab>();
    EXPECT_EQ(requestsTo("GET", "/accounting/balance-sheet").back().query, "as_of=2026-03-15");

    // The picker opens on the field's day; cancelling it sends nothing.
    OverlayDialog* picker = test::named<DateField>(pl, "fromDate")->openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(test::named<QCalendarWidget>(picker, "datePickerCalendar")->selectedDate(), QDate(2026, 3, 1));
    // Counts requests to every path, so a fetch by any of the three open tabs would show.
    const std::size_t before = server.requests().size();
    picker->reject();
    settle();
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_EQ(pl->startDate(), QStringLiteral("2026-03-01"));

    // A picked day fetches at once, start and end left uncompared.
    emit test::named<DateField>(pl, "fromDate")->dateChanged(QDate(2026, 4, 2));
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", "/accounting/profit-and-loss").back().query ==
                                       "start_date=2026-04-02&end_date=2026-03-15"; }));
    // The trial balance tab was opened first and still answers to its own date field after the
    // other two were shown.
    emit test::named<DateField>(tb, "asOfDate")->dateChanged(QDate(2025, 12, 31));
    EXPECT_TRUE(spinUntil([&] { return requestsTo("GET", "/accounting/trial-balance").back().query == "as_of=2025-12-31"; }));
}

// Zero and negative amounts are blank in the lines, while the totals come from the reply: the
// debits add up to -5, yet the total shows the 999 that was sent. The reply has no is_balanced,
// and the tab then warns instead of assuming a balance.
TEST_F(StatementTabsTest, TrialBalanceCellsTotalsAndTheMissingFlag)
{
    server.on("GET", "/accounting/trial-balance",
              Reply::json(Json{{"rows", Json::array({Json{{"code", "1000"}, {"name", "Cash"}, {"account_type", "asset"},
                                                          {"debit", 0}, {"credit", 1250}},
                                                     Json{{"code", "2000"}, {"name", "Payables"}, {"account_type", "liability"},
                                                          {"debit", -5}, {"credit", 0}}})},
                               {"total_debit", 999}, {"total_credit", 1250}}));
    auto* tab = open<TrialBalanceTab>();
    ASSERT_EQ(test::named<ListStateView>(tab, "statementBody")->state(), ListStateView::State::Content);
    const auto* lines = test::named<QWidget>(tab, "statement")->findChild<StatementLines*>(QStringLiteral("trialLines"));
    ASSERT_NE(lines, nullptr);
    // The expected labels are taken from the same lookup the screen's types belong to, so a change
    // of wording there does not break this test.
    const PillLook asset = finance::accountTypeLook(QStringLiteral("asset"));
    const PillLook liability = finance::accountTypeLook(QStringLiteral("liability"));
    EXPECT_EQ(lineCells(lines), (std::vector<QStringList>{{"1000", "Cash", asset.label, "", "Ksh 1,250.00"},
                                                          {"2000", "Payables", liability.label, "", ""}}));
    // The accessible text joins the cells with commas and skips the blank debit, so a screen
    // reader does not meet an empty item.
    EXPECT_EQ(lines->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("1000, Cash, %1, Ksh 1,250.00").arg(asset.label));
    const auto* totals = test::named<QWidget>(tab, "statement")->findChild<QWidget*>(QStringLiteral("trialTotals"));
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(lineTexts(totals), (QStringList{QStringLiteral("TOTAL"), QStringLiteral("Ksh 999.00"), QStringLiteral("Ksh 1,250.00")}));
    EXPECT_EQ(labelText(test::named<QWidget>(tab, "statement"), "balanceText"), QStringLiteral("Warning: trial balance is NOT balanced"));

    // As narrow as the page of a 900 px window: the type pills stay whole, under their heading.
    tab->setGeometry(0, 0, 600, 500);
    // The column heading is found by its text; the null result covers a heading that was renamed
    // or left out, and the assertion below stops the test before it is used.
    const auto* heading = [&]() -> const QLabel* {
        for (const QLabel* l : test::named<QWidget>(tab, "statement")->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("TYPE"))
                return l;
        return nullptr;
    }();
    ASSERT_NE(heading, nullptr);
    // The new size reaches the children through the event loop, so measuring before this could
    // read the old layout.
    settle();
    for (int row = 0; row < 2; ++row) {
        const PillLook& look = row == 0 ? asset : liability;
        // Column 2 holds the type. Its cell must be at least as wide as the pill needs, or the
        // pill would be cut.
        const QRect cell = lines->cellRect(row, 2);
        EXPECT_GE(cell.width(), TintedPill::sizeFor(look).width()) << look.label.toStdString();
        // The cell is measured in the viewport and the heading in its own coordinates, so both are
        // mapped to the tab before their left edges are compared.
        EXPECT_EQ(lines->viewport()->mapTo(tab, cell.topLeft()).x(), heading->mapTo(tab, QPoint()).x());
    }
}

// With no rows the tab still shows a statement: a sentence in place of the lines, no totals row at
// all, and the balance text taken from the flag.
TEST_F(StatementTabsTest, AnEmptyTrialBalanceHasNoTotals)
{
    server.on("GET", "/accounting/trial-balance", Reply::json(Json{{"rows", Json::array()}, {"is_balanced", true}}));
    auto* tab = open<TrialBalanceTab>();
    EXPECT_TRUE(hasText(test::named<QWidget>(tab, "statement"), QStringLiteral("No activity as of this date.")));
    EXPECT_EQ(test::named<QWidget>(tab, "statement")->findChild<QWidget*>(QStringLiteral("trialTotals")), nullptr);
    EXPECT_EQ(labelText(test::named<QWidget>(tab, "statement"), "balanceText"), QStringLiteral("Trial balance is balanced"));
}

// Net income of exactly zero takes the green tone; one cent below zero is enough for the red one.
TEST_F(StatementTabsTest, ProfitAndLossSectionsAndNetIncome)
{
    const struct {
        double net;
        QColor tone;
        int day; // a range of its own, so no reply is shared
    } cases[] = {{0, QColor(0x16, 0xA3, 0x4A), 15}, {-0.01, QColor(0xE1, 0x1D, 0x48), 16}};
    for (const auto& c : cases) {
        const int day = c.day;
        // Replaces the clock from SetUp for this case, so the periods are 1 to 15 and 1 to 16
        // March. The day is captured by value because the source is called after this statement
        // has ended.
        clock::setSource([day] { return QDateTime(QDate(2026, 3, day), QTime(12, 0)).toMSecsSinceEpoch() * 1000; });
        server.on("GET", "/accounting/profit-and-loss",
                  Reply::json(Json{{"revenue", Json::array()},
                                   {"total_revenue", 40},
                                   {"expenses", Json::array({Json{{"code", "6100"}, {"name", "Rent"}, {"amount", 0}},
                                                             Json{{"code", "6200"}, {"name", "Refund"}, {"amount", -250}}})},
                                   {"total_expenses", -250},
                                   {"net_income", c.net}}));
        auto* tab = open<ProfitAndLossTab>();
        // The statement widget is looked up next and used without a null check, so it has to exist
        // first.
        ASSERT_TRUE(spinUntil([&] { return tab->findChild<QWidget*>(QStringLiteral("statement")) != nullptr; }));
        QWidget* s = test::named<QWidget>(tab, "statement");
        EXPECT_TRUE(hasText(s, QStringLiteral("No activity in this period.")));
        EXPECT_TRUE(hasText(s, QStringLiteral("Total Revenue")));
        EXPECT_TRUE(hasText(s, QStringLiteral("Ksh 40.00")));
        // Revenue has no rows and shows a sentence instead, so the list found under this name is
        // the one with the two expense lines.
        const auto* lines = s->findChild<StatementLines*>(QStringLiteral("sectionLines"));
        ASSERT_NE(lines, nullptr);
        const auto cells = lineCells(lines);
        ASSERT_EQ(cells.size(), 2u);
        // Unlike the trial balance, a section prints zero and negative amounts: 0 gives "Ksh 0.00"
        // and -250 puts the minus sign before the currency.
        EXPECT_EQ(cells[0], (QStringList{"6100", "Rent", "Ksh 0.00"}));
        EXPECT_EQ(cells[1].last(), QStringLiteral("-Ksh 250.00"));
        auto* amount = s->findChild<QLabel*>(QStringLiteral("netIncomeAmount"));
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->palette().color(QPalette::WindowText), c.tone) << c.net;
        // Removes this case's tab so the next one starts without it in the window.
        delete tab;
    }
}

// The reply has no liabilities key, which is treated like an empty section. Equity is consistent
// in itself, -20 + 70 = 50, but does not match the 500 of assets, and the flag says so.
TEST_F(StatementTabsTest, BalanceSheetEquityLabelSummaryAndFlag)
{
    server.on("GET", "/accounting/balance-sheet",
              Reply::json(Json{{"assets", Json::array({Json{{"code", "1000"}, {"name", "Cash"}, {"amount", 500}}})},
                               {"total_assets", 500},
                               {"equity", Json::array({Json{{"code", "3000"}, {"name", "Capital"}, {"amount", -20}}})},
                               {"net_income", 70},
                               {"total_equity", 50},
                               {"total_liabilities_and_equity", 50},
                               {"is_balanced", false}}));
    auto* tab = open<BalanceSheetTab>();
    QWidget* s = test::named<QWidget>(tab, "statement");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(hasText(s, QStringLiteral("No balances as of this date."))); // no liabilities
    // This label is an ElidedText, so it is searched for by that type. The net income is part of
    // its text.
    bool equityLabel = false;
    for (const ElidedText* t : s->findChildren<ElidedText*>())
        equityLabel |= t->text() == QStringLiteral("Total Equity (incl. Net Income Ksh 70.00)");
    EXPECT_TRUE(equityLabel);
    EXPECT_TRUE(hasText(s, QStringLiteral("-Ksh 20.00")));
    EXPECT_EQ(labelText(s, "balanceText"), QStringLiteral("Warning: balance sheet does not balance"));
    EXPECT_EQ(labelText(s, "summaryAssets"), QStringLiteral("Total Assets: Ksh 500.00"));
    EXPECT_EQ(labelText(s, "summaryBoth"), QStringLiteral("Total Liabilities + Equity: Ksh 50.00"));
}

// Retrying and changing the date load differently: a retry leaves the error in view until the
// reply arrives, while a new date switches to the loading indicator at once.
TEST_F(StatementTabsTest, RetryKeepsTheErrorViewUntilTheReply)
{
    server.on("GET", "/accounting/trial-balance", Reply::json(Json{{"message", "Ledger offline"}}, 500));
    auto* tab = open<TrialBalanceTab>();
    ASSERT_EQ(test::named<ListStateView>(tab, "statementBody")->state(), ListStateView::State::Error);
    // The new reply is held back 300 ms so that there is a time in flight to look at.
    server.on("GET", "/accounting/trial-balance", Reply::json(Json{{"rows", Json::array()}, {"is_balanced", true}}).after(300ms));
    test::named<ListStateView>(tab, "statementBody")->retryButton()->click();
    // Well inside the 300 ms delay, so the request is still unanswered when the state is checked.
    QTest::qWait(120);
    EXPECT_EQ(test::named<ListStateView>(tab, "statementBody")->state(), ListStateView::State::Error);
    EXPECT_TRUE(spinUntil([&] { return test::named<ListStateView>(tab, "statementBody")->state() == ListStateView::State::Content; }));
    // The filter stays usable: a new day shows the loading indicator until its reply.
    server.on("GET", "/accounting/trial-balance", Reply::json(Json{{"rows", Json::array()}}).after(300ms));
    emit test::named<DateField>(tab, "asOfDate")->dateChanged(QDate(2026, 1, 31));
    // Lets the change take effect; it has to finish within the reply's delay, or Loading would
    // already be over.
    settle();
    EXPECT_EQ(test::named<ListStateView>(tab, "statementBody")->state(), ListStateView::State::Loading);
    EXPECT_TRUE(spinUntil([&] { return test::named<ListStateView>(tab, "statementBody")->state() == ListStateView::State::Content; }));
}

// Guards the cost of a long statement: the number of widgets must stay small however many rows the
// reply has, and the list must still be readable through its model and tooltips.
TEST_F(StatementTabsTest, ALongTrialBalancePaintsItsLinesWithoutAWidgetEach)
{
    const QString longName = QStringLiteral("Accrued interest on the long-term loan from the development bank, second tranche");
    Json rows = Json::array();
    // Row i has the code 1000 + i, so the last of the 2000 rows is 2999. Only row 1 gets the long
    // name, which lets its neighbour serve as the short one.
    for (int i = 0; i < 2000; ++i)
        rows.push_back(Json{{"code", std::to_string(1000 + i)}, {"name", i == 1 ? longName.toStdString() : "Account " + std::to_string(i)},
                            {"account_type", "asset"}, {"debit", i}, {"credit", 0}});
    server.on("GET", "/accounting/trial-balance", Reply::json(Json{{"rows", rows}, {"total_debit", 1}, {"total_credit", 1}}));
    auto* tab = open<TrialBalanceTab>();
    ASSERT_EQ(test::named<ListStateView>(tab, "statementBody")->state(), ListStateView::State::Content);
    // Narrow enough that the long name does not fit its column, which the tooltip check below
    // depends on.
    tab->setGeometry(0, 0, 600, 500);
    settle();
    auto* lines = test::named<QWidget>(tab, "statement")->findChild<StatementLines*>(QStringLiteral("trialLines"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->model()->rowCount(), 2000);
    // Every change the list makes from here on keeps the model's contract.
    QAbstractItemModelTester modelTester(lines->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The caps are fixed numbers far below 2000, so even one widget for each line would break
    // them.
    EXPECT_LE(lines->viewport()->findChildren<QWidget*>().size(), 2);
    EXPECT_LE(test::named<QWidget>(tab, "statement")->findChildren<QWidget*>().size(), 60);
    // Every line shown: the page scrolls, the lines do not.
    EXPECT_EQ(lines->height(), 2000 * lines->lineHeight());
    // The last row is present in the model, so the low widget count is not reached by leaving rows
    // out.
    EXPECT_EQ(lineCells(lines)[1999][0], QStringLiteral("2999"));

    // The name cut to its column shows whole while the pointer rests on it.
    const QRect name = lines->cellRect(1, 1);
    // The lines are painted and have no widget of their own to hover over, so the event goes to
    // the viewport and carries the point: the middle of row 1, column 1, in local and global
    // coordinates.
    QHelpEvent tip(QEvent::ToolTip, name.center(), lines->viewport()->mapToGlobal(name.center()));
    QCoreApplication::sendEvent(lines->viewport(), &tip);
    // Compared with plainToolTip's result and not the raw name, since the tooltip's text passes
    // through that helper.
    EXPECT_EQ(QToolTip::text(), plainToolTip(longName));
    // "Account 2" fits its column, so hovering there must clear the tooltip left by the long name.
    const QRect shortName = lines->cellRect(2, 1);
    QHelpEvent none(QEvent::ToolTip, shortName.center(), lines->viewport()->mapToGlobal(shortName.center()));
    QCoreApplication::sendEvent(lines->viewport(), &none);
    // Qt hides a tooltip after a short delay, so its text is polled until it is empty.
    EXPECT_TRUE(spinUntil([] { return QToolTip::text().isEmpty(); }));
}

} // namespace
} // namespace orv::test

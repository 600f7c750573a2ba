// The expense rules without widgets: the amount check, the bodies, the list texts and the
// summary's groups and bars.
#include "screens/expenses/expense_rules.h"

#include "services/api_exception.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using namespace orv::expenses;

// Takes the type as an optional so a test can tell an expense with no type at all from one whose
// type has an empty name. A null QString passed here still sets the embed.
ApiExpense expense(double amount, std::optional<QString> type)
{
    ApiExpense e;
    e.amount = amount;
    if (type)
        e.expenseType = ApiExpenseTypeEmbed{*type};
    return e;
}

TEST(ExpenseRules, AmountsAreReadStrictly)
{
    // Text that is blank after trimming gives "Required", whatever message was passed in. Zero,
    // negatives and words give the passed message, and so do "1e3" and "0x10", which a lenient
    // number parser would take as 1000 and 16. No value means the amount is accepted, so " 12.5 "
    // passes in spite of its spaces.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"", QStringLiteral("Required")},    {"   ", QStringLiteral("Required")}, {"0", kNewAmountInvalid},
        {"-5", kNewAmountInvalid},           {"abc", kNewAmountInvalid},          {"1e3", kNewAmountInvalid},
        {"0x10", kNewAmountInvalid},         {" 12.5 ", std::nullopt},            {"1500", std::nullopt},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(amountError(QString::fromUtf8(text), kNewAmountInvalid), want) << text;
    // The message handed in is the one that comes back, which lets the new and edit forms share
    // one check and keep their own wording.
    EXPECT_EQ(amountError(QStringLiteral("0"), kEditAmountInvalid), kEditAmountInvalid);
}

TEST(ExpenseRules, NewBodySendsOptionalKeysOnlyWhenTyped)
{
    // Whether an optional key is sent depends on the raw text, before trimming. The merchant "  "
    // was typed, so it goes as an empty string, while the description "" was not and its key is
    // left out.
    const Json body = newExpenseBody("t1", " 12.5 ", "a1", "  ", "", "2026-03-05");
    // Comparing the dumped text pins the key order as well as the values, so reordering the
    // inserts in newExpenseBody fails here.
    EXPECT_EQ(body.dump(), R"({"expense_type_id":"t1","amount":12.5,"paid_from_account_id":"a1","merchant_name":"","expense_date":"2026-03-05"})");
    const Json full = newExpenseBody("t1", "7", "a1", " Naivas ", " milk ", "");
    EXPECT_EQ(full["merchant_name"], "Naivas");
    EXPECT_EQ(full["description"], "milk");
    EXPECT_FALSE(full.contains("expense_date"));
    // The whole number "7" must still become a floating-point JSON number, not an integer or a
    // string.
    EXPECT_TRUE(full["amount"].is_number_float());
}

TEST(ExpenseRules, EditBodySendsAllFiveKeys)
{
    // An edit sends blanks as empty strings instead of dropping the keys, so a field the user
    // cleared is part of the request. The paying account is not among the keys.
    EXPECT_EQ(editBody("t2", "1500.00", "", " ", "").dump(),
              R"({"expense_type_id":"t2","amount":1500.0,"merchant_name":"","description":"","expense_date":""})");
}

TEST(ExpenseRules, AnUntouchedDateGoesBackAsTheServerSentIt)
{
    // Each row runs through two functions: editDay turns the received text into the starting day,
    // and editDate picks what to send from the received text and the day shown at save time. If
    // the shown day equals the starting one, the received text goes back whole, time included.
    // With "2026-03-05T10:30:00Z" and 1 April shown, the days differ and "2026-04-01" is sent.
    const struct {
        const char* received;
        std::optional<QDate> day;       // the day the field starts with
        std::optional<QDate> shown;     // the day it shows when saved
        const char* sent;
    } cases[] = {
        {"2026-12-05 10:00:00", QDate(2026, 12, 5), QDate(2026, 12, 5), "2026-12-05 10:00:00"},
        {"2026-03-05T10:30:00Z", QDate(2026, 3, 5), QDate(2026, 3, 5), "2026-03-05T10:30:00Z"},
        {"2026-03-05", QDate(2026, 3, 5), QDate(2026, 3, 5), "2026-03-05"},
        {"2026-03-05T10:30:00Z", QDate(2026, 3, 5), QDate(2026, 4, 1), "2026-04-01"}, // the user chose a day
        {"", std::nullopt, std::nullopt, ""},
        {"", std::nullopt, QDate(2026, 4, 1), "2026-04-01"},
        // Not a day the field can show: kept as it came unless a day is chosen.
        {"05/12/2026", std::nullopt, std::nullopt, "05/12/2026"},
        {"2026-12-0510:00", std::nullopt, std::nullopt, "2026-12-0510:00"},
        {"2026-02-30", std::nullopt, std::nullopt, "2026-02-30"},
        {"05/12/2026", std::nullopt, QDate(2026, 12, 5), "2026-12-05"},
    };
    for (const auto& c : cases) {
        const QString received = QString::fromUtf8(c.received);
        // A received text that is no valid day must give no starting day. "2026-12-0510:00" begins
        // with a date but has nothing between day and time, and 30 February does not exist, so
        // both leave the field empty.
        EXPECT_EQ(editDay(received), c.day) << c.received;
        EXPECT_EQ(editDate(received, c.shown).toStdString(), c.sent) << c.received;
    }
    // editBody passes the date text through as it is. Cutting it to the day there would undo what
    // editDate preserved.
    EXPECT_EQ(editBody("t1", "5", "", "", QStringLiteral("2026-12-05 10:00:00"))["expense_date"], "2026-12-05 10:00:00");
}

TEST(ExpenseRules, ListAndEditTexts)
{
    EXPECT_EQ(editAmountText(1500), QStringLiteral("1500.00"));
    EXPECT_EQ(datePart(QStringLiteral("2026-03-05T10:30:00Z")), QStringLiteral("2026-03-05"));
    EXPECT_EQ(datePart(QString()), QString());
    // The noun stays plural for one expense too, and summaryLine below does the same.
    EXPECT_EQ(countText(1), QStringLiteral("1 expenses"));
    EXPECT_EQ(deleteQuestion(1500), QStringLiteral("Delete expense of Ksh 1,500.00? This cannot be undone."));
    EXPECT_EQ(accountText(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(accountText(ApiGLAccount{"a1", "1000", "Cash"}), QStringLiteral("1000 — Cash"));
    EXPECT_EQ(monthStart(QDate(2026, 3, 17)), QDate(2026, 3, 1));
}

// The list's dates read as the journal list's: a zoned stamp by its UTC day, never the local one.
TEST(ExpenseRules, ListDatesReadAsTheJournalListReadsThem)
{
    // The offset rows are worked out in UTC: 01:30 at +03:00 on 1 March is 22:30 on 28 February,
    // and 22:30 at -03:00 on 1 March is 01:30 on 2 March. Text that is not a date as a whole is
    // shown unchanged, even when it starts with one, and an empty text becomes a dash.
    const struct {
        const char* wire;
        const char* shown;
    } cases[] = {
        {"2026-03-05T23:30:00Z", "5 Mar 2026"},
        {"2026-03-05", "5 Mar 2026"},
        {"2026-03-01T23:30:00+03:00", "1 Mar 2026"},
        {"2026-03-01T01:30:00+03:00", "28 Feb 2026"},
        {"2026-03-01T22:30:00-03:00", "2 Mar 2026"},
        {"", "—"},
        {"soon", "soon"},
        {"2026-03-05 and more", "2026-03-05 and more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listDate(QString::fromUtf8(c.wire)).toStdString(), c.shown) << c.wire;
}

TEST(ExpenseRules, GroupsInFirstSeenOrderThenByTotalWithTiesKept)
{
    // Rent adds up to 100 + 50 = 150 and ties with Power; the untyped expenses make 30 + 20 = 50
    // and tie with Fuel. In both ties the group met first in the list stays first, so the sort by
    // total has to be stable. An empty type name forms a group of its own and is not merged into
    // "Uncategorized".
    const std::vector<ApiExpense> list{expense(100, "Rent"), expense(50, "Fuel"), expense(30, std::nullopt),
                                       expense(50, "Rent"), expense(150, "Power"), expense(20, std::nullopt),
                                       expense(5, QString())};
    const std::vector<TypeTotal> want{{"Rent", 150}, {"Power", 150}, {"Fuel", 50}, {"Uncategorized", 50}, {"", 5}};
    EXPECT_EQ(groupByType(list), want);
}

TEST(ExpenseRules, BarsAreClamped)
{
    // The fraction is the value over the largest one, 50 / 200 = 0.25, held at zero for a negative
    // value. A largest value of zero or less gives 0, which avoids the division.
    EXPECT_DOUBLE_EQ(barFraction(50, 200), 0.25);
    EXPECT_DOUBLE_EQ(barFraction(200, 200), 1);
    EXPECT_DOUBLE_EQ(barFraction(-10, 200), 0);
    EXPECT_DOUBLE_EQ(barFraction(10, 0), 0);
    EXPECT_DOUBLE_EQ(barFraction(10, -5), 0);
    // An empty text means there is nothing to say, because the summary covers all 1000 expenses.
    // The sentence appears once the total exceeds the number read.
    EXPECT_EQ(cappedText(1000, 1000), QString());
    EXPECT_EQ(cappedText(1000, 1200), QStringLiteral("Summary of the first 1000 of 1200 expenses."));
}

TEST(ExpenseRules, TypeFormSendsBothKeysTrimmed)
{
    const std::pair<const char*, QString> names[] = {{"", QStringLiteral("Name is required")},
                                                     {"   ", QStringLiteral("Name is required")},
                                                     {" Rent ", QString()}};
    // A good name is reported as an empty string here, unlike amountError, which returns an empty
    // optional.
    for (const auto& [name, want] : names)
        EXPECT_EQ(typeNameError(QString::fromUtf8(name)), want) << name;
    EXPECT_EQ(typeBody(" Rent ", "  ").dump(), R"({"name":"Rent","description":""})");
    EXPECT_EQ(typeBody("Fuel", " Diesel ").dump(), R"({"name":"Fuel","description":"Diesel"})");
    EXPECT_EQ(typesEmptyText(QString()), QStringLiteral("No expense types found."));
    // The search is quoted as typed, leading space included, although names and descriptions are
    // trimmed.
    EXPECT_EQ(typesEmptyText(QStringLiteral(" zz")), QStringLiteral("No results for \" zz\""));
    // An ApiException carries a message meant for the user, so its own text is shown. Any other
    // exception, like the runtime_error below, falls back to the given text and its "offline" is
    // not shown.
    EXPECT_EQ(saveFailureText(std::make_exception_ptr(ApiException(QStringLiteral("Taken"))), kTypeSaveFailed),
              QStringLiteral("Taken"));
    EXPECT_EQ(saveFailureText(std::make_exception_ptr(std::runtime_error("offline")), kTypeSaveFailed), kTypeSaveFailed);
}

TEST(ExpenseRules, SummaryTexts)
{
    EXPECT_EQ(summaryLine(1, 1), QStringLiteral("1 expenses in 1 categories"));
    EXPECT_EQ(summaryLine(25, 4), QStringLiteral("25 expenses in 4 categories"));
    // Expenses without a type count towards the total as well. Both amounts are exact in binary,
    // so the sum is exactly 120.75.
    EXPECT_DOUBLE_EQ(totalOf({expense(100.5, "Rent"), expense(20.25, std::nullopt)}), 120.75);
    EXPECT_DOUBLE_EQ(totalOf({}), 0);
}

} // namespace
} // namespace orv::test

// The journal rules without widgets: balance in cents, strict amounts, the exact body, dates as
// written, and the list's texts.
#include "screens/accounts/journal_rules.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using accounts::EntryFormLine;

// The flag in second place is the side: true for debit, false for credit. Amounts stay as typed
// text because parsing them is part of what is tested.
EntryFormLine debit(const char* account, const char* amount, const char* description = "")
{
    return {QString::fromUtf8(account), true, QString::fromUtf8(amount), QString::fromUtf8(description)};
}

EntryFormLine credit(const char* account, const char* amount, const char* description = "")
{
    return {QString::fromUtf8(account), false, QString::fromUtf8(amount), QString::fromUtf8(description)};
}

// One cent of difference is let through and two are refused: 1000 against 999 cents posts, 1000
// against 998 does not. Lines without an account or with an invalid amount are dropped first, so
// the count of valid lines is checked before the balance. The amount 90071992547409.93 is 2^53 + 1
// cents, the first whole number a double cannot hold, so sums kept in doubles would blur these
// cases.
TEST(JournalRules, BalanceIsCheckedInCents)
{
    const struct {
        std::vector<EntryFormLine> lines;
        const char* refusal; // empty: posts
    } cases[] = {
        {{debit("a1", "10"), credit("a2", "9.99")}, ""},
        {{debit("a1", "10"), credit("a2", "9.98")}, "Entry is not balanced. Debits: Ksh 10.00, Credits: Ksh 9.98"},
        {{debit("a1", "100"), credit("a2", "99.99")}, ""}, // one cent apart, however the doubles fall
        {{debit("a1", "0.1"), debit("a1", "0.2"), credit("a2", "0.3")}, ""},
        {{debit("a1", "50"), debit("a2", "50")}, "Entry is not balanced. Debits: Ksh 100.00, Credits: Ksh 0.00"},
        {{debit("a1", "50"), credit("", "50")}, "At least 2 valid lines are required."},
        {{debit("a1", "50"), credit("a2", "0")}, "At least 2 valid lines are required."},
        {{debit("a1", "1,000"), credit("a2", "1000"), credit("a2", "1e3")}, "At least 2 valid lines are required."},
        // Fifteen whole digits are held exactly, past where doubles stop counting cents.
        {{debit("a1", "100000000000000"), credit("a2", "0.01")},
         "Entry is not balanced. Debits: Ksh 100,000,000,000,000.00, Credits: Ksh 0.01"},
        {{debit("a1", "999999999999999.99"), credit("a2", "999999999999999.99")}, ""},
        {{debit("a1", "999999999999999.99"), credit("a2", "999999999999999.97")},
         "Entry is not balanced. Debits: Ksh 999,999,999,999,999.99, Credits: Ksh 999,999,999,999,999.97"},
        {{debit("a1", "999999999999999.99"), credit("a2", "999999999999999.98")}, ""},
        {{debit("a1", "90071992547409.93"), credit("a2", "90071992547409.92")}, ""},
        {{debit("a1", "90071992547409.93"), credit("a2", "90071992547409.91")},
         "Entry is not balanced. Debits: Ksh 90,071,992,547,409.93, Credits: Ksh 90,071,992,547,409.91"},
        {{debit("a1", "0.005"), credit("a2", "0.01")}, ""}, // a third decimal rounds half away from zero
        // Sixteen whole digits are no amount, so the line does not count.
        {{debit("a1", "1000000000000000"), credit("a2", "0.01")}, "At least 2 valid lines are required."},
    };
    // No refusal becomes an empty string, so the cases that post compare against "".
    for (const auto& c : cases)
        EXPECT_EQ(accounts::entryRefusal(c.lines).value_or(QString()).toStdString(), c.refusal) << c.refusal;
}

// The largest amount is just under 10^17 cents. Ninety-three of them make about 9.3 × 10^18, above
// 2^63 (about 9.22 × 10^18), while ninety-two make about 9.2 × 10^18 and still fit.
TEST(JournalRules, SumsPastSixtyFourBitsOfCentsAreRefused)
{
    // 93 lines of the largest amount pass 2^63 cents.
    std::vector<EntryFormLine> lines(93, debit("a1", "999999999999999.99"));
    lines.push_back(credit("a2", "1"));
    EXPECT_EQ(accounts::entryRefusal(lines), accounts::kTotalsTooLarge);
    // Cuts the 94 lines to 92, which removes the credit as well as one debit, so the credit is
    // added again.
    lines.resize(92);
    lines.push_back(credit("a2", "1"));
    // These lines are still far from balanced; the check is only that the refusal is no longer the
    // one about size.
    EXPECT_NE(accounts::entryRefusal(lines), accounts::kTotalsTooLarge);
}

TEST(JournalRules, AmountsMustBePlainDecimalsAboveZero)
{
    // Includes forms that common number parsers accept, such as 1e3, nan, inf and 0x10; here they
    // are errors, as are zero, negatives and grouping commas.
    for (const char* bad : {"", "0", "0.00", "-5", "abc", "1e3", "nan", "inf", "0x10", "1,000", "1.2.3"})
        EXPECT_EQ(accounts::lineAmountError(QString::fromUtf8(bad)), accounts::kInvalid) << bad;
    // More than fifteen whole digits is refused even when the text is a plain decimal.
    for (const char* bad : {"1000000000000000", "99999999999999999999.5"})
        EXPECT_EQ(accounts::lineAmountError(QString::fromUtf8(bad)), accounts::kInvalid) << bad;
    // Spaces around the number and a missing leading zero are accepted, up to the largest amount
    // of fifteen whole digits and two decimals.
    for (const char* good : {"1", " 2.50 ", ".5", "100000", "999999999999999.99"})
        EXPECT_EQ(accounts::lineAmountError(QString::fromUtf8(good)), std::nullopt) << good;
    EXPECT_EQ(accounts::lineAccountError(QString()), accounts::kRequired);
    EXPECT_EQ(accounts::entryDateError(QString()), accounts::kRequired);
    EXPECT_EQ(accounts::entryDateError(QStringLiteral("2026-03-15")), std::nullopt);
}

// Comparing the dumped text also pins the order of the keys and the 100.0 form of whole amounts.
TEST(JournalRules, BodyKeepsOnlyCompleteLinesAndTrimsWhatWasTyped)
{
    // Two of the four lines survive: the third has no account and the fourth no amount. The blank
    // description of the second is trimmed to "" but keeps its key, while an empty description has
    // none.
    const std::vector<EntryFormLine> lines{debit("a1", "100"), credit("a2", "100", "   "), debit("", "5"), credit("a3", "")};
    EXPECT_EQ(accounts::entryBody(QStringLiteral(" 2026-03-15 "), QStringLiteral("   "), lines).dump(),
              R"({"entry_date":"2026-03-15","memo":"","lines":[{"gl_account_id":"a1","debit":100.0},)"
              R"({"gl_account_id":"a2","credit":100.0,"description":""}]})");
    const Json typed = accounts::entryBody(QStringLiteral("2026-03-15"), QStringLiteral(" Capital "),
                                     {debit("a1", "12.5", " Till "), credit("a2", "12.5")});
    EXPECT_EQ(typed.dump(), R"({"entry_date":"2026-03-15","memo":"Capital","lines":[{"gl_account_id":"a1","debit":12.5,)"
                            R"("description":"Till"},{"gl_account_id":"a2","credit":12.5}]})");
    // The memo follows the same rule: three spaces gave "memo":"" above, and an empty string
    // leaves the key out.
    EXPECT_FALSE(accounts::entryBody(QStringLiteral("2026-03-15"), QString(), lines).contains("memo"));
}

// Text that is not a date is shown unchanged. In the second case 23:30 at +03:00 is already 16
// March one zone further east, so converting to local time could change the day.
TEST(JournalRules, DatesShowAsWrittenNeverToday)
{
    const struct {
        const char* wire;
        const char* shown;
    } cases[] = {
        {"2026-03-15", "15 Mar 2026"},
        {"2026-03-15T23:30:00+03:00", "15 Mar 2026"}, // no change of zone
        {"", "—"},
        {"garbage", "garbage"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accounts::entryDateText(QString::fromUtf8(c.wire)).toStdString(), c.shown) << c.wire;
}

TEST(JournalRules, ListTextsAndTheLooksOfStatusAndLines)
{
    EXPECT_EQ(accounts::entryCountText(21), QStringLiteral("21 entries"));
    EXPECT_EQ(accounts::entryEmptyText(QStringLiteral("voided")), QStringLiteral("No voided entries."));
    EXPECT_EQ(accounts::entryEmptyText(QString()), QStringLiteral("No journal entries yet."));
    EXPECT_EQ(accounts::entryMemoText(QString()), QStringLiteral("—"));
    EXPECT_EQ(accounts::entryStatusLook(QStringLiteral("posted")).text, QColor(0x16, 0x65, 0x34));
    // Status matching is case-sensitive: "Posted" misses the green look of "posted" and gets the
    // red one, with its label left as sent.
    EXPECT_EQ(accounts::entryStatusLook(QStringLiteral("Posted")).text, QColor(0xE1, 0x1D, 0x48));
    EXPECT_EQ(accounts::entryStatusLook(QStringLiteral("Posted")).background, QColor(0xFE, 0xF2, 0xF2));
    EXPECT_EQ(accounts::entryStatusLook(QStringLiteral("Posted")).label, QStringLiteral("Posted"));

    ApiJournalEntryLine withAccount;
    withAccount.glAccountId = QStringLiteral("a1");
    withAccount.glAccount = ApiChartAccount{QStringLiteral("a1"), QStringLiteral("1000"), QStringLiteral("Cash")};
    withAccount.debit = 250;
    // Has an id but no account object and no amounts, so it shows its id and adds nothing to
    // either total.
    ApiJournalEntryLine bare;
    bare.glAccountId = QStringLiteral("a9");
    EXPECT_EQ(accounts::lineAccountText(withAccount), QStringLiteral("1000 — Cash"));
    EXPECT_EQ(accounts::lineAccountText(bare), QStringLiteral("a9"));
    EXPECT_EQ(accounts::amountCellText(250), QStringLiteral("Ksh 250.00"));
    // Zero gives an empty cell, not "Ksh 0.00".
    EXPECT_EQ(accounts::amountCellText(0), QString());
    const accounts::EntryTotals t = accounts::entryTotals({withAccount, bare});
    EXPECT_EQ(t.debit, 250);
    EXPECT_EQ(t.credit, 0);
}

} // namespace
} // namespace orv::test

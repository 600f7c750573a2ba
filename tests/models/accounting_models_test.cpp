/*
 * Checks how the accounting model types turn parsed JSON into plain structs, and which input they
 * refuse with ReplyShapeError. The success tests parse a literal, hand it to a type's fromJson and
 * compare the result with a value built by hand or field by field. The failure tests go through
 * reader<T>(), which hides the type behind one function signature, so expectAllFail can walk a
 * single table covering many types. The envelope tests cover whole list replies, including the
 * record count and the page count worked out from the paging values. The tests share no state, so
 * their order does not matter.
 */
#include "models/accounting_models.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace orv;

namespace {

Json j(const std::string& text) { return Json::parse(text); }

// One input that must be refused. The reader is held as a std::function so that rows for different
// model types can sit in the same table; the text in what is the label printed when a row does not
// behave.
struct FailCase {
    const char* what;
    std::function<void(const Json&)> read;
    const char* json;
};

// Wraps T::fromJson in a lambda that drops the returned value, since a failure row cares only
// about the exception. T has to be named at the call, as in reader<ApiExpense>(), because there is
// no argument to deduce it from.
template <class T>
std::function<void(const Json&)> reader()
{
    return [](const Json& v) { T::fromJson(v); };
}

// EXPECT_THROW rather than ASSERT_THROW lets the loop go on after a failed row, so one run reports
// each row that went wrong. The literal is parsed inside the checked expression too, but only a
// ReplyShapeError satisfies it; another exception type fails the row.
void expectAllFail(const std::vector<FailCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_THROW(c.read(j(c.json)), ReplyShapeError) << c.what;
}

} // namespace

TEST(ApiChartAccount, ReadsFieldsAndDefaults)
{
    // Both flags are set against their defaults, is_system true and is_active false, so a reader
    // that ignored either key would fail the comparison.
    auto a = ApiChartAccount::fromJson(j(R"({"id":"a1","code":"1000","name":"Cash","account_type":"ASSET",
        "is_system":true,"is_active":false,"description":"Till cash","parent_account_id":"a0"})"));
    // Values are matched by position. The two neighbouring bools differ, so swapping them in the
    // struct or in the reader shows up here.
    EXPECT_EQ(a, (ApiChartAccount{"a1", "1000", "Cash", "ASSET", true, false, "Till cash", "a0"}));

    // Only the id is mandatory. A missing is_active reads as true, and a missing parent is nullopt
    // rather than empty text.
    auto bare = ApiChartAccount::fromJson(j(R"({"id":"a2"})"));
    EXPECT_EQ(bare, (ApiChartAccount{"a2", "", "", "", false, true, "", std::nullopt}));

    // The chart screen's placeholder row is built directly.
    const ApiChartAccount placeholder{"", "", QStringLiteral("—"), "", false, true, "", std::nullopt};
    EXPECT_EQ(placeholder.name, QStringLiteral("—"));
    EXPECT_TRUE(placeholder.isActive);
}

TEST(ApiGLAccount, ReadsFieldsAndDefaults)
{
    // The account_type key has no counterpart in the expected value, yet it is still type-checked:
    // RequiredIdsAndWrongTypesFail expects a number there to throw.
    EXPECT_EQ(ApiGLAccount::fromJson(j(R"({"id":"g1","code":"1010","name":"M-Pesa","is_active":false,
                                           "account_type":"ASSET"})")),
              (ApiGLAccount{"g1", "1010", "M-Pesa", false}));
    EXPECT_EQ(ApiGLAccount::fromJson(j(R"({"id":"g2"})")), (ApiGLAccount{"g2", "", "", true}));
}

TEST(ApiJournalEntry, ReadsLinesWithNestedAccounts)
{
    // The first line fills in its keys and the second leaves out gl_account, debit and
    // description, so one document covers both full and defaulted lines. Each line needs an id,
    // although the expected line value below holds none.
    auto e = ApiJournalEntry::fromJson(j(R"({"id":"je1","entry_date":"2026-01-05","memo":"Rent","source_type":"MANUAL",
        "status":"POSTED","source_id":"s","reversed_entry_id":null,"created_at":"2026-01-05T10:00:00Z",
        "lines":[{"id":"l1","gl_account_id":"a1","gl_account":{"id":"a1","code":"5000","name":"Rent"},
                  "debit":25000,"credit":0,"description":"January"},
                 {"id":"l2","gl_account_id":"a2","credit":25000.5}]})"));
    EXPECT_EQ(e.id, QStringLiteral("je1"));
    EXPECT_EQ(e.entryDate, QStringLiteral("2026-01-05"));
    EXPECT_EQ(e.memo, QStringLiteral("Rent"));
    EXPECT_EQ(e.sourceType, QStringLiteral("MANUAL"));
    EXPECT_EQ(e.status, QStringLiteral("POSTED"));
    // An ASSERT, because the checks below index into lines and would read past the end of a
    // shorter list.
    ASSERT_EQ(e.lines.size(), 2u);
    // Must stop the test as well: the next check dereferences the optional, which is undefined
    // behaviour when it is empty.
    ASSERT_TRUE(e.lines[0].glAccount.has_value());
    EXPECT_EQ(e.lines[0].glAccount->name, QStringLiteral("Rent"));
    EXPECT_EQ(e.lines[0].debit, 25000);
    EXPECT_EQ(e.lines[0].description, QStringLiteral("January"));
    // A missing debit reads as 0 and a missing gl_account as nullopt. Comparing 25000.5 exactly
    // works because a half has an exact binary form.
    EXPECT_EQ(e.lines[1], (ApiJournalEntryLine{"a2", std::nullopt, 0, 25000.5, ""}));

    // Dates are kept as text: a malformed one never fails.
    auto odd = ApiJournalEntry::fromJson(j(R"({"id":"je2","entry_date":"someday"})"));
    EXPECT_EQ(odd.entryDate, QStringLiteral("someday"));
    EXPECT_TRUE(odd.lines.empty());
}

TEST(LedgerStatements, ReadTotalsRowsAndDefaults)
{
    // The row gives no credit, so the reader has to supply 0. Its gl_account_id is extra and does
    // not appear in the expected row.
    auto tb = ApiTrialBalance::fromJson(j(R"({"as_of":"2026-01-31","total_debit":100,"total_credit":100,
        "is_balanced":true,"rows":[{"code":"1000","name":"Cash","account_type":"ASSET","debit":100,
                                   "gl_account_id":"a1"}]})"));
    EXPECT_TRUE(tb.isBalanced);
    EXPECT_EQ(tb.totalDebit, 100);
    ASSERT_EQ(tb.rows.size(), 1u);
    EXPECT_EQ(tb.rows[0], (ApiTrialBalanceRow{"1000", "Cash", "ASSET", 100, 0}));
    EXPECT_EQ(ApiTrialBalance::fromJson(j("{}")), ApiTrialBalance{});
    // Spelled out because the comparison above would also hold if both sides defaulted to true. A
    // reply that says nothing about balance must read as not balanced.
    EXPECT_FALSE(ApiTrialBalance::fromJson(j("{}")).isBalanced);

    auto pl = ApiProfitAndLoss::fromJson(j(R"({"from":"2026-01-01","to":"2026-01-31",
        "revenue":[{"code":"4000","name":"Sales","amount":900.5,"gl_account_id":"r"}],"total_revenue":900.5,
        "expenses":[{"name":"Rent","amount":300}],"total_expenses":300,"net_income":600.5})"));
    // The braces follow the field order: revenue rows, their total, expense rows, their total,
    // then net income (900.5 - 300 = 600.5). The expense row came without a code and gets empty
    // text.
    EXPECT_EQ(pl, (ApiProfitAndLoss{{{"4000", "Sales", 900.5}}, 900.5, {{"", "Rent", 300}}, 300, 600.5}));
    EXPECT_EQ(ApiProfitAndLoss::fromJson(j("{}")), ApiProfitAndLoss{});

    auto bs = ApiBalanceSheet::fromJson(j(R"({"assets":[{"code":"1000","name":"Cash","amount":500}],
        "total_assets":500,"liabilities":[],"total_liabilities":0,"equity":[{"name":"Capital","amount":400}],
        "net_income":100,"total_equity":500,"total_liabilities_and_equity":500,"is_balanced":true,
        "as_of":"2026-01-31"})"));
    // Here the order is assets, liabilities and equity, each as rows followed by a total, except
    // that net income (100) stands between the equity rows (400) and total equity (500). The empty
    // braces are the liabilities list.
    EXPECT_EQ(bs, (ApiBalanceSheet{{{"1000", "Cash", 500}}, 500, {}, 0, {{"", "Capital", 400}}, 100, 500, 500, true}));
    EXPECT_EQ(ApiBalanceSheet::fromJson(j("{}")), ApiBalanceSheet{});
}

TEST(ApiExpense, ReadsNestedTypeAccountAndChecksAttachment)
{
    // The attachment, created_at and paid_from_account_id have no place in the expected value. The
    // nested type keeps just its name, and the nested account, sent without is_active, comes out
    // active.
    auto e = ApiExpense::fromJson(j(R"({"id":"e1","expense_type_id":"t1","expense_type":{"id":"t1","name":"Fuel"},
        "amount":3500.75,"description":"Delivery van","merchant_name":"Shell Westlands","expense_date":"2026-01-07",
        "paid_from_account":{"id":"g1","code":"1010","name":"M-Pesa"},"paid_from_account_id":"g1",
        "attachment":{"id":"at1","url":"https://files/x.pdf"},"created_at":"2026-01-07T09:00:00Z"})"));
    EXPECT_EQ(e, (ApiExpense{"e1", "t1", ApiExpenseTypeEmbed{"Fuel"}, 3500.75, "Delivery van", "Shell Westlands",
                             "2026-01-07", ApiGLAccount{"g1", "1010", "M-Pesa", true}}));

    // A null attachment counts as no attachment, and a date in another format is kept as text, as
    // in journal entries. Missing amount reads as 0 and missing type id as empty text.
    auto bare = ApiExpense::fromJson(j(R"({"id":"e2","attachment":null,"expense_date":"07/01/2026"})"));
    EXPECT_EQ(bare, (ApiExpense{"e2", "", std::nullopt, 0, std::nullopt, std::nullopt, "07/01/2026", std::nullopt}));
    EXPECT_FALSE(bare.description.has_value()); // absent here, unlike an expense type's description
}

TEST(ApiExpenseType, DescriptionDefaultsToEmptyText)
{
    // The created_at value is not a date and still does not fail the record.
    EXPECT_EQ(ApiExpenseType::fromJson(j(R"({"id":"t1","name":"Fuel","created_at":"x"})")),
              (ApiExpenseType{"t1", "Fuel", ""}));
    EXPECT_EQ(ApiExpenseType::fromJson(j(R"({"id":"t1","description":"Vans"})")).description, QStringLiteral("Vans"));
}

TEST(LedgerRecords, RequiredIdsAndWrongTypesFail)
{
    // Apart from its named fault, each document supplies the ids it needs; keep that up in new
    // rows, or the throw may come from a missing id instead. Several rows target values the
    // structs do not keep, such as an expense's attachment url: those are checked even though they
    // are dropped.
    expectAllFail({
        {"account without id", reader<ApiChartAccount>(), R"({"code":"1000"})"},
        {"account with null id", reader<ApiChartAccount>(), R"({"id":null})"},
        {"account id number", reader<ApiChartAccount>(), R"({"id":7})"},
        {"account is_active as 1", reader<ApiChartAccount>(), R"({"id":"a","is_active":1})"},
        {"account is_system as text", reader<ApiChartAccount>(), R"({"id":"a","is_system":"false"})"},
        {"account parent number", reader<ApiChartAccount>(), R"({"id":"a","parent_account_id":3})"},
        {"gl account without id", reader<ApiGLAccount>(), R"({"name":"Cash"})"},
        {"gl account type number", reader<ApiGLAccount>(), R"({"id":"g","account_type":1})"},
        {"entry without id", reader<ApiJournalEntry>(), R"({"memo":"x"})"},
        {"entry line without id", reader<ApiJournalEntry>(),
         R"({"id":"je","lines":[{"gl_account_id":"a","debit":1,"credit":0,"description":"d"}]})"},
        {"entry line account without id", reader<ApiJournalEntry>(),
         R"({"id":"je","lines":[{"id":"l","gl_account":{"name":"Cash"}}]})"},
        {"entry line account not object", reader<ApiJournalEntry>(), R"({"id":"je","lines":[{"id":"l","gl_account":"a"}]})"},
        {"entry line debit text", reader<ApiJournalEntry>(), R"({"id":"je","lines":[{"id":"l","debit":"5"}]})"},
        {"entry lines null element", reader<ApiJournalEntry>(), R"({"id":"je","lines":[null]})"},
        {"entry date number", reader<ApiJournalEntry>(), R"({"id":"je","entry_date":20260105})"},
        {"entry source_id number", reader<ApiJournalEntry>(), R"({"id":"je","source_id":1})"},
        {"trial balance flag as text", reader<ApiTrialBalance>(), R"({"is_balanced":"true"})"},
        {"trial balance row debit text", reader<ApiTrialBalance>(), R"({"rows":[{"debit":"1"}]})"},
        {"trial balance as_of number", reader<ApiTrialBalance>(), R"({"as_of":1})"},
        {"profit and loss row not object", reader<ApiProfitAndLoss>(), R"({"revenue":[1]})"},
        {"profit and loss to number", reader<ApiProfitAndLoss>(), R"({"to":20260131})"},
        {"balance sheet equity not array", reader<ApiBalanceSheet>(), R"({"equity":{}})"},
        {"balance sheet row amount text", reader<ApiBalanceSheet>(), R"({"assets":[{"amount":"5"}]})"},
        {"expense without id", reader<ApiExpense>(), R"({"amount":5})"},
        {"expense type without id", reader<ApiExpense>(), R"({"id":"e","expense_type":{"name":"Fuel"}})"},
        {"expense attachment without id", reader<ApiExpense>(), R"({"id":"e","attachment":{"url":"u"}})"},
        {"expense attachment url number", reader<ApiExpense>(), R"({"id":"e","attachment":{"id":"a","url":1}})"},
        {"expense attachment not object", reader<ApiExpense>(), R"({"id":"e","attachment":"a.pdf"})"},
        {"expense account without id", reader<ApiExpense>(), R"({"id":"e","paid_from_account":{"name":"Cash"}})"},
        {"expense amount text", reader<ApiExpense>(), R"({"id":"e","amount":"5"})"},
        {"expense date number", reader<ApiExpense>(), R"({"id":"e","expense_date":1})"},
        {"expense account id number", reader<ApiExpense>(), R"({"id":"e","paid_from_account_id":1})"},
        {"expense type record without id", reader<ApiExpenseType>(), R"({"name":"Fuel"})"},
        {"expense type description number", reader<ApiExpenseType>(), R"({"id":"t","description":1})"},
    });
}

// The page count is count divided by per, rounded up. All four envelope types are run against the
// same table, so they must agree on defaults and on odd page sizes.
TEST(LedgerEnvelopes, StoredPageCount)
{
    struct Case {
        const char* pagination; // JSON text of the "pagination" value, or nullptr for none
        // Number of records placed in each list. It matters when the paging values give no count,
        // since the list size then stands in for it.
        int items;
        std::int64_t count;
        std::int64_t pages;
    };
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // With 21 records at 20 per page there is one full page and a remainder, so 2 pages. A page
    // size of 0 or below must give 1 page for 5 records, not a division by zero. The rows with the
    // largest 64-bit count rule out rounding up as (count + per - 1) / per, which would overflow
    // at per 20; dividing first leaves remainder 7, hence max / 20 + 1.
    const Case cases[] = {
        {R"({"count":0,"per":20})", 0, 0, 0},
        {R"({"count":20,"per":20})", 0, 20, 1},
        {R"({"count":21,"per":20})", 0, 21, 2},
        {R"({"count":41,"per":20,"page":"not read"})", 0, 41, 3},
        {R"({"count":5,"per":0})", 0, 5, 1},
        {R"({"count":5,"per":-3})", 0, 5, 1},
        {R"({"count":9223372036854775807,"per":20})", 0, max, max / 20 + 1},
        {R"({"count":9223372036854775807,"per":1})", 0, max, max},
        {R"({"count":45})", 0, 45, 3},   // per defaults to 20
        {R"({"per":2})", 3, 3, 2},       // count defaults to the number of items
        {nullptr, 3, 3, 1},
        {nullptr, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // One reply carries all four lists, since each envelope picks out its own key and is not
        // disturbed by the others.
        Json reply = Json::object();
        Json entries = Json::array(), expenses = Json::array(), accounts = Json::array(), types = Json::array();
        for (int i = 0; i < c.items; ++i) {
            // An id alone is enough for each of the four record types, so the same object can go
            // into all the lists.
            Json rec = {{"id", std::to_string(i)}};
            entries.push_back(rec);
            expenses.push_back(rec);
            accounts.push_back(rec);
            types.push_back(rec);
        }
        reply["journal_entries"] = entries;
        reply["expenses"] = expenses;
        reply["accounts"] = accounts;
        reply["expense_types"] = types;
        // For a null pointer the key is left out altogether, which tests an absent pagination
        // object rather than a JSON null.
        if (c.pagination)
            reply["pagination"] = j(c.pagination);
        // The null pointer needs its own text, because building a std::string from one is
        // undefined behaviour.
        const std::string label = c.pagination ? c.pagination : "(none)";

        const auto je = ApiJournalEntriesResponse::fromJson(reply);
        EXPECT_EQ(je.journalEntries.size(), std::size_t(c.items)) << label;
        EXPECT_EQ(je.count, c.count) << label;
        EXPECT_EQ(je.totalPages, c.pages) << label;

        const auto ex = ApiExpensesResponse::fromJson(reply);
        EXPECT_EQ(ex.expenses.size(), std::size_t(c.items)) << label;
        EXPECT_EQ(ex.count, c.count) << label;
        EXPECT_EQ(ex.totalPages, c.pages) << label;

        const auto ac = ApiChartAccountsResponse::fromJson(reply);
        EXPECT_EQ(ac.accounts.size(), std::size_t(c.items)) << label;
        EXPECT_EQ(ac.totalPages, c.pages) << label;

        const auto ty = ApiExpenseTypesResponse::fromJson(reply);
        EXPECT_EQ(ty.expenseTypes.size(), std::size_t(c.items)) << label;
        EXPECT_EQ(ty.totalPages, c.pages) << label;
    }
}

TEST(LedgerEnvelopes, OneBadRecordOrPagingValueFailsTheWholeReply)
{
    // The first row puts a valid entry before the broken one, and the fault sits two levels down
    // in a line: the reader must throw rather than return the entries it could read. The count
    // 1e19 is above the signed 64-bit limit of about 9.22e18, so it has to be refused, not wrapped
    // or clamped.
    expectAllFail({
        {"journal line without id", reader<ApiJournalEntriesResponse>(),
         R"({"journal_entries":[{"id":"a"},{"id":"b","lines":[{"gl_account_id":"g","debit":1}]}]})"},
        {"journal entry without id", reader<ApiJournalEntriesResponse>(), R"({"journal_entries":[{}]})"},
        {"journal entries not array", reader<ApiJournalEntriesResponse>(), R"({"journal_entries":{}})"},
        {"journal count as text", reader<ApiJournalEntriesResponse>(), R"({"pagination":{"count":"3"}})"},
        {"journal count beyond 64 bits", reader<ApiJournalEntriesResponse>(), R"({"pagination":{"count":1e19}})"},
        {"expense attachment without id", reader<ApiExpensesResponse>(),
         R"({"expenses":[{"id":"e","attachment":{}}]})"},
        {"expenses string element", reader<ApiExpensesResponse>(), R"({"expenses":["e"]})"},
        {"expenses per as text", reader<ApiExpensesResponse>(), R"({"pagination":{"per":"20"}})"},
        {"accounts null element", reader<ApiChartAccountsResponse>(), R"({"accounts":[null]})"},
        {"accounts pagination not object", reader<ApiChartAccountsResponse>(), R"({"pagination":5})"},
        {"expense types without id", reader<ApiExpenseTypesResponse>(), R"({"expense_types":[{"name":"Fuel"}]})"},
        {"expense types count bool", reader<ApiExpenseTypesResponse>(), R"({"pagination":{"count":true}})"},
    });
}

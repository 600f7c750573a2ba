/*
 * Builds the JSON the scripted server answers with and sets the default replies that the expense
 * tests start from. The record helpers make single items, the page helpers wrap them with their
 * pagination, and SetUp serves two types and one expense. A test scripts the same path again to
 * replace a default.
 */
#pragma once
// The expense tabs against the loopback server: the accounts fixture plus expense types and
// expenses each test can re-script.
#include "../accounts/accounts_fixture.h"

#include <string>

namespace orv::test {

inline Json expenseType(const char* id, const char* name, const char* description = "")
{
    return Json{{"id", id}, {"name", name}, {"description", description}};
}

// The count is independent of the rows passed in, so a test can announce 21 types while sending
// 20.
inline Json typesPage(Json types, std::int64_t count, std::int64_t per = 20)
{
    return Json{{"expense_types", std::move(types)}, {"pagination", {{"count", count}, {"page", 1}, {"per", per}}}};
}

// A null type leaves out the embedded type but keeps its id. Keys in extra are written last and
// replace the defaults.
inline Json expenseRecord(int n, double amount, const char* type = "Rent", Json extra = Json::object())
{
    Json e{{"id", "ex_" + std::to_string(n)},
           {"expense_type_id", "t1"},
           {"amount", amount},
           {"merchant_name", "Merchant " + std::to_string(n)},
           {"description", "Note"},
           {"expense_date", "2026-03-05T10:30:00Z"},
           {"paid_from_account", {{"id", "a1"}, {"code", "1000"}, {"name", "Cash"}}}};
    if (type)
        e["expense_type"] = Json{{"id", "t1"}, {"name", type}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        e[it.key()] = it.value();
    return e;
}

inline Json expensesPage(Json expenses, std::int64_t count, std::int64_t per = 20)
{
    return Json{{"expenses", std::move(expenses)}, {"pagination", {{"count", count}, {"page", 1}, {"per", per}}}};
}

class ExpensesTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        server.on("GET", "/expense-types",
                  Reply::json(typesPage(Json::array({expenseType("t1", "Rent"), expenseType("t2", "Fuel")}), 2)));
        server.on("GET", "/expenses", Reply::json(expensesPage(Json::array({expenseRecord(1, 1500)}), 1)));
    }
};

} // namespace orv::test

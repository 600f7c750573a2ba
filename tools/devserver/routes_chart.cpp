// Writes to the chart of accounts (a system account keeps its code and type and cannot be
// deleted) and the three statements, computed from the posted journal entries up to a date.
#include "dev_routes.h"

#include <httplib.h>

#include <cmath>
#include <map>
#include <string>

namespace devserver {

namespace {

// Edits the ledger accounts and derives three financial statements from the journal on request,
// storing no balances. A statement first adds up debits and credits per account id, then walks the
// account list and turns those sums into rows and totals. Asset and expense balances count as
// debit minus credit, the other types the opposite way, so an ordinary balance comes out positive
// in its own section. Each handler holds the shared mutex from start to finish, so a statement
// never sees a half-made change.
bool debitNatured(const std::string& type) { return type == "asset" || type == "expense"; }

// Rounds to two decimals, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

struct Sums {
    double debit = 0;
    double credit = 0;
};

// Debits and credits per account id over posted entries dated within [from, to] ("" = open).
std::map<std::string, Sums> sumsBetween(DevData& data, const std::string& from, const std::string& to)
{
    std::map<std::string, Sums> sums;
    for (const Json& e : data.collection("journal_entries")) {
        if (e.value("status", "") != "posted")
            continue;
        const std::string date = e.value("entry_date", "");
        // Dates are compared as text, which matches calendar order only while both sides use the
        // same fixed-width, year-first format. An entry without a date fails a lower bound but
        // passes an upper one.
        if ((!from.empty() && date < from) || (!to.empty() && date > to))
            continue;
        // The array returned by value lives until the loop ends, so the line references stay
        // valid.
        for (const Json& l : e.value("lines", Json::array())) {
            // Indexing creates a zeroed pair the first time an account id turns up.
            Sums& s = sums[l.value("gl_account_id", "")];
            s.debit += l.value("debit", 0.0);
            s.credit += l.value("credit", 0.0);
        }
    }
    return sums;
}

// With debits of 500 and credits of 120, an asset gives 380 and a liability gives -380.
double balanceOf(const Json& account, const Sums& s)
{
    return debitNatured(account.value("account_type", "")) ? s.debit - s.credit : s.credit - s.debit;
}

std::string param(const httplib::Request& req, const char* key)
{
    return req.has_param(key) ? req.get_param_value(key) : std::string();
}

// Builds the rows of one account type and overwrites total with their sum, so a caller can read
// the total only after the call.
Json sectionRows(DevData& data, const std::map<std::string, Sums>& sums, const std::string& type, double& total)
{
    Json rows = Json::array();
    total = 0;
    for (const Json& a : data.collection("gl_accounts")) {
        if (a.value("account_type", "") != type)
            continue;
        const auto it = sums.find(a.value("id", ""));
        // An account with no counted lines is skipped, while one whose lines cancel out still gets
        // a row with amount 0.
        if (it == sums.end())
            continue;
        const double amount = round2(balanceOf(a, it->second));
        // The rounded amounts are added, so the total agrees with the rows as shown; the rounding
        // after the loop removes leftover floating-point error.
        total += amount;
        rows.push_back(Json{{"code", a.value("code", "")}, {"name", a.value("name", "")}, {"amount", amount}});
    }
    total = round2(total);
    return rows;
}

// Any type other than asset or expense is treated as credit-natured by the balance code, so an
// unknown word has to be stopped before it is stored.
bool validType(const std::string& t)
{
    return t == "asset" || t == "liability" || t == "equity" || t == "revenue" || t == "expense";
}

void chartRoutes(RouteContext& ctx)
{
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;
    ctx.server.Post(kBase + "/accounting/accounts", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const Json body = parseBody(req);
        if (!body.is_object() || body.value("code", "").empty() || body.value("name", "").empty())
            return reply(res, 422, Json{{"message", "Code and name are required"}});
        if (!validType(body.value("account_type", "")))
            return reply(res, 422, Json{{"message", "Unknown account type"}});
        Json& all = data.collection("gl_accounts");
        // The duplicate search and the append share one lock, so two requests cannot both claim
        // the same code.
        for (const Json& a : all)
            if (a.value("code", "") == body.value("code", ""))
                return reply(res, 422, Json{{"message", "Code has already been taken"}});
        // The body is const, so its keys must exist before they are indexed; the checks above have
        // established that for these three.
        Json a{{"id", newId("gl", all)},
               {"code", body["code"]},
               {"name", body["name"]},
               {"account_type", body["account_type"]},
               {"is_system", false},
               {"is_active", true},
               {"description", body.value("description", "")}};
        // The parent key is left out of the record when it was not sent, not stored as null.
        if (body.contains("parent_account_id"))
            a["parent_account_id"] = body["parent_account_id"];
        all.push_back(a);
        reply(res, 201, a);
    });
    ctx.server.Put(kBase + R"(/accounting/accounts/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        Json& all = data.collection("gl_accounts");
        const long long at = indexOfId(all, req.matches[1].str());
        if (at < 0)
            return reply(res, 404, Json{{"message", "Account not found"}});
        const Json body = parseBody(req);
        if (!body.is_object())
            return reply(res, 400, Json{{"message", "Bad request"}});
        Json& a = all[std::size_t(at)];
        // A missing code or type reads as empty text and counts as a change. An update to a system
        // account must therefore repeat both values, even if it only renames the account.
        if (a.value("is_system", false) &&
            (body.value("code", "") != a.value("code", "") || body.value("account_type", "") != a.value("account_type", "")))
            return reply(res, 422, Json{{"message", "System accounts keep their code and type"}});
        for (const char* key : {"code", "name", "account_type", "description", "is_active"})
            if (body.contains(key))
                a[key] = body[key];
        // Leaving out the parent detaches the account from it, whereas the five keys above keep
        // their old value when left out.
        if (body.contains("parent_account_id"))
            a["parent_account_id"] = body["parent_account_id"];
        else
            a.erase("parent_account_id");
        reply(res, 200, a);
    });
    ctx.server.Delete(kBase + R"(/accounting/accounts/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        Json& all = data.collection("gl_accounts");
        const long long at = indexOfId(all, req.matches[1].str());
        if (at < 0)
            return reply(res, 404, Json{{"message", "Account not found"}});
        if (all[std::size_t(at)].value("is_system", false))
            return reply(res, 422, Json{{"message", "System accounts cannot be deleted"}});
        // The index was checked for being negative above; adding -1 to begin() would be undefined.
        all.erase(all.begin() + at);
        reply(res, 200, Json{{"success", true}});
    });
    ctx.server.Get(kBase + "/accounting/trial-balance", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const auto sums = sumsBetween(data, "", param(req, "as_of"));
        Json rows = Json::array();
        double debit = 0, credit = 0;
        for (const Json& a : data.collection("gl_accounts")) {
            const auto it = sums.find(a.value("id", ""));
            if (it == sums.end())
                continue;
            const double net = it->second.debit - it->second.credit;
            // The net lands in one column only: debits of 500 and credits of 120 give 380 and 0,
            // the reverse gives 0 and 380.
            const double d = net > 0 ? round2(net) : 0, c = net < 0 ? round2(-net) : 0;
            debit += d;
            credit += c;
            rows.push_back(Json{{"code", a.value("code", "")}, {"name", a.value("name", "")},
                                {"account_type", a.value("account_type", "")}, {"debit", d}, {"credit", c}});
        }
        // The half-cent tolerance absorbs floating-point error, yet a real difference of one cent
        // still counts as unbalanced.
        reply(res, 200,
              Json{{"rows", rows}, {"total_debit", round2(debit)}, {"total_credit", round2(credit)},
                   {"is_balanced", std::abs(debit - credit) < 0.005}});
    });
    ctx.server.Get(kBase + "/accounting/profit-and-loss", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const auto sums = sumsBetween(data, param(req, "start_date"), param(req, "end_date"));
        double revenue = 0, expenses = 0;
        // Both sections must be built before the reply, because these calls fill in the two
        // totals. Revenue of 1000 and expenses of 640 give a net income of 360.
        Json r = sectionRows(data, sums, "revenue", revenue);
        Json e = sectionRows(data, sums, "expense", expenses);
        reply(res, 200,
              Json{{"revenue", r}, {"total_revenue", revenue}, {"expenses", e}, {"total_expenses", expenses},
                   {"net_income", round2(revenue - expenses)}});
    });
    ctx.server.Get(kBase + "/accounting/balance-sheet", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const auto sums = sumsBetween(data, "", param(req, "as_of"));
        double assets = 0, liabilities = 0, equity = 0, revenue = 0, expenses = 0;
        Json a = sectionRows(data, sums, "asset", assets);
        Json l = sectionRows(data, sums, "liability", liabilities);
        Json q = sectionRows(data, sums, "equity", equity);
        (void)sectionRows(data, sums, "revenue", revenue);
        (void)sectionRows(data, sums, "expense", expenses);
        const double net = round2(revenue - expenses);
        // Profit not yet moved into an equity account is added here, or the two sides would differ
        // by it. With assets 1500, liabilities 400, equity 800, revenue 700 and expenses 400, net
        // is 300, total equity 1100 and the right side 1500. Once revenue and expense accounts are
        // closed into equity they net to zero, so nothing is counted twice.
        const double totalEquity = round2(equity + net);
        const double both = round2(liabilities + totalEquity);
        reply(res, 200,
              Json{{"assets", a}, {"total_assets", assets}, {"liabilities", l}, {"total_liabilities", liabilities},
                   {"equity", q}, {"net_income", net}, {"total_equity", totalEquity},
                   {"total_liabilities_and_equity", both}, {"is_balanced", std::abs(assets - both) < 0.005}});
    });
}

} // namespace

// No seed function is passed: this module only works on accounts and journal entries that are put
// there elsewhere.
DEV_ROUTE_MODULE(chart, nullptr, chartRoutes);

} // namespace devserver

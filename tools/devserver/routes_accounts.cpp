// The ledger: a small chart of accounts (a system account and an inactive one among them) and
// journal entries with their lines, listed newest first and filtered by "status", read by id,
// posted when their debits and credits balance, and voided by posting a reversing entry.
#include "dev_routes.h"

#include <httplib.h>

#include <cmath>
#include <string>

namespace devserver {

namespace {

// One row of the fixed chart below, turned into JSON by accountJson when the ledger is seeded.
struct Account {
    const char* id;
    const char* code;
    const char* name;
    const char* type;
    bool system;
    bool active;
};

// The order matters: seedLedger picks accounts by position (0 is Cash on Hand, 7 is Sales
// Revenue), so a row inserted in the middle would shift the seeded entries to other accounts. New
// rows belong at the end.
const Account kAccounts[] = {
    {"gl_1000", "1000", "Cash on Hand", "asset", true, true},
    {"gl_1010", "1010", "M-Pesa Till", "asset", false, true},
    {"gl_1100", "1100", "Accounts Receivable", "asset", true, true},
    {"gl_1200", "1200", "Inventory", "asset", true, true},
    {"gl_2000", "2000", "Accounts Payable", "liability", true, true},
    {"gl_2100", "2100", "VAT Payable", "liability", true, true},
    {"gl_3000", "3000", "Owner's Capital", "equity", false, true},
    {"gl_4000", "4000", "Sales Revenue", "revenue", true, true},
    {"gl_5000", "5000", "Cost of Goods Sold", "expense", true, true},
    {"gl_6100", "6100", "Rent", "expense", false, true},
    {"gl_6200", "6200", "Electricity", "expense", false, true},
    {"gl_6900", "6900", "Old Petty Cash", "expense", false, false},
};

Json accountJson(const Account& a)
{
    return Json{{"id", a.id},         {"code", a.code},       {"name", a.name}, {"account_type", a.type},
                {"is_system", a.system}, {"is_active", a.active}, {"description", ""}};
}

Json line(const std::string& entry, int n, const Json& account, double debit, double credit, const std::string& text)
{
    return Json{{"id", entry + "_l" + std::to_string(n)},
                {"gl_account_id", account.value("id", "")},
                {"gl_account", account},
                {"debit", debit},
                {"credit", credit},
                {"description", text}};
}

// Creates 24 entries by cycling through eight patterns of source and account pair. Each has one
// debit and one credit of the same amount, so they all balance.
void seedLedger(DevData& d)
{
    Json& accounts = d.collection("gl_accounts");
    for (const Account& a : kAccounts)
        accounts.push_back(accountJson(a));
    // Adding a key to a std::map leaves references to its other values valid, so `accounts` can
    // still be used after this call.
    Json& entries = d.collection("journal_entries");
    const char* sources[] = {"sale", "sale", "purchase", "expense", "manual", "sale", "sale", "expense"};
    // The account debited and the one credited, by position in the chart.
    const int debited[] = {0, 1, 3, 9, 0, 1, 0, 10};
    // Read the two arrays by column: pattern 2 debits 3 (Inventory) and credits 4 (Accounts
    // Payable), and pattern 3 debits 9 (Rent) and credits 0 (Cash on Hand). The sources, debits
    // and credits must keep the same length as the modulus below.
    const int credited[] = {7, 7, 4, 0, 6, 7, 7, 1};
    for (int i = 0; i < 24; ++i) {
        const std::string id = "je_" + std::to_string(1001 + i);
        const int k = i % 8;
        // Amounts rise with the index, so each entry can be told apart: 1500 for the first, 2051
        // for the third.
        const double amount = 1500.0 + 275.5 * i;
        const Json& a = accounts[std::size_t(debited[k])];
        const Json& b = accounts[std::size_t(credited[k])];
        // Dates run from 2026-11-01 to 2026-11-24, with a zero added below day 10. Pattern 6 has
        // an empty memo, and the entries at 5 and 13 are voided without a matching reversal entry.
        Json e{{"id", id},
               {"entry_date", "2026-11-" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1)},
               {"memo", k == 4 ? "Owner capital injection" : (k == 6 ? "" : std::string(sources[k]) + " posted automatically")},
               {"source_type", sources[k]},
               {"status", i == 5 || i == 13 ? "voided" : "posted"},
               {"created_at", "2026-11-01T08:00:00Z"},
               {"lines", Json::array({line(id, 1, a, amount, 0, "Till takings"), line(id, 2, b, 0, amount, "")})}};
        entries.push_back(std::move(e));
    }
}

long long accountAt(const Json& accounts, const std::string& id) { return indexOfId(accounts, id); }

void ledgerRoutes(RouteContext& ctx)
{
    // The handlers capture these references, which lead to the service's own data and mutex.
    // Capturing `ctx` would leave them with an object that is gone once registration ends.
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;
    ctx.server.Get(kBase + "/accounting/accounts", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const std::string needle = lower(req.has_param("search") ? req.get_param_value("search") : "");
        Json shown = Json::array();
        // The type is searched too, so "asset" lists the four asset accounts of the seeded chart.
        // Inactive accounts are listed as well.
        for (const Json& a : data.collection("gl_accounts"))
            if (matches(a, needle, {"code", "name", "account_type"}))
                shown.push_back(a);
        const long long pageNo = intParam(req, "page", 1), per = intParam(req, "per", 20);
        reply(res, 200,
              Json{{"accounts", page(shown, pageNo, per)},
                   {"pagination", {{"count", shown.size()}, {"page", pageNo}, {"per", per}}}});
    });
    ctx.server.Get(kBase + "/accounting/journal-entries", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const Json& all = data.collection("journal_entries");
        const std::string status = req.has_param("status") ? req.get_param_value("status") : "";
        Json shown = Json::array();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (status.empty() || it->value("status", "") == status) {
                // Works on a copy, so the stored entry keeps its lines.
                Json summary = *it;
                summary.erase("lines"); // the list carries no lines; the detail does
                shown.push_back(std::move(summary));
            }
        const long long pageNo = intParam(req, "page", 1), per = intParam(req, "per", 20);
        reply(res, 200,
              Json{{"journal_entries", page(shown, pageNo, per)},
                   {"pagination", {{"count", shown.size()}, {"page", pageNo}, {"per", per}}}});
    });
    ctx.server.Get(kBase + R"(/accounting/journal-entries/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const Json& all = data.collection("journal_entries");
        const long long at = indexOfId(all, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Journal entry not found"}});
            return;
        }
        reply(res, 200, all[std::size_t(at)]);
    });
    ctx.server.Post(kBase + "/accounting/journal-entries", [&](const httplib::Request& req, httplib::Response& res) {
        Json body = parseBody(req);
        std::lock_guard lock(mutex);
        // The size is tested last because the checks before it make sure that "lines" exists and
        // is an array.
        if (!body.is_object() || !body.contains("lines") || !body["lines"].is_array() || body["lines"].size() < 2) {
            reply(res, 422, Json{{"error_message", "A journal entry needs at least two lines"}});
            return;
        }
        const Json& accounts = data.collection("gl_accounts");
        // The id is needed now because the line ids are built from it. An entry refused further
        // down has already used its id, which leaves a gap in the numbers.
        const std::string id = newId("je", data.collection("journal_entries"));
        Json lines = Json::array();
        // Sums are kept in whole cents, because adding many decimal amounts as doubles builds up
        // small errors.
        long long debitCents = 0, creditCents = 0;
        for (const Json& l : body["lines"]) {
            // A line that is not an object gets -1 as well, so it is refused in the same way as an
            // unknown account.
            const long long at = l.is_object() ? accountAt(accounts, l.value("gl_account_id", "")) : -1;
            if (at < 0) {
                reply(res, 422, Json{{"error_message", "Unknown account in journal line"}});
                return;
            }
            const double debit = l.value("debit", 0.0), credit = l.value("credit", 0.0);
            // Rounding is needed because 19.99 * 100 can come out just under 1999, and plain
            // truncation would lose a cent.
            debitCents += std::llround(debit * 100);
            creditCents += std::llround(credit * 100);
            lines.push_back(line(id, int(lines.size()) + 1, accounts[std::size_t(at)], debit, credit,
                                 l.value("description", "")));
        }
        // One cent of difference is allowed for split amounts: 1000.00 against three times 333.33
        // is off by 1 and passes, while a difference of 2 is refused.
        if (std::llabs(debitCents - creditCents) > 1) {
            reply(res, 422, Json{{"error_message", "Debits and credits must balance"}});
            return;
        }
        Json e{{"id", id},
               {"entry_date", body.value("entry_date", "")},
               {"memo", body.value("memo", "")},
               {"source_type", "manual"},
               {"status", "posted"},
               {"created_at", nowIso()},
               {"lines", lines}};
        // Nothing is stored before this point, so a refused entry leaves the ledger unchanged.
        data.collection("journal_entries").push_back(e);
        reply(res, 201, e);
    });
    ctx.server.Post(kBase + R"(/accounting/journal-entries/([^/]+)/void)", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        Json& all = data.collection("journal_entries");
        const long long at = indexOfId(all, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Journal entry not found"}});
            return;
        }
        Json& e = all[std::size_t(at)];
        // Stops an entry from being voided, and so reversed, twice. A reversal is itself stored as
        // posted, so it can be voided in turn.
        if (e.value("status", "") != "posted") {
            reply(res, 409, Json{{"error_message", "Only posted entries can be voided"}});
            return;
        }
        // The entry keeps its lines and changes only its status; the reversal below cancels the
        // amounts.
        e["status"] = "voided";
        const std::string id = newId("je", all);
        Json lines = Json::array();
        for (const Json& l : e["lines"]) {
            // The copy keeps the account and description, and the two sides are then swapped: a
            // debit of 1500 with credit 0 becomes a debit of 0 with credit 1500. A balanced entry
            // thus gives a balanced reversal.
            Json r = l;
            r["id"] = id + "_l" + std::to_string(lines.size() + 1);
            r["debit"] = l.value("credit", 0.0);
            r["credit"] = l.value("debit", 0.0);
            lines.push_back(std::move(r));
        }
        // The reversal is dated today rather than on the original's date, and "reversed_entry_id"
        // links it back to the entry it cancels.
        Json reversal{{"id", id},
                      {"entry_date", nowIso().substr(0, 10)},
                      {"memo", "Reversal of " + e.value("id", "")},
                      {"source_type", "reversal"},
                      {"status", "posted"},
                      {"reversed_entry_id", e.value("id", "")},
                      {"created_at", nowIso()},
                      {"lines", lines}};
        all.push_back(std::move(reversal));
        reply(res, 200, e);
    });
}

} // namespace

// Defines a static registrar, so the module is added to routeModules() during static
// initialisation; registerRoutes later calls ledgerRoutes from that list.
DEV_ROUTE_MODULE(accounts, seedLedger, ledgerRoutes);

} // namespace devserver

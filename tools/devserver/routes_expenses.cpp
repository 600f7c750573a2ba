// Expenses and their types: types searched by name, expenses newest first, searched by merchant
// or description and bounded by "start_date" / "end_date" (inclusive days), each carrying its
// type and the account that paid it.
#include "dev_routes.h"

#include <httplib.h>

#include <string>

namespace devserver {

namespace {

// Keeps expense types and expenses in two shared collections and joins them only when a reply is
// built. A stored expense refers to its type and its paying account by id; the embedding step
// looks both up and adds them to a copy, so the stored record does not go stale when a type is
// renamed. The ledger accounts are only read here, both to embed them and to check a new expense.
// The handlers take the context's mutex before they touch the collections, since one reply may
// read three of them.
Json accountEmbed(const DevData& d, const std::string& id)
{
    for (const Json& a : d.collection("gl_accounts"))
        if (a.value("id", "") == id)
            return Json{{"id", id}, {"code", a.value("code", "")}, {"name", a.value("name", "")}};
    return nullptr;
}

// The embedded type follows the type's current name; an unknown type embeds nothing.
Json withEmbeds(DevData& d, Json e)
{
    // The parameter e is a copy, so what is added here goes into the reply and not into the stored
    // expense.
    const long long at = indexOfId(d.collection("expense_types"), e.value("expense_type_id", ""));
    if (at >= 0)
        e["expense_type"] = Json{{"id", e.value("expense_type_id", "")},
                                 {"name", d.collection("expense_types")[std::size_t(at)].value("name", "")}};
    else
        e.erase("expense_type");
    // An account that is not found leaves e as it came, while an unknown type has its key erased
    // above.
    const Json account = accountEmbed(d, e.value("paid_from_account_id", ""));
    if (!account.is_null())
        e["paid_from_account"] = account;
    return e;
}

void seedExpenses(DevData& d)
{
    Json& types = d.collection("expense_types");
    const char* names[][2] = {{"Rent", "Shop rent"}, {"Electricity", "KPLC tokens"}, {"Transport", ""},
                              {"Office Supplies", "Paper, pens, receipt rolls"}, {"Airtime", ""}};
    for (int i = 0; i < 5; ++i)
        types.push_back(Json{{"id", "et_" + std::to_string(i + 1)}, {"name", names[i][0]}, {"description", names[i][1]}});
    Json& expenses = d.collection("expenses");
    const char* merchants[] = {"Naivas Supermarket", "KPLC", "Uber", "Text Book Centre", "Safaricom", ""};
    const char* accounts[] = {"gl_1000", "gl_1010"};
    // With 23 rows, the default page size of 20 leaves 3 for a second page. A blank merchant falls
    // on i = 5, 11 and 17, where the description is filled, so no row lacks both.
    for (int i = 0; i < 23; ++i) {
        // Days run from 1 to 14 and then start again, so the order of adding differs from the
        // order of dates: exp_1014 is dated the 14th and exp_1015 the 1st.
        const int day = 1 + i % 14;
        expenses.push_back(Json{{"id", "exp_" + std::to_string(1001 + i)},
                                {"expense_type_id", "et_" + std::to_string(1 + i % 5)},
                                {"amount", 350.0 + 125.0 * (i % 7)},
                                {"merchant_name", merchants[i % 6]},
                                {"description", i % 3 == 0 ? "" : "Monthly running cost"},
                                {"expense_date", "2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T09:00:00Z"},
                                {"paid_from_account_id", accounts[i % 2]}});
    }
}

// Compares dates as text, which works because year, month and day have fixed widths; that is why
// seeding pads the day with a zero. An empty bound is open.
bool inRange(const Json& e, const std::string& from, const std::string& to)
{
    // Cutting off the time makes the end day inclusive: "2026-12-09T09:00:00Z" sorts after
    // "2026-12-09" as a whole, but its first ten characters equal it.
    const std::string day = e.value("expense_date", "").substr(0, 10);
    return (from.empty() || day >= from) && (to.empty() || day <= to);
}

// A missing parameter and an empty one look the same to the callers, so "start_date=" sets no
// bound.
std::string param(const httplib::Request& req, const char* key)
{
    return req.has_param(key) ? req.get_param_value(key) : "";
}

void expenseRoutes(RouteContext& ctx)
{
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;
    ctx.server.Get(kBase + "/expense-types", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const std::string needle = lower(param(req, "search"));
        Json shown = Json::array();
        for (const Json& t : data.collection("expense_types"))
            if (matches(t, needle, {"name", "description"}))
                shown.push_back(t);
        // The count in the reply is the size of all matches before paging, so a client can work
        // out the number of pages. The local is called pageNo because a variable named page would
        // hide the function page() called next.
        const long long pageNo = intParam(req, "page", 1), per = intParam(req, "per", 20);
        reply(res, 200, Json{{"expense_types", page(shown, pageNo, per)},
                             {"pagination", {{"count", shown.size()}, {"page", pageNo}, {"per", per}}}});
    });
    ctx.server.Post(kBase + "/expense-types", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        // The object test must come first, because value() throws on JSON that is not an object.
        // Once this check has passed, body["name"] below is known to exist.
        if (!body.is_object() || body.value("name", "").empty()) {
            reply(res, 422, Json{{"error_message", "Name is required"}});
            return;
        }
        Json t{{"id", newId("et", data.collection("expense_types"))}, {"name", body["name"]}, {"description", body.value("description", "")}};
        data.collection("expense_types").push_back(t);
        reply(res, 201, t);
    });
    ctx.server.Put(kBase + R"(/expense-types/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        Json& types = data.collection("expense_types");
        const long long at = indexOfId(types, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"error_message", "Expense type not found"}});
            return;
        }
        if (!body.is_object() || body.value("name", "").empty()) {
            reply(res, 422, Json{{"error_message", "Name is required"}});
            return;
        }
        types[std::size_t(at)]["name"] = body["name"];
        // A body without a description clears the stored one; this replaces both fields instead of
        // merging them.
        types[std::size_t(at)]["description"] = body.value("description", "");
        reply(res, 200, types[std::size_t(at)]);
    });
    ctx.server.Delete(kBase + R"(/expense-types/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        Json& types = data.collection("expense_types");
        const long long at = indexOfId(types, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"error_message", "Expense type not found"}});
            return;
        }
        // Expenses of this type stay and keep their expense_type_id; from then on withEmbeds finds
        // no type for them and their replies carry no "expense_type".
        types.erase(types.begin() + at);
        reply(res, 200, Json{{"message", "Expense type deleted"}});
    });

    ctx.server.Get(kBase + "/expenses", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const std::string needle = lower(param(req, "search"));
        const std::string from = param(req, "start_date"), to = param(req, "end_date");
        const Json& all = data.collection("expenses");
        Json shown = Json::array();
        // Walks backwards over the order of adding, so newest means last added, not latest
        // expense_date. The search looks at the stored merchant and description, not at the name
        // of the type.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (matches(*it, needle, {"merchant_name", "description"}) && inRange(*it, from, to))
                shown.push_back(withEmbeds(data, *it));
        const long long pageNo = intParam(req, "page", 1), per = intParam(req, "per", 20);
        reply(res, 200, Json{{"expenses", page(shown, pageNo, per)},
                             {"pagination", {{"count", shown.size()}, {"page", pageNo}, {"per", per}}}});
    });
    ctx.server.Post(kBase + "/expenses", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        if (!body.is_object() || indexOfId(data.collection("expense_types"), body.value("expense_type_id", "")) < 0) {
            reply(res, 422, Json{{"error_message", "Unknown expense type"}});
            return;
        }
        // The embed lookup doubles as the existence check: null means that no account has this id.
        if (accountEmbed(data, body.value("paid_from_account_id", "")).is_null()) {
            reply(res, 422, Json{{"error_message", "Unknown paid-from account"}});
            return;
        }
        // The tests build on each other: the key must exist before it is read, and be a number
        // before it is converted. An amount of 0 is refused, 0.5 passes.
        if (!body.contains("amount") || !body["amount"].is_number() || body["amount"].get<double>() <= 0) {
            reply(res, 422, Json{{"error_message", "Amount must be greater than 0"}});
            return;
        }
        // The whole body is kept, including keys this code does not know. The id is set after the
        // copy, so one sent by the client is overwritten.
        Json e = body;
        e["id"] = newId("exp", data.collection("expenses"));
        if (e.value("expense_date", "").empty())
            e["expense_date"] = nowIso();
        // Stored before the embeds are added; the reply gets them on a copy.
        data.collection("expenses").push_back(e);
        reply(res, 201, withEmbeds(data, e));
    });
    ctx.server.Put(kBase + R"(/expenses/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        Json& all = data.collection("expenses");
        const long long at = indexOfId(all, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"error_message", "Expense not found"}});
            return;
        }
        // The amount is required on each change, even when another field is the one being edited.
        if (!body.is_object() || !body.contains("amount") || !body["amount"].is_number() || body["amount"].get<double>() <= 0) {
            reply(res, 422, Json{{"error_message", "Amount must be greater than 0"}});
            return;
        }
        Json& e = all[std::size_t(at)];
        // Keys missing from the body keep their old value. The paying account is not in the list,
        // so it stays as it was at creation.
        for (const char* key : {"expense_type_id", "amount", "merchant_name", "description", "expense_date"})
            if (body.contains(key))
                e[key] = body[key];
        reply(res, 200, withEmbeds(data, e));
    });
    ctx.server.Delete(kBase + R"(/expenses/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        Json& all = data.collection("expenses");
        const long long at = indexOfId(all, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"error_message", "Expense not found"}});
            return;
        }
        all.erase(all.begin() + at);
        reply(res, 200, Json{{"message", "Expense deleted"}});
    });
}

} // namespace

DEV_ROUTE_MODULE(expenses, seedExpenses, expenseRoutes);

} // namespace devserver

/*
 * Holds what the route handlers share: reading requests, searching and paging JSON arrays, sending
 * replies and giving out ids. The helpers take no lock on the arrays passed to them, so a handler
 * must hold the context's mutex while it uses them on stored records. Two pieces of state live
 * here for the whole process: the set of taken ids, which has its own mutex, and the list of route
 * modules, which registrars fill during static initialisation.
 */
#include "dev_routes.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>
#include <set>

namespace devserver {

const std::string kBase = "/api/v1";

std::string nowIso()
{
    auto t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // Requests are served on several threads, and gmtime_r fills the caller's struct where gmtime
    // would share one static buffer.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string lower(std::string s)
{
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

void reply(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

long long intParam(const httplib::Request& req, const char* key, long long def)
{
    if (!req.has_param(key))
        return def;
    try {
        // Leading digits are enough, so "12abc" gives 12; text without a number or a value out of
        // range throws and falls back to `def`.
        return std::stoll(req.get_param_value(key));
    } catch (...) {
        return def;
    }
}

Json page(const Json& all, long long pageNo, long long size)
{
    Json out = Json::array();
    if (pageNo < 1)
        pageNo = 1;
    if (size < 1)
        size = 20;
    // Page 2 of size 20 covers indexes 20 to 39; a page past the end comes back empty.
    size_t start = size_t((pageNo - 1) * size);
    for (size_t i = start; i < all.size() && i < start + size_t(size); ++i)
        out.push_back(all[i]);
    return out;
}

bool matches(const Json& item, const std::string& needle, std::initializer_list<const char*> keys)
{
    if (needle.empty())
        return true;
    for (const char* k : keys) {
        auto it = item.find(k);
        if (it != item.end() && it->is_string() && lower(it->get<std::string>()).find(needle) != std::string::npos)
            return true;
    }
    return false;
}

// Today's and this month's date prefixes ("yyyy-MM-dd", "yyyy-MM") in UTC.
std::pair<std::string, std::string> todayAndMonth()
{
    std::string now = nowIso();
    return {now.substr(0, 10), now.substr(0, 7)};
}


Json parseBody(const httplib::Request& req)
{
    // With exceptions off, bad JSON gives a discarded value, for which is_object() is false.
    return Json::parse(req.body, nullptr, false);
}

namespace {

// Ids are only ever added to the set, which keeps a deleted record's id from being given again.
struct TakenIds {
    std::mutex mutex;
    std::set<std::string> ids;
    long long next = 1;
};

TakenIds& takenIds()
{
    static TakenIds taken;
    return taken;
}

void collectIds(const Json& value, std::set<std::string>& into)
{
    if (value.is_object()) {
        if (const auto it = value.find("id"); it != value.end() && it->is_string())
            into.insert(it->get<std::string>());
        for (const Json& member : value)
            collectIds(member, into);
    } else if (value.is_array()) {
        for (const Json& element : value)
            collectIds(element, into);
    }
}

} // namespace

std::string newId(const std::string& prefix, const Json& all)
{
    TakenIds& taken = takenIds();
    std::lock_guard lock(taken.mutex);
    for (const Json& record : all)
        if (record.is_object() && record.contains("id") && record["id"].is_string())
            taken.ids.insert(record["id"].get<std::string>());
    for (;;) {
        // One counter serves all prefixes, so "sup_1" may be followed by "je_2"; a number whose id
        // is already in the set is skipped.
        std::string id = prefix + "_" + std::to_string(taken.next++);
        if (taken.ids.insert(id).second)
            return id;
    }
}

void reserveIds(const Json& records)
{
    TakenIds& taken = takenIds();
    std::lock_guard lock(taken.mutex);
    collectIds(records, taken.ids);
}

long long indexOfId(const Json& all, const std::string& id)
{
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].is_object() && all[i].value("id", "") == id)
            return (long long)i;
    return -1;
}

long long nextNumber(const Json& all, const char* numberKey, long long floor)
{
    // With a floor of 1000, an empty array gives 1001 and a highest number of 1003 gives 1004.
    long long top = floor;
    for (const Json& record : all)
        top = std::max(top, record.value(numberKey, 0LL));
    return top + 1;
}

void replyNewestFirst(const httplib::Request& req, httplib::Response& res, const Json& all, const char* listKey,
                      bool byStatus)
{
    const std::string status = byStatus && req.has_param("status") ? req.get_param_value("status") : "";
    Json shown = Json::array();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (status.empty() || it->value("status", "") == status)
            shown.push_back(*it);
    const long long pageNo = intParam(req, "page", 1), per = intParam(req, "per", 20);
    // The count covers the records that passed the filter, not just the page sent.
    reply(res, 200,
          Json{{listKey, page(shown, pageNo, per)},
               {"pagination", {{"count", shown.size()}, {"page", pageNo}, {"per", per}}}});
}

bool hasItems(const Json& body)
{
    return body.is_object() && body.contains("items") && body["items"].is_array() && !body["items"].empty();
}

Json numberedItems(const Json& lines, const std::string& prefix, long long number)
{
    Json items = Json::array();
    for (const Json& line : lines) {
        Json item = line;
        item["id"] = prefix + "_" + std::to_string(number) + "_" + std::to_string(items.size() + 1);
        items.push_back(std::move(item));
    }
    return items;
}

// The pointer goes into `all`, so use it before the array grows or loses an element. The route's
// pattern needs a capture group for the id.
Json* recordOrNotFound(const httplib::Request& req, httplib::Response& res, Json& all, const std::string& noun)
{
    const long long at = indexOfId(all, req.matches[1].str());
    if (at < 0) {
        reply(res, 404, Json{{"message", noun + " not found"}});
        return nullptr;
    }
    return &all[std::size_t(at)];
}

void deleteOrNotFound(const httplib::Request& req, httplib::Response& res, Json& all, const std::string& noun)
{
    const long long at = indexOfId(all, req.matches[1].str());
    if (at < 0) {
        reply(res, 404, Json{{"message", noun + " not found"}});
        return;
    }
    all.erase(all.begin() + at);
    reply(res, 200, Json{{"message", noun + " deleted"}});
}

void copyKeys(Json& record, const Json& body, std::initializer_list<const char*> keys)
{
    if (!body.is_object())
        return;
    // A key present with null overwrites the stored value; an absent key leaves it alone.
    for (const char* key : keys)
        if (body.contains(key))
            record[key] = body[key];
}

// The local static is built on the first call, so registrars in other files can add to it whatever
// the order of their static initialisers.
std::vector<RouteModule>& routeModules()
{
    static std::vector<RouteModule> modules;
    return modules;
}

} // namespace devserver

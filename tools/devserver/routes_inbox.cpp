// The inbox: messages of every topic and entity type, from a minute to a few weeks old, some
// read; the three lists by filter, paged, and marking one read (which the dashboard's unread
// count follows).
#include "dev_routes.h"

#include <httplib.h>

#include <ctime>
#include <string>

namespace devserver {

namespace {

// Seeds a shared list of messages with times counted back from the moment of seeding, so their
// ages look the same whenever the server starts. The lists are served in stored order without
// sorting; they come out newest first because seeding adds messages with growing age. A message is
// unread while its read_at is null, and the unread total kept beside the list is recounted after
// seeding and after each marking, under the context's mutex.
std::string isoAgo(long long seconds)
{
    const std::time_t t = std::time(nullptr) - std::time_t(seconds);
    std::tm tm{};
    // Converts to UTC, which the literal Z in the format below promises; local time would shift
    // the ages by the zone offset.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

int unreadCount(const Json& all)
{
    int n = 0;
    // A missing read_at counts as unread, like a null one. The default is a Json and not a string
    // because converting a stored null to a string would throw.
    for (const Json& m : all)
        n += m.value("read_at", Json()).is_null() ? 1 : 0;
    return n;
}

void seedInbox(DevData& d)
{
    Json& all = d.collection("messages");
    // Ids follow the size of the list, so on an empty list they run from msg_1 to msg_26. Calls
    // must stay in order of growing age, since nothing sorts the list later.
    const auto add = [&](const char* sender, const char* subject, const char* body, const char* topic,
                         const char* type, Json data, long long ago, bool read) {
        Json m{{"id", "msg_" + std::to_string(all.size() + 1)},
               {"sender", sender},
               {"subject", subject},
               {"body", body},
               {"message_type", "NOTIFICATION"}};
        // A null topic or type is stored as an explicit JSON null, so the key is present in each
        // seeded message. The test also avoids building a string from a null pointer.
        m["topic"] = topic ? Json(topic) : Json(nullptr);
        m["entity_type"] = type ? Json(type) : Json(nullptr);
        m["entity_data"] = data.is_null() ? Json(nullptr) : data;
        // A read message was read one minute after it was created, so its age must be at least 60
        // seconds or read_at would lie in the future.
        m["read_at"] = read ? Json(isoAgo(ago - 60)) : Json(nullptr);
        m["created_at"] = isoAgo(ago);
        all.push_back(std::move(m));
    };
    // The last item has no quantity, yet the subtotals still add up: 460 + 210 + 380 = 1050.
    add("Online Store", "New order #1042 from Amina Otieno", "Amina Otieno placed an order for 3 items.\nPay on delivery.",
        "CUSTOMER_ORDER", "ORDER",
        Json::parse(R"({"order_number": 1042, "status": "pending_payment", "items": [
            {"name": "Sugar 2kg", "quantity": 2, "subtotal": 460.0},
            {"name": "Maize Flour 2kg", "quantity": 1, "subtotal": 210.0},
            {"name": "Cooking Oil 1L", "subtotal": 380.0}], "total": 1050.0})"),
        40, false);
    add("Online Store", "Order #1038 shipped", "The rider collected order #1038.", "ORDER_STATUS_UPDATE", "ORDER",
        Json::parse(R"({"sale_number": "S-1038", "status": "shipped", "total": 2300})"), 50 * 60, false);
    add("Stock Monitor", "Low stock: Royco Cubes", "Royco Cubes is below its minimum level.", "LOW_STOCK", "PRODUCT",
        Json::parse(R"({"name": "Royco Cubes 12s", "sku": "RC-012", "stock": 4, "min_stock_level": 10})"), 5 * 3600,
        false);
    // The data mixes text, a number, a boolean and a nested object, so a client that shows
    // arbitrary fields meets each kind.
    add("KRA", "eTIMS device certificate renewal", "Renew the device certificate before the end of the month.",
        "KRA_NOTICE", "ETIMS_NOTICE",
        Json::parse(R"({"notice_id": "KRA-2026-118", "due_date": "2026-12-31", "penalty": 5.0, "urgent": true,
                        "details": {"office": "Nairobi"}})"),
        2 * 86400, true);
    add("Accounts", "Invoice INV-0042 is due", "Invoice INV-0042 for Duka la Mama Njeri falls due tomorrow.",
        "PAYMENT_DUE", "INVOICE", Json::parse(R"({"invoice_number": "INV-0042", "balance": 1200, "sale_id": "s_42"})"),
        4 * 86400, true);
    add("Orvanta", "Welcome to your inbox", "Notifications about orders, stock and KRA notices arrive here.", nullptr,
        nullptr, Json::object(), 12 * 86400, true);
    add("Orvanta", "Scheduled maintenance on Sunday", "The service pauses on Sunday night for about two hours.",
        "SYSTEM_NOTICE", nullptr, Json::parse(R"({"starts_at": "Sunday 02:00", "duration_hours": 2, "affects_till": false})"),
        13 * 86400, true);
    add("Stock Monitor", "Low stock: Kimbo 1kg", "Kimbo 1kg is running low.", "LOW_STOCK", "PRODUCT",
        Json::parse(R"({"name": "Kimbo 1kg", "sku": "KB-1", "stock": 2, "min_stock_level": null})"), 20 * 86400, false);
    // Eighteen more make 26 messages, which gives a second page of 6 at the default size. The
    // c_str() pointer is good until the call ends, and add copies the text before that.
    for (int n = 0; n < 18; ++n)
        add("Online Store", ("Order #" + std::to_string(1000 + n) + " delivered").c_str(),
            "The customer confirmed delivery.", "ORDER_STATUS_UPDATE", "ORDER",
            Json{{"order_number", 1000 + n}, {"status", "delivered"}, {"total", 150.0 * (n + 1)}},
            (21 + n) * 86400LL, n % 3 == 0);
    // Must follow the last add. On an empty list the result is 16: 4 of the first 8 messages and
    // 12 of these 18.
    d.unreadMessages = unreadCount(all);
}

void inboxRoutes(RouteContext& ctx)
{
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;
    // Builds one handler per filter: 0 takes all messages, 1 the unread, 2 the read. The number is
    // captured by value because the parameter is gone once list returns.
    const auto list = [&](int which) {
        return [&, which](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            Json shown = Json::array();
            for (const Json& m : data.collection("messages")) {
                const bool unread = m.value("read_at", Json()).is_null();
                if (which == 0 || (which == 1 && unread) || (which == 2 && !unread))
                    shown.push_back(m);
            }
            const long long pageNo = intParam(req, "page", 1), per = intParam(req, "per", 20);
            reply(res, 200,
                  Json{{"messages", page(shown, pageNo, per)},
                       {"pagination", {{"count", shown.size()}, {"page", pageNo}, {"per", per}}}});
        };
    };
    ctx.server.Get(kBase + "/messages", list(0));
    ctx.server.Get(kBase + "/messages/unread", list(1));
    ctx.server.Get(kBase + "/messages/read", list(2));
    ctx.server.Put(kBase + R"(/messages/([^/]+)/read)", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        Json& all = data.collection("messages");
        const long long i = indexOfId(all, req.matches[1].str());
        if (i < 0) {
            reply(res, 404, Json{{"error_message", "Message not found"}});
            return;
        }
        // Marking a message twice keeps the time of the first reading.
        if (all[std::size_t(i)].value("read_at", Json()).is_null())
            all[std::size_t(i)]["read_at"] = nowIso();
        // Counted afresh instead of lowered by one, so a repeated request cannot make the total
        // drift.
        data.unreadMessages = unreadCount(all);
        reply(res, 200, all[std::size_t(i)]);
    });
}

} // namespace

DEV_ROUTE_MODULE(inbox, seedInbox, inboxRoutes);

} // namespace devserver

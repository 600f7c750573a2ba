// The stand-in's suppliers: the list, paged and searched by name, PIN, e-mail and phone, and
// adding, editing and deleting one.
#include "dev_routes.h"

#include <httplib.h>

namespace devserver {

namespace {

void seedSuppliers(DevData& data)
{
    // The columns are name, PIN, e-mail, phone and notes, and the loop below picks keys by
    // position, so a column can't be moved alone. An empty text means the supplier has no such
    // field.
    static const char* const rows[][5] = {
        {"Bidco Africa", "P051100001A", "orders@bidco-africa.co.ke", "+254 709 100 100", "Cooking oil and soap; delivers Tuesdays"},
        {"Brookside Dairy", "P051100002B", "sales@brookside.co.ke", "+254 719 200 200", "Milk collected daily before 7 am"},
        {"Kenchic Ltd", "P051100003C", "trade@kenchic.com", "+254 722 300 300", ""},
        {"Unga Group", "P051100004D", "", "+254 733 400 400", "Maize flour; minimum order 20 bales"},
        {"Mumias Sugar", "", "info@mumias-sugar.com", "", ""},
        {"Coca-Cola Beverages Africa", "P051100006F", "ke.orders@ccba.africa", "+254 711 600 600",
         "Crates returned on the next delivery. Deposit of Ksh 500 per crate is refunded."},
        {"Ketepa Tea", "P051100007G", "orders@ketepa.com", "+254 720 700 700", ""},
        {"Supa Loaf Bakers", "P051100008H", "", "+254 701 800 800", "Bread delivered 5:30 am"},
        {"PZ Cussons EA", "P051100009J", "customer.care@pzcussons.co.ke", "+254 722 900 900", ""},
        {"Upfield Kenya", "P051100010K", "orders@upfield.co.ke", "", "Blue Band and Rama"},
        {"Menengai Oil Refineries", "P051100011L", "sales@menengai.co.ke", "+254 712 110 110", ""},
        {"Capwell Industries", "P051100012M", "", "+254 722 120 120", "Pishori rice, 25 kg bags"},
        {"Highlands Water", "P051100013N", "orders@highlandswater.co.ke", "+254 733 130 130", ""},
        {"Nairobi Packaging Supplies", "", "", "+254 700 140 140", "Paper bags and till rolls"},
        {"Eldoret Grain Millers", "P051100015Q", "info@eldoretgrain.co.ke", "", ""},
        {"Mombasa Maize Millers", "P051100016R", "trade@mmm.co.ke", "+254 741 160 160", ""},
        {"Kevian Kenya", "P051100017S", "sales@kevian.co.ke", "+254 722 170 170", "Juices and water"},
        {"Twiga Foods", "P051100018T", "hello@twiga.com", "+254 709 180 180", "Fresh produce on order"},
    };
    Json& all = data.collection("suppliers");
    int n = 0;
    for (const auto& r : rows) {
        ++n;
        // The number is padded to two digits: the first row becomes "sup_01" and the last
        // "sup_18". Ids follow from the position, so inserting a row in the middle renumbers those
        // after it.
        Json s{{"id", "sup_" + std::string(n < 10 ? "0" : "") + std::to_string(n)}, {"name", r[0]}};
        // Starts at 1 because the name is already set. Empty columns are skipped, so Mumias Sugar
        // ends up with an e-mail but no PIN, phone or notes key.
        for (int k = 1; k < 5; ++k)
            if (*r[k])
                s[k == 1 ? "pin_number" : k == 2 ? "email" : k == 3 ? "phone_number" : "notes"] = r[k];
        // The row number also serves as the day of January, so the fifth row gets 2026-01-05. Past
        // 31 rows the dates would no longer exist.
        s["created_at"] = "2026-01-" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "T08:00:00Z";
        all.push_back(std::move(s));
    }
}

// The optional fields, shared by the check and by both writing routes: a key added here is
// checked, stored and updated without further change. The search and the seed rows name their keys
// themselves.
const char* const kKeys[] = {"pin_number", "email", "phone_number", "notes"};

// On false the 422 reply has already been written, so the caller must return at once and write
// nothing more.
bool validBody(const Json& body, httplib::Response& res)
{
    // The order matters: a constant object must not be indexed with a key it lacks, so `contains`
    // has to come before the reads.
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string() || body["name"].get<std::string>().empty()) {
        reply(res, 422, Json{{"message", "name is required"}});
        return false;
    }
    // A key may be left out, but if it is there it must be a text: null is refused too, and a
    // client empties a field by sending "".
    for (const char* key : kKeys)
        if (body.contains(key) && !body[key].is_string()) {
            reply(res, 422, Json{{"message", std::string(key) + " must be a text"}});
            return false;
        }
    return true;
}

void supplierRoutes(RouteContext& ctx)
{
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;

    ctx.server.Get(kBase + "/suppliers", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const std::string needle = lower(req.get_param_value("search"));
        Json found = Json::array();
        // Suppliers come in stored order, so one just added is on the last page, not the first.
        for (const auto& s : data.collection("suppliers"))
            if (matches(s, needle, {"name", "pin_number", "email", "phone_number"}))
                found.push_back(s);
        const long long per = intParam(req, "per", 15);
        const long long pageNo = intParam(req, "page", 1);
        reply(res, 200,
              Json{{"suppliers", page(found, pageNo, per)},
                   {"pagination", Json{{"count", found.size()}, {"page", pageNo}, {"per", per}}}});
    });

    ctx.server.Post(kBase + "/suppliers", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        // Checked before the lock is taken, since it touches only this request and its reply; the
        // lock is then held just for the work on the store.
        if (!validBody(body, res))
            return;
        std::lock_guard lock(mutex);
        // The name can be read without a test because validBody has passed it.
        Json s{{"id", newId("sup", data.collection("suppliers"))}, {"name", body["name"]}};
        for (const char* key : kKeys)
            if (body.contains(key))
                s[key] = body[key];
        s["created_at"] = nowIso();
        data.collection("suppliers").push_back(s);
        reply(res, 201, Json{{"data", s}});
    });

    // The id is one path segment here: an id with a slash in it wouldn't match this pattern.
    ctx.server.Put(kBase + R"(/suppliers/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        if (!validBody(body, res))
            return;
        std::lock_guard lock(mutex);
        Json& all = data.collection("suppliers");
        // The body has been judged by now, so a bad body for an unknown id answers 422, not 404.
        const long long at = indexOfId(all, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Supplier not found"}});
            return;
        }
        Json& s = all[std::size_t(at)];
        s["name"] = body["name"];
        // Keys that weren't sent keep their value, and an empty text replaces it. Sending a name
        // and "email": "" blanks the e-mail and leaves phone, PIN and notes alone; id and creation
        // time never change here.
        for (const char* key : kKeys)
            if (body.contains(key))
                s[key] = body[key];
        reply(res, 200, Json{{"data", s}});
    });

    ctx.server.Delete(kBase + R"(/suppliers/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        Json& all = data.collection("suppliers");
        const long long at = indexOfId(all, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Supplier not found"}});
            return;
        }
        // Looked through before the erase, as a purchase order holds its supplier by id and would
        // otherwise point at nothing. One match is enough to refuse. An order without a vendor
        // compares as "", which can't equal an id of at least one character.
        for (const auto& p : data.collection("purchases"))
            if (p.value("vendor_id", "") == req.matches[1].str()) {
                reply(res, 409, Json{{"message", "This supplier has purchase orders and cannot be deleted."}});
                return;
            }
        // The index found above still holds, because the lock has not been released since.
        all.erase(all.begin() + at);
        reply(res, 200, Json{{"message", "Supplier deleted"}});
    });
}

} // namespace

} // namespace devserver

DEV_ROUTE_MODULE(suppliers, devserver::seedSuppliers, devserver::supplierRoutes);

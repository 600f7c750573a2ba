// The settings screen's resources: the tax categories, the organisation's own record with its
// eTIMS identifiers, and the organisation settings (the list itself is served by the core routes).
#include "dev_routes.h"

#include <httplib.h>

namespace devserver {

namespace {

void seed(DevData& d)
{
    // Bound by reference so the rows land in the store itself; a copy would be lost on return. The
    // tax-categories route reads the same collection name, so the two must change together.
    Json& taxes = d.collection("tax_categories");
    taxes.push_back(Json{{"id", "tax_a"}, {"name", "Standard Rate"}, {"code", "A"}, {"percentage", 16}});
    taxes.push_back(Json{{"id", "tax_b"}, {"name", "Zero Rated"}, {"code", "B"}, {"percentage", 0}});
    taxes.push_back(Json{{"id", "tax_c"}, {"name", "Reduced Rate (Petroleum)"}, {"code", "C"}, {"percentage", 8}});
    // The percentage is a signed number: this row is below zero, so a reader of the list can't
    // assume a range of 0 to 100.
    taxes.push_back(Json{{"id", "tax_e"}, {"name", "Relief Adjustment"}, {"code", "E"}, {"percentage", -2}});

    // The record the sign-in reply already carries, completed; it answers "phone" only, as
    // older accounts do, so the client must read that key and send it back as "phone_number".
    Json& org = d.organization;
    // Keys are set one by one, so whatever else the record holds stays; a key already present is
    // overwritten.
    org["address"] = "Tom Mboya Street 14, Nairobi";
    org["contact_person"] = "Amina Wanjiru";
    org["etims_branch_id"] = "00";
    org["etims_device_serial_number"] = "KRACU0100001234";
}

// The text value of `key` in `body`, or nullptr when it is missing or not a text.
const Json* textField(const Json& body, const char* key)
{
    // The pointer leads into `body`, so it is good only while that object lives unchanged; the
    // handlers copy the value out before they return. An empty text still counts as a text, so a
    // caller that needs content must test for it too.
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? &*it : nullptr;
}

void routes(RouteContext& ctx)
{
    // Pointers, copied into each handler: the context itself lives only during registration.
    DevData* data = &ctx.data;
    // The data and the mutex must outlive the server: handlers run on its worker threads long
    // after this function has returned, and each takes the lock before touching the data.
    std::mutex* mutex = &ctx.mutex;

    ctx.server.Get(kBase + "/tax-categories", [data, mutex](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(*mutex);
        reply(res, 200, Json{{"tax_categories", data->collection("tax_categories")}});
    });

    ctx.server.Get(kBase + "/organizations/me", [data, mutex](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(*mutex);
        reply(res, 200, data->organization);
    });

    // A partial update around one required field: the name must come with each request, the others
    // only when they change.
    ctx.server.Put(kBase + "/organizations/me", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(*mutex);
        const Json* name = body.is_object() ? textField(body, "name") : nullptr;
        // Tested before the first write, so a refused request leaves the record as it was.
        if (!name || name->get<std::string>().empty()) {
            reply(res, 422, Json{{"message", "The organization name is required"}});
            return;
        }
        Json& org = data->organization;
        org["name"] = *name;
        // A key that is missing or not a text is passed over and keeps its old value, while an
        // empty text overwrites it. With {"name":"A","email":"","address":5} the e-mail becomes
        // empty and the address stays.
        for (const char* key : {"email", "address", "contact_person"})
            if (const Json* value = textField(body, key))
                org[key] = *value;
        if (const Json* phone = textField(body, "phone_number"))
            org["phone"] = *phone; // stored under the key this record answers with
        reply(res, 200, org);
    });

    ctx.server.Get(kBase + R"(/organization-settings/key/(.+))",
                   [data, mutex](const httplib::Request& req, httplib::Response& res) {
                       std::lock_guard lock(*mutex);
                       const std::string key = req.matches[1];
                       // The first match answers. New settings are appended, so of two with the
                       // same key the earlier one is served. A setting without a key compares as
                       // "", which can't match, since the pattern demands at least one character.
                       for (const auto& s : data->orgSettings)
                           if (s.value("key", "") == key) {
                               reply(res, 200, s);
                               return;
                           }
                       reply(res, 404, Json{{"message", "Setting not found"}});
                   });

    ctx.server.Post(kBase + "/organization-settings", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(*mutex);
        const Json* key = body.is_object() ? textField(body, "key") : nullptr;
        if (!key || key->get<std::string>().empty()) {
            reply(res, 422, Json{{"message", "The setting key is required"}});
            return;
        }
        // The id is drawn from the collection before the row is added, both under one lock, so two
        // posts at once can't work from the same state.
        Json setting{{"id", newId("set", data->orgSettings)}, {"key", *key}, {"data_type", body.value("data_type", "text")}};
        // Without a text here the setting is stored with no "value_text" at all, so readers must
        // allow for the key being absent.
        if (const Json* value = textField(body, "value_text"))
            setting["value_text"] = *value;
        data->orgSettings.push_back(setting);
        reply(res, 201, setting);
    });

    // Ids arrive percent-decoded and may hold "/", so the rest of the path is the id.
    ctx.server.Put(kBase + R"(/organization-settings/(.+))", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(*mutex);
        // The id is looked up before the body is judged: an unknown id answers 404 even when the
        // body is unusable too.
        const long long at = indexOfId(data->orgSettings, req.matches[1]);
        if (at < 0) {
            reply(res, 404, Json{{"message", "Setting not found"}});
            return;
        }
        const Json* value = body.is_object() ? textField(body, "value_text") : nullptr;
        if (!value) {
            reply(res, 422, Json{{"message", "value_text is required"}});
            return;
        }
        Json& setting = data->orgSettings[size_t(at)];
        // Only the value changes; id, key and data type stay as they were created. An empty text
        // is accepted and clears the value.
        setting["value_text"] = *value;
        reply(res, 200, setting);
    });

    ctx.server.Delete(kBase + R"(/organization-settings/(.+))",
                      [data, mutex](const httplib::Request& req, httplib::Response& res) {
                          std::lock_guard lock(*mutex);
                          const long long at = indexOfId(data->orgSettings, req.matches[1]);
                          if (at < 0) {
                              reply(res, 404, Json{{"message", "Setting not found"}});
                              return;
                          }
                          // The index is still right because the lock has been held since the
                          // lookup. Erasing moves later settings down by one, so an index must not
                          // be kept from one request to the next.
                          data->orgSettings.erase(data->orgSettings.begin() + at);
                          reply(res, 200, Json{{"message", "Setting deleted"}});
                      });

    ctx.server.Put(kBase + "/organizations/me/etims", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(*mutex);
        // No single field is required here, so an empty object passes and gets the unchanged
        // record back with 200; only a body that is not an object is refused.
        if (!body.is_object()) {
            reply(res, 400, Json{{"message", "Invalid request body"}});
            return;
        }
        Json& org = data->organization;
        // These keys live in the same record that /organizations/me serves, so a change shows
        // there at once. The PUT on that path leaves them alone, which makes this the route that
        // edits them.
        for (const char* key : {"pin", "etims_branch_id", "etims_device_serial_number"})
            if (const Json* value = textField(body, key))
                org[key] = *value;
        reply(res, 200, org);
    });
}

} // namespace

} // namespace devserver

// The macro stands outside the namespace, hence the qualified names. Both functions have internal
// linkage, so this line must stay in the same file as they do.
DEV_ROUTE_MODULE(settings, devserver::seed, devserver::routes);

// The stand-in's colour writes: add, edit and delete over the colours the products routes list.
// The hex code is stored as sent, unchecked, as the real service does.
#include "dev_routes.h"

#include <httplib.h>

namespace devserver {

namespace {

// Registers handlers that add, change and remove entries in the shared "colors" collection. Bodies
// are parsed before the mutex is taken; lookup, change and reply then run under it. Adding and
// editing share one name check, which has to pass before the name is read from the body. The seed
// hook is empty because this module contributes no colours of its own.
void seedNothing(DevData&) {}

bool hasName(const Json& body)
{
    // The tests run left to right, so the text is read only once it is known to be a string; a
    // name made of spaces alone is refused.
    return body.is_object() && body.contains("name") && body["name"].is_string() &&
           body["name"].get<std::string>().find_first_not_of(' ') != std::string::npos;
}

void colorRoutes(RouteContext& ctx)
{
    // The handlers outlive this call, so they work on the context's data and mutex through
    // references.
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;

    ctx.server.Post(kBase + "/colors", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        if (!hasName(body)) {
            reply(res, 422, Json{{"message", "name is required"}});
            return;
        }
        // The id is worked out before the new colour joins the list, and under the same lock.
        Json c{{"id", newId("col", data.collection("colors"))}, {"name", body["name"]}, {"hex_code", body.value("hex_code", "")}, {"created_at", nowIso()}};
        data.collection("colors").push_back(c);
        reply(res, 201, Json{{"data", c}});
    });

    ctx.server.Put(kBase + R"(/colors/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        Json& colors = data.collection("colors");
        const long long at = indexOfId(colors, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Color not found"}});
            return;
        }
        if (!hasName(body)) {
            reply(res, 422, Json{{"message", "name is required"}});
            return;
        }
        colors[size_t(at)]["name"] = body["name"];
        // A body with only a name resets the hex code to empty text; the creation time is left
        // alone.
        colors[size_t(at)]["hex_code"] = body.value("hex_code", "");
        reply(res, 200, Json{{"data", colors[size_t(at)]}});
    });

    ctx.server.Delete(kBase + R"(/colors/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        Json& colors = data.collection("colors");
        const long long at = indexOfId(colors, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Color not found"}});
            return;
        }
        // Erasing shifts later colours down, so an index found earlier is valid only while the
        // lock is held.
        colors.erase(colors.begin() + at);
        reply(res, 200, Json{{"message", "Color deleted"}});
    });
}

} // namespace

} // namespace devserver

DEV_ROUTE_MODULE(colors, devserver::seedNothing, devserver::colorRoutes);

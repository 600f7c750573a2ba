// The stand-in's category writes: add, edit and delete over the shop's category list (the list
// itself is served with the core routes).
#include "dev_routes.h"

#include <httplib.h>

namespace devserver {

namespace {

// Registers three handlers that change the category list in memory, which they share with the rest
// of the server through the context. A request body is parsed first, then the mutex is taken, and
// the id lookup, the change and the reply all happen under that one lock. Names are vetted by one
// helper, which signals a missing or blank name by an empty string. No categories are seeded here,
// so the seed hook does nothing.
void seedNothing(DevData&) {}

// The name and description of a category body; an empty text when the name is missing or blank.
std::string nameOf(const Json& body)
{
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string())
        return {};
    const std::string name = body["name"].get<std::string>();
    // Only an all-space name becomes empty; " Tea " is kept with its spaces, since nothing is
    // trimmed.
    return name.find_first_not_of(' ') == std::string::npos ? std::string() : name;
}

void categoryRoutes(RouteContext& ctx)
{
    // Handlers run after this function has returned, so they must reach the context's own objects,
    // not local copies.
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;

    ctx.server.Post(kBase + "/categories", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        const std::string name = nameOf(body);
        if (name.empty()) {
            reply(res, 422, Json{{"message", "name is required"}});
            return;
        }
        // The id is drawn from the list under the same lock as the append, so two simultaneous
        // posts cannot work from the same state.
        Json c{{"id", newId("cat", data.categories)}, {"name", name}, {"description", body.value("description", "")}};
        data.categories.push_back(c);
        reply(res, 201, Json{{"data", c}});
    });

    ctx.server.Put(kBase + R"(/categories/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        const long long at = indexOfId(data.categories, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Category not found"}});
            return;
        }
        // An unknown id is answered first, so it gives 404 even when the name is missing too.
        const std::string name = nameOf(body);
        if (name.empty()) {
            reply(res, 422, Json{{"message", "name is required"}});
            return;
        }
        Json& c = data.categories[size_t(at)];
        c["name"] = name;
        // An omitted description is stored as empty text and does not keep its old value.
        c["description"] = body.value("description", "");
        reply(res, 200, Json{{"data", c}});
    });

    ctx.server.Delete(kBase + R"(/categories/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const long long at = indexOfId(data.categories, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Category not found"}});
            return;
        }
        data.categories.erase(data.categories.begin() + at);
        reply(res, 200, Json{{"message", "Category deleted"}});
    });
}

} // namespace

} // namespace devserver

DEV_ROUTE_MODULE(categories, devserver::seedNothing, devserver::categoryRoutes);

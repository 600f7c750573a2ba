// The stand-in's stock adjustments: the list, paged and searched, and recording one, which
// changes the product's stock (a correction sets it).
#include "dev_routes.h"

#include <httplib.h>

#include <cmath>

namespace devserver {

namespace {

// The module macro is given a seeding function as well as a routes function; this one adds
// nothing, so the history grows from what is posted.
void seedNothing(DevData&) {}

void adjustmentRoutes(RouteContext& ctx)
{
    // The handlers capture by reference, so they must name these two, which are bound to the
    // lasting objects, and not `ctx`, which is gone once registration ends.
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;

    ctx.server.Get(kBase + "/stock-adjustments", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const std::string needle = lower(req.get_param_value("search"));
        Json found = Json::array();
        const Json& all = data.collection("stock_adjustments");
        // Rows are appended as they are recorded, so walking backwards gives the order. The
        // product name sits one level down, inside "product", and is therefore tested apart from
        // the top-level keys.
        for (auto it = all.rbegin(); it != all.rend(); ++it) // newest first
            if (needle.empty() || lower((*it)["product"].value("name", "")).find(needle) != std::string::npos ||
                matches(*it, needle, {"reason", "notes"}))
                found.push_back(*it);
        const long long per = intParam(req, "per", 20);
        const long long pageNo = intParam(req, "page", 1);
        // The count is taken from all matches before paging: 45 matches at 20 a page report 45,
        // not the rows sent.
        reply(res, 200,
              Json{{"adjustments", page(found, pageNo, per)},
                   {"pagination", Json{{"count", found.size()}, {"page", pageNo}, {"per", per}}}});
    });

    ctx.server.Post(kBase + "/stock-adjustments", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        if (!body.is_object() || !body.contains("product_id") || !body["product_id"].is_string()) {
            reply(res, 422, Json{{"message", "product_id is required"}});
            return;
        }
        // Product, type, quantity and resulting stock are each checked before anything is written,
        // so a refusal changes neither the stock nor the history.
        const long long at = indexOfId(data.products, body["product_id"].get<std::string>());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Product not found"}});
            return;
        }
        const std::string type = body.value("type", "");
        if (type != "ADDITION" && type != "REMOVAL" && type != "CORRECTION") {
            reply(res, 422, Json{{"message", "Unknown adjustment type " + type}});
            return;
        }
        if (!body.contains("quantity") || !body["quantity"].is_number() || !(body["quantity"].get<double>() > 0)) {
            reply(res, 422, Json{{"message", "quantity must be greater than 0"}});
            return;
        }
        Json& product = data.products[size_t(at)];
        const double quantity = body["quantity"].get<double>();
        const long long before = product.value("stock", 0LL);
        // Stock is kept in whole units, and halves round away from zero, while the row keeps the
        // quantity as sent. Removing 2.5 from 10 takes off 3 and leaves 7, with 2.5 in the
        // history.
        const long long amount = std::llround(quantity);
        // With 10 in stock and an amount of 4, an addition gives 14, a removal 6 and a correction
        // 4.
        const long long after = type == "ADDITION" ? before + amount : type == "REMOVAL" ? before - amount : amount;
        // Removing 12 from 10 would give -2, so it is refused with the present stock in the
        // message.
        if (after < 0) {
            reply(res, 422, Json{{"message", "Only " + std::to_string(before) + " in stock"}});
            return;
        }
        product["stock"] = after;
        // The product's id, name and SKU are copied into the row, so the history keeps the name of
        // that moment if the product is renamed later.
        Json a{{"id", newId("adj", data.collection("stock_adjustments"))},
               {"product", Json{{"id", product["id"]}, {"name", product["name"]}, {"sku", product["sku"]}}},
               {"type", type},
               {"quantity", quantity},
               {"created_at", nowIso()}};
        if (body.contains("reason"))
            a["reason"] = body["reason"];
        if (body.contains("notes"))
            a["notes"] = body["notes"];
        // Must go at the end: the list relies on this order and doesn't sort by date.
        data.collection("stock_adjustments").push_back(a);
        reply(res, 201, Json{{"data", a}});
    });
}

} // namespace

} // namespace devserver

DEV_ROUTE_MODULE(stock_adjustments, devserver::seedNothing, devserver::adjustmentRoutes);

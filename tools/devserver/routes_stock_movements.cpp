// The stand-in's stock movements between the shop's eTIMS branches, paged and searched.
#include "dev_routes.h"

#include <httplib.h>

namespace devserver {

namespace {

void seedMovements(DevData& d)
{
    Json& all = d.collection("stock_movements");
    // An empty branch number is stored as an empty text beside its filled branch id, as in the
    // second and fourth rows; an empty date is treated differently and leaves its key out.
    const struct {
        const char* product;
        const char* fromBhf;
        const char* fromId;
        const char* toBhf;
        const char* toId;
        long long qty;
        const char* at; // empty: none
    } rows[] = {
        {"Brookside Milk 500ml", "00", "br_main", "01", "br_westlands", 24, "2026-12-14T08:15:00Z"},
        {"Mumias Sugar 2kg", "00", "br_main", "", "br_thika", 10, "2026-12-13T16:40:00Z"},
        {"Tusker Lager 500ml", "01", "br_westlands", "00", "br_main", 6, "2026-12-12T11:05:00Z"},
        {"Daawat Basmati Rice 5kg", "", "br_thika", "01", "br_westlands", 3, ""},
    };
    for (const auto& r : rows) {
        // Each id is drawn from the collection as it stands after the previous push, so the row
        // must be added before the next one is built.
        Json m{{"id", newId("mov", all)}, {"product_name", r.product}, {"from_bhf_id", r.fromBhf},
               {"from_etims_branch_id", r.fromId}, {"to_bhf_id", r.toBhf}, {"to_etims_branch_id", r.toId},
               {"quantity", r.qty}};
        // Tests the first character, so "" counts as no date: the rice row gets no "created_at",
        // and clients must cope with that.
        if (r.at[0])
            m["created_at"] = r.at;
        all.push_back(std::move(m));
    }
}

void movementRoutes(RouteContext& ctx)
{
    // Named outside the handler because it captures by reference and outlives `ctx`; these refer
    // to the lasting objects.
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;
    ctx.server.Get(kBase + "/stock-movements", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const std::string needle = lower(req.get_param_value("search"));
        Json found = Json::array();
        // Rows come out in stored order, with no sorting; the seed table is itself written newest
        // first, with the undated row last.
        for (const auto& m : data.collection("stock_movements"))
            if (matches(m, needle, {"product_name", "from_bhf_id", "to_bhf_id"}))
                found.push_back(m);
        const long long per = intParam(req, "per", 15);
        const long long pageNo = intParam(req, "page", 1);
        // "count" is the number of matches over all pages, so a client can work out how many pages
        // there are.
        reply(res, 200,
              Json{{"stock_movements", page(found, pageNo, per)},
                   {"pagination", Json{{"count", found.size()}, {"page", pageNo}, {"per", per}}}});
    });
}

} // namespace

} // namespace devserver

DEV_ROUTE_MODULE(stock_movements, devserver::seedMovements, devserver::movementRoutes);

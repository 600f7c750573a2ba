// The customers' online orders: three dozen orders across every status (and one the server
// sends in capitals), some without an invoice number or a customer, paged, searched and
// filtered by status.
#include "dev_routes.h"

#include <httplib.h>

#include <string>

namespace devserver {

namespace {

// The counter n drives every field, so each start seeds the same 36 orders. Order 35 is divisible
// by both 5 and 7 and therefore has neither an invoice number nor a customer.
void seedOrders(DevData& d)
{
    Json& all = d.collection("orders");
    const char* statuses[] = {"pending", "processing", "pending_payment", "payment_confirmed", "shipped",
                              "delivered", "cancelled", "ON_HOLD"};
    const char* names[] = {"Amina Otieno", "Brian Kiptoo", "Caro Wanjiku", "Duka la Mama Njeri", "Evans Mutiso",
                           "Faith Achieng"};
    for (int n = 1; n <= 36; ++n) {
        // Steps of 3 through the eight statuses reach all of them within eight orders: order 1 is
        // payment_confirmed, order 5 is ON_HOLD. Only the month needs a leading zero, since the
        // day runs from 10 to 27 and the hour from 10 to 21; order 1 is dated
        // 2025-02-11T11:30:00Z.
        Json o{{"id", "ord_" + std::to_string(n)},
               {"status", statuses[(n * 3) % 8]},
               {"total_amount", 450.0 * n + (n % 3) * 99.5},
               {"created_at", "2025-" + std::string(n % 12 + 1 < 10 ? "0" : "") + std::to_string(n % 12 + 1) + "-" +
                                  std::to_string(10 + n % 18) + "T" + std::to_string(10 + n % 12) + ":30:00Z"}};
        if (n % 7 != 0)
            o["customer"] = Json{{"id", "cus_" + std::to_string(n % 6 + 1)}, {"name", names[n % 6]}};
        if (n % 5 != 0)
            o["invoice_number"] = "WEB-" + std::to_string(2400 + n);
        all.push_back(std::move(o));
    }
}

void orderRoutes(RouteContext& ctx)
{
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;
    ctx.server.Get(kBase + "/org-orders", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const std::string status = req.has_param("status") ? req.get_param_value("status") : "";
        const std::string needle = lower(req.get_param_value("search"));
        Json shown = Json::array();
        const Json& all = data.collection("orders");
        // Walks backwards so that the order stored last comes first; created_at plays no part in
        // the sequence.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            // The status is compared exactly, capitals included, so on_hold does not find ON_HOLD.
            if (!status.empty() && it->value("status", "") != status)
                continue;
            // An empty object stands in for a missing customer, so the name search below needs no
            // case of its own.
            const Json customer = it->contains("customer") ? (*it)["customer"] : Json::object();
            if (!matches(*it, needle, {"invoice_number", "status"}) && !matches(customer, needle, {"name"}))
                continue;
            shown.push_back(*it);
        }
        // The count in the reply is that of all orders that passed the filters, not of the page
        // sent.
        const long long pageNo = intParam(req, "page", 1), per = intParam(req, "page_size", 20);
        reply(res, 200,
              Json{{"orders", page(shown, pageNo, per)},
                   {"pagination", {{"count", shown.size()}, {"page", pageNo}, {"per", per}}}});
    });
}

} // namespace

DEV_ROUTE_MODULE(orders, seedOrders, orderRoutes);

} // namespace devserver

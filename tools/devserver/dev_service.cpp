/*
 * Answers the shop's API from one in-memory data set, with a single mutex that the handlers here
 * lock before they touch it. A request first meets the pre-routing handler, which may answer with
 * a switched-on failure or a 401; otherwise it goes on to the route matching its path, and the
 * error handler gives unmatched paths a JSON body. Posting a sale checks its lines, lowers stock,
 * then stores a sale and an activity, which the list and dashboard routes read back. Module routes
 * work on the same data and mutex through a RouteContext.
 */
#include "dev_service.h"
#include "dev_routes.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace devserver {


DevService::DevService(DevData data) : m_data(std::move(data)) {}

// Paths are stored without the "/api/v1" prefix, and a second call for the same path replaces the
// first. It locks the mutex itself, so a caller must not already hold it.
void DevService::setFailure(const std::string& path, int status, const std::string& message)
{
    std::lock_guard lock(m_mutex);
    if (status == 0)
        m_failures.erase(path);
    else
        m_failures[path] = {status, message};
}

// The handlers keep `this`, so the service must outlive the server. The server tries routes in the
// order they were added, so a route here wins over a module's route for the same method and path.
void DevService::registerRoutes(httplib::Server& server)
{
    // Every API request: the switched-on failures first, then the bearer token (except sign-in).
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // rfind with position 0 is a starts-with test. Paths outside the API, such as
        // "/__dev/fail", pass through with no failure lookup and no token.
        if (req.path.rfind(kBase, 0) != 0)
            return httplib::Server::HandlerResponse::Unhandled;
        // "/api/v1/products" becomes "/products", the form used as key in m_failures. The lookup
        // is exact, so a failure on "/sales" leaves "/sales/sal_1001" working.
        std::string path = req.path.substr(kBase.size());
        // The lock ends when this handler returns. The route handler that runs next locks the same
        // mutex, which is not recursive.
        std::lock_guard lock(m_mutex);
        // Looking here before the token check lets a failure also be switched on for
        // "/users/login".
        if (auto it = m_failures.find(path); it != m_failures.end()) {
            reply(res, it->second.status, Json{{"message", it->second.message}});
            return httplib::Server::HandlerResponse::Handled;
        }
        if (path != "/users/login" && req.get_header_value("Authorization") != "Bearer " + m_data.token) {
            reply(res, 401, Json{{"message", "Unauthorized"}});
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    server.Post(kBase + "/users/login", [this](const httplib::Request& req, httplib::Response& res) {
        Json body = Json::parse(req.body, nullptr, false);
        std::lock_guard lock(m_mutex);
        // The is_object() test comes first because value() throws on anything that is not an
        // object, including a body that did not parse.
        if (!body.is_object() || body.value("email", "") != m_data.email ||
            body.value("password", "") != m_data.password) {
            reply(res, 401, Json{{"message", "Invalid email or password"}});
            return;
        }
        reply(res, 200,
              Json{{"token", m_data.token},
                   {"user", m_data.user},
                   {"organization", m_data.organization},
                   {"total_unread_etims_notices", 2}});
    });

    server.Get(kBase + "/dashboard-analytics", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        // Timestamps are ISO text in UTC, so a date test is a prefix test: "2026-11-05T09:30:00Z"
        // starts with both "2026-11-05" and "2026-11". A sale made today therefore counts in both
        // totals, and a sale without "created_at" counts in neither.
        auto [today, month] = todayAndMonth();
        long long todayCount = 0, monthCount = 0;
        double todayTotal = 0, monthTotal = 0;
        for (const auto& s : m_data.sales) {
            std::string at = s.value("created_at", "");
            double total = s.value("total", 0.0);
            if (at.rfind(month, 0) == 0) {
                ++monthCount;
                monthTotal += total;
            }
            if (at.rfind(today, 0) == 0) {
                ++todayCount;
                todayTotal += total;
            }
        }
        reply(res, 200,
              Json{{"sales_today", {{"count", todayCount}, {"total", todayTotal}}},
                   {"sales_this_month", {{"count", monthCount}, {"total", monthTotal}}},
                   {"total_products", m_data.products.size()},
                   {"total_categories", m_data.categories.size()},
                   {"total_unread_etims_notices", 2},
                   {"total_unread_messages", m_data.unreadMessages}});
    });

    server.Get(kBase + "/activities", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        // Only the first page is ever served. New activities are inserted at the front, so these
        // are the latest ones, 8 unless "per" says otherwise.
        reply(res, 200, Json{{"activities", page(m_data.activities, 1, intParam(req, "per", 8))}});
    });

    server.Get(kBase + "/products", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        // A missing "search" reads as empty text, which matches everything. The needle is lowered
        // here because matches() lowers only the record's side.
        std::string needle = lower(req.get_param_value("search"));
        Json found = Json::array();
        for (const auto& p : m_data.products)
            if (matches(p, needle, {"name", "sku", "barcode"}))
                found.push_back(p);
        long long pageNo = intParam(req, "page", 1), size = intParam(req, "page_size", 20);
        // "total" is the number of matches before paging, so a client can work out how many pages
        // there are.
        reply(res, 200,
              Json{{"products", page(found, pageNo, size)}, {"total", found.size()}, {"page", pageNo},
                   {"page_size", size}});
    });

    server.Get(kBase + "/categories", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        reply(res, 200, Json{{"categories", m_data.categories}});
    });

    server.Get(kBase + "/customers", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        std::string needle = lower(req.get_param_value("search"));
        Json found = Json::array();
        for (const auto& c : m_data.customers)
            if (matches(c, needle, {"name", "email", "phone", "tax_number"}))
                found.push_back(c);
        long long pageNo = intParam(req, "page", 1), size = intParam(req, "page_size", 20);
        reply(res, 200,
              Json{{"customers", page(found, pageNo, size)}, {"total", found.size()}, {"page", pageNo},
                   {"page_size", size}});
    });

    server.Get(kBase + "/payment-methods", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        reply(res, 200, Json{{"payment_methods", m_data.paymentMethods}});
    });

    server.Get(kBase + "/organization-settings", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        reply(res, 200, Json{{"data", m_data.orgSettings}});
    });

    server.Get(kBase + "/sales", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        std::string needle = lower(req.get_param_value("search"));
        Json found = Json::array();
        // Sales are appended as they are made, so walking backwards lists the newest first.
        for (auto it = m_data.sales.rbegin(); it != m_data.sales.rend(); ++it) {
            std::string number = std::to_string(it->value("sale_number", 0LL));
            // A sale without a customer gives a null pointer here and can then be found only by
            // its number. Part of a number is enough: "100" finds both 1001 and 1002.
            const Json* customer = it->contains("customer") ? &(*it)["customer"] : nullptr;
            if (needle.empty() || number.find(needle) != std::string::npos ||
                (customer && customer->is_object() && matches(*customer, needle, {"name"})))
                found.push_back(*it);
        }
        long long pageNo = intParam(req, "page", 1), size = intParam(req, "page_size", 20);
        reply(res, 200,
              Json{{"sales", page(found, pageNo, size)}, {"total", found.size()}, {"page", pageNo},
                   {"page_size", size}});
    });

    // The group stops at a slash, so it takes exactly one path segment as the id.
    server.Get(kBase + R"(/sales/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        for (const auto& s : m_data.sales)
            if (s.value("id", "") == req.matches[1].str()) {
                reply(res, 200, s); // the sale itself, as the service answers it
                return;
            }
        reply(res, 404, Json{{"message", "Sale not found"}});
    });

    server.Post(kBase + "/sales", [this](const httplib::Request& req, httplib::Response& res) {
        // Parsing needs no shared data, so it is done before the lock is taken.
        Json body = Json::parse(req.body, nullptr, false);
        std::lock_guard lock(m_mutex);
        if (!body.is_object() || !body.contains("items") || !body["items"].is_array() || body["items"].empty()) {
            reply(res, 422, Json{{"error_message", "A sale needs at least one item"}});
            return;
        }
        // Check every line before changing any stock.
        std::vector<std::pair<Json*, long long>> lowered;
        Json items = Json::array();
        for (const auto& line : body["items"]) {
            std::string id = line.value("product_id", "");
            auto p = std::find_if(m_data.products.begin(), m_data.products.end(),
                                  [&](const Json& x) { return x.value("id", "") == id; });
            if (p == m_data.products.end()) {
                reply(res, 422, Json{{"error_message", "Unknown product " + id}});
                return;
            }
            // Quantities may be fractional (2.5 kg); stock stays whole, lowered by the quantity
            // rounded up.
            const Json& q = line.contains("quantity") ? line["quantity"] : Json(0);
            // A missing or non-numeric quantity counts as 0, which the check below refuses.
            const double quantity = q.is_number() ? q.get<double>() : 0.0;
            // For 2.5 this gives 3, so a product with a stock of 2 is refused and one with 3 goes
            // down to 0.
            const long long qty = static_cast<long long>(std::ceil(quantity));
            bool service = p->value("product_type", "") == "service";
            // Services carry no stock, so only their quantity is checked. A quantity of zero or
            // less gets the same message as a shortage.
            if (!(quantity > 0) || (!service && p->value("stock", 0LL) < qty)) {
                reply(res, 422, Json{{"error_message", "Insufficient stock for " + p->value("name", "")}});
                return;
            }
            if (!service)
                lowered.emplace_back(&*p, qty);
            Json item = line;
            // nextSaleNumber is not advanced until all lines have passed, so the ids carry the
            // number this sale will get: the first line of sale 1001 is "itm_1001_1".
            item["id"] = "itm_" + std::to_string(m_data.nextSaleNumber) + "_" + std::to_string(items.size() + 1);
            // Name and SKU are copied into the line, so later changes to the product do not alter
            // past sales.
            item["product"] = Json{{"name", p->value("name", "")}, {"sku", p->value("sku", "")}};
            items.push_back(item);
        }
        // Reached only when every line has passed, so a refused sale leaves the stock as it was.
        for (auto& [p, qty] : lowered)
            (*p)["stock"] = p->value("stock", 0LL) - qty;

        // Taking the number this late means a refused sale does not use one up.
        long long number = m_data.nextSaleNumber++;
        std::string id = "sal_" + std::to_string(number);
        // The amounts are stored as the client sent them, with 0 for those left out; nothing is
        // recalculated from the lines. The receipt number follows the sale number, so sale 1001
        // gets "41001".
        Json sale{{"id", id},
                  {"sale_number", number},
                  {"display_number", "INV-" + std::to_string(number)},
                  {"subtotal", body.value("subtotal", 0.0)},
                  {"tax", body.value("tax", 0.0)},
                  {"discount", body.value("discount", 0.0)},
                  {"total", body.value("total", 0.0)},
                  {"status", body.value("status", "COMPLETED")},
                  {"payment_method_id", body.value("payment_method_id", "")},
                  {"amount_tendered", body.value("amount_tendered", 0.0)},
                  {"change_given", body.value("change_given", 0.0)},
                  {"created_at", nowIso()},
                  {"etims_receipt_number", std::to_string(40000 + number)},
                  {"etims_mrc_number", "KRAMW017202207051234"},
                  {"etims_sdc_id", "KRACU0100001234"},
                  {"etims_receipt_signature", "V2ZQ-7KJD-3M9A-XP4L"},
                  {"etims_internal_data", "IFG7-AQ2B-4C5D-6E7F-G8H9-J0K1"},
                  {"etims_verification_url",
                   "https://etims.kra.go.ke/common/link/etims/receipt/indexEtimsReceiptData?Data=P051234567X00" +
                       std::to_string(number)},
                  {"items", items}};
        // The whole customer record is copied into the sale, which is where the sales search finds
        // the name. An id that matches no customer leaves the sale without one.
        if (body.contains("customer_id")) {
            for (const auto& c : m_data.customers)
                if (c.value("id", "") == body["customer_id"].get<std::string>())
                    sale["customer"] = c;
        }
        m_data.sales.push_back(sale);
        // Activities go in at the front, unlike sales, because their route reads the list from the
        // start.
        m_data.activities.insert(m_data.activities.begin(),
                                 Json{{"id", "act_" + id},
                                      {"activity_type", "SALE_CREATED"},
                                      {"description", "Sale #" + std::to_string(number) + " completed"},
                                      {"created_at", nowIso()}});
        // The new sale is wrapped in "data", whereas the route that reads one sale sends it bare.
        reply(res, 201, Json{{"data", sale}});
    });

    // The routes each module adds in its own file.
    RouteContext context{server, m_data, m_mutex};
    // `context` ends with this function while the handlers live on, so a module must capture the
    // objects it refers to, not the context itself.
    for (const RouteModule& module : routeModules())
        module.routes(context);

    // Control routes for tests and demos.
    server.Post("/__dev/fail", [this](const httplib::Request& req, httplib::Response& res) {
        Json body = Json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            reply(res, 400, Json{{"message", "expected {\"path\":..., \"status\":..., \"message\":...}"}});
            return;
        }
        // A body without "status" gives 0, which switches the failure for that path off.
        setFailure(body.value("path", ""), body.value("status", 0), body.value("message", "Stand-in failure"));
        reply(res, 200, Json::object());
    });

    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Handlers that answer 404 themselves have already set a body, and it must not be
        // replaced.
        if (res.status == 404 && res.body.empty())
            reply(res, 404, Json{{"message", "Not found"}});
    });
}

} // namespace devserver

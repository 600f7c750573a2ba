// The stand-in's purchase orders: the list, paged, searched by invoice number or supplier and
// filtered by status, and creating, editing and deleting one. A reply names its supplier and
// payment method as they are now.
#include "dev_routes.h"

#include <httplib.h>

#include <cstdio>

namespace devserver {

namespace {

// Tax and discount are amounts for the whole line, not rates or amounts per unit. The first line
// of purchase 7 has 20 units at 115 with 32 tax and 50 discount: 2300 + 32 - 50 = 2282.
Json item(const std::string& purchaseId, int n, const std::string& productId, double qty, double cost, double tax,
          double discount)
{
    return Json{{"id", purchaseId + "_i" + std::to_string(n)},
                {"purchase_id", purchaseId},
                {"product_id", productId},
                {"quantity", qty},
                {"cost_price", cost},
                {"discount", discount},
                {"tax", tax},
                {"total_cost", qty * cost + tax - discount}};
}

// Recomputes both sums from the lines. The line costs already include their tax, so "tax" is a
// part of total_amount and must not be added to it again. total_cost is taken as the line gives
// it, not worked out from quantity and price.
void total(Json& p)
{
    double sum = 0, tax = 0;
    for (const auto& i : p["items"]) {
        sum += i.value("total_cost", 0.0);
        tax += i.value("tax", 0.0);
    }
    p["total_amount"] = sum;
    p["tax"] = tax;
}

void seedPurchases(DevData& data)
{
    // Indexed by n % 6, so purchase 1 is "ordered", purchase 3 "cancelled", and all even-numbered
    // purchases are "received".
    static const char* const statuses[] = {"received", "ordered", "received", "cancelled", "received", "ordered"};
    static const char* const methods[] = {"pm_cash", "pm_mpesa", "pm_card"};
    Json& all = data.collection("purchases");
    for (int n = 1; n <= 22; ++n) {
        char id[16];
        std::snprintf(id, sizeof id, "pur_%02d", n);
        char day[32];
        // Nine purchases to a month, three days apart: purchase 1 falls on 2026-01-01, 9 on
        // 2026-01-25 and 10 on 2026-02-01. The day stays at 25 or below, and dates rise with n,
        // which the newest-first listing relies on.
        std::snprintf(day, sizeof day, "2026-%02d-%02dT09:30:00Z", 1 + (n - 1) / 9, 1 + ((n - 1) % 9) * 3);
        // 7 and 18 share no factor, so the first 18 purchases go to 18 different suppliers,
        // starting with sup_08.
        const int supplier = 1 + (n * 7) % 18;
        char vendor[16];
        std::snprintf(vendor, sizeof vendor, "sup_%02d", supplier);
        Json p{{"id", id},
               {"vendor_id", vendor},
               {"payment_method_id", methods[n % 3]},
               {"supplier_invoice_number", 1000 + n * 13},
               {"status", statuses[n % 6]},
               {"purchase_date", day},
               {"created_at", day}};
        if (n % 4 == 0)
            p["supplier_sdc_id"] = "KRACU0100" + std::to_string(2000 + n);
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        if (std::string(statuses[n % 6]) == "received")
            p["received_date"] = day;
        Json items = Json::array();
        const int lines = 1 + n % 3;
        for (int l = 0; l < lines; ++l) {
            char product[16];
            // The one to three lines lie 5 apart in a cycle of 12, so a purchase does not name the
            // same product twice: purchase 2 has prd_003, prd_008 and prd_001.
            std::snprintf(product, sizeof product, "prd_%03d", 1 + (n + l * 5) % 12);
            items.push_back(item(id, l + 1, product, double(6 + (n * (l + 2)) % 40), 45.0 + 10 * ((n + l) % 20),
                                 l == 0 ? 16.0 * (n % 5) : 0.0, n % 7 == 0 ? 50.0 : 0.0));
        }
        p["items"] = std::move(items);
        // Must come after the items are in place, as the sums are read from p["items"].
        total(p);
        all.push_back(std::move(p));
    }
}

// The purchase as the service answers it: with its supplier's and payment method's names.
Json shown(const Json& p, DevData& data)
{
    // Works on a copy, so the names added below go into the reply and not into the stored
    // purchase. A supplier, payment method or product that is no longer found just leaves its key
    // out, while the stored id remains.
    Json out = p;
    const Json& suppliers = data.collection("suppliers");
    const long long s = indexOfId(suppliers, p.value("vendor_id", ""));
    if (s >= 0)
        out["vendor"] = Json{{"id", suppliers[std::size_t(s)]["id"]}, {"name", suppliers[std::size_t(s)]["name"]}};
    const long long m = indexOfId(data.paymentMethods, p.value("payment_method_id", ""));
    if (m >= 0)
        out["payment_method"] =
            Json{{"id", data.paymentMethods[std::size_t(m)]["id"]}, {"name", data.paymentMethods[std::size_t(m)]["name"]}};
    for (auto& i : out["items"]) {
        const long long at = indexOfId(data.products, i.value("product_id", ""));
        if (at >= 0)
            i["product"] = Json{{"name", data.products[std::size_t(at)]["name"]}, {"sku", data.products[std::size_t(at)]["sku"]}};
    }
    return out;
}

// Checks the body and fills p from it; false (with the reply sent) when it is refused.
bool fill(Json& p, const Json& body, DevData& data, httplib::Response& res)
{
    if (!body.is_object()) {
        reply(res, 400, Json{{"message", "A JSON object is required"}});
        return false;
    }
    // The body calls it supplier_id, the stored purchase vendor_id; the renaming takes place
    // further down.
    if (indexOfId(data.collection("suppliers"), body.value("supplier_id", "")) < 0) {
        reply(res, 422, Json{{"message", "Supplier not found"}});
        return false;
    }
    if (indexOfId(data.paymentMethods, body.value("payment_method_id", "")) < 0) {
        reply(res, 422, Json{{"message", "Payment method not found"}});
        return false;
    }
    if (!body.contains("supplier_invoice_number") || !body["supplier_invoice_number"].is_number_integer()) {
        reply(res, 422, Json{{"message", "supplier_invoice_number must be an integer"}});
        return false;
    }
    if (!body.contains("items") || !body["items"].is_array() || body["items"].empty()) {
        reply(res, 422, Json{{"message", "At least one item is required"}});
        return false;
    }
    // The lines are collected separately, so p keeps its old items if a later line is refused.
    Json items = Json::array();
    int n = 0;
    for (const auto& line : body["items"]) {
        // n counts the lines accepted so far, so the message adds 1: when the third line fails, n
        // is 2 and the text says "Item 3".
        if (!line.is_object() || indexOfId(data.products, line.value("product_id", "")) < 0) {
            reply(res, 422, Json{{"message", "Item " + std::to_string(n + 1) + ": product not found"}});
            return false;
        }
        for (const char* key : {"quantity", "cost_price", "discount", "tax", "total_cost"})
            if (!line.contains(key) || !line[key].is_number()) {
                reply(res, 422, Json{{"message", "Item " + std::to_string(n + 1) + ": " + key + " must be a number"}});
                return false;
            }
        // Other keys of the line are kept as sent, but its id and purchase_id are overwritten. Ids
        // are numbered from 1 on each save, so dropping the first of three lines turns the former
        // _i2 into _i1.
        Json i = line;
        i["id"] = p["id"].get<std::string>() + "_i" + std::to_string(++n);
        i["purchase_id"] = p["id"];
        items.push_back(std::move(i));
    }
    // p is changed only from here on, after the checks above have passed.
    p["vendor_id"] = body["supplier_id"];
    p["payment_method_id"] = body["payment_method_id"];
    p["supplier_invoice_number"] = body["supplier_invoice_number"];
    // A body without a status means "ordered", on an edit too.
    p["status"] = body.value("status", std::string("ordered"));
    // These keys are optional; one that is absent keeps its stored value on an edit.
    for (const char* key : {"supplier_sdc_id", "purchase_date", "received_date"})
        if (body.contains(key))
            p[key] = body[key];
    p["items"] = std::move(items);
    total(p);
    return true;
}

void purchaseRoutes(RouteContext& ctx)
{
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;

    ctx.server.Get(kBase + "/purchases", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const std::string needle = lower(req.get_param_value("search"));
        const std::string status = req.get_param_value("status");
        Json found = Json::array();
        const Json& all = data.collection("purchases");
        for (auto it = all.rbegin(); it != all.rend(); ++it) { // newest first
            // The names are filled in before filtering, because the search looks at the supplier's
            // current name, which the stored purchase lacks.
            const Json p = shown(*it, data);
            if (!status.empty() && p.value("status", "") != status)
                continue;
            // The number is searched as text, so "102" finds invoice 1026.
            const std::string number = std::to_string(p.value("supplier_invoice_number", 0LL));
            const std::string vendor = p.contains("vendor") ? lower(p["vendor"].value("name", "")) : "";
            if (needle.empty() || number.find(needle) != std::string::npos || vendor.find(needle) != std::string::npos ||
                matches(p, needle, {"supplier_sdc_id"}))
                found.push_back(p);
        }
        const long long per = intParam(req, "per", 15);
        const long long pageNo = intParam(req, "page", 1);
        reply(res, 200,
              Json{{"purchases", page(found, pageNo, per)},
                   {"pagination", Json{{"count", found.size()}, {"page", pageNo}, {"per", per}}}});
    });

    ctx.server.Post(kBase + "/purchases", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        // The id has to be set before fill runs, since fill builds the item ids from it. If fill
        // refuses the body, p is dropped and nothing has been stored.
        Json p{{"id", newId("pur", data.collection("purchases"))}, {"created_at", nowIso()}};
        if (!fill(p, body, data, res))
            return;
        data.collection("purchases").push_back(p);
        reply(res, 201, Json{{"data", shown(p, data)}});
    });

    ctx.server.Put(kBase + R"(/purchases/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        Json& all = data.collection("purchases");
        const long long at = indexOfId(all, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Purchase not found"}});
            return;
        }
        // The edit is made on a copy and written back only when fill accepts it, so a refused
        // request leaves the stored purchase as it was. The copy also carries over id and
        // created_at.
        Json p = all[std::size_t(at)];
        if (!fill(p, body, data, res))
            return;
        all[std::size_t(at)] = p;
        reply(res, 200, Json{{"data", shown(p, data)}});
    });

    ctx.server.Delete(kBase + R"(/purchases/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        Json& all = data.collection("purchases");
        const long long at = indexOfId(all, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Purchase not found"}});
            return;
        }
        // The index was found under this same lock and is not negative here, so it still points at
        // the right purchase.
        all.erase(all.begin() + at);
        reply(res, 200, Json{{"message", "Purchase deleted"}});
    });
}

} // namespace

} // namespace devserver

DEV_ROUTE_MODULE(purchases, devserver::seedPurchases, devserver::purchaseRoutes);

// Quotations: a few in every status (with and without customer, validity date and notes),
// listed newest first in the pagination envelope, filtered by "status", and created, changed
// (status, notes and validity date only) and deleted by id.
#include "dev_routes.h"

#include <httplib.h>

#include <algorithm>
#include <string>

namespace devserver {

namespace {

// Takes its lines from d.products and its customers from d.customers as they are at the time of
// the call; if either is empty, the quotations simply go without.
void seedQuotations(DevData& d)
{
    Json& all = d.collection("quotations");
    const char* statuses[] = {"draft", "sent", "accepted", "rejected", "expired", "draft", "sent", "Accepted"};
    // Runs parallel to the statuses, one entry for each of the eight quotations. A null leaves the
    // key out, and one entry carries a time as well as a date.
    const char* validity[] = {"2026-12-20", "2026-12-31", nullptr, "2026-11-30T22:00:00Z", "2026-10-01", "2027-01-15",
                              "2026-12-18", nullptr};
    long long number = 3001;
    for (std::size_t i = 0; i < 8; ++i) {
        Json items = Json::array();
        double subtotal = 0, tax = 0, discount = 0;
        // One to three lines per quotation. Testing for empty products in the condition also keeps
        // the modulo below from dividing by zero.
        for (std::size_t k = 0; k < 1 + i % 3 && !d.products.empty(); ++k) {
            const Json& p = d.products[(i * 5 + k * 7) % d.products.size()];
            const double qty = double(1 + (i + k) % 4), price = p.value("selling_price", 100.0);
            // The tax_rate is a percentage, hence the division. Only the second line has a
            // discount. Tax is worked out on the price before discount: 2 units at 100 with 16
            // percent and 5 off give 32 tax and a total of 227.
            const double rate = p.value("tax_rate", 0.0) / 100.0, off = k == 1 ? 5.0 : 0.0;
            Json item{{"id", "qi_" + std::to_string(number) + "_" + std::to_string(k + 1)},
                      {"product_id", p.value("id", "")},
                      {"product_name", p.value("name", "")},
                      {"quantity", qty},
                      {"unit_price", price},
                      {"discount", off},
                      {"tax", qty * price * rate},
                      {"total", qty * price - off + qty * price * rate}};
            if (k == 0 && i % 2)
                item["description"] = "As discussed on the phone";
            // The subtotal leaves out both discount and tax, so subtotal - discount + tax below
            // equals the sum of the line totals.
            subtotal += qty * price;
            tax += qty * price * rate;
            discount += off;
            items.push_back(std::move(item));
        }
        // The day is a fixed "0" and one digit, which holds for up to nine quotations; a tenth
        // would give a malformed date.
        Json q{{"id", "quo_" + std::to_string(number)},
               {"quotation_number", number},
               {"status", statuses[i]},
               {"subtotal", subtotal},
               {"tax", tax},
               {"discount", discount},
               {"total", subtotal - discount + tax},
               {"created_at", "2026-12-0" + std::to_string(1 + i) + "T09:30:00Z"},
               {"items", items}};
        // The test is needed because a string can't be made from a null pointer.
        if (validity[i])
            q["valid_until"] = validity[i];
        if (i % 3 != 1 && !d.customers.empty())
            q["customer"] = d.customers[i % d.customers.size()];
        if (i % 2 == 0)
            q["notes"] = "Prices held until the validity date.";
        all.push_back(std::move(q));
        ++number;
    }
}

void quotationRoutes(RouteContext& ctx)
{
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;
    ctx.server.Get(kBase + "/quotations", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        replyNewestFirst(req, res, data.collection("quotations"), "quotations", true);
    });
    ctx.server.Post(kBase + "/quotations", [&](const httplib::Request& req, httplib::Response& res) {
        Json body = parseBody(req);
        std::lock_guard lock(mutex);
        if (!hasItems(body)) {
            reply(res, 422, Json{{"error_message", "A quotation needs at least one item"}});
            return;
        }
        Json& all = data.collection("quotations");
        // The number and the id are both drawn from the stored quotations, and the new one is
        // added under the same lock, so two requests can't work from the same state.
        const long long number = nextNumber(all, "quotation_number", 3000);
        const Json items = numberedItems(body["items"], "qi", number);
        // A new quotation starts as a draft whatever status the body names. The amounts are taken
        // as sent, 0 when missing, and are not checked against the items.
        Json q{{"id", newId("quo", all)},
               {"quotation_number", number},
               {"status", "draft"},
               {"subtotal", body.value("subtotal", 0.0)},
               {"tax", body.value("tax", 0.0)},
               {"discount", body.value("discount", 0.0)},
               {"total", body.value("total", 0.0)},
               {"created_at", nowIso()},
               {"items", items}};
        if (body.contains("notes"))
            q["notes"] = body["notes"];
        if (body.contains("valid_until"))
            q["valid_until"] = body["valid_until"];
        // An unknown or missing customer is no error; the quotation just has no "customer". A
        // known one is copied in, so later changes to the customer don't show here.
        const long long customerAt = indexOfId(data.customers, body.value("customer_id", ""));
        if (customerAt >= 0)
            q["customer"] = data.customers[std::size_t(customerAt)];
        all.push_back(q);
        reply(res, 201, q);
    });
    ctx.server.Put(kBase + R"(/quotations/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        Json body = parseBody(req);
        std::lock_guard lock(mutex);
        // A null pointer means that the 404 has already been sent, so the handler must not reply
        // again.
        Json* q = recordOrNotFound(req, res, data.collection("quotations"), "Quotation");
        if (!q)
            return;
        // Changes the stored record in place. Other keys in the body, such as items or totals,
        // have no effect.
        copyKeys(*q, body, {"status", "notes", "valid_until"});
        reply(res, 200, *q);
    });
    ctx.server.Delete(kBase + R"(/quotations/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // The helper sends the reply in either case, which is why none follows.
        deleteOrNotFound(req, res, data.collection("quotations"), "Quotation");
    });
}

} // namespace

} // namespace devserver

DEV_ROUTE_MODULE(quotations, devserver::seedQuotations, devserver::quotationRoutes);

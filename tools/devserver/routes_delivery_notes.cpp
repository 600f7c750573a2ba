// Delivery notes: a few in every status (with and without customer, invoice, date, shipping
// method and address), listed newest first in the pagination envelope, filtered by "status",
// and created, changed (the header fields only) and deleted by id.
#include "dev_routes.h"

#include <httplib.h>

#include <algorithm>
#include <string>

namespace devserver {

namespace {

// Fills a shared list of delivery notes at seeding and then serves it over HTTP. The handlers work
// on that one list and hold the context's mutex while they touch it. A note is self-contained: its
// customer and invoice are copied in from the shared collections, so later changes there do not
// reach it. Products, customers and sales are read but not changed here, and seeding leaves the
// matching part out of a note when one of them is empty.
void seedDeliveryNotes(DevData& d)
{
    Json& all = d.collection("delivery_notes");
    const char* statuses[] = {"pending", "in_transit", "delivered", "cancelled", "delivered", "pending"};
    const char* dates[] = {"2026-12-18", "2026-12-15T22:00:00Z", "2026-12-10", nullptr, "2026-12-02", nullptr};
    const char* methods[] = {"Company van", "Courier", "", nullptr, "Customer pick-up", nullptr};
    long long number = 5001;
    for (std::size_t i = 0; i < 6; ++i) {
        Json items = Json::array();
        double subtotal = 0, tax = 0;
        // The notes get 1, 2, 3, 1, 2 and 3 items. The modulo below wraps the index for a short
        // catalogue, and the empty test comes first because a modulo by zero is undefined.
        for (std::size_t k = 0; k < 1 + i % 3 && !d.products.empty(); ++k) {
            const Json& p = d.products[(i * 3 + k * 5) % d.products.size()];
            // The second item has a fractional quantity, so clients meet one that is not whole.
            const double qty = k == 1 ? 2.5 : double(1 + (i + k) % 3), price = p.value("selling_price", 100.0);
            // The rate is a percentage: 2.5 units at 200 with a rate of 16 give a tax of 80 and an
            // item total of 580.
            const double lineTax = qty * price * p.value("tax_rate", 0.0) / 100.0;
            Json item{{"id", "dni_" + std::to_string(number) + "_" + std::to_string(k + 1)},
                      {"product_id", p.value("id", "")},
                      {"product_name", p.value("name", "")},
                      {"quantity", qty},
                      {"unit_price", price},
                      {"discount", 0.0},
                      {"tax", lineTax},
                      {"total", qty * price + lineTax}};
            // The optional keys vary by position: the first item has a code, the second a
            // description, and the third lacks a unit.
            if (k == 0)
                item["item_code"] = p.value("sku", "");
            if (k != 2)
                item["unit"] = "PCS";
            if (k == 1)
                item["description"] = "Fragile, keep upright";
            subtotal += qty * price;
            tax += lineTax;
            items.push_back(std::move(item));
        }
        // The day is one digit pasted after a zero, so i from 0 to 5 gives 01 to 06; a tenth note
        // would come out as 010.
        Json n{{"id", "dn_" + std::to_string(number)},
               {"delivery_note_number", number},
               {"status", statuses[i]},
               {"subtotal", subtotal},
               {"tax", tax},
               {"discount", 0.0},
               {"total", subtotal + tax},
               {"created_at", "2026-12-0" + std::to_string(1 + i) + "T08:15:00Z"},
               {"items", items}};
        // A null entry leaves the key out altogether. The test is also needed because a string
        // cannot be built from a null pointer. The empty shipping method of the third note is not
        // null, so it is stored as an empty string.
        if (dates[i])
            n["delivery_date"] = dates[i];
        if (methods[i])
            n["shipping_method"] = methods[i];
        if (i % 2 == 0)
            n["delivery_address"] = "Industrial Area, Enterprise Road, Nairobi";
        if (i != 2 && !d.customers.empty())
            n["customer"] = d.customers[(i + 1) % d.customers.size()];
        if (i < d.sales.size() && i % 2 == 1)
            n["invoice"] = d.sales[i];
        if (i == 0)
            n["notes"] = "Call the store manager on arrival.";
        all.push_back(std::move(n));
        ++number;
    }
}

void deliveryNoteRoutes(RouteContext& ctx)
{
    // The handlers run long after this function has returned. They capture references to the data
    // and the mutex behind ctx, so both must live as long as the server.
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;
    ctx.server.Get(kBase + "/delivery-notes", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        replyNewestFirst(req, res, data.collection("delivery_notes"), "delivery_notes", true);
    });
    ctx.server.Post(kBase + "/delivery-notes", [&](const httplib::Request& req, httplib::Response& res) {
        Json body = parseBody(req);
        std::lock_guard lock(mutex);
        if (!hasItems(body)) {
            reply(res, 422, Json{{"error_message", "A delivery note needs at least one item"}});
            return;
        }
        const long long customerAt = indexOfId(data.customers, body.value("customer_id", ""));
        // An unknown customer refuses the note, whereas an unknown invoice further down merely
        // leaves the key out.
        if (customerAt < 0) {
            reply(res, 422, Json{{"error_message", "Customer not found"}});
            return;
        }
        Json& all = data.collection("delivery_notes");
        const long long number = nextNumber(all, "delivery_note_number", 5000);
        const Json items = numberedItems(body["items"], "dni", number);
        // The amounts are taken from the request and default to 0; they are not worked out from
        // the items. The status starts as pending whatever the body says.
        Json n{{"id", newId("dn", all)},
               {"delivery_note_number", number},
               {"status", "pending"},
               {"customer", data.customers[std::size_t(customerAt)]},
               {"subtotal", body.value("subtotal", 0.0)},
               {"tax", body.value("tax", 0.0)},
               {"discount", body.value("discount", 0.0)},
               {"total", body.value("total", 0.0)},
               {"created_at", nowIso()},
               {"items", items}};
        copyKeys(n, body, {"delivery_date", "shipping_method", "delivery_address", "notes"});
        const long long invoiceAt = indexOfId(data.sales, body.value("invoice_id", ""));
        if (invoiceAt >= 0)
            n["invoice"] = data.sales[std::size_t(invoiceAt)];
        all.push_back(n);
        reply(res, 201, n);
    });
    ctx.server.Put(kBase + R"(/delivery-notes/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        Json body = parseBody(req);
        std::lock_guard lock(mutex);
        Json* n = recordOrNotFound(req, res, data.collection("delivery_notes"), "Delivery note");
        // The helper was given the response, so a null result needs no further reply here.
        if (!n)
            return;
        // Unlike creation, a change may set the status. Items, amounts, customer and invoice are
        // not in this list.
        copyKeys(*n, body, {"status", "delivery_date", "shipping_method", "delivery_address", "notes"});
        reply(res, 200, *n);
    });
    ctx.server.Delete(kBase + R"(/delivery-notes/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        deleteOrNotFound(req, res, data.collection("delivery_notes"), "Delivery note");
    });
}

} // namespace

} // namespace devserver

// Stands outside the namespace, hence the qualified names. The two functions have internal
// linkage, so they must be registered from this source file.
DEV_ROUTE_MODULE(delivery_notes, devserver::seedDeliveryNotes, devserver::deliveryNoteRoutes);

// Credit notes: a few against earlier sales (signed by eTIMS or not, with and without customer
// and notes), listed newest first in the pagination envelope, and read, created, changed
// (status and notes only) and deleted by id.
#include "dev_routes.h"

#include <httplib.h>

#include <algorithm>
#include <string>

namespace devserver {

namespace {

// Builds six sample credit notes out of existing sales, then serves them and the ones clients
// create from one shared collection. A seeded note gets its amounts by adding up the sale's items,
// while a posted note keeps the amounts sent by the client. Posting needs an original sale that
// exists, and the customer is copied from that sale. The handlers take the mutex before they touch
// the collection, and lean on shared helpers for lookup, paging and the not-found reply.
void seedCreditNotes(DevData& d)
{
    Json& notes = d.collection("credit-notes");
    // One status per seeded note, so this array must stay as long as the loop below. The upper and
    // lower case spellings of pending are both stored as written.
    const char* statuses[] = {"COMPLETED", "PENDING", "CANCELLED", "COMPLETED", "pending", "COMPLETED"};
    long long number = 5001;
    // Without this the modulo below would divide by zero.
    if (d.sales.empty())
        return;
    // Modules are seeded in no fixed order, so only the sales every data set starts with are used.
    for (std::size_t i = 0; i < 6; ++i) {
        // Takes every third sale: 0, 3, 6, 9, 12, 15. With fewer sales the index wraps, so four
        // sales give 0, 3, 2, 1, 0, 3 and some are used twice.
        const Json& sale = d.sales[(i * 3) % d.sales.size()];
        Json items = Json::array();
        double subtotal = 0, tax = 0;
        for (const Json& item : sale.value("items", Json::array())) {
            Json line = item;
            // The copied line gets an id of its own in place of the sale item's. The size is read
            // before the line is added, so numbering starts at 1: cni_5001_1, cni_5001_2.
            line["id"] = "cni_" + std::to_string(number) + "_" + std::to_string(items.size() + 1);
            // A price of 250 and a quantity of 4 add 1000. Tax is added per line as stored, not
            // multiplied by quantity, and is not added on top of the total.
            subtotal += item.value("unit_price", 0.0) * item.value("quantity", 0.0);
            tax += item.value("tax", 0.0);
            items.push_back(std::move(line));
        }
        // The sale is const, so indexing cannot create a missing key: it must have an id and a
        // creation time.
        Json note{{"id", "cn_" + std::to_string(number)},
                  {"sale_number", number},
                  {"original_sale_id", sale["id"]},
                  {"subtotal", subtotal},
                  {"tax", tax},
                  {"discount", 0.0},
                  {"total", subtotal},
                  {"amount_tendered", subtotal},
                  {"change_given", 0.0},
                  {"status", statuses[i]},
                  {"created_at", sale["created_at"]},
                  {"items", items}};
        if (sale.contains("customer"))
            note["customer"] = sale["customer"];
        if (i % 2 == 0)
            note["notes"] = "Returned goods from invoice #" + std::to_string(sale.value("sale_number", 0LL));
        // Notes 2 and 5 get none of the etims keys, notes 0 and 3 get result code 000, and notes 1
        // and 4 get 910.
        if (i % 3 != 2) {
            note["etims_result_code"] = i % 3 == 0 ? "000" : "910";
            note["etims_verification_url"] =
                "https://etims.kra.go.ke/common/link/etims/receipt/indexEtimsReceiptData?Data=P051987654ZCN" +
                std::to_string(number);
            note["etims_receipt_signature"] = "CN49-J39C-FJ48-" + std::to_string(number);
            note["etims_internal_data"] = "CN68-SLA2-34J5-EAFN-NBGT-" + std::to_string(number);
            note["etims_sdcid"] = "KRACU0100000107";
            note["etims_mrc_number"] = "WIS00" + std::to_string(3100 + i);
        }
        notes.push_back(std::move(note));
        ++number;
    }
}

void creditNoteRoutes(RouteContext& ctx)
{
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;
    ctx.server.Get(kBase + "/credit-notes", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        replyNewestFirst(req, res, data.collection("credit-notes"), "credit_notes", false);
    });
    ctx.server.Get(kBase + R"(/credit-notes/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // A null pointer means the helper has already sent the 404, so nothing more is done here.
        if (const Json* note = recordOrNotFound(req, res, data.collection("credit-notes"), "Credit note"))
            reply(res, 200, *note);
    });
    ctx.server.Post(kBase + "/credit-notes", [&](const httplib::Request& req, httplib::Response& res) {
        Json body = parseBody(req);
        std::lock_guard lock(mutex);
        if (!hasItems(body)) {
            reply(res, 422, Json{{"error_message", "A credit note needs at least one item"}});
            return;
        }
        // The sale is looked up before anything is built, so a refused request leaves the
        // collection unchanged.
        const long long saleAt = indexOfId(data.sales, body.value("original_sale_id", ""));
        if (saleAt < 0) {
            reply(res, 422, Json{{"error_message", "Unknown original sale"}});
            return;
        }
        Json& all = data.collection("credit-notes");
        // The number is taken under the lock and before the append. The item ids below are built
        // from it, so it has to be known first.
        const long long number = nextNumber(all, "sale_number", 5000);
        Json items = Json::array();
        for (const Json& line : body["items"]) {
            Json item = line;
            item["id"] = "cni_" + std::to_string(number) + "_" + std::to_string(items.size() + 1);
            // Adds the product's name and sku to the line for display. If no product matches, the
            // line is stored as it was sent.
            for (const Json& p : data.products)
                if (p.value("id", "") == line.value("product_id", ""))
                    item["product"] = Json{{"name", p.value("name", "")}, {"sku", p.value("sku", "")}};
            items.push_back(std::move(item));
        }
        // Amounts are taken from the body as they are, with 0 for missing ones; they are not
        // recomputed from the items.
        Json note{{"id", newId("cn", all)},
                  {"sale_number", number},
                  {"original_sale_id", body["original_sale_id"]},
                  {"subtotal", body.value("subtotal", 0.0)},
                  {"tax", body.value("tax", 0.0)},
                  {"discount", body.value("discount", 0.0)},
                  {"total", body.value("total", 0.0)},
                  {"amount_tendered", body.value("amount_tendered", 0.0)},
                  {"change_given", body.value("change_given", 0.0)},
                  {"status", body.value("status", "COMPLETED")},
                  {"notes", body.value("notes", "")},
                  {"created_at", nowIso()},
                  {"items", items}};
        const Json& sale = data.sales[std::size_t(saleAt)];
        // A sale without a customer gives a note without the key, so readers must allow for its
        // absence.
        if (sale.contains("customer"))
            note["customer"] = sale["customer"];
        all.push_back(note);
        reply(res, 201, note);
    });
    ctx.server.Put(kBase + R"(/credit-notes/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        Json body = parseBody(req);
        std::lock_guard lock(mutex);
        Json* note = recordOrNotFound(req, res, data.collection("credit-notes"), "Credit note");
        if (!note)
            return;
        // Only these two keys are taken over, so amounts, items and the link to the sale cannot be
        // altered by an update.
        copyKeys(*note, body, {"status", "notes"});
        reply(res, 200, *note);
    });
    ctx.server.Delete(kBase + R"(/credit-notes/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        deleteOrNotFound(req, res, data.collection("credit-notes"), "Credit note");
    });
}

} // namespace

} // namespace devserver

// This line stands outside the namespace, so the function names need the devserver prefix.
DEV_ROUTE_MODULE(credit_notes, devserver::seedCreditNotes, devserver::creditNoteRoutes);

// The stand-in service gives every new record an id of its own, in every resource it can create:
// never the id of a seeded record (not even of one deleted since), nor one it gave before. So a
// purchase order made for a new supplier names that supplier, not a seeded one.
#include "stand_in_service.h"

#include "services/api_client.h"
#include "services/api_config.h"
#include "support/async.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace orv::test {
namespace {

// Sent with each request in place of a real sign-in, as these tests talk to the service without
// opening the application.
const QString kToken = QStringLiteral("e2e-token");

// Walks a value to its full depth and gathers the ids at all levels. An order with id a that holds
// a vendor with id b yields both. A repeated id is kept once, as the result is a set.
void collectIds(const Json& value, std::set<std::string>& ids)
{
    if (value.is_object()) {
        // Only text under the exact key id counts. References such as product_id are passed over,
        // and so are numeric ids.
        if (value.contains("id") && value["id"].is_string())
            ids.insert(value["id"].get<std::string>());
        for (const Json& member : value)
            collectIds(member, ids);
    } else if (value.is_array()) {
        for (const Json& element : value)
            collectIds(element, ids);
    }
}

// Must be called before a test creates anything, because it reads the service's current data and
// would otherwise take new ids for seeded ones.
std::set<std::string> seededIds(const devserver::DevData& d)
{
    std::set<std::string> ids;
    // The list holds pointers, so the records are read in place and not copied.
    for (const Json* records : {&d.user, &d.organization, &d.products, &d.categories, &d.customers, &d.paymentMethods,
                                &d.orgSettings, &d.sales, &d.activities})
        collectIds(*records, ids);
    for (const auto& [name, records] : d.collections)
        collectIds(records, ids);
    return ids;
}

// Builds a sale line for one unit without discount or tax, so the total equals the unit price:
// line(65.0) has both at 65.
Json line(double amount)
{
    return Json{{"product_id", "prd_001"}, {"product_name", "Brookside Milk 500ml"}, {"quantity", 1},
                {"unit_price", amount},    {"discount", 0},                        {"tax", 0},
                {"total", amount}};
}

// Describes how to create one kind of record: where to post it, how to build the nth body and
// where the reply keeps the result. The body takes the round number so that names, codes and
// invoice numbers can differ from one record to the next.
struct CreateCase {
    const char* path;
    std::function<Json(int n)> body;
    const char* wrapper; // the reply's key that holds the record; empty: the reply is the record
};

class StandInIds : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }
    // Waits for the reply and returns its JSON, so that calls in a test run strictly one after
    // another.
    Json post(const char* path, const Json& body) { return await(ApiClient::post(QString::fromLatin1(path), body, kToken)); }

    StandInService service;
};

TEST_F(StandInIds, APurchaseOrderForANewSupplierNamesThatSupplier)
{
    // A seeded supplier deleted first, with its orders: its id is not given to a new one either.
    const std::string deleted = "sup_12";
    // The ids are gathered first and deleted in a loop of their own, because a delete may change
    // the collection being walked.
    std::vector<std::string> orders;
    for (const Json& p : service.data().collection("purchases"))
        if (p.value("vendor_id", "") == deleted)
            orders.push_back(p.value("id", ""));
    for (const std::string& order : orders)
        await(ApiClient::del(QStringLiteral("/purchases/") + toQString(order), kToken));
    await(ApiClient::del(QStringLiteral("/suppliers/") + toQString(deleted), kToken));
    // Thirty rounds are enough for a counter that starts at 1 to pass 12, the number of the
    // deleted supplier.
    for (int n = 0; n < 30; ++n) {
        const std::string name = "Nakuru Fresh " + std::to_string(n);
        const Json supplier = post("/suppliers", Json{{"name", name}})["data"];
        EXPECT_NE(supplier["id"], deleted);
        // Each order is made for the supplier created just before it. The invoice numbers run from
        // 9100 to 9129, so none repeats, and the line's total is 2 times 55, which is 110.
        const Json order = post("/purchases", Json{{"supplier_id", supplier["id"]},
                                                   {"payment_method_id", "pm_mpesa"},
                                                   {"supplier_invoice_number", 9100 + n},
                                                   {"items", Json::array({Json{{"product_id", "prd_002"},
                                                                               {"quantity", 2},
                                                                               {"cost_price", 55.0},
                                                                               {"discount", 0},
                                                                               {"tax", 0},
                                                                               {"total_cost", 110.0}}})}})["data"];
        // The request gives only the supplier's id. The name in the reply shows which supplier the
        // service found for it, so an id shared with a seeded supplier would show up here.
        EXPECT_EQ(order["vendor"]["id"], supplier["id"]);
        EXPECT_EQ(order["vendor"]["name"], name) << "the order names " << order["vendor"].dump();
    }
}

TEST_F(StandInIds, NewRecordsOfEveryResourceNeverTakeAnIdAlreadyGiven)
{
    // Taken before the first post, so that it holds seeded ids alone.
    const std::set<std::string> seeded = seededIds(service.data());
    // Makes a text that differs each round: Supplier and 3 give "Supplier 3". The bodies below
    // capture this by reference, so they may be called only while this test is running.
    const auto nth = [](const char* text, int n) { return std::string(text) + " " + std::to_string(n); };
    const CreateCase cases[] = {
        {"/suppliers", [&](int n) { return Json{{"name", nth("Supplier", n)}}; }, "data"},
        {"/customers", [&](int n) { return Json{{"name", nth("Customer", n)}}; }, ""},
        {"/categories", [&](int n) { return Json{{"name", nth("Category", n)}}; }, "data"},
        {"/colors", [&](int n) { return Json{{"name", nth("Colour", n)}, {"hex_code", "#123456"}}; }, "data"},
        {"/products",
         [&](int n) {
             // Name and SKU change with the round, while the category must be one the service was
             // seeded with.
             return Json{{"name", nth("Product", n)},        {"sku", nth("NEW", n)},
                         {"etims_classification_code_id", "c"}, {"country_code_id", "KE"},
                         {"packaging_unit_id", "p"},          {"quantity_unit_id", "u"},
                         {"product_type", "finished_product"}, {"category_ids", Json::array({"cat_dairy"})},
                         {"cost_price", 10.5},                 {"selling_price", 20.5},
                         {"stock", 1},                         {"min_stock_level", 0}};
         },
         "product"},
        {"/stock-adjustments", [](int) { return Json{{"product_id", "prd_001"}, {"type", "ADDITION"}, {"quantity", 1}}; },
         "data"},
        {"/stock", [](int) { return Json{{"product_id", "prd_001"}, {"adjustment_type", "ADDITION"}, {"quantity", 1}}; },
         "data"},
        {"/purchases",
         [](int n) {
             // Supplier invoice numbers run from 7000 to 7024, a different one for each order.
             return Json{{"supplier_id", "sup_01"},
                         {"payment_method_id", "pm_cash"},
                         {"supplier_invoice_number", 7000 + n},
                         {"items", Json::array({Json{{"product_id", "prd_001"},
                                                     {"quantity", 1},
                                                     {"cost_price", 10.0},
                                                     {"discount", 0},
                                                     {"tax", 0},
                                                     {"total_cost", 10.0}}})}};
         },
         "data"},
        {"/sales",
         [](int) {
             return Json{{"items", Json::array({line(65.0)})}, {"payment_method_id", "pm_cash"}, {"status", "COMPLETED"}};
         },
         "data"},
        {"/credit-notes", [](int) { return Json{{"original_sale_id", "sal_1000"}, {"items", Json::array({line(65.0)})}}; }, ""},
        {"/quotations", [](int) { return Json{{"customer_id", "cus_001"}, {"items", Json::array({line(65.0)})}}; }, ""},
        {"/delivery-notes", [](int) { return Json{{"customer_id", "cus_001"}, {"items", Json::array({line(65.0)})}}; }, ""},
        {"/accounting/accounts",
         [&](int n) { return Json{{"code", std::to_string(8000 + n)}, {"name", nth("Account", n)}, {"account_type", "expense"}}; },
         ""},
        {"/accounting/journal-entries",
         [](int) {
             // One account is debited and the other credited with the same 10, so the entry
             // balances as double-entry bookkeeping requires.
             return Json{{"entry_date", "2026-11-20"},
                         {"memo", "Till float"},
                         {"lines", Json::array({Json{{"gl_account_id", "gl_1010"}, {"debit", 10.0}, {"credit", 0}},
                                                Json{{"gl_account_id", "gl_3000"}, {"debit", 0}, {"credit", 10.0}}})}};
         },
         ""},
        {"/expense-types", [&](int n) { return Json{{"name", nth("Expense type", n)}}; }, ""},
        {"/expenses",
         [](int) { return Json{{"expense_type_id", "et_1"}, {"paid_from_account_id", "gl_1010"}, {"amount", 100.0}}; }, ""},
        {"/organization-settings", [&](int n) { return Json{{"key", nth("setting", n)}, {"value_text", "on"}}; }, ""},
    };
    // Shared by all the cases and not reset between them, so an id must be new across resources,
    // not just within its own.
    std::set<std::string> given;
    for (const CreateCase& c : cases) {
        // Adds the resource's path to a failure message, since the same checks run for each case.
        SCOPED_TRACE(c.path);
        // Enough records for a counter of any kind to run through the seeded numbers.
        for (int n = 0; n < 25; ++n) {
            const Json reply = post(c.path, c.body(n));
            // Picks the record out of the reply: for "data" it is reply["data"], and for an empty
            // wrapper the reply itself. It is a reference into the reply, valid only for this
            // round.
            const Json& record = *c.wrapper ? reply[c.wrapper] : reply;
            const std::string id = record.value("id", "");
            // Stops the test when a create failed, with the reply in the message. Going on would
            // compare empty ids and report a misleading duplicate.
            ASSERT_FALSE(id.empty()) << reply.dump();
            EXPECT_EQ(seeded.count(id), 0u) << id << " is a seeded record's";
            // Inserting and checking are one step: insert reports false when the id is already in
            // the set.
            EXPECT_TRUE(given.insert(id).second) << id << " was given before";
        }
    }
}

} // namespace
} // namespace orv::test

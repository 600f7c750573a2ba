// The stand-in's inventory routes: deleting a product and changing its stock, over the shop's
// catalogue, with enough further products that the products list has a second page, and the
// eTIMS data of every product.
#include "dev_routes.h"

#include <httplib.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace devserver {

namespace {

// Extends the shared product catalogue, gives its products their eTIMS fields, and serves two
// routes that change it. Seeding expects the categories and the base catalogue to be in place
// already: category names are looked up at that moment, and the codes go to the products present
// when the last step runs. The routes work on the same product list under the context's mutex. A
// stock change is checked completely before the product is written, so a refused request leaves it
// untouched.
Json taxCategory(const char* id, const char* name, const char* code, double percentage)
{
    return Json{{"id", id}, {"name", name}, {"code", code}, {"percentage", percentage}};
}

// Returns a copy for the product to embed. An id without a category still gives a usable record,
// with the id as its name.
Json categoryNamed(const DevData& d, const std::string& id)
{
    for (const auto& c : d.categories)
        if (c.value("id", "") == id)
            return c;
    return Json{{"id", id}, {"name", id}};
}

// Every product carries the eTIMS data the product form edits, by its first category; the ids
// are those of the code lists the products routes serve.
void giveEtimsCodes(DevData& d)
{
    struct Classification {
        const char* category;
        const char* id;
        const char* code;
        const char* name;
        const char* packaging;
    };
    const Classification table[] = {
        {"cat_dairy", "cls_5013", "50131700", "Milk and butter products", "pk_pk"},
        {"cat_bakery", "cls_5018", "50181900", "Bread and bakery products", "pk_bg"},
        {"cat_bev", "cls_5020", "50202300", "Non-alcoholic beverages", "pk_bt"},
        {"cat_staples", "cls_5022", "50221100", "Cereal and pulse products", "pk_bg"},
        {"cat_house", "cls_4713", "47131800", "Cleaning and disinfecting solutions", "pk_bx"},
        {"cat_services", "cls_8014", "80141600", "Sales and business promotion activities", "pk_pk"},
    };
    for (Json& p : d.products) {
        // Reading through a non-const p adds a null "categories" key when there is none; the array
        // test then leaves the first id empty.
        const Json& categories = p["categories"];
        const std::string first = categories.is_array() && !categories.empty() ? categories[0].value("id", "") : "";
        // The staples row is the fallback for products without a category or with one not in the
        // table: prd_023 has none and gets cls_5022. It is picked by position, so reordering the
        // table changes the fallback.
        const Classification* c = &table[3];
        // Only the first category decides: prd_019 lists cat_bev, cat_dairy and cat_staples and
        // gets the beverage row, cls_5020.
        for (const auto& row : table)
            if (first == row.category)
                c = &row;
        // The id is stored twice, on its own and inside the embedded record below, and the two
        // must agree.
        p["etims_classification_code_id"] = c->id;
        p["etims_classification_code"] = Json{{"id", c->id}, {"item_cls_cd", c->code}, {"item_cls_nm", c->name}};
        p["country_code_id"] = "cc_ke";
        p["packaging_unit_id"] = c->packaging;
        p["quantity_unit_id"] = "qu_u";
    }
}

void seedInventory(DevData& d)
{
    // Two of the tax categories the settings routes list.
    const Json vat = taxCategory("tax_a", "Standard Rate", "A", 16.0);
    const Json exempt = taxCategory("tax_b", "Zero Rated", "B", 0.0);
    struct Extra {
        const char* id;
        const char* name;
        const char* sku;
        const char* description; // empty: none
        // The order matters, as giveEtimsCodes goes by the first entry. The list does not own its
        // elements; they live as long as the extras array, so an Extra must not be copied out of
        // this function.
        std::initializer_list<const char*> categories;
        double price;
        double cost;
        long long stock;
        long long minStock;
        bool vatable;
    };
    // The rows cover the stock cases: prd_019 has none left, prd_017 stands exactly at its minimum
    // of 6, and prd_022 is below its minimum with 2 of 5. The last row is a service without cost
    // or stock.
    const Extra extras[] = {
        {"prd_015", "Mumias Sugar 2kg", "SGR-2KG", "Refined white sugar, family pack", {"cat_staples"}, 350, 300, 22, 8, true},
        {"prd_016", "Fresh Fri Cooking Oil 1L", "OIL-1L", "", {"cat_staples", "cat_house"}, 390, 330, 14, 6, true},
        {"prd_017", "Daawat Basmati Rice 5kg", "RCE-5KG", "Long grain, aged 12 months", {"cat_staples"}, 1150, 980, 6, 6, false},
        {"prd_018", "Tusker Lager 500ml", "TSK-500", "", {"cat_bev"}, 250, 190, 48, 24, true},
        {"prd_019", "Afia Mango Juice 1L", "AFM-1L", "No added sugar", {"cat_bev", "cat_dairy", "cat_staples"}, 210, 160, 0, 6, true},
        {"prd_020", "Royco Mchuzi Mix 200g", "RYC-200", "", {"cat_staples"}, 95, 70, 40, 10, true},
        {"prd_021", "Colgate Toothpaste 140g", "CLG-140", "Cavity protection", {"cat_house"}, 230, 180, 18, 5, true},
        {"prd_022", "Sunlight Dish Paste 400g", "SUN-400", "", {"cat_house"}, 160, 120, 2, 5, true},
        {"prd_023", "Weetabix 430g", "WTB-430", "Whole grain wheat biscuits", {}, 520, 440, 11, 4, true},
        {"prd_024", "Brookside Yoghurt 250ml", "YGT-250", "Strawberry", {"cat_dairy"}, 110, 85, 30, 10, false},
        {"prd_025", "Dormans Coffee 100g", "COF-100", "", {"cat_bev"}, 480, 400, 9, 4, true},
        {"prd_026", "Gift Wrapping", "SRV-WRP", "Wrapping at the counter", {"cat_services"}, 100, 0, 0, 0, true},
    };
    for (const auto& e : extras) {
        Json categories = Json::array();
        for (const char* c : e.categories)
            categories.push_back(categoryNamed(d, c));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Among the extras, just SRV-WRP passes; the stock route later refuses such
        // products.
        const bool service = std::string(e.sku).rfind("SRV-", 0) == 0;
        Json p{{"id", e.id},
               {"name", e.name},
               {"sku", e.sku},
               {"barcode", nullptr},
               {"description", e.description[0] ? Json(e.description) : Json(nullptr)},
               {"categories", categories},
               {"sub_categories", Json::array()},
               {"tax_category_id", e.vatable ? vat["id"] : exempt["id"]},
               {"tax_category", e.vatable ? vat : exempt},
               {"colors", Json::array()},
               {"cost_price", e.cost},
               {"selling_price", e.price},
               {"stock", e.stock},
               {"min_stock_level", e.minStock},
               {"tax_rate", 0.0},
               {"product_type", service ? "service" : "finished_product"}};
        d.products.push_back(std::move(p));
    }
    // Runs after the loop so that the added products get their codes too.
    giveEtimsCodes(d);
}

// The stock route checks against this list and then treats whatever is neither ADDITION nor
// REMOVAL as a CORRECTION. A new type therefore needs its own branch there as well.
const char* const kTypes[] = {"ADDITION", "REMOVAL", "CORRECTION"};

void inventoryRoutes(RouteContext& ctx)
{
    DevData& data = ctx.data;
    std::mutex& mutex = ctx.mutex;

    ctx.server.Delete(kBase + R"(/products/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const long long at = indexOfId(data.products, req.matches[1].str());
        if (at < 0) {
            reply(res, 404, Json{{"message", "Product not found"}});
            return;
        }
        // Delivery notes seeded from this product are unaffected, as their items hold its id and
        // name themselves.
        data.products.erase(data.products.begin() + at);
        reply(res, 200, Json{{"message", "Product deleted"}});
    });

    ctx.server.Post(kBase + "/stock", [&](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(mutex);
        if (!body.is_object() || !body.contains("product_id") || !body["product_id"].is_string()) {
            reply(res, 422, Json{{"error_message", "product_id is required"}});
            return;
        }
        const long long at = indexOfId(data.products, body["product_id"].get<std::string>());
        if (at < 0) {
            reply(res, 404, Json{{"error_message", "Product not found"}});
            return;
        }
        const std::string type = body.value("adjustment_type", "");
        if (std::find(std::begin(kTypes), std::end(kTypes), type) == std::end(kTypes)) {
            reply(res, 422, Json{{"error_message", "Unknown adjustment type " + type}});
            return;
        }
        // A JSON number written as 2.0 is a float and is refused like 2.5. As 0 is refused too, a
        // CORRECTION can set the stock to 1 at the lowest; reaching 0 takes a REMOVAL of the full
        // amount.
        if (!body.contains("quantity") || !body["quantity"].is_number_integer() || body["quantity"].get<long long>() < 1) {
            reply(res, 422, Json{{"error_message", "quantity must be a whole number of at least 1"}});
            return;
        }
        // A reference into the catalogue, so writing the stock below changes the shared product
        // itself. The lock must be held until then.
        Json& product = data.products[size_t(at)];
        if (product.value("product_type", "") == "service") {
            reply(res, 422, Json{{"error_message", "Services carry no stock"}});
            return;
        }
        const long long quantity = body["quantity"].get<long long>();
        // A product without a stock value counts as 0. The LL suffix makes value() return a long
        // long and not an int.
        const long long before = product.value("stock", 0LL);
        long long after = before;
        // With 22 in stock and a quantity of 5, an ADDITION gives 27, a REMOVAL 17 and a
        // CORRECTION 5.
        if (type == "ADDITION")
            after = before + quantity;
        else if (type == "REMOVAL")
            after = before - quantity;
        else
            after = quantity;
        // Taking 7 from a stock of 6 would give -1 and is refused with the present stock in the
        // message; taking all 6 is allowed and leaves 0.
        if (after < 0) {
            reply(res, 422, Json{{"error_message", "Only " + std::to_string(before) + " in stock"}});
            return;
        }
        product["stock"] = after;
        // The change is not kept, so no record can hold its id yet.
        Json change{{"id", newId("stk", Json::array())},
                    {"product_id", product["id"]},
                    {"adjustment_type", type},
                    {"quantity", quantity},
                    {"stock_before", before},
                    {"stock_after", after},
                    {"created_at", nowIso()}};
        // The note goes back to the client in the reply but is not stored on the product.
        if (body.contains("notes"))
            change["notes"] = body["notes"];
        reply(res, 201, Json{{"data", change}});
    });
}

} // namespace

} // namespace devserver

// The names are qualified because this line stands after the namespace has closed.
DEV_ROUTE_MODULE(inventory, devserver::seedInventory, devserver::inventoryRoutes);

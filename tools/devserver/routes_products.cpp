// The stand-in's product form resources: the eTIMS item classifications (searched by code or
// name), the three eTIMS code lists (countries, packaging units, quantity units), the colours,
// and adding or changing a product. A product the form sends is stored in the shape the list
// reads, with its categories, tax category, classification and colours filled in by id.
#include "dev_routes.h"

#include <httplib.h>

namespace devserver {

namespace {

// Builds a record in the shape shared by the three code lists. Products refer to it by id, while
// cd is the code itself, so the two must not be swapped.
Json code(const char* id, const char* cd, const char* name)
{
    return Json{{"id", id}, {"cd", cd}, {"cd_nm", name}};
}

// Fills the collections that productFrom later searches by id. An id changed here no longer
// resolves for products that were stored with it.
void seed(DevData& d)
{
    Json& classes = d.collection("etims_classification_codes");
    // Each row is id, code, name. The id can't be worked out from the code: cls_5313 and cls_5313b
    // are told apart only by a suffix, and cls_5320 carries 53131608.
    const char* const classifications[][3] = {
        {"cls_5013", "50131700", "Milk and butter products"},
        {"cls_5018", "50181900", "Bread and bakery products"},
        {"cls_5016", "50161500", "Sugar and sweeteners"},
        {"cls_5020", "50202300", "Non-alcoholic beverages"},
        {"cls_5021", "50202200", "Alcoholic beverages"},
        {"cls_5022", "50221100", "Cereal and pulse products"},
        {"cls_5015", "50151500", "Edible vegetable and plant oils"},
        {"cls_5017", "50171800", "Sauces, spreads and condiments"},
        {"cls_5313", "53131600", "Bath and body"},
        {"cls_5313b", "53131500", "Dental hygiene products"},
        {"cls_4713", "47131800", "Cleaning and disinfecting solutions"},
        {"cls_5019", "50192100", "Snack foods"},
        {"cls_5011", "50112000", "Meat and poultry products"},
        {"cls_5040", "50401700", "Fresh fruit"},
        {"cls_5041", "50405700", "Fresh vegetables"},
        {"cls_1412", "14111500", "Printing and writing paper"},
        {"cls_4412", "44121700", "Writing instruments"},
        {"cls_5212", "52121500", "Bedclothes and table and kitchen linen"},
        {"cls_5310", "53102500", "Clothing accessories"},
        {"cls_9012", "90121500", "Travel agents and retail services"},
        {"cls_8014", "80141600", "Sales and business promotion activities"},
        {"cls_5320", "53131608", "Soap"},
    };
    for (const auto& c : classifications)
        classes.push_back(Json{{"id", c[0]}, {"item_cls_cd", c[1]}, {"item_cls_nm", c[2]}});

    // The collection names end in the same class numbers that the route loop in routes() appends
    // to "etims_codes_", so both places have to change together.
    d.collection("etims_codes_05") = Json::array({code("cc_ke", "KE", "Kenya"), code("cc_ug", "UG", "Uganda"),
                                                  code("cc_tz", "TZ", "Tanzania"), code("cc_rw", "RW", "Rwanda"),
                                                  code("cc_za", "ZA", "South Africa"), code("cc_in", "IN", "India"),
                                                  code("cc_cn", "CN", "China"), code("cc_ae", "AE", "United Arab Emirates")});
    d.collection("etims_codes_17") = Json::array({code("pk_bg", "BG", "Bag"), code("pk_bx", "BX", "Box"),
                                                  code("pk_bt", "BT", "Bottle"), code("pk_ca", "CA", "Can"),
                                                  code("pk_ct", "CT", "Carton"), code("pk_pk", "PK", "Pack"),
                                                  code("pk_tr", "TR", "Tray"), code("pk_nt", "NT", "Net")});
    // A code can occur in two lists: BX is a box both here and among the packaging units. The ids
    // qu_bx and pk_bx keep them apart, and each lookup has to use the right list.
    d.collection("etims_codes_10") = Json::array({code("qu_u", "U", "Pieces/item [Number]"), code("qu_kg", "KG", "Kilo-Gramme"),
                                                  code("qu_l", "L", "Litre"), code("qu_g", "GRM", "Gramme"),
                                                  code("qu_ml", "ML", "Millilitre"), code("qu_bx", "BX", "Box"),
                                                  code("qu_pr", "PR", "Pair"), code("qu_m", "MTR", "Metre")});

    Json& colors = d.collection("colors");
    // Rows are id, name, hex code. Clear has eight hex digits where the others have six, so the
    // list holds both lengths.
    const char* const palette[][3] = {
        {"col_red", "Red", "#DC2626"},     {"col_blue", "Blue", "#0284C7"},   {"col_green", "Green", "#16A34A"},
        {"col_white", "White", "#FFFFFF"}, {"col_black", "Black", "#111827"}, {"col_yellow", "Yellow", "#EAB308"},
        {"col_brown", "Brown", "#92400E"}, {"col_clear", "Clear", "#80E0F2FE"},
    };
    for (const auto& c : palette)
        colors.push_back(Json{{"id", c[0]}, {"name", c[1]}, {"hex_code", c[2]}, {"created_at", "2026-01-05T09:00:00Z"}});
}

// Linear search that returns a pointer into `all`, not a copy, so the result is good only while
// that collection stays unchanged. Null means that no record has the id; with duplicates the first
// one wins.
const Json* byId(const Json& all, const Json& id)
{
    // Reading a number or a null as a string would throw, so such an id is treated as unknown.
    if (!id.is_string())
        return nullptr;
    for (const auto& r : all)
        if (r.value("id", "") == id.get<std::string>())
            return &r;
    return nullptr;
}

// The records of `all` named by the ids in `ids` (unknown ids are left out).
Json recordsFor(const Json& all, const Json* ids)
{
    // The result follows the order of `ids`, and an id given twice gives its record twice. A
    // missing or non-array `ids` gives an empty array, so ["col_red", "x", "col_blue"] yields two
    // records and null yields none.
    Json out = Json::array();
    if (ids && ids->is_array())
        for (const auto& id : *ids)
            if (const Json* r = byId(all, id))
                out.push_back(*r);
    return out;
}

// Looks up a key that may be absent. Indexing a const Json with a missing key is undefined
// behaviour, so optional keys are read through here. A key that is present with a JSON null gives
// a pointer to that null, not nullptr.
const Json* field(const Json& body, const char* key)
{
    auto it = body.find(key);
    return it == body.end() ? nullptr : &*it;
}

// What is wrong with a product body, or empty when it can be stored.
std::string problemWith(const Json& body)
{
    if (!body.is_object())
        return "The body must be a JSON object";
    // These keys are checked in this order and the first failure is the one reported. productFrom
    // and skuTaken read required keys straight from the body without asking whether they exist, so
    // a key that becomes required there must be checked here as well.
    for (const char* key : {"name", "sku", "etims_classification_code_id", "country_code_id", "packaging_unit_id",
                            "quantity_unit_id", "product_type"}) {
        const Json* v = field(body, key);
        // The order of the tests matters: the pointer first, then the type, and only then the
        // text, as reading a non-string as text would throw.
        if (!v || !v->is_string() || v->get<std::string>().empty())
            return std::string(key) + " is required";
    }
    // Only the shape is checked, not whether the ids exist: an array with a single unknown id
    // passes and is stored as an empty list of categories.
    const Json* categories = field(body, "category_ids");
    if (!categories || !categories->is_array() || categories->empty())
        return "At least one category is required";
    // The JSON parser keeps 450 as an integer and 450.0 as a float, so a price must be sent with
    // its decimal part: 450 is refused, 450.0 is taken.
    for (const char* key : {"cost_price", "selling_price"}) {
        const Json* v = field(body, key);
        if (!v || !v->is_number_float())
            return std::string(key) + " must be a decimal number";
    }
    // The reverse of the price rule: 5 is accepted, 5.0 is refused.
    for (const char* key : {"stock", "min_stock_level"}) {
        const Json* v = field(body, key);
        if (!v || !v->is_number_integer())
            return std::string(key) + " must be a whole number";
    }
    return {};
}

// The stored product for `body`, keeping `id`.
Json productFrom(DevData& d, const std::string& id, const Json& body)
{
    // The tax category is optional. An id that isn't found is still stored as sent, with a null
    // tax_category and a tax_rate of 0.
    const Json* tax = field(body, "tax_category_id");
    const Json* taxRecord = tax ? byId(d.collection("tax_categories"), *tax) : nullptr;
    // The body is indexed directly from here on, so problemWith must have passed it first. An
    // unknown id is no error: the id is kept and the record beside it is null.
    const Json* cls = byId(d.collection("etims_classification_codes"), body["etims_classification_code_id"]);
    const Json* country = byId(d.collection("etims_codes_05"), body["country_code_id"]);
    const Json* packaging = byId(d.collection("etims_codes_17"), body["packaging_unit_id"]);
    const Json* unit = byId(d.collection("etims_codes_10"), body["quantity_unit_id"]);
    // Gives the optional text fields a fixed presence: the key is in the product either way, as
    // null when the body lacks it or sends something other than a string.
    const auto textOrNull = [&](const char* key) {
        const Json* v = field(body, key);
        return v && v->is_string() ? *v : Json(nullptr);
    };
    // Builds the whole product anew, so only the keys listed here survive a change. The records
    // found by id are copied in, which means that a later change to a tax category or colour does
    // not reach products already stored. The tax_rate is the category's percentage as it stands,
    // so 16 means 16 percent.
    return Json{{"id", id},
                {"name", body["name"]},
                {"sku", body["sku"]},
                {"barcode", textOrNull("barcode")},
                {"description", textOrNull("description")},
                {"categories", recordsFor(d.categories, field(body, "category_ids"))},
                {"sub_categories", recordsFor(d.categories, field(body, "sub_category_ids"))},
                {"tax_category_id", tax ? *tax : Json(nullptr)},
                {"tax_category", taxRecord ? *taxRecord : Json(nullptr)},
                {"etims_classification_code_id", body["etims_classification_code_id"]},
                {"etims_classification_code", cls ? *cls : Json(nullptr)},
                {"country_code_id", body["country_code_id"]},
                {"country_code", country ? *country : Json(nullptr)},
                {"packaging_unit_id", body["packaging_unit_id"]},
                {"packaging_unit", packaging ? *packaging : Json(nullptr)},
                {"quantity_unit_id", body["quantity_unit_id"]},
                {"quantity_unit", unit ? *unit : Json(nullptr)},
                {"colors", recordsFor(d.collection("colors"), field(body, "color_ids"))},
                {"cost_price", body["cost_price"]},
                {"selling_price", body["selling_price"]},
                {"stock", body["stock"]},
                {"min_stock_level", body["min_stock_level"]},
                {"tax_rate", taxRecord ? taxRecord->value("percentage", 0.0) : 0.0},
                {"product_type", body["product_type"]}};
}

// The comparison is exact, so "ab-1" and "AB-1" are two SKUs. The sku must be a string, or reading
// it throws; both callers run problemWith first. exceptId leaves out the product being changed,
// which would otherwise clash with itself.
bool skuTaken(const DevData& d, const Json& sku, const std::string& exceptId)
{
    for (const auto& p : d.products)
        if (p.value("id", "") != exceptId && p.value("sku", "") == sku.get<std::string>())
            return true;
    return false;
}

void routes(RouteContext& ctx)
{
    // Pointers, copied into each handler: the context itself lives only during registration.
    DevData* data = &ctx.data;
    std::mutex* mutex = &ctx.mutex;

    ctx.server.Get(kBase + "/etims-classification-codes", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(*mutex);
        const std::string needle = lower(req.get_param_value("search"));
        Json found = Json::array();
        for (const auto& c : data->collection("etims_classification_codes"))
            if (matches(c, needle, {"item_cls_cd", "item_cls_nm"}))
                found.push_back(c);
        // The page is fixed at 1 and there is no pagination block: a client that wants to see more
        // raises "per" or narrows the search.
        reply(res, 200, Json{{"etims_classification_codes", page(found, 1, intParam(req, "per", 20))}});
    });

    // Registers one fixed path for each list, so /etims-codes/cd-cls/05 answers from
    // etims_codes_05. The name is captured by value because the local string is gone when the
    // iteration ends, long before a request arrives.
    for (const char* cls : {"05", "17", "10"}) {
        const std::string name = std::string("etims_codes_") + cls;
        ctx.server.Get(kBase + "/etims-codes/cd-cls/" + cls, [data, mutex, name](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(*mutex);
            reply(res, 200, Json{{"etims_code_data", page(data->collection(name), 1, intParam(req, "per", 100))}});
        });
    }

    ctx.server.Get(kBase + "/colors", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(*mutex);
        const std::string needle = lower(req.get_param_value("search"));
        Json found = Json::array();
        for (const auto& c : data->collection("colors"))
            if (matches(c, needle, {"name", "hex_code"}))
                found.push_back(c);
        // "page_size" wins over "per" when both are sent, and each has its own default: 200 if
        // page_size is present but gives no usable number, 15 when neither parameter is sent.
        const long long per = req.has_param("page_size") ? intParam(req, "page_size", 200) : intParam(req, "per", 15);
        const long long pageNo = intParam(req, "page", 1);
        reply(res, 200,
              Json{{"colors", page(found, pageNo, per)},
                   {"pagination", Json{{"count", found.size()}, {"page", pageNo}, {"per", per}}}});
    });

    ctx.server.Post(kBase + "/products", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        // The body is parsed before the lock is taken, so other requests wait only while the data
        // itself is used.
        const Json body = parseBody(req);
        std::lock_guard lock(*mutex);
        if (const std::string problem = problemWith(body); !problem.empty()) {
            reply(res, 422, Json{{"error_message", problem}});
            return;
        }
        // Has to follow problemWith, which guarantees that "sku" is there and is a string.
        if (skuTaken(*data, body["sku"], "")) {
            reply(res, 422, Json{{"error_message", "A product with SKU " + body["sku"].get<std::string>() + " already exists"}});
            return;
        }
        // The new id is drawn from the current products, and the product is inserted under the
        // same lock, so no other request can come between the two.
        Json product = productFrom(*data, newId("prd", data->products), body);
        data->products.insert(data->products.begin(), product); // newest first
        reply(res, 201, Json{{"product", product}});
    });

    ctx.server.Put(kBase + R"(/products/([^/]+))", [data, mutex](const httplib::Request& req, httplib::Response& res) {
        const Json body = parseBody(req);
        std::lock_guard lock(*mutex);
        const std::string id = req.matches[1].str();
        // The product is looked up before the body is checked, so an unknown id answers 404 even
        // when the body is bad as well.
        const long long at = indexOfId(data->products, id);
        if (at < 0) {
            reply(res, 404, Json{{"error_message", "Product not found"}});
            return;
        }
        if (const std::string problem = problemWith(body); !problem.empty()) {
            reply(res, 422, Json{{"error_message", problem}});
            return;
        }
        // Passing the id lets a product keep its own SKU while still refusing one that belongs to
        // another.
        if (skuTaken(*data, body["sku"], id)) {
            reply(res, 422, Json{{"error_message", "A product with SKU " + body["sku"].get<std::string>() + " already exists"}});
            return;
        }
        // Replaces the product in its place in the list. This is no merge: optional fields left
        // out of the body become null or empty, and an id in the body is ignored in favour of the
        // one in the path.
        data->products[size_t(at)] = productFrom(*data, id, body);
        reply(res, 200, Json{{"product", data->products[size_t(at)]}});
    });
}

} // namespace

} // namespace devserver

DEV_ROUTE_MODULE(products, devserver::seed, devserver::routes);

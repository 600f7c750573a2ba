/*
 * Builds the data set the development server starts with: an account, an organization, a
 * catalogue, customers, settings, past sales and an activity list. The records refer to each other
 * by id, and the sales are computed from the products, so the products have to be filled in first.
 * Route modules then add their own records, and last of all the ids in use are reserved, which has
 * to follow the modules so that their records are covered. Times are counted back from the moment
 * of the call, so the data looks recent on each start.
 */
#include "dev_data.h"
#include "dev_routes.h"

#include <chrono>
#include <ctime>

namespace devserver {

namespace {

// Formats a moment in the past as UTC with whole seconds. Called with minutes(4) at 10:03:20 UTC,
// it gives a text ending in T09:59:20Z.
std::string isoAgo(std::chrono::seconds ago)
{
    auto t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - ago);
    std::tm tm{};
    // UTC, not local time, because the format below ends in a literal Z.
    gmtime_r(&t, &tm);
    // The text takes 20 characters and a terminator for a four-digit year, so 32 bytes leave room.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

Json category(const char* id, const char* name)
{
    return Json{{"id", id}, {"name", name}};
}

// The selling price comes before the cost, and both are doubles, so swapped arguments would
// compile unnoticed. An empty barcode is stored as null, as for the delivery service prd_013; the
// pointer itself must not be null, since its first character is read. The category is embedded in
// the product as a copy, not as a reference by id.
Json product(const char* id, const char* name, const char* sku, const char* barcode, const Json& cat, double price,
             double cost, long long stock, long long minStock, double taxRate, const char* type = "finished_product")
{
    Json p{{"id", id},
           {"name", name},
           {"sku", sku},
           {"barcode", barcode[0] ? Json(barcode) : Json(nullptr)},
           {"description", nullptr},
           {"categories", Json::array({cat})},
           {"sub_categories", Json::array()},
           {"colors", Json::array()},
           {"cost_price", cost},
           {"selling_price", price},
           {"stock", stock},
           {"min_stock_level", minStock},
           {"tax_rate", taxRate},
           {"product_type", type}};
    return p;
}

} // namespace

DevData makeDevData(const std::string& email, const std::string& password, const std::string& token)
{
    DevData d;
    d.email = email;
    d.password = password;
    d.token = token;
    // The user record repeats the login email, so the account and the profile agree whatever
    // address the caller passes.
    d.user = Json{{"id", "usr_01"}, {"email", email}, {"first_name", "Amina"}, {"last_name", "Wanjiru"},
                  {"organization_id", "org_01"}};
    d.organization = Json{{"id", "org_01"}, {"name", "Mama Mboga Supermarket"}, {"pin", "P051234567X"},
                          {"email", "info@mamamboga.co.ke"}, {"phone", "+254 712 345 678"}};

    // Held in variables because the same objects go into the category list and into the products
    // below.
    Json bev = category("cat_bev", "Beverages");
    Json dairy = category("cat_dairy", "Dairy");
    Json bakery = category("cat_bakery", "Bakery");
    Json staples = category("cat_staples", "Staples");
    Json household = category("cat_house", "Household");
    Json services = category("cat_services", "Services");
    d.categories = Json::array({bev, dairy, bakery, staples, household, services});

    // The sales further down pick products by their position in this array, so new ones belong at
    // the end. Three goods stand below their minimum level, which gives low-stock views something
    // to show: rice with 4 of 10, sugar with 0 of 10 and water with 3 of 12.
    d.products = Json::array({
        product("prd_001", "Brookside Whole Milk 500ml", "MLK-500", "6161100110011", dairy, 65.0, 52.0, 48, 10, 0.0),
        product("prd_002", "Kenchic Eggs (Tray of 30)", "EGG-30", "6161100110028", dairy, 450.0, 390.0, 12, 5, 0.0),
        product("prd_003", "Supa Loaf White Bread 400g", "BRD-400", "6161100110035", bakery, 60.0, 48.0, 30, 8, 0.0),
        product("prd_004", "Jogoo Maize Flour 2kg", "FLR-2KG", "6161100110042", staples, 210.0, 180.0, 60, 15, 0.0),
        product("prd_005", "Pishori Rice 1kg", "RCE-1KG", "6161100110059", staples, 230.0, 190.0, 4, 10, 0.0),
        product("prd_006", "Kabras Sugar 1kg", "SGR-1KG", "6161100110066", staples, 180.0, 150.0, 0, 10, 16.0),
        product("prd_007", "Ketepa Tea Leaves 250g", "TEA-250", "6161100110073", bev, 145.0, 115.0, 25, 6, 16.0),
        product("prd_008", "Coca-Cola 500ml", "COK-500", "5449000000996", bev, 80.0, 62.0, 96, 24, 16.0),
        product("prd_009", "Dasani Water 1L", "WAT-1L", "5449000131805", bev, 70.0, 50.0, 3, 12, 16.0),
        product("prd_010", "Menengai Bar Soap 800g", "SOP-800", "6161100110097", household, 195.0, 160.0, 20, 5, 16.0),
        product("prd_011", "Omo Washing Powder 1kg", "OMO-1KG", "6161100110103", household, 320.0, 270.0, 15, 5, 16.0),
        product("prd_012", "Blue Band Margarine 500g", "MRG-500", "6161100110110", dairy, 260.0, 215.0, 9, 5, 16.0),
        product("prd_013", "Delivery within Nairobi", "SRV-DLV", "", services, 300.0, 0.0, 0, 0, 16.0, "service"),
        product("prd_014", "Fresh Mandazi (6 pcs)", "BAK-MDZ", "6161100110134", bakery, 120.0, 80.0, 18, 6, 0.0),
    });

    d.customers = Json::array({
        Json{{"id", "cus_walkin"}, {"name", "Walk-in Customer"}, {"email", nullptr}, {"phone", nullptr}},
        Json{{"id", "cus_001"}, {"name", "Otieno Hardware Ltd"}, {"email", "accounts@otienohardware.co.ke"},
             {"phone", "+254 722 111 222"}, {"tax_number", "P051987654Z"}, {"address", "Moi Avenue, Nairobi"}},
        Json{{"id", "cus_002"}, {"name", "Grace Njeri"}, {"email", "grace.njeri@example.co.ke"},
             {"phone", "+254 733 444 555"}},
    });

    d.paymentMethods = Json::array({
        Json{{"id", "pm_cash"}, {"name", "Cash"}, {"code", "CASH"}},
        Json{{"id", "pm_mpesa"}, {"name", "M-Pesa"}, {"code", "MPESA"}},
        Json{{"id", "pm_card"}, {"name", "Card"}, {"code", "CARD"}},
    });

    // The two default ids must match records above: pm_cash among the payment methods and
    // cus_walkin among the customers.
    d.orgSettings = Json::array({
        Json{{"id", "set_01"}, {"key", "default_payment_method_id"}, {"value_text", "pm_cash"}, {"data_type", "string"}},
        Json{{"id", "set_02"}, {"key", "default_customer_id"}, {"value_text", "cus_walkin"}, {"data_type", "string"}},
        Json{{"id", "set_03"}, {"key", "paper_size"}, {"value_text", "80mm"}, {"data_type", "string"}},
    });

    using std::chrono::hours;
    using std::chrono::minutes;
    // Sales earlier today and this month, so the dashboard has figures from the start.
    struct Seed {
        long long number;
        std::chrono::seconds ago;
        // A zero-based position in d.products, not a product id: 3 means prd_004. It is not
        // range-checked.
        int product;
        long long qty;
    };
    // Oldest first, with rising sale numbers. The last one sells two of product 11, prd_012, at
    // 260 each, so its total is 520.
    const Seed seeds[] = {{995, hours(24 * 6), 3, 4},  {996, hours(24 * 4), 1, 2}, {997, hours(24 * 2), 10, 1},
                          {998, hours(30), 7, 6},       {999, hours(26), 0, 8},     {1000, minutes(4), 11, 2}};
    for (const auto& seed : seeds) {
        // The reference stays valid through the loop body because the products are not changed
        // there.
        const Json& p = d.products[size_t(seed.product)];
        double price = p["selling_price"].get<double>();
        // Also used as the subtotal and the amount tendered, since tax, discount and change are
        // all zero here, whatever the product's tax_rate.
        double total = price * double(seed.qty);
        std::string n = std::to_string(seed.number);
        // Every id is derived from the sale number: 995 becomes sal_995, INV-995, receipt number
        // 40995 and a single item itm_995_1. The item carries its own copy of the product's name
        // and SKU.
        d.sales.push_back(Json{
            {"id", "sal_" + n},
            {"sale_number", seed.number},
            {"display_number", "INV-" + n},
            {"subtotal", total},
            {"tax", 0.0},
            {"discount", 0.0},
            {"total", total},
            {"status", "COMPLETED"},
            {"payment_method_id", "pm_cash"},
            {"amount_tendered", total},
            {"change_given", 0.0},
            {"created_at", isoAgo(seed.ago)},
            {"etims_receipt_number", std::to_string(40000 + seed.number)},
            {"items", Json::array({Json{{"id", "itm_" + n + "_1"},
                                        {"product_id", p["id"]},
                                        {"product", {{"name", p["name"]}, {"sku", p["sku"]}}},
                                        {"quantity", seed.qty},
                                        {"unit_price", price},
                                        {"discount", 0},
                                        {"tax", 0},
                                        {"total", total}}})}});
    }
    // Newest first, the reverse of the sales above. act_01 and act_04 describe sales 1000 and 999
    // and repeat their ages of 4 minutes and 26 hours, so a change to those seeds has to be made
    // here too.
    d.activities = Json::array({
        Json{{"id", "act_01"}, {"activity_type", "SALE_CREATED"}, {"description", "Sale #1000 completed"},
             {"created_at", isoAgo(minutes(4))}},
        Json{{"id", "act_02"}, {"activity_type", "PRODUCT_UPDATED"}, {"description", "Stock of Pishori Rice 1kg is low"},
             {"created_at", isoAgo(minutes(47))}},
        Json{{"id", "act_03"}, {"activity_type", "CUSTOMER_CREATED"}, {"description", "New customer Grace Njeri added"},
             {"created_at", isoAgo(hours(3))}},
        Json{{"id", "act_04"}, {"activity_type", "SALE_CREATED"}, {"description", "Sale #999 completed"},
             {"created_at", isoAgo(hours(26))}},
        Json{{"id", "act_05"}, {"activity_type", "PURCHASE_CREATED"}, {"description", "Purchase from Bidco Africa received"},
             {"created_at", isoAgo(hours(24 * 9))}},
    });
    // Modules run after the shared records are in place, so their seed functions can read or
    // extend them. A module without a seed function is skipped.
    for (const RouteModule& module : routeModules())
        if (module.seed)
            module.seed(d);
    // Seeded ids are never given to new records, not even after their own record is deleted.
    for (const Json* records : {&d.products, &d.categories, &d.customers, &d.paymentMethods, &d.orgSettings, &d.sales,
                                &d.activities})
        reserveIds(*records);
    // Records kept in named collections are not in the fixed list above, so their ids are reserved
    // separately.
    for (const auto& [name, records] : d.collections)
        reserveIds(records);
    return d;
}

} // namespace devserver

// Sales documents: three pages of earlier sales for the invoice list, with and without
// customers, with fractional quantities and discounts, and with eTIMS data whose verification
// link is present, only under its older key, empty or absent. The list and detail routes of
// sales themselves are the point of sale's, in dev_service.cpp.
#include "dev_routes.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

namespace devserver {

namespace {

std::string isoDaysAgo(int days, int minutes)
{
    const auto when = std::chrono::system_clock::now() - std::chrono::hours(24 * days) - std::chrono::minutes(minutes);
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

void seedSales(DevData& d)
{
    const char* statuses[] = {"COMPLETED", "COMPLETED", "PENDING", "COMPLETED", "CANCELED",
                              "COMPLETED", "REFUNDED",  "COMPLETED", "CANCELLED", "PENDING"};
    const int count = 48; // with the six recent ones: 54 sales, three pages of 20
    Json older = Json::array();
    for (int i = 0; i < count; ++i) {
        const long long number = 900 + i;
        const std::string n = std::to_string(number);
        const Json& p1 = d.products[std::size_t(i) % d.products.size()];
        const Json& p2 = d.products[std::size_t(i * 7 + 3) % d.products.size()];
        const double q1 = (i % 5 == 0) ? 2.5 : double(1 + i % 4);
        const double q2 = 1;
        const double price1 = p1["selling_price"].get<double>();
        const double price2 = p2["selling_price"].get<double>();
        const double tax1 = i % 3 == 0 ? price1 * q1 * 0.16 : 0.0;
        const double line1 = price1 * q1 + tax1;
        const double line2 = price2 * q2;
        const double subtotal = price1 * q1 + line2;
        const double discount = i % 6 == 1 ? 50.0 : 0.0;
        const double total = subtotal + tax1 - discount;
        Json items = Json::array({Json{{"id", "itm_" + n + "_1"},
                                       {"product_id", p1["id"]},
                                       {"product", {{"name", p1["name"]}, {"sku", p1["sku"]}}},
                                       {"quantity", q1},
                                       {"unit_price", price1},
                                       {"discount", 0},
                                       {"tax", tax1},
                                       {"total", line1}}});
        // Every eighth sale has an item the catalogue no longer names.
        Json second{{"id", "itm_" + n + "_2"}, {"product_id", p2["id"]}, {"quantity", q2},
                    {"unit_price", price2},    {"discount", 0},          {"tax", 0},
                    {"total", line2}};
        if (i % 8 != 4)
            second["product"] = {{"name", p2["name"]}, {"sku", p2["sku"]}};
        items.push_back(second);

        const double tendered = std::ceil(total / 100.0) * 100.0;
        Json sale{{"id", "sal_" + n},
                  {"sale_number", number},
                  {"display_number", "INV-" + n},
                  {"subtotal", subtotal},
                  {"tax", tax1},
                  {"discount", discount},
                  {"total", total},
                  {"status", statuses[i % 10]},
                  {"payment_method_id", i % 4 == 3 ? "pm_mpesa" : "pm_cash"},
                  {"amount_tendered", tendered},
                  {"change_given", tendered - total},
                  {"created_at", isoDaysAgo(40 + (count - i), i * 13 % 600)},
                  {"items", items}};
        // Customers: none on every third sale, the full record or a bare one otherwise.
        if (i % 3 == 1)
            sale["customer"] = d.customers[1];
        else if (i % 3 == 2)
            sale["customer"] = d.customers[2];
        // eTIMS: the current key, only the older key, an empty link, or no link at all.
        const std::string link = "https://etims.kra.go.ke/common/link/etims/receipt/indexEtimsReceiptData?Data=P051987654Z00" + n;
        switch (i % 4) {
        case 0:
            sale["etims_verification_url"] = link;
            break;
        case 1:
            sale["etims_qr_url"] = link;
            break;
        case 2:
            sale["etims_verification_url"] = "";
            break;
        default:
            break;
        }
        if (i % 4 != 3) {
            sale["etims_receipt_number"] = std::to_string(40000 + number);
            sale["etims_receipt_signature"] = "V249-J39C-FJ48-HE2W-" + n;
            sale["etims_internal_data"] = "TE68-SLA2-34J5-EAFN-NBGT-7UE6-3KF4-" + n;
            sale["etims_vscu_receipt_publication_date"] = isoDaysAgo(40 + (count - i), 0).substr(0, 10);
            sale["etims_sdcid"] = "KRACU0100000" + std::to_string(100 + i % 9);
            sale["etims_mrc_number"] = "WIS00" + std::to_string(3000 + i);
        }
        older.push_back(std::move(sale));
    }
    // Older sales first: the list shows the newest (the end of the array) at the top.
    for (auto& s : d.sales)
        older.push_back(std::move(s));
    d.sales = std::move(older);
}

void salesRoutes(RouteContext&) {}

} // namespace

} // namespace devserver

DEV_ROUTE_MODULE(sales, devserver::seedSales, devserver::salesRoutes);

// Reading a products page and a sales page: bare JSON parse against parse + model reading.
#include "core/json.h"
#include "models/catalogue_models.h"
#include "models/sales_documents_models.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using orv::Json;

// A realistic products page as the server sends it.
const std::string& productsReply()
{
    // The lambda runs once, on the first call, and later calls return the same string. The
    // benchmarks call this before their timing loop, so building the 500 products is not measured,
    // and the reference stays valid until the program ends.
    static const std::string text = [] {
        Json products = Json::array();
        for (int i = 0; i < 500; ++i) {
            // The index is padded to a fixed width in the id and the barcode: 7 becomes
            // 000000000007 in the id and 6161100000007 as the barcode. The barcode has room for
            // seven digits; a longer index would make the unsigned padding length wrap round.
            const std::string n = std::to_string(i);
            // The remainders vary the shape of the records so that both filled and empty values
            // are read. Product 0 has a null description, one colour, no stock and the service
            // type, while product 1 has a description, an empty colour list, a stock of 41 and the
            // finished product type.
            Json p = {
                {"id", "3f2a9c1e-5b7d-4e8f-a1c2-" + std::string(12 - n.size(), '0') + n},
                {"name", "Product " + n + " Premium Maize Flour 2kg"},
                {"sku", "SKU-" + n},
                {"barcode", "616110" + std::string(7 - n.size(), '0') + n},
                {"description", i % 3 ? Json("Packed locally, best before twelve months") : Json(nullptr)},
                {"categories", Json::array({{{"id", "cat-" + std::to_string(i % 12)}, {"name", "Grocery"},
                                             {"description", "Dry goods"}}})},
                {"sub_categories", Json::array({{{"id", "sub-" + std::to_string(i % 40)}, {"name", "Flour"}}})},
                {"tax_category_id", "tax-b"},
                {"tax_category", {{"id", "tax-b"}, {"name", "VAT 16%"}, {"code", "B"}, {"percentage", 16}}},
                {"etims_classification_code_id", "cls-" + n},
                {"etims_classification_code",
                 {{"id", "cls-" + n}, {"item_cls_cd", "50221300"}, {"item_cls_nm", "Flour and milled products"}}},
                {"country_code_id", "cc-ke"},
                {"packaging_unit_id", "pu-bg"},
                {"quantity_unit_id", "qu-kg"},
                {"country_code", {{"id", "cc-ke"}, {"cd", "KE"}, {"cd_nm", "Kenya"}}},
                {"packaging_unit", {{"id", "pu-bg"}, {"cd", "BG"}, {"cd_nm", "Bag"}}},
                {"quantity_unit", {{"id", "qu-kg"}, {"cd", "KG"}, {"cd_nm", "Kilogram"}}},
                {"colors", i % 5 ? Json::array() : Json::array({{{"id", 3}, {"name", "White"}, {"hex_code", "#FFFFFF"},
                                                                 {"created_at", "2026-01-10T08:00:00Z"}}})},
                {"cost_price", 150 + i % 50},
                {"selling_price", 199.5 + i % 50},
                {"stock", i % 7 ? 40 + i % 90 : 0},
                {"min_stock_level", 10},
                {"tax_rate", 16.0},
                {"product_type", i % 25 ? "finished_product" : "service"},
                {"etims_item_code", "KE2BGKG000000" + n},
                {"position", i},
                {"created_at", "2026-01-10T08:00:00.000000Z"},
            };
            // Moving hands the nested object over to the array instead of copying its whole tree.
            products.push_back(std::move(p));
        }
        // The total of 1834 is larger than the 500 products held here, as it would be for one page
        // of a longer list.
        Json reply = {{"products", std::move(products)}, {"total", 1834}, {"page", 1}, {"page_size", 500}};
        return reply.dump();
    }();
    return text;
}

// A realistic sales page with lines and eTIMS fields.
const std::string& salesReply()
{
    // Built once and kept, in the same way as the products text, so the timed loops work on a
    // string that is already complete.
    static const std::string text = [] {
        Json sales = Json::array();
        for (int i = 0; i < 100; ++i) {
            // Starting at 1000 keeps the number at four digits for all 100 sales, so the last
            // group of each sale id has its full twelve digits without any padding code.
            const std::string n = std::to_string(1000 + i);
            Json items = Json::array();
            // Sales have one to five lines in turn: sale 0 has one, sale 4 has five and sale 5 has
            // one again. That makes 300 lines over the 100 sales. Each line's total follows its
            // quantity, so the third line is 3 x 199.5 = 598.5.
            for (int l = 0; l < 1 + i % 5; ++l) {
                items.push_back({
                    {"id", "line-" + n + "-" + std::to_string(l)},
                    {"product_id", "prod-" + std::to_string(l * 37 % 500)},
                    {"product", {{"id", "prod-" + std::to_string(l)}, {"name", "Premium Maize Flour 2kg"}, {"sku", "SKU-" + n}}},
                    {"quantity", 1 + l},
                    {"unit_price", 199.5},
                    {"discount", 0},
                    {"tax", 27.52},
                    {"total", 199.5 * (1 + l)},
                });
            }
            // The amounts of the sale itself are constants that agree with each other, 1720.26 +
            // 275.24 = 1995.5 and 2000 - 1995.5 = 4.5. They are the same for every sale and do not
            // depend on how many lines it has.
            sales.push_back({
                {"id", "8c1d2e3f-0000-4000-8000-00000000" + n},
                {"sale_number", 1000 + i},
                {"display_number", "INV-" + n},
                {"customer", {{"id", "cust-1"}, {"name", "Walk-in Customer"}, {"email", nullptr}, {"phone", "0712345678"}}},
                {"subtotal", 1720.26},
                {"tax", 275.24},
                {"discount", 0},
                {"total", 1995.5},
                {"status", "COMPLETED"},
                {"created_at", "2026-03-01T10:15:30.123456Z"},
                {"etims_receipt_number", 5000 + i},
                {"etims_mrc_number", "KRAMW012202304110001"},
                {"etims_sdcid", "KRACU0100000123"},
                {"etims_receipt_signature", "V249J39C7QX4ZP2A"},
                {"etims_internal_data", "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"},
                {"etims_vscu_receipt_publication_date", "20260301101530"},
                {"etims_verification_url", "https://etims.kra.go.ke/common/link/etims/receipt/indexEtimsReceiptData?Data=P051234567X00" + n},
                {"payment_method_id", "pm-cash"},
                {"amount_tendered", 2000},
                {"change_given", 4.5},
                {"items", std::move(items)},
            });
        }
        Json reply = {{"sales", std::move(sales)}, {"total", 4210}, {"page", 1}, {"page_size", 100}};
        return reply.dump();
    }();
    return text;
}

// The baseline for products: it turns the text into a JSON tree and goes no further. The tree is
// local to the loop body, so freeing it is part of each iteration as well.
void BM_ProductsParse(benchmark::State& state)
{
    const std::string& text = productsReply();
    for (auto _ : state) {
        Json j = Json::parse(text);
        // Marks the tree as used, so the compiler cannot drop the parse because nothing reads its
        // result.
        benchmark::DoNotOptimize(j);
    }
    // Lets the library report bytes per second, from the text size times the number of iterations.
    // The factors are widened to 64 bits before multiplying, as many passes over a long text could
    // exceed 32 bits.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ProductsParse)->Unit(benchmark::kMicrosecond);

// Parses the same text as BM_ProductsParse and then reads the tree into the typed response, so the
// difference between the two times is roughly the cost of the model reading.
void BM_ProductsParseAndRead(benchmark::State& state)
{
    const std::string& text = productsReply();
    for (auto _ : state) {
        // The tree is a temporary that is gone at the end of this statement; only the typed result
        // lives on to the next line.
        auto r = orv::ProductsListResponse::fromJson(Json::parse(text));
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ProductsParseAndRead)->Unit(benchmark::kMicrosecond);

// The baseline for sales. Its tree nests deeper than a flat list, since each sale carries its own
// array of lines and each line its own product object.
void BM_SalesParse(benchmark::State& state)
{
    const std::string& text = salesReply();
    for (auto _ : state) {
        Json j = Json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_SalesParse)->Unit(benchmark::kMicrosecond);

// Compare this with BM_SalesParse, not with the products figures: the two texts differ in size and
// in record count, 100 sales against 500 products.
void BM_SalesParseAndRead(benchmark::State& state)
{
    const std::string& text = salesReply();
    for (auto _ : state) {
        auto r = orv::SalesListResponse::fromJson(Json::parse(text));
        benchmark::DoNotOptimize(r);
    }
    // Counts the bytes of the JSON text, not the size of the models, so the throughput can be set
    // directly against the parse-only run.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_SalesParseAndRead)->Unit(benchmark::kMicrosecond);

} // namespace

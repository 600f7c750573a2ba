/*
 * Checks how catalogue replies turn into records and back. JSON text goes through j into fromJson
 * of a record or envelope, and the result is compared with values written out by hand, or the call
 * must throw ReplyShapeError. Two rules run through the cases: an absent or null key takes the
 * member's default, while a value of the wrong type fails the whole read, with ApiColor as the
 * lenient exception. Further tests cover what is derived from the fields, such as stock state and
 * labels, and the exact text built from toJson. The tests share no state, so their order does not
 * matter.
 */
#include "models/catalogue_models.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The fixtures have to be valid JSON: the failure tests are about well-formed text whose values
// have the wrong shape, not about syntax errors.
Json j(const char* text) { return Json::parse(text); }

} // namespace

TEST(ApiProduct, ReadsEveryField)
{
    // country_code, packaging_unit, etims_item_code and position have no assertion below. They
    // must still not upset the read, and WrongTypesFail shows that their types are checked as
    // well. quantity_unit is null here and so counts as absent.
    auto p = ApiProduct::fromJson(j(R"({
        "id":"p1","name":"Sugar 1kg","sku":"SUG-1","barcode":"6161100000012","description":"White",
        "categories":[{"id":"c1","name":"Grocery","description":"Dry goods"}],
        "sub_categories":[{"id":"c2","name":"Sweeteners"}],
        "tax_category_id":"t1","tax_category":{"id":"t1","name":"VAT","code":"B","percentage":16},
        "etims_classification_code_id":"e1",
        "etims_classification_code":{"id":"e1","item_cls_cd":"5010","item_cls_nm":"Sugar"},
        "country_code_id":"k1","packaging_unit_id":"k2","quantity_unit_id":"k3",
        "colors":[{"id":7,"name":"White","hex_code":"#FFFFFF","created_at":"2026-01-01"}],
        "cost_price":90,"selling_price":120.5,"stock":14,"min_stock_level":5,"tax_rate":16.0,
        "product_type":"finished_product",
        "country_code":{"id":"k1","cd":"KE","cd_nm":"Kenya"},"packaging_unit":{"cd":"BG"},
        "quantity_unit":null,"etims_item_code":"KE1BGKG0000001","position":3})"));
    EXPECT_EQ(p.id, "p1");
    EXPECT_EQ(p.name, "Sugar 1kg");
    EXPECT_EQ(p.sku, "SUG-1");
    EXPECT_EQ(p.barcode, QString("6161100000012"));
    EXPECT_EQ(p.description, QString("White"));
    EXPECT_EQ(p.categories, (std::vector<ApiCategory>{{"c1", "Grocery", QString("Dry goods")}}));
    // A category without a description holds nullopt, not an empty string. The two compare
    // unequal, and toJson treats them differently.
    EXPECT_EQ(p.subCategories, (std::vector<ApiCategory>{{"c2", "Sweeteners", std::nullopt}}));
    EXPECT_EQ(p.taxCategoryId, QString("t1"));
    EXPECT_EQ(p.taxCategory, (ApiTaxCategory{"t1", "VAT", "B", 16}));
    EXPECT_EQ(p.etimsClassificationCodeId, QString("e1"));
    EXPECT_EQ(p.etimsClassificationCode, (ApiEtimsClassificationCode{"e1", "5010", "Sugar"}));
    EXPECT_EQ(p.countryCodeId, QString("k1"));
    EXPECT_EQ(p.packagingUnitId, QString("k2"));
    EXPECT_EQ(p.quantityUnitId, QString("k3"));
    // The numeric id 7 arrives as the text "7", because colours take scalar values as text.
    // created_at has no member to go to and is ignored.
    EXPECT_EQ(p.colors, (std::vector<ApiColor>{{"7", "White", "#FFFFFF"}}));
    EXPECT_EQ(p.costPrice, 90.0);
    EXPECT_EQ(p.sellingPrice, 120.5);
    EXPECT_EQ(p.stock, 14);
    EXPECT_EQ(p.minStockLevel, 5);
    EXPECT_EQ(p.taxRate, 16.0);
    EXPECT_EQ(p.productType, "finished_product");
    // Both the category and tax_rate say 16 here, so this does not show which one the label came
    // from; the TaxLabel cases settle that.
    EXPECT_EQ(p.taxLabel(), "16% VAT");
}

TEST(ApiProduct, EmptyObjectDefaults)
{
    auto p = ApiProduct::fromJson(j("{}"));
    // The record's own member initializers have to agree with the defaults that fromJson applies.
    // Changing a default in one place only breaks this comparison.
    EXPECT_EQ(p, ApiProduct{});
    EXPECT_TRUE(p.id.isEmpty() && p.name.isEmpty() && p.sku.isEmpty());
    EXPECT_TRUE(p.categories.empty() && p.subCategories.empty() && p.colors.empty());
    EXPECT_EQ(p.productType, "finished_product");
    // The optionals are tested for presence, not content: an optional holding an empty string
    // would count as true and fail here.
    EXPECT_FALSE(p.barcode || p.taxCategory || p.etimsClassificationCode);
    EXPECT_TRUE(p.isOutOfStock());
    // Stock 0 is not above the minimum of 0, yet the product is not low: for goods, being out of
    // stock excludes being low.
    EXPECT_FALSE(p.isLowStock());
    EXPECT_FALSE(p.isService());
    EXPECT_EQ(p.taxLabel(), "Exempt");
    // Null reads like a missing key.
    EXPECT_EQ(ApiProduct::fromJson(j(R"({"categories":null,"tax_category":null,"product_type":null})")), ApiProduct{});
}

// For goods, out means stock at or below 0, and low means stock above 0 but not above the minimum,
// so 5 against 5 is low and 6 is not. A service is never out, and its low flag is the bare
// comparison: 0 against 0 and -1 against 5 are both low, 9 against 5 is not.
TEST(ApiProduct, StockRules)
{
    struct Case {
        const char* type;
        double stock; // as sent, possibly fractional
        std::int64_t min;
        bool service, out, low;
    };
    const Case cases[] = {
        {"finished_product", 3, 5, false, false, true},
        {"finished_product", 5, 5, false, false, true},
        {"finished_product", 6, 5, false, false, false},
        {"finished_product", 0, 5, false, true, false},
        {"finished_product", 0, 0, false, true, false},
        {"finished_product", -2, 0, false, true, false},
        {"raw_material", 1, 0, false, false, false},
        {"service", 0, 0, true, false, true},
        {"service", -1, 5, true, false, true},
        {"service", 9, 5, true, false, false},
        {"Service", 0, 0, false, true, false}, // case matters
        {"finished_product", 2.9, 2, false, false, true}, // reads as 2
        {"finished_product", 0.7, 0, false, true, false}, // reads as 0
    };
    for (const auto& c : cases) {
        // c.stock is a double, so even whole counts reach fromJson as floating-point numbers. The
        // integer stock member must accept them and drop the fraction before the stock rules
        // compare anything.
        Json in = {{"product_type", c.type}, {"stock", c.stock}, {"min_stock_level", c.min}};
        auto p = ApiProduct::fromJson(in);
        EXPECT_EQ(p.isService(), c.service) << dumpCompact(in);
        EXPECT_EQ(p.isOutOfStock(), c.out) << dumpCompact(in);
        EXPECT_EQ(p.isLowStock(), c.low) << dumpCompact(in);
    }
    // The fraction is cut toward zero. The negative case below separates this from rounding down,
    // which would turn -2.9 into -3 instead of -2.
    EXPECT_EQ(ApiProduct::fromJson(j(R"({"stock":2.9})")).stock, 2);
    EXPECT_EQ(ApiProduct::fromJson(j(R"({"stock":-2.9})")).stock, -2);
}

TEST(ApiProduct, TaxLabel)
{
    struct Case {
        const char* json;
        const char* label;
    };
    // The category's percentage is used whenever the category object is present, even if empty,
    // where it defaults to 0; tax_rate counts only without one. "Exempt" is decided on the
    // unrounded figure being 0 or less, and rounding comes after. That is why 0.4 gives "0% VAT"
    // and not "Exempt", while 0.5 gives "1% VAT".
    const Case cases[] = {
        {R"({"tax_category":{"percentage":16},"tax_rate":0})", "16% VAT"},
        {R"({"tax_category":{"percentage":0},"tax_rate":16})", "Exempt"}, // a present category wins
        {R"({"tax_category":{},"tax_rate":16})", "Exempt"},
        {R"({"tax_rate":8.5})", "9% VAT"},
        {R"({"tax_rate":2.5})", "3% VAT"}, // halves away from zero
        {R"({"tax_rate":0.4})", "0% VAT"},
        {R"({"tax_rate":0.5})", "1% VAT"},
        {R"({"tax_rate":16})", "16% VAT"},
        {R"({"tax_rate":-16})", "Exempt"},
        {R"({"tax_rate":16.5})", "17% VAT"},
        {R"({"tax_rate":16.4})", "16% VAT"},
        {R"({"tax_rate":0.2})", "0% VAT"},
        {R"({"tax_category":null,"tax_rate":14})", "14% VAT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApiProduct::fromJson(j(c.json)).taxLabel(), QString::fromLatin1(c.label)) << c.json;
}

TEST(ApiProduct, WrongTypesFail)
{
    // Text is not converted to numbers, nor numbers to text, even where the digits would fit. Null
    // is accepted for a key but not as a list element, so [null] fails where "categories":null
    // would read as an empty list. Errors inside nested objects and list elements reach the caller
    // of the product read.
    const char* failing[] = {
        R"({"id":1})",
        R"({"barcode":616110})",
        R"({"stock":"3"})",
        R"({"min_stock_level":"5"})",
        R"({"selling_price":"120.00"})",
        R"({"cost_price":true})",
        R"({"tax_rate":"16"})",
        R"({"product_type":1})",
        R"({"categories":{}})",
        R"({"categories":[null]})",
        R"({"sub_categories":["x"]})",
        R"({"colors":"red"})",
        R"({"colors":[1]})",
        R"({"categories":[{"name":5}]})",
        R"({"tax_category":"VAT"})",
        R"({"tax_category":{"percentage":"16"}})",
        R"({"etims_classification_code":[]})",
        R"({"country_code":{"cd":1}})",
        R"({"packaging_unit":"BG"})",
        R"({"quantity_unit":{"cd_nm":false}})",
        R"({"etims_item_code":12})",
        R"({"position":"1"})",
        R"({"stock":1e300})", // beyond the 64-bit range
    };
    for (const char* f : failing)
        EXPECT_THROW(ApiProduct::fromJson(j(f)), ReplyShapeError) << f;
}

TEST(ApiColor, AcceptsAnyValueAsText)
{
    struct Case {
        const char* json;
        ApiColor expected;
    };
    // Numbers keep their JSON spelling, so 2.0 becomes "2.0" and not "2", and booleans become
    // words. Null gives the default, which for hex_code is "#000000" and not an empty string. An
    // object under created_at does no harm because that key is not read into the record.
    const Case cases[] = {
        {R"({"id":7,"name":"Red","hex_code":"#FF0000"})", {"7", "Red", "#FF0000"}},
        {R"({"id":"c1"})", {"c1", "", "#000000"}},
        {R"({"id":null,"name":null,"hex_code":null})", {"", "", "#000000"}},
        {R"({"id":true,"name":false,"hex_code":1.5})", {"true", "false", "1.5"}},
        {R"({"id":-3,"name":2.0,"created_at":{"a":1}})", {"-3", "2.0", "#000000"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApiColor::fromJson(j(c.json)), c.expected) << c.json;
}

TEST(CatalogueRecords, SimpleRecordsReadAndFail)
{
    // Aggregate values go by position, so reordering the members of ApiCustomer can silently pair
    // these strings with other fields. id and name are plain strings; the remaining five are
    // optional.
    EXPECT_EQ(ApiCustomer::fromJson(j(R"({"id":"c1","name":"Wanjiru","email":"w@k","phone":"07","tax_number":"A1",
                                          "address":"Nairobi","notes":"VIP"})")),
              (ApiCustomer{"c1", "Wanjiru", QString("w@k"), QString("07"), QString("A1"), QString("Nairobi"),
                           QString("VIP")}));
    EXPECT_EQ(ApiCustomer::fromJson(j("{}")), ApiCustomer{});
    EXPECT_EQ(ApiPaymentMethod::fromJson(j(R"({"id":"m1","name":"M-Pesa","code":"MPESA"})")),
              (ApiPaymentMethod{"m1", "M-Pesa", QString("MPESA")}));
    EXPECT_EQ(ApiPaymentMethod::fromJson(j("{}")), ApiPaymentMethod{});
    EXPECT_EQ(ApiEtimsCode::fromJson(j(R"({"id":"k","cd":"KE","cd_nm":"Kenya"})")), (ApiEtimsCode{"k", "KE", "Kenya"}));
    EXPECT_EQ(ApiTaxCategory::fromJson(j("{}")), ApiTaxCategory{});

    // A phone number sent as a JSON number is refused, not turned into text. The optional members
    // are as strict about type as the required ones.
    EXPECT_THROW(ApiCustomer::fromJson(j(R"({"phone":712345678})")), ReplyShapeError);
    EXPECT_THROW(ApiPaymentMethod::fromJson(j(R"({"code":1})")), ReplyShapeError);
    EXPECT_THROW(ApiEtimsCode::fromJson(j(R"({"cd":1})")), ReplyShapeError);
    EXPECT_THROW(ApiEtimsClassificationCode::fromJson(j(R"({"item_cls_nm":[]})")), ReplyShapeError);
    EXPECT_THROW(ApiCategory::fromJson(j(R"({"description":1})")), ReplyShapeError);
}

TEST(ApiEtimsClassificationCode, Label)
{
    // The label is code, space, em dash, space, name. fromUtf8 decodes the dash correctly only if
    // the compiler stores narrow literals as UTF-8.
    EXPECT_EQ(ApiEtimsClassificationCode::fromJson(j(R"({"item_cls_cd":"A1","item_cls_nm":"Rice"})")).label(),
              QString::fromUtf8("A1 \u2014 Rice"));
    // With both parts empty the separator stays, spaces included. The label is neither trimmed nor
    // replaced by a fallback text.
    EXPECT_EQ(ApiEtimsClassificationCode::fromJson(j("{}")).label(), QString::fromUtf8(" \u2014 "));
}

TEST(ApiEtimsCode, Label)
{
    EXPECT_EQ(ApiEtimsCode::fromJson(j(R"({"id":"c1","cd":"KE","cd_nm":"Kenya"})")).label(),
              QString::fromUtf8("KE \u2014 Kenya"));
    EXPECT_EQ(ApiEtimsCode::fromJson(j("{}")).label(), QString::fromUtf8(" \u2014 "));
}

TEST(CatalogueToJson, KeyOrderAndNumberForms)
{
    struct Case {
        Json value;
        const char* text;
    };
    // Expected texts are compared byte for byte, so key order matters: the first case feeds the
    // keys in reverse and still expects id first. Percentages are written as floating-point
    // numbers, 16 as 16.0. A description of nullopt leaves the key out, while an empty QString
    // writes "".
    const Case cases[] = {
        {ApiTaxCategory::fromJson(j(R"({"percentage":16,"code":"B","name":"VAT","id":"t1"})")).toJson(),
         R"({"id":"t1","name":"VAT","code":"B","percentage":16.0})"},
        {ApiTaxCategory{}.toJson(), R"({"id":"","name":"","code":"","percentage":0.0})"},
        {ApiTaxCategory{"t", "", "", 8.5}.toJson(), R"({"id":"t","name":"","code":"","percentage":8.5})"},
        {ApiCategory{"c1", "Grocery", std::nullopt}.toJson(), R"({"id":"c1","name":"Grocery"})"},
        {ApiCategory{"c1", "", QString()}.toJson(), R"({"id":"c1","name":"","description":""})"},
        // Handed to the encoder as values, the records write themselves.
        {Json{{"category", ApiCategory{"c", "n", QString("d")}}, {"tax", ApiTaxCategory{"t", "V", "A", 0}}},
         R"({"category":{"id":"c","name":"n","description":"d"},"tax":{"id":"t","name":"V","code":"A","percentage":0.0}})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dumpCompact(c.value), c.text);
}

TEST(CatalogueEnvelopes, FlatShapes)
{
    auto products = ProductsListResponse::fromJson(j(R"({"products":[{"id":"a"},{"id":"b"}],"total":57,
                                                         "page":2,"page_size":50})"));
    // ASSERT stops the test on a wrong size, so the index below stays within the vector.
    ASSERT_EQ(products.products.size(), 2u);
    EXPECT_EQ(products.products[1].id, "b");
    // The total is taken from the reply and not from the list: 57 matches overall, with two
    // products on this page.
    EXPECT_EQ(products.total, 57);
    EXPECT_EQ(products.pageSize, 50);

    // Without "total" a products reply counts 0; a customers reply counts its items.
    auto bareProducts = ProductsListResponse::fromJson(j(R"({"products":[{},{},{}]})"));
    EXPECT_EQ(bareProducts.total, 0);
    EXPECT_EQ(bareProducts.pageSize, 20);
    auto bareCustomers = ApiCustomerListResponse::fromJson(j(R"({"customers":[{},{},{}]})"));
    EXPECT_EQ(bareCustomers.total, 3);
    EXPECT_EQ(bareCustomers.pageSize, 20);
    // A total that is sent beats the item count, even for an empty list. The page value 1.0 shows
    // that a whole number in floating-point form is accepted.
    auto customers = ApiCustomerListResponse::fromJson(j(R"({"customers":[],"total":9,"page_size":5,"page":1.0})"));
    EXPECT_EQ(customers.total, 9);
    EXPECT_EQ(customers.pageSize, 5);

    auto empty = ProductsListResponse::fromJson(j("{}"));
    EXPECT_TRUE(empty.products.empty());
}

TEST(CatalogueEnvelopes, ColoursPagination)
{
    struct Case {
        const char* json;
        std::size_t items;
        std::int64_t count, per;
    };
    // count falls back to the number of items and per to 10, each on its own. Pagination can be
    // absent, null or empty with the same outcome, and a count that is sent stands even when no
    // colours came with it: 4 with an empty list.
    const Case cases[] = {
        {R"({"colors":[{},{}]})", 2, 2, 10},
        {R"({"colors":[{}],"pagination":null})", 1, 1, 10},
        {R"({"colors":[{}],"pagination":{}})", 1, 1, 10},
        {R"({"colors":[{}],"pagination":{"count":31,"page":2,"per":15}})", 1, 31, 15},
        {R"({"pagination":{"count":4}})", 0, 4, 10},
    };
    for (const auto& c : cases) {
        auto r = ApiColorsResponse::fromJson(j(c.json));
        EXPECT_EQ(r.colors.size(), c.items) << c.json;
        EXPECT_EQ(r.count, c.count) << c.json;
        EXPECT_EQ(r.per, c.per) << c.json;
    }
}

TEST(CatalogueEnvelopes, EtimsCodeChains)
{
    struct Case {
        const char* json;
        std::vector<QString> ids;
    };
    // The list can arrive under several keys, and the first one present in a fixed preference is
    // used; lists are not merged. The cases place etims_codes before codes, codes before data, and
    // etims_code_data before data. A null key is passed over, so the search goes on to data.
    const Case cases[] = {
        {R"({"data":[{"id":"d"}]})", {"d"}},
        {R"({"codes":[{"id":"c"}],"data":[{"id":"d"}]})", {"c"}},
        {R"({"etims_codes":[{"id":"e"}],"codes":[{"id":"c"}]})", {"e"}},
        {R"({"etims_code_data":[{"id":"a"},{"id":"b"}],"data":[]})", {"a", "b"}},
        {R"({"etims_code_data":null,"data":[{"id":"d"}]})", {"d"}},
        {R"({})", {}},
    };
    for (const auto& c : cases) {
        auto r = ApiEtimsCodesResponse::fromJson(j(c.json));
        std::vector<QString> ids;
        for (const auto& code : r.codes)
            ids.push_back(code.id);
        EXPECT_EQ(ids, c.ids) << c.json;
    }
    auto cls = ApiEtimsClassificationCodesResponse::fromJson(j(R"({"codes":[{"item_cls_cd":"1"}]})"));
    ASSERT_EQ(cls.codes.size(), 1u);
    EXPECT_EQ(cls.codes[0].itemClsCd, "1");
    // With both keys present, the longer one wins over codes, so the record with id x is returned.
    EXPECT_EQ(ApiEtimsClassificationCodesResponse::fromJson(
                  j(R"({"etims_classification_codes":[{"id":"x"}],"codes":[{"id":"y"}]})")).codes[0].id, "x");
}

TEST(CatalogueEnvelopes, WrongTypeAnywhereFailsTheReply)
{
    struct Case {
        const char* json;
        int envelope; // 0 products, 1 customers, 2 colours, 3 eTIMS codes, 4 classifications
    };
    // One bad element fails the whole reply; the valid product "a" in the first case is not
    // returned on its own. page is type-checked too, although no test here reads it back.
    const Case cases[] = {
        {R"({"products":[{"id":"a"},{"stock":"3"}]})", 0},
        {R"({"products":[{"id":"a"},null]})", 0},
        {R"({"products":["a"]})", 0},
        {R"({"products":{}})", 0},
        {R"({"products":[],"page":"2"})", 0},
        {R"({"products":[],"total":"5"})", 0},
        {R"({"products":[],"page_size":"20"})", 0},
        {R"({"customers":[{"name":1}]})", 1},
        {R"({"customers":[],"page":"1"})", 1},
        {R"({"colors":[],"pagination":[]})", 2},
        {R"({"colors":[],"pagination":{"page":"1"}})", 2},
        {R"({"colors":[],"pagination":{"per":"10"}})", 2},
        {R"({"colors":[7]})", 2},
        {R"({"etims_code_data":{"id":"x"},"data":[]})", 3}, // first present key wins even when wrong
        {R"({"data":[{"cd":5}]})", 3},
        {R"({"codes":[null]})", 3},
        {R"({"etims_classification_codes":"x","codes":[]})", 4},
    };
    for (const auto& c : cases) {
        Json in = j(c.json);
        // The envelopes are unrelated types, so the number picks which fromJson runs. A new number
        // in the table needs its own case here, since an unmatched one would assert nothing.
        switch (c.envelope) {
        case 0: EXPECT_THROW(ProductsListResponse::fromJson(in), ReplyShapeError) << c.json; break;
        case 1: EXPECT_THROW(ApiCustomerListResponse::fromJson(in), ReplyShapeError) << c.json; break;
        case 2: EXPECT_THROW(ApiColorsResponse::fromJson(in), ReplyShapeError) << c.json; break;
        case 3: EXPECT_THROW(ApiEtimsCodesResponse::fromJson(in), ReplyShapeError) << c.json; break;
        case 4: EXPECT_THROW(ApiEtimsClassificationCodesResponse::fromJson(in), ReplyShapeError) << c.json; break;
        }
    }
}

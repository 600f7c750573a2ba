/*
 * Checks the product form's rules as plain functions, with no window and no service. Starting
 * texts and selections come from an optional product, where no product means a new one. Together
 * they go into the function that builds the body, which gives either the JSON to send or a refusal
 * carrying field messages or a single banner. A small helper turns both outcomes into one string,
 * so most expectations are simple text comparisons. The remaining tests cover the save path, the
 * swatch colours and the wording of labels and failures.
 */
#include "screens/inventory/product_form_rules.h"

#include "services/api_exception.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::inventory;

namespace {

// A product with every optional part filled in. The slash in its id tests the escaping in the save
// path, 65.5 tests the padding to two decimals, and its type differs from the default so that a
// lost type would be noticed.
ApiProduct editedProduct()
{
    return ApiProduct::fromJson(Json::parse(R"({
        "id": "prd/7", "name": "Brookside Milk 500ml", "sku": "MLK-500", "barcode": "6161100110011",
        "description": "Long life", "categories": [{"id": "c1", "name": "Dairy"}, {"id": "c2", "name": "Drinks"}],
        "sub_categories": [{"id": "s1", "name": "Milk"}], "tax_category_id": "tax_a",
        "etims_classification_code_id": "cls_1",
        "etims_classification_code": {"id": "cls_1", "item_cls_cd": "50131700", "item_cls_nm": "Milk and butter"},
        "country_code_id": "cc_ke", "packaging_unit_id": "pk_bt", "quantity_unit_id": "qu_u",
        "colors": [{"id": "col_w", "name": "White", "hex_code": "#FFFFFF"}],
        "cost_price": 52, "selling_price": 65.5, "stock": 48, "min_stock_level": 12, "product_type": "raw_material"
    })"));
}

// The blanks around the name and the SKU are there to be trimmed. Values are given by position and
// all are strings, so reordering the fields of the struct would move them without a compile error.
Texts filledTexts()
{
    return Texts{QStringLiteral("  Sugar 2kg "), QStringLiteral(" SGR-2 "), QString(), QString(),
                     QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("0"), QStringLiteral("10")};
}

// The smallest set of choices that is accepted. Tax category, sub-categories and colours stay
// unset, and the product type keeps its default.
Selections filledSelections()
{
    Selections s;
    s.categoryIds = {QStringLiteral("c1")};
    s.classificationCodeId = QStringLiteral("cls_1");
    s.countryCodeId = QStringLiteral("cc_ke");
    s.packagingUnitId = QStringLiteral("pk_bg");
    s.quantityUnitId = QStringLiteral("qu_kg");
    return s;
}

// An accepted form yields JSON text beginning with "{". A refused one yields "refused: " and the
// banner, or "refused: fields" when the messages belong to the fields and there is no banner.
std::string bodyText(const Texts& t, const Selections& s)
{
    const auto result = productBody(t, s);
    if (const Json* json = std::get_if<Json>(&result))
        return json->dump();
    // The result holds one of two types, so once it is known not to be JSON this access cannot
    // throw.
    const auto& refusal = std::get<Refusal>(result);
    return "refused: " + refusal.banner.value_or(QStringLiteral("fields")).toStdString();
}

} // namespace

TEST(ProductFormRules, ANewProductStartsFromTheDefaults)
{
    const Texts t = initialTexts(std::nullopt);
    EXPECT_TRUE(t.name.isEmpty() && t.sku.isEmpty() && t.barcode.isEmpty() && t.description.isEmpty());
    EXPECT_TRUE(t.cost.isEmpty() && t.selling.isEmpty());
    // Stock and minimum stock start filled in, which is why an untouched form has no error on
    // these two fields.
    EXPECT_EQ(t.stock, QStringLiteral("0"));
    EXPECT_EQ(t.minStock, QStringLiteral("10"));
    EXPECT_TRUE(initialSearchText(std::nullopt).isEmpty());
    const Selections s = initialSelections(std::nullopt);
    EXPECT_TRUE(s.categoryIds.empty() && s.subCategoryIds.empty() && s.colorIds.empty());
    // The ids are optional, and this is false only if every one of them is unset.
    EXPECT_FALSE(s.taxCategoryId || s.classificationCodeId || s.countryCodeId || s.packagingUnitId || s.quantityUnitId);
    EXPECT_EQ(s.productType, QStringLiteral("finished_product"));
}

TEST(ProductFormRules, AnEditedProductStartsFromItsOwnValues)
{
    const ApiProduct p = editedProduct();
    const Texts t = initialTexts(p);
    EXPECT_EQ(t.name, QStringLiteral("Brookside Milk 500ml"));
    EXPECT_EQ(t.barcode, QStringLiteral("6161100110011"));
    EXPECT_EQ(t.description, QStringLiteral("Long life"));
    // Prices are written with two decimals, so 52 becomes "52.00" and 65.5 becomes "65.50", while
    // stock figures stay whole.
    EXPECT_EQ(t.cost, QStringLiteral("52.00"));
    EXPECT_EQ(t.selling, QStringLiteral("65.50"));
    EXPECT_EQ(t.stock, QStringLiteral("48"));
    EXPECT_EQ(t.minStock, QStringLiteral("12"));
    EXPECT_EQ(initialSearchText(p), QStringLiteral("50131700 \u2014 Milk and butter"));
    const Selections s = initialSelections(p);
    // The ids keep the order of the product's own list, and the body sends them in that order.
    EXPECT_EQ(s.categoryIds, (std::vector<QString>{QStringLiteral("c1"), QStringLiteral("c2")}));
    EXPECT_EQ(s.subCategoryIds, std::vector<QString>{QStringLiteral("s1")});
    EXPECT_EQ(s.colorIds, std::vector<QString>{QStringLiteral("col_w")});
    EXPECT_EQ(s.taxCategoryId, std::optional<QString>(QStringLiteral("tax_a")));
    EXPECT_EQ(s.classificationCodeId, std::optional<QString>(QStringLiteral("cls_1")));
    EXPECT_EQ(s.quantityUnitId, std::optional<QString>(QStringLiteral("qu_u")));
    EXPECT_EQ(s.productType, QStringLiteral("raw_material"));

    // Without an embedded code the search field starts empty, even with the id set.
    ApiProduct bare = p;
    // Changes a copy, so the product the other expectations use is left alone. The label needs the
    // code and name from the embedded object, which an id cannot supply.
    bare.etimsClassificationCode.reset();
    EXPECT_TRUE(initialSearchText(bare).isEmpty());
}

TEST(ProductFormRules, TypesAndAnUnknownTypeKeptInTheMenu)
{
    const auto& types = productTypes();
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].value, QStringLiteral("finished_product"));
    EXPECT_EQ(types[0].menuText, QStringLiteral("Finished Product"));
    EXPECT_EQ(types[1].value, QStringLiteral("raw_material"));
    EXPECT_EQ(types[1].menuText, QStringLiteral("Raw Material"));
    EXPECT_EQ(types[2].value, QStringLiteral("service"));
    EXPECT_EQ(types[2].menuText, QStringLiteral("Service"));
    // A type already in the menu adds no second row, so the size stays at three.
    EXPECT_EQ(typeMenu(QStringLiteral("service")).size(), 3u);
    // An unknown type becomes a fourth row with its raw value as the text. The stored type can
    // then be shown and sent back unchanged.
    const auto menu = typeMenu(QStringLiteral("consignment"));
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[3].value, QStringLiteral("consignment"));
    EXPECT_EQ(menu[3].menuText, QStringLiteral("consignment"));
    // An empty type counts as not set and gives the default, instead of an empty row in the menu.
    EXPECT_EQ(productTypeOrDefault(QString()), QStringLiteral("finished_product"));
}

TEST(ProductFormRules, TogglingRemovesOrAppends)
{
    // The list goes from a, b to a, b, c, then to b, c, and at last to b, c, a. An id that is
    // removed and added again goes to the end, not back to its old place.
    std::vector<QString> ids{QStringLiteral("a"), QStringLiteral("b")};
    toggle(ids, QStringLiteral("c"));
    toggle(ids, QStringLiteral("a"));
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("b"), QStringLiteral("c")}));
    toggle(ids, QStringLiteral("a"));
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
}

TEST(ProductFormRules, FieldChecks)
{
    // The three checks differ on blanks: for a required text they count as nothing, but the number
    // checks say "Required" only for a truly empty field. Numbers are digits with at most one
    // point, so "1e3" is refused, while ".5" and "0010" are accepted. The limit is on whole
    // digits: fifteen pass, and two decimals after them still pass as a price.
    const struct {
        const char* text;
        const char* required; // checkRequiredText, "" for none
        const char* decimal;  // checkDecimal
        const char* whole;    // checkWhole
    } cases[] = {
        {"", "Required", "Required", "Required"},
        {"   ", "Required", "Invalid number", "Invalid number"},
        {"Milk", "", "Invalid number", "Invalid number"},
        {"12.5.0", "", "Invalid number", "Invalid number"},
        {"12.5", "", "", "Invalid number"},
        {"150", "", "", ""},
        {".5", "", "", "Invalid number"},
        {".", "", "Invalid number", "Invalid number"},
        {"0010", "", "", ""},
        {"999999999999999", "", "", ""},
        {"999999999999999.99", "", "", "Invalid number"},
        // Past 15 whole digits neither a price nor a stock figure reads.
        {"1000000000000000", "", "Invalid number", "Invalid number"},
        {"9223372036854775807", "", "Invalid number", "Invalid number"},
        {"9223372036854775808", "", "Invalid number", "Invalid number"},
        {"1e3", "", "Invalid number", "Invalid number"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // A check that passes returns no message, which is turned into an empty string here so
        // that the table can hold plain text.
        EXPECT_EQ(checkRequiredText(text).value_or(QString()).toStdString(), c.required) << c.text;
        EXPECT_EQ(checkDecimal(text).value_or(QString()).toStdString(), c.decimal) << c.text;
        EXPECT_EQ(checkWhole(text).value_or(QString()).toStdString(), c.whole) << c.text;
    }
}

TEST(ProductFormRules, AnUntouchedFormFailsOnItsFourRequiredFieldsAndSendsNothing)
{
    // The starting values of a new product go straight into the body function, as if save were
    // clicked first thing.
    const auto result = productBody(initialTexts(std::nullopt), initialSelections(std::nullopt));
    ASSERT_TRUE(std::holds_alternative<Refusal>(result));
    const auto& refusal = std::get<Refusal>(result);
    // With field errors there is no banner, although no category is chosen either: the selections
    // are not reported until the texts are right.
    EXPECT_FALSE(refusal.banner);
    const FieldErrors& e = refusal.fields;
    for (const auto* message : {&e.name, &e.sku, &e.cost, &e.selling})
        EXPECT_EQ(*message, std::optional<QString>(QStringLiteral("Required")));
    // These pass because a new product starts with "0" and "10" in them.
    EXPECT_FALSE(e.stock);
    EXPECT_FALSE(e.minStock);
}

TEST(ProductFormRules, SelectionMessagesInTheirOrder)
{
    // The texts are valid and stay the same, so a refusal below can come only from the selections.
    // Filling one gap at a time brings out the next message.
    const Texts t = filledTexts();
    Selections s; // nothing chosen at all
    EXPECT_EQ(bodyText(t, s), "refused: Please select at least one category.");
    s.categoryIds = {QStringLiteral("c1")};
    // The classification code is asked for first, even with the three units missing as well.
    EXPECT_EQ(bodyText(t, s), "refused: Please select an eTIMS classification code.");
    s.classificationCodeId = QStringLiteral("cls_1");
    EXPECT_EQ(bodyText(t, s), "refused: Please select a country of origin.");
    s.countryCodeId = QStringLiteral("cc_ke");
    EXPECT_EQ(bodyText(t, s), "refused: Please select a packaging unit.");
    s.packagingUnitId = QStringLiteral("pk_bg");
    EXPECT_EQ(bodyText(t, s), "refused: Please select a quantity unit.");
    s.quantityUnitId = QStringLiteral("qu_kg");
    // The search is pinned to position 0, so it succeeds only if the text starts with a brace,
    // meaning that a body was built at last.
    EXPECT_EQ(bodyText(t, s).rfind("{", 0), 0u);

    // Field messages come before any selection message.
    Texts bad = t;
    bad.selling = QStringLiteral("12.5.0");
    // Everything is wrong at once here, one price and all the selections, and only the price is
    // reported.
    const auto result = productBody(bad, Selections{});
    ASSERT_TRUE(std::holds_alternative<Refusal>(result));
    EXPECT_FALSE(std::get<Refusal>(result).banner);
    EXPECT_EQ(std::get<Refusal>(result).fields.selling, std::optional<QString>(QStringLiteral("Invalid number")));
}

TEST(ProductFormRules, BodiesAsTheServiceReceivesThem)
{
    // A new product: no optional keys, 150 as 150.0, stock levels as integers.
    EXPECT_EQ(bodyText(filledTexts(), filledSelections()),
              R"({"name":"Sugar 2kg","sku":"SGR-2","category_ids":["c1"],"etims_classification_code_id":"cls_1",)"
              R"("country_code_id":"cc_ke","packaging_unit_id":"pk_bg","quantity_unit_id":"qu_kg",)"
              R"("cost_price":120.0,"selling_price":150.0,"stock":0,"min_stock_level":10,"product_type":"finished_product"})");

    // An edit: tax category, barcode, description, the unchanged sub-categories and the colours.
    const ApiProduct p = editedProduct();
    Texts t = initialTexts(p);
    // The blanks at both ends must go, while the one after the comma stays.
    t.description = QStringLiteral(" Long life, 6 months ");
    // The texts are compared whole, so the order of the keys matters as well as their values. The
    // tax category sits between the quantity unit and the prices; the other optional keys follow
    // the product type.
    EXPECT_EQ(bodyText(t, initialSelections(p)),
              R"({"name":"Brookside Milk 500ml","sku":"MLK-500","category_ids":["c1","c2"],)"
              R"("etims_classification_code_id":"cls_1","country_code_id":"cc_ke","packaging_unit_id":"pk_bt",)"
              R"("quantity_unit_id":"qu_u","tax_category_id":"tax_a","cost_price":52.0,"selling_price":65.5,)"
              R"("stock":48,"min_stock_level":12,"product_type":"raw_material","barcode":"6161100110011",)"
              R"("description":"Long life, 6 months","sub_category_ids":["s1"],"color_ids":["col_w"]})");

    // Emptied barcode and description and no colours left: none of their keys.
    t.barcode.clear();
    // Emptied fields leave their key out of the body altogether; no null or empty text is sent in
    // its place.
    t.description.clear();
    Selections s = initialSelections(p);
    s.colorIds.clear();
    const std::string emptied = bodyText(t, s);
    EXPECT_EQ(emptied.find("\"barcode\""), std::string::npos);
    EXPECT_EQ(emptied.find("\"description\""), std::string::npos);
    EXPECT_EQ(emptied.find("\"color_ids\""), std::string::npos);
    // The untouched sub-categories are still sent, which shows that only the emptied parts lost
    // their keys.
    EXPECT_NE(emptied.find("\"sub_category_ids\":[\"s1\"]"), std::string::npos);

    // Blanks alone are not an empty field: they send an empty text.
    t.barcode = QStringLiteral("   ");
    // The test for emptiness looks at the text before trimming, so three blanks keep the key, and
    // trimming then leaves nothing as its value.
    EXPECT_NE(bodyText(t, s).find("\"barcode\":\"\""), std::string::npos);
}

TEST(ProductFormRules, UnlistedIdsAndAnUnknownTypeAreSentBack)
{
    // The body function receives no pick-lists, so it cannot check an id against them. A product
    // whose country is no longer listed keeps it when saved.
    Selections s = filledSelections();
    s.countryCodeId = QStringLiteral("cc_gone");
    s.productType = QStringLiteral("consignment");
    const std::string sent = bodyText(filledTexts(), s);
    EXPECT_NE(sent.find("\"country_code_id\":\"cc_gone\""), std::string::npos);
    EXPECT_NE(sent.find("\"product_type\":\"consignment\""), std::string::npos);
}

TEST(ProductFormRules, WhereTheBodyGoes)
{
    const Target created = saveTarget(std::nullopt);
    EXPECT_TRUE(created.isNew);
    EXPECT_EQ(created.path, QStringLiteral("/products"));
    const Target edited = saveTarget(editedProduct());
    EXPECT_FALSE(edited.isNew);
    // The slash is escaped to "%2F", so that the id stays a single segment of the path.
    EXPECT_EQ(edited.path, QStringLiteral("/products/prd%2F7"));
    ApiProduct noId = editedProduct();
    // An edited product without an id has no address of its own, so an exception is thrown before
    // a path is made.
    noId.id.clear();
    EXPECT_THROW(saveTarget(noId), ApiException);
}

TEST(ProductFormRules, SwatchColours)
{
    // The rows agree with one reading: drop a leading "#", put "FF" in front, read the whole as
    // hex and keep the low 32 bits. "0284c7" becomes FF0284C7, eight digits push the "FF" out, and
    // "abc" gives 000FFABC. Empty text and text that is not hex have their own greys.
    const struct {
        const char* hex;
        QRgb argb;
    } cases[] = {
        {"#0284c7", 0xFF0284C7},
        {"0284C7", 0xFF0284C7},
        {"", 0xFFE0E0E0},
        {"zz", 0xFFCCCCCC},
        {"#12345g", 0xFFCCCCCC},
        {"#800284c7", 0x800284C7}, // eight digits keep their own alpha
        {"#00ff0000", 0x00FF0000},
        {"##fff", 0xFFCCCCCC},     // only the first "#" goes
        {"#", 0x000000FF},         // "FF" alone: its low 32 bits
        {"#abc", 0x000FFABC},
    };
    // Compared with the alpha included, since several rows differ from an opaque colour only
    // there.
    for (const auto& c : cases)
        EXPECT_EQ(chipSwatchColor(QString::fromUtf8(c.hex)).rgba(), c.argb) << c.hex;
}

TEST(ProductFormRules, LabelsAndFailureTexts)
{
    // The label shows the code and the name but not the rate, which is 16 here.
    EXPECT_EQ(taxCategoryLabel(ApiTaxCategory{QStringLiteral("t"), QStringLiteral("Standard Rate"), QStringLiteral("A"), 16}),
              QStringLiteral("A \u2014 Standard Rate"));
    // A message from the service is shown word for word, because it says what the user must
    // change.
    EXPECT_EQ(productFailureText(std::make_exception_ptr(ApiException(QStringLiteral("SKU already exists")))),
              QStringLiteral("SKU already exists"));
    // Connection and timeout errors carry technical text, which is replaced by one fixed sentence
    // for both.
    EXPECT_EQ(productFailureText(std::make_exception_ptr(ApiConnectionError("Connection refused"))),
              QStringLiteral("Failed to save product. Check your connection."));
    EXPECT_EQ(productFailureText(std::make_exception_ptr(ApiTimeoutError("timed out"))),
              QStringLiteral("Failed to save product. Check your connection."));
}

// The product form against the loopback service: where it starts, what a submit checks and in
// which order, the bodies the service receives, and the pick-lists, loaded, failed or waiting.
#include "product_form_fixture.h"

#include "support/find_named.h"
#include "widgets/form_field.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using inventory::EtimsCodeSearch;
using inventory::ProductFormPanel;

using F = ProductFormPanel::Field;

// Gives the edit tests a product that the pick-lists cover only in part. Its country and unit ids
// (cc_gone, pk_old, qu_old) are in none of the loaded lists, and consignment is not one of the
// three product types a new form offers. The slash in its id tests path encoding, and the lists of
// categories, sub-categories and colours let a test see what is sent back unchanged.
ApiProduct editedProduct()
{
    return ApiProduct::fromJson(Json::parse(R"({
        "id": "prd/7", "name": "Brookside Milk 500ml", "sku": "MLK-500", "barcode": "6161100110011",
        "description": "Long life", "categories": [{"id": "c1", "name": "Dairy"}, {"id": "c3", "name": "Beverages"}],
        "sub_categories": [{"id": "s1", "name": "Milk"}], "tax_category_id": "tax_a",
        "etims_classification_code_id": "cls_01",
        "etims_classification_code": {"id": "cls_01", "item_cls_cd": "50131700", "item_cls_nm": "Milk and butter products"},
        "country_code_id": "cc_gone", "packaging_unit_id": "pk_old", "quantity_unit_id": "qu_old",
        "colors": [{"id": "col_b", "name": "Blue", "hex_code": "#0284c7"}],
        "cost_price": 52, "selling_price": 65.5, "stock": 48, "min_stock_level": 12, "product_type": "consignment"
    })"));
}

// Values the form sets itself are checked straight away. Those that depend on a reply are checked
// after spinUntil, which lets the event loop deliver it; reading them sooner would race the
// service.
TEST_F(ProductFormTest, ANewFormStartsFromTheDefaultsWithItsPickListsLoaded)
{
    ProductFormPanel* form = openForm();
    EXPECT_EQ(form->heading(), QStringLiteral("Add New Product"));
    EXPECT_EQ(saveButton(form)->label(), QStringLiteral("Add Product"));
    EXPECT_EQ(saveButton(form)->glyph(), Icon::Add);
    for (F f : {F::Name, F::Sku, F::Barcode, F::Description, F::Cost, F::Selling})
        EXPECT_TRUE(form->field(f)->text().isEmpty());
    EXPECT_EQ(form->field(F::Stock)->text(), QStringLiteral("0"));
    EXPECT_EQ(form->field(F::MinStock)->text(), QStringLiteral("10"));
    EXPECT_EQ(typeBox(form)->currentText(), QStringLiteral("Finished Product"));
    EXPECT_EQ(typeBox(form)->count(), 3);
    EXPECT_TRUE(form->bannerText().isEmpty());

    ASSERT_TRUE(spinUntil([&] { return categoryPicker(form)->chips().size() == 3; }));
    EXPECT_TRUE(form->categoryNote().isEmpty());
    EXPECT_TRUE(categoryPicker(form)->selected().empty());
    // The count shows that the tax list has arrived, so the index of -1 below means nothing was
    // preselected, not that the box is still empty.
    ASSERT_TRUE(spinUntil([&] { return taxBox(form)->count() == 2; }));
    EXPECT_EQ(taxBox(form)->currentIndex(), -1);
    EXPECT_EQ(taxBox(form)->placeholderText(), QStringLiteral("None"));
    EXPECT_EQ(taxBox(form)->itemText(0), QStringLiteral("A \u2014 Standard Rate"));
    for (IdComboBox* box : {countryBox(form), packagingBox(form), quantityUnitBox(form)}) {
        EXPECT_EQ(box->placeholderText(), QStringLiteral("Select"));
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_EQ(box->count(), 2);
    }
    EXPECT_EQ(countryBox(form)->itemText(0), QStringLiteral("KE \u2014 Kenya"));
    ASSERT_TRUE(spinUntil([&] { return form->isColorSectionShown(); }));
    // ASSERT stops the test here on a wrong size, because the next line indexes chip 1.
    ASSERT_EQ(colorPicker(form)->chips().size(), 2u);
    EXPECT_EQ(colorPicker(form)->chips()[1].swatch, std::optional<QColor>(QColor(0x02, 0x84, 0xC7)));

    // The classification box opens on the first codes of the whole list, none picked.
    ASSERT_TRUE(spinUntil([&] { return etimsSearch(form)->isResultBoxShown(); }));
    EXPECT_EQ(etimsSearch(form)->results().size(), 6u);
    // pickedId is an optional, so this checks that it holds no value even though six codes are on
    // show.
    EXPECT_FALSE(etimsSearch(form)->pickedId());
    // Opening the form makes one search, with a page size and no search term. A second entry here
    // would mean that the form searched twice.
    EXPECT_EQ(codeSearches(), (std::vector<std::string>{"per=20"}));
    EXPECT_LE(resultBox(etimsSearch(form))->height(), EtimsCodeSearch::kMaxBoxHeight);
    saveShot(window.grab().toImage(), QStringLiteral("product_form_new"));

    // The pick-lists are asked for as their queries say.
    const std::pair<const char*, const char*> asked[] = {
        {"/categories", "page_size=200"},        {"/tax-categories", "page_size=200"},
        {"/etims-codes/cd-cls/05", "per=300"},   {"/etims-codes/cd-cls/17", "per=100"},
        {"/etims-codes/cd-cls/10", "per=100"},   {"/colors", "page_size=200"},
    };
    // Exactly one request per path is required, so a form that loads a list twice fails as surely
    // as one that skips it. The size check also guards got[0], and the path is printed to tell
    // which row failed.
    for (const auto& [path, query] : asked) {
        const auto got = requestsTo("GET", path);
        ASSERT_EQ(got.size(), 1u) << path;
        EXPECT_EQ(got[0].query, query) << path;
    }
}

// Submits twice: first with the form as it opened, then with one kind of bad input per field. The
// messages of the second submit replace those of the first, so a corrected field must lose its
// error.
TEST_F(ProductFormTest, AnUntouchedSubmitShowsFourRequiredAndSendsNothing)
{
    ProductFormPanel* form = openForm();
    saveButton(form)->click();
    for (F f : {F::Name, F::Sku, F::Cost, F::Selling})
        EXPECT_EQ(form->fieldErrorText(f), QStringLiteral("Required"));
    // Barcode and description may stay empty, while stock and minimum level pass because they
    // start at 0 and 10.
    for (F f : {F::Barcode, F::Description, F::Stock, F::MinStock})
        EXPECT_TRUE(form->fieldErrorText(f).isEmpty());
    // No category is chosen either, yet no banner appears: a failing text field ends the submit
    // before the selections are looked at.
    EXPECT_TRUE(form->bannerText().isEmpty());
    EXPECT_FALSE(form->isSaving());

    // Blanks are no name; a price of 12.5.0 is no number; a level past 64 bits neither.
    typeInto(form->field(F::Name), QStringLiteral("   "));
    typeInto(form->field(F::Sku), QStringLiteral("SGR-2KG"));
    // The field accepts both dots as typed, so it is the submit that has to reject the number as a
    // whole.
    typeInto(form->field(F::Cost), QStringLiteral("12.5.0"));
    typeInto(form->field(F::Selling), QStringLiteral("150"));
    typeInto(form->field(F::Stock), QStringLiteral("99999999999999999999"));
    // Clearing the field does not bring back its default of 10; an empty minimum level is reported
    // as missing.
    typeInto(form->field(F::MinStock), QString());
    saveButton(form)->click();
    EXPECT_EQ(form->fieldErrorText(F::Name), QStringLiteral("Required"));
    // This field said Required after the first submit, so an empty text here proves that the old
    // error was cleared.
    EXPECT_TRUE(form->fieldErrorText(F::Sku).isEmpty());
    EXPECT_EQ(form->fieldErrorText(F::Cost), QStringLiteral("Invalid number"));
    EXPECT_TRUE(form->fieldErrorText(F::Selling).isEmpty());
    EXPECT_EQ(form->fieldErrorText(F::Stock), QStringLiteral("Invalid number"));
    EXPECT_EQ(form->fieldErrorText(F::MinStock), QStringLiteral("Required"));
    settle();
    saveShot(window.grab().toImage(), QStringLiteral("product_form_errors"));
    // A request sent by mistake would reach the loopback service only once the event loop has run,
    // so the test gives it 50 ms before checking that none came.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(writes().empty());
}

// The filters work character by character. They drop what can't belong to the kind of number but
// don't judge the result, which is left to the submit.
TEST_F(ProductFormTest, TheFieldsRefuseWhatTheyCannotHold)
{
    ProductFormPanel* form = openForm();
    typeInto(form->field(F::Cost), QStringLiteral("1a2.3b.4"));
    // The letters a and b are dropped and both dots stay, so 1a2.3b.4 becomes 12.3.4.
    EXPECT_EQ(form->field(F::Cost)->text(), QStringLiteral("12.3.4"));
    typeInto(form->field(F::Stock), QStringLiteral("-4.5x7"));
    // Whole-number fields drop the dot and the minus sign as well, so -4.5x7 becomes 457 and a
    // negative stock cannot be typed.
    EXPECT_EQ(form->field(F::Stock)->text(), QStringLiteral("457"));
}

// Fills one gap at a time and submits after each, so that every banner names the next missing
// selection. The order of the steps is the order of the checks: category, classification code,
// country, packaging unit, quantity unit.
TEST_F(ProductFormTest, SelectionMessagesComeInTheirOrder)
{
    ProductFormPanel* form = openForm();
    ASSERT_TRUE(spinUntil([&] { return categoryPicker(form)->chips().size() == 3; }));
    // The text fields must be valid first, since an error in one of them would end the submit
    // before it reached the selection messages.
    fillTexts(form);
    // Clicks and reads the banner at once, with no wait, because these checks finish inside the
    // click. It returns a std::string so that the result compares with plain literals.
    const auto submitted = [&] {
        saveButton(form)->click();
        return form->bannerText().toStdString();
    };
    EXPECT_EQ(submitted(), "Please select at least one category.");
    tapChip(categoryPicker(form), QStringLiteral("c2"));
    // The classification code first, though the three units are missing too.
    EXPECT_EQ(submitted(), "Please select an eTIMS classification code.");
    pickCode(form, QStringLiteral("cls_02"));
    EXPECT_EQ(submitted(), "Please select a country of origin.");
    choose(countryBox(form), QStringLiteral("cc_ke"));
    EXPECT_EQ(submitted(), "Please select a packaging unit.");
    choose(packagingBox(form), QStringLiteral("pk_bg"));
    EXPECT_EQ(submitted(), "Please select a quantity unit.");
    spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(writes().empty());

    // A field failure after a banner leaves the banner as it was.
    typeInto(form->field(F::Name), QString());
    EXPECT_EQ(submitted(), "Please select a quantity unit.");
    EXPECT_EQ(form->fieldErrorText(F::Name), QStringLiteral("Required"));
}

// Follows a new product from the click to the closing of the form and compares the whole request
// as text, so a changed key order or number format fails too.
TEST_F(ProductFormTest, ANewProductIsPostedWithoutItsOptionalKeys)
{
    ProductFormPanel* form = openForm();
    ASSERT_TRUE(spinUntil([&] { return categoryPicker(form)->chips().size() == 3; }));
    fillTexts(form);
    chooseAll(form);
    saveButton(form)->click();
    // The saving state is set within the click itself, before a reply can arrive. That is what
    // lets the second press below be ignored.
    EXPECT_TRUE(form->isSaving());
    EXPECT_FALSE(cancelButton(form)->isEnabled());
    EXPECT_TRUE(backButton(form)->isEnabled());
    saveButton(form)->click(); // a second press while saving does nothing
    // Waits for the close callback, which a successful save triggers along with the saved
    // callback; by then the request has been recorded.
    ASSERT_TRUE(spinUntil([&] { return closed == 1; }));
    EXPECT_EQ(saved, 1);
    // The single entry shows that the second press sent nothing. Tax category, barcode,
    // description, sub-categories and colours are unset, so their keys are left out instead of
    // being sent as null or empty. Prices go out as decimals (120.0) and stock levels as whole
    // numbers (0 and 10).
    EXPECT_EQ(writes(),
              (std::vector<std::string>{
                  R"(POST /products {"name":"Mumias Sugar 2kg","sku":"SGR-2KG","category_ids":["c1"],)"
                  R"("etims_classification_code_id":"cls_03","country_code_id":"cc_ke","packaging_unit_id":"pk_bg",)"
                  R"("quantity_unit_id":"qu_kg","cost_price":120.0,"selling_price":150.0,"stock":0,"min_stock_level":10,)"
                  R"("product_type":"finished_product"})"}));
    EXPECT_TRUE(message().isEmpty()); // no confirmation
}

// Opens an existing product, changes the description alone and checks that the rest goes back as
// it came, including the values that the form has no list entry for.
TEST_F(ProductFormTest, AnEditSendsItsOwnValuesBackWithUnlistedIdsAndAnUnknownType)
{
    ProductFormPanel* form = openForm(editedProduct());
    EXPECT_EQ(form->heading(), QStringLiteral("Edit Product"));
    EXPECT_EQ(saveButton(form)->label(), QStringLiteral("Save Changes"));
    EXPECT_EQ(saveButton(form)->glyph(), Icon::Save);
    // Prices are shown with two decimals whatever the JSON held: 52 reads 52.00 and 65.5 reads
    // 65.50. They are sent as numbers again, 52.0 and 65.5.
    EXPECT_EQ(form->field(F::Cost)->text(), QStringLiteral("52.00"));
    EXPECT_EQ(form->field(F::Selling)->text(), QStringLiteral("65.50"));
    EXPECT_EQ(form->field(F::Stock)->text(), QStringLiteral("48"));
    EXPECT_EQ(form->field(F::MinStock)->text(), QStringLiteral("12"));
    // The text is made of the code and name that came with the product, joined by a dash.
    EXPECT_EQ(field(etimsSearch(form))->text(), QStringLiteral("50131700 \u2014 Milk and butter products"));
    // A type outside the known three is shown by its raw value, so that it can be kept and sent
    // back.
    EXPECT_EQ(typeBox(form)->currentText(), QStringLiteral("consignment"));
    // Waits for an index, not a count: tax_a can become the current item only once the list that
    // holds it has arrived.
    ASSERT_TRUE(spinUntil([&] { return taxBox(form)->currentIndex() >= 0; }));
    EXPECT_EQ(taxBox(form)->currentText(), QStringLiteral("A \u2014 Standard Rate"));
    // Ids the lists do not hold show the hint and are kept.
    for (IdComboBox* box : {countryBox(form), packagingBox(form), quantityUnitBox(form)}) {
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_EQ(box->placeholderText(), QStringLiteral("Select"));
    }
    ASSERT_TRUE(spinUntil([&] { return etimsSearch(form)->isResultBoxShown(); }));
    EXPECT_EQ(etimsSearch(form)->pickedId(), std::optional<QString>(QStringLiteral("cls_01")));
    // The product holds c1 and c3, so the first and third chips are selected and the middle one is
    // not.
    EXPECT_TRUE(categoryPicker(form)->isChipSelected(0));
    EXPECT_FALSE(categoryPicker(form)->isChipSelected(1));
    EXPECT_TRUE(categoryPicker(form)->isChipSelected(2));

    saveShot(window.grab().toImage(), QStringLiteral("product_form_edit"));
    saveShot(form->findChild<QWidget*>(QStringLiteral("productFormPage"))->grab().toImage(),
             QStringLiteral("product_form_edit_page"));
    // The blanks at both ends are there to be trimmed; the body below has the description without
    // them.
    typeInto(form->field(F::Description), QStringLiteral(" Long life, 6 months "));
    saveButton(form)->click();
    ASSERT_TRUE(spinUntil([&] { return closed == 1; }));
    EXPECT_EQ(saved, 1);
    // The slash in the id prd/7 is sent as %2F, so it stays one path segment. The unlisted ids
    // cc_gone, pk_old and qu_old go out unchanged, as do sub-category s1 and the type consignment.
    // The optional texts, sub-categories and colours follow product_type in the body.
    EXPECT_EQ(writes(),
              (std::vector<std::string>{
                  R"(PUT /products/prd%2F7 {"name":"Brookside Milk 500ml","sku":"MLK-500","category_ids":["c1","c3"],)"
                  R"("etims_classification_code_id":"cls_01","country_code_id":"cc_gone","packaging_unit_id":"pk_old",)"
                  R"("quantity_unit_id":"qu_old","tax_category_id":"tax_a","cost_price":52.0,"selling_price":65.5,)"
                  R"("stock":48,"min_stock_level":12,"product_type":"consignment","barcode":"6161100110011",)"
                  R"("description":"Long life, 6 months","sub_category_ids":["s1"],"color_ids":["col_b"]})"}));
}

// Empties what the product had and checks that the keys vanish from the update, while values left
// alone are still sent.
TEST_F(ProductFormTest, EmptiedOptionalFieldsAndChipsSendNoKeys)
{
    ProductFormPanel* form = openForm(editedProduct());
    // The chips exist only after their lists have arrived, and the taps below need both sets.
    ASSERT_TRUE(spinUntil([&] { return form->isColorSectionShown() && categoryPicker(form)->chips().size() == 3; }));
    typeInto(form->field(F::Barcode), QString());
    typeInto(form->field(F::Description), QString());
    tapChip(colorPicker(form), QStringLiteral("col_b"));
    EXPECT_TRUE(colorPicker(form)->selected().empty());
    // A tap removes a category, a second one appends it at the end.
    tapChip(categoryPicker(form), QStringLiteral("c1"));
    tapChip(categoryPicker(form), QStringLiteral("c1"));
    // The first tap turns c1, c3 into c3, and the second gives c3, c1. The body below keeps that
    // order.
    EXPECT_EQ(categoryPicker(form)->selected(), (std::vector<QString>{QStringLiteral("c3"), QStringLiteral("c1")}));
    choose(typeBox(form), QStringLiteral("service"));
    choose(taxBox(form), QStringLiteral("tax_b"));
    saveButton(form)->click();
    ASSERT_TRUE(spinUntil([&] { return closed == 1; }));
    const std::vector<std::string> sent = writes();
    ASSERT_EQ(sent.size(), 1u);
    // A recorded write is the method, the path and then the body, so the JSON starts at the first
    // brace. Parsing it lets the checks look at single keys regardless of their order.
    const Json body = Json::parse(sent[0].substr(sent[0].find('{')));
    EXPECT_FALSE(body.contains("barcode"));
    EXPECT_FALSE(body.contains("description"));
    EXPECT_FALSE(body.contains("color_ids"));
    EXPECT_EQ(body["sub_category_ids"], Json::array({"s1"}));
    EXPECT_EQ(body["category_ids"], Json::array({"c3", "c1"}));
    EXPECT_EQ(body["product_type"], "service");
    EXPECT_EQ(body["tax_category_id"], "tax_b");
}

TEST_F(ProductFormTest, FailedPickListsAreEmptyOnes)
{
    // The failures are set up before the form is opened, because the form asks for its lists on
    // opening.
    for (const char* path : {"/categories", "/tax-categories", "/etims-codes/cd-cls/05", "/etims-codes/cd-cls/17",
                             "/etims-codes/cd-cls/10", "/colors", "/etims-classification-codes"})
        server.on("GET", path, Reply::json(Json{{"message", "Server error"}}, 500));
    ProductFormPanel* form = openForm(editedProduct());
    EXPECT_EQ(form->categoryNote(), QStringLiteral("No categories available."));
    EXPECT_FALSE(categoryPicker(form)->isVisible());
    for (IdComboBox* box : {countryBox(form), packagingBox(form), quantityUnitBox(form)}) {
        EXPECT_EQ(box->placeholderText(), QStringLiteral("Select"));
        EXPECT_EQ(box->count(), 0);
    }
    // The colour section is hidden before the reply as well, so the check below means something
    // only once the request has been made and its answer handled.
    ASSERT_TRUE(spinUntil([&] { return !requestsTo("GET", "/colors").empty(); }));
    settle();
    EXPECT_FALSE(form->isColorSectionShown());
    EXPECT_EQ(taxBox(form)->placeholderText(), QStringLiteral("None"));
    EXPECT_EQ(taxBox(form)->currentIndex(), -1);
    EXPECT_FALSE(etimsSearch(form)->isResultBoxShown());
    EXPECT_TRUE(form->bannerText().isEmpty()); // no error for a failed pick-list

    // The edited product's selections are still sent.
    saveButton(form)->click();
    ASSERT_TRUE(spinUntil([&] { return closed == 1; }));
    const std::string sent = writes().at(0);
    EXPECT_NE(sent.find(R"("category_ids":["c1","c3"])"), std::string::npos);
    EXPECT_NE(sent.find(R"("tax_category_id":"tax_a")"), std::string::npos);
}

// Holds two replies back for 400 ms so that the loading texts can be seen before the lists arrive.
// The lists are empty, so the texts must then move on to their final wording.
TEST_F(ProductFormTest, WaitingPickListsSayTheyAreLoading)
{
    const Reply slow = Reply::json(Json{{"categories", Json::array()}}).after(std::chrono::milliseconds(400));
    server.on("GET", "/categories", slow);
    server.on("GET", "/etims-codes/cd-cls/05",
              Reply::json(Json{{"etims_code_data", Json::array()}}).after(std::chrono::milliseconds(400)));
    // The panel is built directly here, not through openForm, so that its first texts can be read
    // before the replies. The nullopt makes it a new product, and both callbacks are empty because
    // nothing is saved.
    auto* form = showInWindow(new ProductFormPanel(std::nullopt, [] {}, [] {}));
    EXPECT_EQ(form->categoryNote(), QStringLiteral("Loading categories\u2026"));
    EXPECT_EQ(countryBox(form)->placeholderText(), QStringLiteral("Loading\u2026"));
    ASSERT_TRUE(spinUntil([&] { return form->categoryNote() == QStringLiteral("No categories available."); }));
    ASSERT_TRUE(spinUntil([&] { return countryBox(form)->placeholderText() == QStringLiteral("Select"); }));
}

// Runs two failures in turn on one form. The second submit works only if the first left the form
// filled in and ready to save, and its message has to replace the earlier one.
TEST_F(ProductFormTest, ServiceFailuresShowInTheBannerWithEverythingKept)
{
    const struct {
        bool refused; // nothing listens: a connection failure, not a reply
        const char* text;
    } cases[] = {
        {false, "SKU already exists"},
        {true, "Failed to save product. Check your connection."},
    };
    server.on("POST", "/products", Reply::json(Json{{"error_message", "SKU already exists"}}, 422));
    ProductFormPanel* form = openForm();
    ASSERT_TRUE(spinUntil([&] { return categoryPicker(form)->chips().size() == 3; }));
    fillTexts(form);
    chooseAll(form);
    for (const auto& c : cases) {
        // The address is changed after the form has opened and still affects the save, so it is
        // read when the request is made. The first case uses the test service, the second a
        // loopback port where the connection is refused.
        ApiConfig::setBaseUrlForTesting(c.refused ? QStringLiteral("http://127.0.0.1:9/api/v1") : server.baseUrl());
        saveButton(form)->click();
        // A failed save calls no callback, so the end of the saving state is the sign that the
        // answer has been handled.
        ASSERT_TRUE(spinUntil([&] { return !form->isSaving(); }));
        // A message in the service's reply is shown word for word; without a reply the form uses
        // its own text.
        EXPECT_EQ(form->bannerText().toStdString(), c.text);
        EXPECT_TRUE(cancelButton(form)->isEnabled());
        EXPECT_EQ(form->field(F::Name)->text(), QStringLiteral("Mumias Sugar 2kg"));
        EXPECT_EQ(form->selections().quantityUnitId, std::optional<QString>(QStringLiteral("qu_kg")));
        EXPECT_EQ(etimsSearch(form)->pickedId(), std::optional<QString>(QStringLiteral("cls_03")));
    }
    // The base URL is shared by the whole process, so it is pointed back at the test service after
    // the refused case.
    ApiConfig::setBaseUrlForTesting(server.baseUrl());
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(message().isEmpty());
}

} // namespace
} // namespace orv::test

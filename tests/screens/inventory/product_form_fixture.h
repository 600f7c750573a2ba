/*
 * Scripts a loopback service with everything the product form loads, then drives the form as a
 * user would, by keys, clicks and menu choices. A test normally opens the form, which waits for
 * the pick-lists, fills the texts, makes the selections and clicks save; it then reads the
 * recorded requests back as plain strings to compare. Replies may be scripted again before the
 * form is opened. The ids used when choosing must match those in the scripted replies, so the two
 * are changed together.
 */
#pragma once
// The product form against the loopback service: the seven pick-lists it watches (each test can
// re-script one to fail or wait), the classification codes searched by name or code, and the
// writes to "/products" recorded as the service received them.
#include "inventory_fixture.h"
#include "screens/inventory/etims_code_search.h"
#include "screens/inventory/product_form.h"
#include "support/find_named.h"
#include "widgets/chip_picker.h"
#include "widgets/debounced_search_field.h"
#include "widgets/form_banner.h"
#include "widgets/id_combo_box.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <cctype>

namespace orv::test {

// The form's parts, found by their object names.
inline ChipPicker* categoryPicker(inventory::ProductFormPanel* w)
{
    return named<ChipPicker>(w, QStringLiteral("categoryChips"));
}
inline ChipPicker* colorPicker(inventory::ProductFormPanel* w)
{
    return named<ChipPicker>(w, QStringLiteral("colorChips"));
}
inline inventory::EtimsCodeSearch* etimsSearch(inventory::ProductFormPanel* w)
{
    return named<inventory::EtimsCodeSearch>(w, QStringLiteral("etimsSearch"));
}
inline IdComboBox* typeBox(inventory::ProductFormPanel* w)
{
    return named<IdComboBox>(w, QStringLiteral("productType"));
}
inline IdComboBox* taxBox(inventory::ProductFormPanel* w)
{
    return named<IdComboBox>(w, QStringLiteral("taxCategory"));
}
inline IdComboBox* countryBox(inventory::ProductFormPanel* w)
{
    return named<IdComboBox>(w, QStringLiteral("countryCode"));
}
inline IdComboBox* packagingBox(inventory::ProductFormPanel* w)
{
    return named<IdComboBox>(w, QStringLiteral("packagingUnit"));
}
inline IdComboBox* quantityUnitBox(inventory::ProductFormPanel* w)
{
    return named<IdComboBox>(w, QStringLiteral("quantityUnit"));
}
inline RowIconButton* backButton(inventory::ProductFormPanel* w)
{
    return named<RowIconButton>(w, QStringLiteral("productFormBack"));
}
inline TextButton* cancelButton(inventory::ProductFormPanel* w)
{
    return named<TextButton>(w, QStringLiteral("productFormCancel"));
}
inline PrimaryButton* saveButton(inventory::ProductFormPanel* w)
{
    return named<PrimaryButton>(w, QStringLiteral("productFormSave"));
}
inline DebouncedSearchField* field(inventory::EtimsCodeSearch* w)
{
    return named<DebouncedSearchField>(w, QStringLiteral("etimsSearchField"));
}
inline QListWidget* resultBox(inventory::EtimsCodeSearch* w)
{
    return named<QListWidget>(w, QStringLiteral("etimsResults"));
}

// Six fixed codes whose order matters: tests address rows by position, such as row 1 for "cls_02",
// and expect six results when nothing is searched for.
inline Json classificationCodes()
{
    Json out = Json::array();
    const char* const codes[][3] = {
        {"cls_01", "50131700", "Milk and butter products"}, {"cls_02", "50181900", "Bread and bakery products"},
        {"cls_03", "50161500", "Sugar and sweeteners"},     {"cls_04", "50202300", "Non-alcoholic beverages"},
        {"cls_05", "53131600", "Bath and body"},            {"cls_06", "50221100", "Cereal and pulse products"},
    };
    for (const auto& c : codes)
        out.push_back(Json{{"id", c[0]}, {"item_cls_cd", c[1]}, {"item_cls_nm", c[2]}});
    return out;
}

class ProductFormTest : public InventoryTest {
protected:
    void SetUp() override
    {
        // The base comes first, so that the replies below are added to a service it has already
        // prepared.
        InventoryTest::SetUp();
        server.on("GET", "/categories",
                  Reply::json(Json{{"categories", Json::array({Json{{"id", "c1"}, {"name", "Dairy"}},
                                                               Json{{"id", "c2"}, {"name", "Bakery"}},
                                                               Json{{"id", "c3"}, {"name", "Beverages"}}})}}));
        // Percentages are numbers here, and one is zero, so a zero rate is among the choices.
        server.on("GET", "/tax-categories",
                  Reply::json(Json{{"tax_categories",
                                    Json::array({Json{{"id", "tax_a"}, {"name", "Standard Rate"}, {"code", "A"}, {"percentage", 16}},
                                                 Json{{"id", "tax_b"}, {"name", "Zero Rated"}, {"code", "B"}, {"percentage", 0}}})}}));
        server.on("GET", "/etims-codes/cd-cls/05",
                  Reply::json(Json{{"etims_code_data", Json::array({Json{{"id", "cc_ke"}, {"cd", "KE"}, {"cd_nm", "Kenya"}},
                                                                    Json{{"id", "cc_ug"}, {"cd", "UG"}, {"cd_nm", "Uganda"}}})}}));
        server.on("GET", "/etims-codes/cd-cls/17",
                  Reply::json(Json{{"etims_code_data", Json::array({Json{{"id", "pk_bg"}, {"cd", "BG"}, {"cd_nm", "Bag"}},
                                                                    Json{{"id", "pk_bt"}, {"cd", "BT"}, {"cd_nm", "Bottle"}}})}}));
        server.on("GET", "/etims-codes/cd-cls/10",
                  Reply::json(Json{{"etims_code_data", Json::array({Json{{"id", "qu_u"}, {"cd", "U"}, {"cd_nm", "Pieces/item"}},
                                                                    Json{{"id", "qu_kg"}, {"cd", "KG"}, {"cd_nm", "Kilogram"}}})}}));
        server.on("GET", "/colors",
                  Reply::json(Json{{"colors", Json::array({Json{{"id", "col_r"}, {"name", "Red"}, {"hex_code", "#dc2626"}},
                                                           Json{{"id", "col_b"}, {"name", "Blue"}, {"hex_code", "#0284c7"}}})}}));
        // Answered by a function because the reply depends on the search text; the other lists are
        // the same for every request.
        server.on("GET", "/etims-classification-codes", [](const RecordedRequest& r) { return codesFor(param(r, "search")); });
        server.on("POST", "/products", Reply::json(Json{{"id", "p_new"}}, 201));
        // Matches a PUT for any product id, so a test can edit a product without scripting its
        // path.
        server.onRegex("PUT", "/products/.+", Reply::json(Json{{"id", "p_old"}}));
    }

    // Matches without regard to case anywhere in the code and name joined together. "milk" finds
    // only "cls_01", "prod" finds "cls_01", "cls_02" and "cls_06", and an empty search returns all
    // six. The page size in the request is not applied.
    static Reply codesFor(const std::string& search)
    {
        std::string needle = search;
        // The parameter is an unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold for bytes outside ASCII.
        std::transform(needle.begin(), needle.end(), needle.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        Json found = Json::array();
        for (const auto& c : classificationCodes()) {
            // The space keeps the digits and the name apart, so a search cannot match across the
            // end of one and the start of the other unless it contains that space.
            std::string text = c["item_cls_cd"].get<std::string>() + " " + c["item_cls_nm"].get<std::string>();
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
            if (needle.empty() || text.find(needle) != std::string::npos)
                found.push_back(c);
        }
        return Reply::json(Json{{"etims_classification_codes", found}});
    }

    // A form shown in the window; the callbacks count into saved and closed.
    inventory::ProductFormPanel* openForm(std::optional<ApiProduct> editing = std::nullopt)
    {
        // The product is moved into the form. Both callbacks capture the fixture itself, so they
        // must not run after it has gone.
        auto* form = showInWindow(new inventory::ProductFormPanel(
            std::move(editing), [this] { ++saved; }, [this] { ++closed; }));
        // Non-fatal because this function returns a value; on a timeout the test receives the form
        // with some lists perhaps still loading.
        EXPECT_TRUE(spinUntil([&] { return pickListsSettled(form); }));
        return form;
    }

    // Waits for the loading texts to go, not for rows to arrive, so it is no proof that a list has
    // entries. Colours, tax categories and classification codes are not covered; a test that
    // depends on them waits for them itself.
    static bool pickListsSettled(inventory::ProductFormPanel* form)
    {
        // The texts must equal the form's own wording, ellipsis character included. If that
        // wording changes, the comparison turns true at once and the wait no longer waits.
        return form->categoryNote() != QStringLiteral("Loading categories\u2026") &&
               countryBox(form)->placeholderText() != QStringLiteral("Loading\u2026") &&
               packagingBox(form)->placeholderText() != QStringLiteral("Loading\u2026") &&
               quantityUnitBox(form)->placeholderText() != QStringLiteral("Loading\u2026");
    }

    // The requests of one method and path, in order.
    std::vector<RecordedRequest> requestsTo(const std::string& method, const std::string& pathPrefix) const
    {
        std::vector<RecordedRequest> out;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "/products" also takes in "/products/p9".
        for (const auto& r : server.requests())
            if (r.method == method && r.path.rfind(pathPrefix, 0) == 0)
                out.push_back(r);
        return out;
    }

    // Gives the bare query strings, such as "per=20&search=milk", in the order received. Tests
    // compare them whole, so the order of the parameters counts.
    std::vector<std::string> codeSearches() const
    {
        std::vector<std::string> out;
        for (const auto& r : requestsTo("GET", "/etims-classification-codes"))
            out.push_back(r.query);
        return out;
    }

    // One string for each POST or PUT, holding method, path and body. An empty result therefore
    // means that nothing was sent to be saved, whatever was read in the meantime.
    std::vector<std::string> writes() const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.method == "POST" || r.method == "PUT")
                out.push_back(r.method + " " + r.path + " " + r.body);
        return out;
    }

    // A choice from the menu, as the user makes it.
    static void choose(IdComboBox* box, const QString& id)
    {
        const int index = box->findData(id);
        // The lookup gives -1 for an id that is not in the menu. A fatal check in a helper leaves
        // only the helper, so the calling test carries on after the failure.
        ASSERT_GE(index, 0) << id.toStdString();
        box->setCurrentIndex(index);
        // Qt sends this signal only when the user makes the choice, not when the index is set from
        // code, so it is sent by hand.
        emit box->activated(index);
    }

    // Does not wait for the chips: the caller must know that the list has loaded, or the failure
    // at the end is reported.
    static void tapChip(ChipPicker* picker, const QString& id)
    {
        for (int i = 0; i < int(picker->chips().size()); ++i)
            if (picker->chips()[std::size_t(i)].id == id) {
                // Clicks at the middle of the chip's own rectangle, so the picker's hit test is
                // exercised and not just its data.
                QTest::mouseClick(picker, Qt::LeftButton, {}, picker->chipRect(i).center());
                return;
            }
        ADD_FAILURE() << "no chip " << id.toStdString();
    }

    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        // With everything selected, the first key replaces the old text, so the field ends up
        // holding only the new one.
        field->selectAll();
        // Typing an empty string would send no key and leave the old text standing; Backspace
        // removes the selection instead.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

    // The text fields filled as a shop assistant would for a new product.
    static void fillTexts(inventory::ProductFormPanel* form)
    {
        using F = inventory::ProductFormPanel::Field;
        // Stock and minimum stock are left alone, so a new product is sent with the values the
        // form started from.
        typeInto(form->field(F::Name), QStringLiteral("Mumias Sugar 2kg"));
        typeInto(form->field(F::Sku), QStringLiteral("SGR-2KG"));
        typeInto(form->field(F::Cost), QStringLiteral("120"));
        typeInto(form->field(F::Selling), QStringLiteral("150"));
    }

    // Picks the row of the classification code with this id from the result box, by a click.
    static void pickCode(inventory::ProductFormPanel* form, const QString& id)
    {
        inventory::EtimsCodeSearch* search = etimsSearch(form);
        // Waits by itself, unlike the chip and menu helpers, because the box can be hidden while a
        // search is loading.
        ASSERT_TRUE(spinUntil([&] { return search->isResultBoxShown(); }));
        QListWidget* box = resultBox(search);
        // Relies on row i of the box showing result i; the id is read from the results and the
        // click goes to the row.
        for (int i = 0; i < box->count(); ++i)
            if (search->results()[std::size_t(i)].id == id) {
                // Must come before the click: the rectangle is given in viewport coordinates, and
                // for a row scrolled out of sight it would lie outside the visible part.
                box->scrollToItem(box->item(i));
                // The click goes to the viewport because that child widget, not the list around
                // it, receives the mouse events of an item view.
                QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(i)).center());
                return;
            }
        ADD_FAILURE() << "no code " << id.toStdString();
    }

    // Every selection a new product needs, chosen.
    static void chooseAll(inventory::ProductFormPanel* form)
    {
        // The chips must already be loaded. Tax category and colours are left unchosen, since a
        // product can be saved without them.
        tapChip(categoryPicker(form), QStringLiteral("c1"));
        pickCode(form, QStringLiteral("cls_03"));
        choose(countryBox(form), QStringLiteral("cc_ke"));
        choose(packagingBox(form), QStringLiteral("pk_bg"));
        choose(quantityUnitBox(form), QStringLiteral("qu_kg"));
    }

    // Counted and not just flagged, so a callback that runs twice shows up as 2.
    int saved = 0;
    int closed = 0;
};

} // namespace orv::test

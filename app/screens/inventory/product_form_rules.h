#pragma once
// The product form apart from its widgets: where a new or edited product starts, the checks of
// its fields and selections in the order the form reports them, the body it sends and where it
// sends it, the swatch colour of a colour chip and the text a failed save shows.
#include "core/json.h"
#include "models/catalogue_models.h"

#include <QColor>
#include <QString>

#include <exception>
#include <optional>
#include <variant>
#include <vector>

namespace orv::inventory {

inline const QString kFinishedProduct = QStringLiteral("finished_product");
inline const QString kProductFieldRequired = QStringLiteral("Required");
inline const QString kProductInvalidNumber = QStringLiteral("Invalid number");
inline const QString kProductFailed = QStringLiteral("Failed to save product. Check your connection.");

struct ProductType {
    QString value;    // sent as "product_type"
    QString menuText; // shown in the drop-down
};
// Finished product, raw material, service: the menu order.
const std::vector<ProductType>& productTypes();
// The menu for a product of type `current`: the three types, then `current` itself (shown as it
// is) when it is none of them, so an unknown type can stay chosen and be sent back.
std::vector<ProductType> typeMenu(const QString& current);
// A choice of nothing counts as a finished product.
QString productTypeOrDefault(const QString& chosen);

// The nine texts of the form, as typed.
struct Texts {
    QString name;
    QString sku;
    QString barcode;
    QString description;
    QString cost;
    QString selling;
    QString stock;
    QString minStock;
};

// A new product: stock "0", minimum "10", the rest empty. An edited one: its own values, prices
// with exactly two decimals.
Texts initialTexts(const std::optional<ApiProduct>& editing);
// The classification code's label when the edited product embeds its code, else empty.
QString initialSearchText(const std::optional<ApiProduct>& editing);

struct Selections {
    std::vector<QString> categoryIds;
    std::vector<QString> subCategoryIds; // no control: an edited product's are sent back unchanged
    std::vector<QString> colorIds;
    std::optional<QString> taxCategoryId;
    std::optional<QString> classificationCodeId;
    std::optional<QString> countryCodeId;
    std::optional<QString> packagingUnitId;
    std::optional<QString> quantityUnitId;
    QString productType = kFinishedProduct;
};

// Nothing chosen for a new product; an edited product's ids in its own order.
Selections initialSelections(const std::optional<ApiProduct>& editing);
// Removes id when it is among ids, else appends it.
void toggle(std::vector<QString>& ids, const QString& id);

// The field checks, run on submit only. Each gives the message shown under its field, or none.
std::optional<QString> checkRequiredText(const QString& text); // "Required" when empty or blank
std::optional<QString> checkDecimal(const QString& text);      // "Required", or "Invalid number" (12.5.0)
std::optional<QString> checkWhole(const QString& text);        // "Required", or "Invalid number" past 64 bits

struct FieldErrors {
    std::optional<QString> name;
    std::optional<QString> sku;
    std::optional<QString> cost;
    std::optional<QString> selling;
    std::optional<QString> stock;
    std::optional<QString> minStock;

    bool any() const { return name || sku || cost || selling || stock || minStock; }
};
FieldErrors checkFields(const Texts& texts);

// The first missing selection's banner text, in the order: categories, classification code,
// country, packaging unit, quantity unit.
std::optional<QString> selectionMessage(const Selections& selections);

// Why nothing is sent: the fields' messages (the banner keeps its text), or else the banner text.
struct Refusal {
    FieldErrors fields;
    std::optional<QString> banner;
};

// The body in the order the service reads it, or the refusal when a check fails. Prices travel
// as JSON floating-point numbers (150 as 150.0), stock levels as JSON integers; the tax category,
// barcode, description, sub-categories and colours only when there is something to send (a
// barcode or description field of blanks alone sends "").
std::variant<Json, Refusal> productBody(const Texts& texts, const Selections& selections);

// Where the body goes: POST "/products" for a new product, PUT "/products/" + the encoded id for
// an edited one. An edited product without an id throws ApiException before anything is sent.
struct Target {
    bool isNew;
    QString path;
};
Target saveTarget(const std::optional<ApiProduct>& editing);

// The pick-list lines: a tax category as its code, " — " and its name.
QString taxCategoryLabel(const ApiTaxCategory& category);

// A colour chip's swatch: light grey for an empty text; else "FF" and the text with its first
// "#" removed, read as hexadecimal (hex digits only), whose low 32 bits are alpha, red, green,
// blue. "#0284c7" is opaque, "#800284c7" keeps its alpha; an unreadable text gives #CCCCCC.
QColor chipSwatchColor(const QString& hex);

// What the banner shows for a failed save: the service's message, else kProductFailed.
QString productFailureText(const std::exception_ptr& failure);

} // namespace orv::inventory

/*
 * Turns a product, or nothing, into the form's starting texts and selections, and turns the texts
 * and selections back into a JSON body. On submit, productBody runs the field checks first, then
 * the selection checks, and builds the body only when both pass; saveTarget separately picks the
 * path from the product being edited. The functions keep no state between calls, so the caller
 * owns the Texts and Selections and passes them in each time. The two constant tables here are
 * read only.
 */
#include "screens/inventory/product_form_rules.h"

#include "core/decimal.h"
#include "services/api_exception.h"
#include "services/api_path.h"

#include <algorithm>

namespace orv::inventory {

namespace {

const QString kProductsPath = QStringLiteral("/products");

std::vector<QString> idsOf(const std::vector<ApiCategory>& records)
{
    std::vector<QString> out;
    out.reserve(records.size());
    for (const auto& r : records)
        out.push_back(r.id);
    return out;
}

// Starting from Json::array() makes an empty list come out as [] and not as null.
Json textList(const std::vector<QString>& ids)
{
    Json out = Json::array();
    for (const auto& id : ids)
        out.push_back(id.toStdString());
    return out;
}

// The field holds digits only; a stock figure of more than 15 digits does not read.
std::optional<std::int64_t> readWhole(const QString& text) { return decimal::parseWhole(text); }

// Gives 0 to 15, or -1 for a character that is no hex digit, since 0 is itself a valid digit. For
// example 'c' is 2 past 'a' and gives 12.
int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

const std::vector<ProductType>& productTypes()
{
    static const std::vector<ProductType> all{
        {kFinishedProduct, QStringLiteral("Finished Product")},
        {QStringLiteral("raw_material"), QStringLiteral("Raw Material")},
        {QStringLiteral("service"), QStringLiteral("Service")},
    };
    return all;
}

std::vector<ProductType> typeMenu(const QString& current)
{
    // A copy, so the extra entry below never reaches the shared list that productTypes() hands
    // out.
    std::vector<ProductType> menu = productTypes();
    const bool listed = std::any_of(menu.begin(), menu.end(), [&](const ProductType& t) { return t.value == current; });
    if (!listed && !current.isEmpty())
        menu.push_back({current, current});
    return menu;
}

QString productTypeOrDefault(const QString& chosen) { return chosen.isEmpty() ? kFinishedProduct : chosen; }

Texts initialTexts(const std::optional<ApiProduct>& editing)
{
    if (!editing)
        return Texts{{}, {}, {}, {}, {}, {}, QStringLiteral("0"), QStringLiteral("10")};
    const ApiProduct& p = *editing;
    // Filled by position, so the order here must follow the members of Texts. The prices are
    // written with a dot whatever the locale: 12.5 becomes "12.50".
    return Texts{p.name,
                 p.sku,
                 p.barcode.value_or(QString()),
                 p.description.value_or(QString()),
                 QString::number(p.costPrice, 'f', 2),
                 QString::number(p.sellingPrice, 'f', 2),
                 QString::number(p.stock),
                 QString::number(p.minStockLevel)};
}

QString initialSearchText(const std::optional<ApiProduct>& editing)
{
    // The id and the embedded code are separate members of the product. With the id alone the
    // search text starts empty, yet initialSelections still carries the id, so the selection check
    // passes.
    if (!editing || !editing->etimsClassificationCode)
        return QString();
    return editing->etimsClassificationCode->label();
}

Selections initialSelections(const std::optional<ApiProduct>& editing)
{
    Selections s;
    if (!editing)
        return s;
    const ApiProduct& p = *editing;
    s.categoryIds = idsOf(p.categories);
    s.subCategoryIds = idsOf(p.subCategories);
    for (const auto& c : p.colors)
        s.colorIds.push_back(c.id);
    s.taxCategoryId = p.taxCategoryId;
    s.classificationCodeId = p.etimsClassificationCodeId;
    s.countryCodeId = p.countryCodeId;
    s.packagingUnitId = p.packagingUnitId;
    s.quantityUnitId = p.quantityUnitId;
    // Replaces the finished-product default even when the product's type is empty;
    // productTypeOrDefault fills that gap when the body is built.
    s.productType = p.productType;
    return s;
}

void toggle(std::vector<QString>& ids, const QString& id)
{
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at != ids.end())
        ids.erase(at);
    else
        ids.push_back(id);
}

std::optional<QString> checkRequiredText(const QString& text)
{
    // Trims as productBody does, so a name or SKU of blanks is refused here and cannot go out as
    // "".
    if (text.trimmed().isEmpty())
        return kProductFieldRequired;
    return std::nullopt;
}

std::optional<QString> checkDecimal(const QString& text)
{
    if (text.isEmpty())
        return kProductFieldRequired;
    if (!decimal::parse(text))
        return kProductInvalidNumber;
    return std::nullopt;
}

std::optional<QString> checkWhole(const QString& text)
{
    if (text.isEmpty())
        return kProductFieldRequired;
    if (!readWhole(text))
        return kProductInvalidNumber;
    return std::nullopt;
}

FieldErrors checkFields(const Texts& t)
{
    // Also by position, in the member order of FieldErrors. Barcode and description have no check,
    // as both are optional in the body.
    return FieldErrors{checkRequiredText(t.name), checkRequiredText(t.sku), checkDecimal(t.cost),
                       checkDecimal(t.selling),   checkWhole(t.stock),      checkWhole(t.minStock)};
}

std::optional<QString> selectionMessage(const Selections& s)
{
    if (s.categoryIds.empty())
        return QStringLiteral("Please select at least one category.");
    if (!s.classificationCodeId)
        return QStringLiteral("Please select an eTIMS classification code.");
    if (!s.countryCodeId)
        return QStringLiteral("Please select a country of origin.");
    if (!s.packagingUnitId)
        return QStringLiteral("Please select a packaging unit.");
    if (!s.quantityUnitId)
        return QStringLiteral("Please select a quantity unit.");
    return std::nullopt;
}

std::variant<Json, Refusal> productBody(const Texts& t, const Selections& s)
{
    // A field error ends the work before the selections are looked at, so a refusal carries field
    // messages or a banner, not both.
    const FieldErrors fields = checkFields(t);
    if (fields.any())
        return Refusal{fields, std::nullopt};
    if (auto banner = selectionMessage(s))
        return Refusal{{}, std::move(banner)};

    // The checks above guarantee that the five selection ids and the four parsed numbers hold a
    // value, which is what allows the unguarded dereferences below. A new required value needs its
    // check added there first.
    Json out = Json::object();
    out["name"] = t.name.trimmed().toStdString();
    out["sku"] = t.sku.trimmed().toStdString();
    out["category_ids"] = textList(s.categoryIds);
    out["etims_classification_code_id"] = s.classificationCodeId->toStdString();
    out["country_code_id"] = s.countryCodeId->toStdString();
    out["packaging_unit_id"] = s.packagingUnitId->toStdString();
    out["quantity_unit_id"] = s.quantityUnitId->toStdString();
    if (s.taxCategoryId)
        out["tax_category_id"] = s.taxCategoryId->toStdString();
    // The casts fix the JSON number kind: double keeps a price of "150" floating-point, and the
    // 64-bit type keeps the stock levels integers.
    out["cost_price"] = double(*decimal::parse(t.cost));
    out["selling_price"] = double(*decimal::parse(t.selling));
    out["stock"] = std::int64_t(*readWhole(t.stock));
    out["min_stock_level"] = std::int64_t(*readWhole(t.minStock));
    out["product_type"] = productTypeOrDefault(s.productType).toStdString();
    if (!t.barcode.isEmpty())
        out["barcode"] = t.barcode.trimmed().toStdString();
    if (!t.description.isEmpty())
        out["description"] = t.description.trimmed().toStdString();
    if (!s.subCategoryIds.empty())
        out["sub_category_ids"] = textList(s.subCategoryIds);
    if (!s.colorIds.empty())
        out["color_ids"] = textList(s.colorIds);
    return out;
}

Target saveTarget(const std::optional<ApiProduct>& editing)
{
    if (!editing)
        return Target{true, kProductsPath};
    return Target{false, pathWithId(kProductsPath, editing->id)};
}

QString taxCategoryLabel(const ApiTaxCategory& category)
{
    return category.code + QStringLiteral(" \u2014 ") + category.name;
}

QColor chipSwatchColor(const QString& hex)
{
    if (hex.isEmpty())
        return QColor(0xE0, 0xE0, 0xE0);
    QString digits = hex;
    // Drops one "#", wherever it stands. A second one stays in the text and leads to the #CCCCCC
    // fallback in the loop.
    if (const qsizetype at = digits.indexOf(u'#'); at >= 0)
        digits.remove(at, 1);
    digits.prepend(QStringLiteral("FF"));
    // Only the low 32 bits count, so the last eight digits decide; every digit must still be hex.
    quint32 argb = 0;
    for (const QChar c : digits) {
        const int v = hexValue(c);
        if (v < 0)
            return QColor(0xCC, 0xCC, 0xCC);
        // Each step makes room for four bits, and the unsigned type lets older digits fall off the
        // top. "#0284c7" ends as FF0284C7: alpha 255, red 2, green 132, blue 199. With "#800284c7"
        // the leading FF is pushed out and alpha is 128.
        argb = (argb << 4) | quint32(v);
    }
    // fromRgba keeps the alpha byte, whereas the QColor constructor that takes a QRgb would ignore
    // it and make the swatch opaque.
    return QColor::fromRgba(argb);
}

QString productFailureText(const std::exception_ptr& failure)
{
    return apiMessageOr(failure, kProductFailed);
}

} // namespace orv::inventory

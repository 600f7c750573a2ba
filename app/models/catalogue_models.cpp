/*
 * Reads products, customers, payment methods and their code lists from JSON, and writes categories
 * and tax categories back. A product's fromJson reads its nested categories, colours, tax category
 * and classification through those types' own readers, so a change to one of them also changes
 * what a product accepts. The stock and tax questions are answered from the stored fields on each
 * call. The envelopes wrap the record lists, some with paging figures.
 */
#include "models/catalogue_models.h"

#include "core/formatting.h"
#include "core/json_kinds.h"

#include <cmath>

namespace orv {

namespace k = kinds;

ApiCategory ApiCategory::fromJson(const Json& json)
{
    return ApiCategory{
        k::text(json, "id"),
        k::text(json, "name"),
        k::optText(json, "description"),
    };
}

Json ApiCategory::toJson() const
{
    Json j = Json::object();
    j["id"] = toStd(id);
    j["name"] = toStd(name);
    // Tests presence, not content: a description that is present but empty is still written.
    if (description)
        j["description"] = toStd(*description);
    return j;
}

ApiColor ApiColor::fromJson(const Json& json)
{
    // Each read is dereferenced at once, so it needs the fallback passed with it; without one, a
    // missing key could leave an empty optional here, and dereferencing that is undefined
    // behaviour.
    ApiColor c{
        *k::anyText(json, "id", QString()),
        *k::anyText(json, "name", QString()),
        *k::anyText(json, "hex_code", QStringLiteral("#000000")),
    };
    // "created_at" would be text of any value: it accepts everything and is not kept.
    return c;
}

ApiTaxCategory ApiTaxCategory::fromJson(const Json& json)
{
    return ApiTaxCategory{
        k::text(json, "id"),
        k::text(json, "name"),
        k::text(json, "code"),
        k::number(json, "percentage"),
    };
}

Json ApiTaxCategory::toJson() const
{
    Json j = Json::object();
    j["id"] = toStd(id);
    j["name"] = toStd(name);
    j["code"] = toStd(code);
    j["percentage"] = percentage; // a double: written with a fraction, 16.0
    return j;
}

ApiEtimsCode ApiEtimsCode::fromJson(const Json& json)
{
    return ApiEtimsCode{
        k::text(json, "id"),
        k::text(json, "cd"),
        k::text(json, "cd_nm"),
    };
}

ApiEtimsClassificationCode ApiEtimsClassificationCode::fromJson(const Json& json)
{
    return ApiEtimsClassificationCode{
        k::text(json, "id"),
        k::text(json, "item_cls_cd"),
        k::text(json, "item_cls_nm"),
    };
}

// Joins code and name with spaces round the dash: cd "A" and cdNm "Box" give "A — Box". With an
// empty name the dash still appears.
QString ApiEtimsCode::label() const { return cd + QStringLiteral(" \u2014 ") + cdNm; }

QString ApiEtimsClassificationCode::label() const { return itemClsCd + QStringLiteral(" \u2014 ") + itemClsNm; }

ApiProduct ApiProduct::fromJson(const Json& json)
{
    // Filled by position. Neighbours of the same type, such as cost_price and selling_price or
    // stock and min_stock_level, would swap without a compile error, so keep this order in step
    // with the struct.
    ApiProduct p{
        k::text(json, "id"),
        k::text(json, "name"),
        k::text(json, "sku"),
        k::optText(json, "barcode"),
        k::optText(json, "description"),
        k::list<ApiCategory>(json, "categories"),
        k::list<ApiCategory>(json, "sub_categories"),
        k::optText(json, "tax_category_id"),
        k::nested<ApiTaxCategory>(json, "tax_category"),
        k::optText(json, "etims_classification_code_id"),
        k::nested<ApiEtimsClassificationCode>(json, "etims_classification_code"),
        k::optText(json, "country_code_id"),
        k::optText(json, "packaging_unit_id"),
        k::optText(json, "quantity_unit_id"),
        k::list<ApiColor>(json, "colors"),
        k::number(json, "cost_price"),
        k::number(json, "selling_price"),
        k::integer(json, "stock"),
        k::integer(json, "min_stock_level"),
        k::number(json, "tax_rate"),
        k::text(json, "product_type", QStringLiteral("finished_product")),
    };
    // Checked, not kept: the eTIMS code records are read whole so a wrong type inside fails.
    (void)k::nested<ApiEtimsCode>(json, "country_code");
    (void)k::nested<ApiEtimsCode>(json, "packaging_unit");
    (void)k::nested<ApiEtimsCode>(json, "quantity_unit");
    (void)k::optText(json, "etims_item_code");
    (void)k::integer(json, "position");
    return p;
}

// An exact, case-sensitive match. A product read without a "product_type" becomes
// "finished_product" and so is not a service.
bool ApiProduct::isService() const { return productType == QLatin1String("service"); }

// Negative stock counts as none: a finished product at 0 or -2 is out of stock, while a service at
// 0 is not.
bool ApiProduct::isOutOfStock() const { return stock <= 0 && !isService(); }

// Excludes what isOutOfStock reports, so a product never gets both marks. With a minimum of 5,
// stock of 5 is low, 6 is not, and 0 on a finished product is out of stock instead.
bool ApiProduct::isLowStock() const { return !isOutOfStock() && stock <= minStockLevel; }

QString ApiProduct::taxLabel() const
{
    // The category wins even when its percentage is 0: a category at 0 with a taxRate of 16 gives
    // "Exempt", not "16% VAT".
    const double rate = taxCategory ? taxCategory->percentage : taxRate;
    if (rate > 0)
        return format::wholeNumber(rate) + QStringLiteral("% VAT");
    return QStringLiteral("Exempt");
}

ApiCustomer ApiCustomer::fromJson(const Json& json)
{
    return ApiCustomer{
        k::text(json, "id"),
        k::text(json, "name"),
        k::optText(json, "email"),
        k::optText(json, "phone"),
        k::optText(json, "tax_number"),
        k::optText(json, "address"),
        k::optText(json, "notes"),
    };
}

ApiPaymentMethod ApiPaymentMethod::fromJson(const Json& json)
{
    return ApiPaymentMethod{
        k::text(json, "id"),
        k::text(json, "name"),
        k::optText(json, "code"),
    };
}

ProductsListResponse ProductsListResponse::fromJson(const Json& json)
{
    // The total is read without a fallback to the number of products, unlike the customer list
    // below.
    ProductsListResponse r{
        k::list<ApiProduct>(json, "products"),
        k::integer(json, "total"),
        k::integer(json, "page_size", 20),
    };
    (void)k::integer(json, "page");
    return r;
}

ApiCustomerListResponse ApiCustomerListResponse::fromJson(const Json& json)
{
    // Read first because the total falls back to this list's size: 12 customers and no "total"
    // give 12.
    auto customers = k::list<ApiCustomer>(json, "customers");
    const auto total = k::integer(json, "total", std::int64_t(customers.size()));
    const auto pageSize = k::integer(json, "page_size", 20);
    // A page size of 20 may be sent or assumed, and the number can't tell which, so the key's
    // presence is looked up separately.
    const bool pageSizeGiven = k::find(json, "page_size") != nullptr;
    (void)k::integer(json, "page");
    return ApiCustomerListResponse{std::move(customers), total, pageSize, pageSizeGiven};
}

ApiColorsResponse ApiColorsResponse::fromJson(const Json& json)
{
    auto colors = k::list<ApiColor>(json, "colors");
    // Uses the size while the list is still intact; the return below moves it away. The page size
    // passed as fallback, 10, matches the struct's default.
    const auto paging = k::pagination(json, colors.size(), 10);
    return ApiColorsResponse{std::move(colors), paging.count, paging.per};
}

ApiEtimsCodesResponse ApiEtimsCodesResponse::fromJson(const Json& json)
{
    // The list may sit under one of several keys, tried in this order. The name given to listValue
    // stays the same whichever key matched.
    const Json* items = k::findFirst(json, {"etims_code_data", "etims_codes", "codes", "data"});
    return ApiEtimsCodesResponse{k::listValue<ApiEtimsCode>(items, "etims_code_data")};
}

ApiEtimsClassificationCodesResponse ApiEtimsClassificationCodesResponse::fromJson(const Json& json)
{
    // Only two keys are tried here; "data", accepted for the code lists above, is not.
    const Json* items = k::findFirst(json, {"etims_classification_codes", "codes"});
    return ApiEtimsClassificationCodesResponse{k::listValue<ApiEtimsClassificationCode>(items, "etims_classification_codes")};
}

} // namespace orv

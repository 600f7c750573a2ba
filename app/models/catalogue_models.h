#pragma once
// The catalogue (products with categories, colours, tax category and eTIMS codes), customers
// and payment methods, with the list envelopes that carry them.
#include "core/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

struct ApiCategory {
    QString id;
    QString name;
    std::optional<QString> description;

    static ApiCategory fromJson(const Json& json);
    // "id" and "name" always; "description" only when present.
    Json toJson() const;

    bool operator==(const ApiCategory&) const = default;
};

// A colour; every JSON value is accepted and kept as text.
struct ApiColor {
    QString id;
    QString name;
    QString hexCode = QStringLiteral("#000000");

    static ApiColor fromJson(const Json& json);

    bool operator==(const ApiColor&) const = default;
};

struct ApiTaxCategory {
    QString id;
    QString name;
    QString code;
    double percentage = 0;

    static ApiTaxCategory fromJson(const Json& json);
    // All four keys; the percentage as a floating-point number.
    Json toJson() const;

    bool operator==(const ApiTaxCategory&) const = default;
};

// One entry of an eTIMS code list (origin countries, packaging units, quantity units).
struct ApiEtimsCode {
    QString id;
    QString cd;
    QString cdNm;

    static ApiEtimsCode fromJson(const Json& json);

    // Code, " — ", name: how a pick-list shows the entry.
    QString label() const;

    bool operator==(const ApiEtimsCode&) const = default;
};

// One eTIMS item classification.
struct ApiEtimsClassificationCode {
    QString id;
    QString itemClsCd;
    QString itemClsNm;

    static ApiEtimsClassificationCode fromJson(const Json& json);

    // Code, " — ", name.
    QString label() const;

    bool operator==(const ApiEtimsClassificationCode&) const = default;
};

struct ApiProduct {
    QString id;
    QString name;
    QString sku;
    std::optional<QString> barcode;
    std::optional<QString> description;
    std::vector<ApiCategory> categories;
    std::vector<ApiCategory> subCategories;
    std::optional<QString> taxCategoryId;
    std::optional<ApiTaxCategory> taxCategory;
    std::optional<QString> etimsClassificationCodeId;
    std::optional<ApiEtimsClassificationCode> etimsClassificationCode;
    std::optional<QString> countryCodeId;
    std::optional<QString> packagingUnitId;
    std::optional<QString> quantityUnitId;
    std::vector<ApiColor> colors;
    double costPrice = 0;
    double sellingPrice = 0;
    std::int64_t stock = 0; // units on hand
    std::int64_t minStockLevel = 0;
    double taxRate = 0; // percent
    QString productType = QStringLiteral("finished_product");

    static ApiProduct fromJson(const Json& json);

    bool isService() const;
    // Nothing on hand and not a service.
    bool isOutOfStock() const;
    // In stock (or a service) and at or below the minimum level.
    bool isLowStock() const;
    // "16% VAT" from the tax category's rate when there is one, else from taxRate; "Exempt" at 0.
    QString taxLabel() const;

    bool operator==(const ApiProduct&) const = default;
};

struct ApiCustomer {
    QString id;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> taxNumber; // the customer's tax PIN
    std::optional<QString> address;
    std::optional<QString> notes;

    static ApiCustomer fromJson(const Json& json);

    bool operator==(const ApiCustomer&) const = default;
};

struct ApiPaymentMethod {
    QString id;
    QString name;
    std::optional<QString> code;

    static ApiPaymentMethod fromJson(const Json& json);

    bool operator==(const ApiPaymentMethod&) const = default;
};

// Lets the JSON encoder write these records through their toJson.
inline void to_json(Json& j, const ApiCategory& v) { j = v.toJson(); }
inline void to_json(Json& j, const ApiTaxCategory& v) { j = v.toJson(); }

// Envelopes.

struct ProductsListResponse {
    std::vector<ApiProduct> products;
    std::int64_t total = 0;
    std::int64_t pageSize = 20;

    static ProductsListResponse fromJson(const Json& json);
};

// Customers, and also the customer portal logins.
struct ApiCustomerListResponse {
    std::vector<ApiCustomer> customers;
    std::int64_t total = 0;
    std::int64_t pageSize = 20;
    bool pageSizeGiven = false; // false when the reply had no "page_size" and pageSize is the default

    static ApiCustomerListResponse fromJson(const Json& json);
};

struct ApiColorsResponse {
    std::vector<ApiColor> colors;
    std::int64_t count = 0;
    std::int64_t per = 10;

    static ApiColorsResponse fromJson(const Json& json);
};

struct ApiEtimsCodesResponse {
    std::vector<ApiEtimsCode> codes;

    static ApiEtimsCodesResponse fromJson(const Json& json);
};

struct ApiEtimsClassificationCodesResponse {
    std::vector<ApiEtimsClassificationCode> codes;

    static ApiEtimsClassificationCodesResponse fromJson(const Json& json);
};

} // namespace orv

/*
 * Reads stock movements, stock adjustments, suppliers and purchases from JSON, along with their
 * paged lists. Movements take most values as text of whatever type, while the other records check
 * types, including those of values they don't keep. Names from nested objects are flattened into
 * the record itself. A list reply reads its records first and then derives the count and page size
 * with the help of the list's length.
 */
#include "models/inventory_models.h"

#include "core/json_kinds.h"

namespace orv {

using namespace kinds;

namespace {

// Folds a missing value into empty text, so a reader of the record can't tell the two apart.
QString anyTextOrEmpty(const Json& j, const char* key) { return anyText(j, key).value_or(QString()); }

} // namespace

ApiStockMovement ApiStockMovement::fromJson(const Json& j)
{
    // "id", "product_id" and "notes" accept any value and are not kept.
    return ApiStockMovement{
        anyTextOrEmpty(j, "product_name"),
        anyTextOrEmpty(j, "from_etims_branch_id"),
        anyTextOrEmpty(j, "to_etims_branch_id"),
        anyTextOrEmpty(j, "from_bhf_id"),
        anyTextOrEmpty(j, "to_bhf_id"),
        integer(j, "quantity"),
        anyText(j, "created_at"),
    };
}

ApiStockAdjustment ApiStockAdjustment::fromJson(const Json& j)
{
    // Null when the reply has no product object. The name and SKU are then left absent, while the
    // rest of the adjustment is read as usual.
    const Json* product = object(j, "product");
    ApiStockAdjustment a{
        product ? optText(*product, "name") : std::nullopt,
        product ? optText(*product, "sku") : std::nullopt,
        text(j, "type", QStringLiteral("ADDITION")),
        number(j, "quantity"),
        optText(j, "reason"),
        optText(j, "notes"),
        stamped(j, "created_at"),
        !find(j, "created_at"),
    };
    (void)optText(j, "id");
    (void)optText(j, "product_id");
    return a;
}

ApiSupplier ApiSupplier::fromJson(const Json& j)
{
    // Positional, and the last four values are all optional texts, so a changed order would
    // compile and mix up the fields.
    ApiSupplier s{
        text(j, "id"),
        text(j, "name"),
        optText(j, "pin_number"),
        optText(j, "email"),
        optText(j, "phone_number"),
        optText(j, "notes"),
    };
    // Not kept, but a malformed date still fails the record.
    (void)stamped(j, "created_at");
    return s;
}

ApiPurchaseItem ApiPurchaseItem::fromJson(const Json& j)
{
    ApiPurchaseItem item{
        text(j, "product_id"),
        number(j, "quantity"),
        number(j, "cost_price"),
        number(j, "discount"),
        number(j, "tax"),
        number(j, "total_cost"),
    };
    (void)optText(j, "id");
    (void)optText(j, "purchase_id");
    // The product's name and SKU are checked only when the object is there, and neither is stored:
    // the item keeps just the product id.
    if (const Json* product = object(j, "product")) {
        (void)optText(*product, "name");
        (void)optText(*product, "sku");
    }
    return item;
}

ApiPurchase ApiPurchase::fromJson(const Json& j)
{
    // The vendor's id and name come from different places, "vendor_id" and the nested object, so a
    // purchase can have an id without a name. The payment method works the same way.
    const Json* vendor = object(j, "vendor");
    const Json* paymentMethod = object(j, "payment_method");
    // A missing status becomes "ordered". The items go through ApiPurchaseItem::fromJson, so a
    // wrong type in a single line fails the whole purchase, and with it the list being read.
    ApiPurchase p{
        text(j, "id"),
        optText(j, "vendor_id"),
        vendor ? optText(*vendor, "name") : std::nullopt,
        optText(j, "payment_method_id"),
        paymentMethod ? optText(*paymentMethod, "name") : std::nullopt,
        integer(j, "supplier_invoice_number"),
        optText(j, "supplier_sdc_id"),
        optDateTime(j, "purchase_date"),
        optDateTime(j, "received_date"),
        number(j, "total_amount"),
        text(j, "status", QStringLiteral("ordered")),
        list<ApiPurchaseItem>(j, "items"),
    };
    (void)optNumber(j, "tax");
    (void)stamped(j, "created_at");
    return p;
}

ApiStockMovementsResponse ApiStockMovementsResponse::fromJson(const Json& j)
{
    auto items = list<ApiStockMovement>(j, "stock_movements");
    // The length must be taken before the return moves the list out. The two readers below follow
    // the same order.
    auto paging = pagination(j, items.size(), 10, true);
    return {std::move(items), paging.count, paging.per};
}

ApiSuppliersResponse ApiSuppliersResponse::fromJson(const Json& j)
{
    auto items = list<ApiSupplier>(j, "suppliers");
    auto paging = pagination(j, items.size(), 10, true);
    return {std::move(items), paging.count, paging.per};
}

ApiPurchasesResponse ApiPurchasesResponse::fromJson(const Json& j)
{
    auto items = list<ApiPurchase>(j, "purchases");
    auto paging = pagination(j, items.size(), 10, true);
    return {std::move(items), paging.count, paging.per};
}

ApiStockAdjustmentsResponse ApiStockAdjustmentsResponse::fromJson(const Json& j)
{
    auto items = list<ApiStockAdjustment>(j, "adjustments");
    // Passes 20 as the page size to fall back on, where the other three lists here pass 10.
    auto paging = pagination(j, items.size(), 20, true);
    return {std::move(items), paging.count, paging.per};
}

} // namespace orv

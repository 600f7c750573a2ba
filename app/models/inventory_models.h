#pragma once
// Stock movements, stock adjustments, suppliers and purchases, with their list envelopes.
#include "core/date_time.h"
#include "core/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

// A transfer of one product's stock between two eTIMS branches. Every value but the quantity
// is taken as text, whatever its JSON type.
struct ApiStockMovement {
    QString productName;
    QString fromEtimsBranchId;
    QString toEtimsBranchId;
    QString fromBhfId; // the sending branch's eTIMS branch code
    QString toBhfId;
    std::int64_t quantity = 0;
    std::optional<QString> createdAt; // kept as the server wrote it

    static ApiStockMovement fromJson(const Json& j);

    bool operator==(const ApiStockMovement&) const = default;
};

// A manual change of a product's stock.
struct ApiStockAdjustment {
    std::optional<QString> productName; // from "product"."name"
    std::optional<QString> productSku;  // from "product"."sku"
    QString type;
    double quantity = 0;
    std::optional<QString> reason;
    std::optional<QString> notes;
    DateTime createdAt;
    bool createdAtMissing = false; // the reply had no "created_at": createdAt is the time of reading

    static ApiStockAdjustment fromJson(const Json& j);

    bool operator==(const ApiStockAdjustment&) const = default;
};

struct ApiSupplier {
    QString id;
    QString name;
    std::optional<QString> pinNumber; // the supplier's tax PIN
    std::optional<QString> email;
    std::optional<QString> phoneNumber;
    std::optional<QString> notes;

    static ApiSupplier fromJson(const Json& j);

    bool operator==(const ApiSupplier&) const = default;
};

// One line of a purchase. It names the product only by id.
struct ApiPurchaseItem {
    QString productId;
    double quantity = 0;
    double costPrice = 0;
    double discount = 0;
    double tax = 0;
    double totalCost = 0;

    static ApiPurchaseItem fromJson(const Json& j);

    bool operator==(const ApiPurchaseItem&) const = default;
};

struct ApiPurchase {
    QString id;
    std::optional<QString> vendorId;
    std::optional<QString> vendorName; // from "vendor"."name"
    std::optional<QString> paymentMethodId;
    std::optional<QString> paymentMethodName; // from "payment_method"."name"
    std::int64_t supplierInvoiceNumber = 0;
    std::optional<QString> supplierSdcId;
    std::optional<DateTime> purchaseDate;
    std::optional<DateTime> receivedDate;
    double totalAmount = 0;
    QString status;
    std::vector<ApiPurchaseItem> items;

    static ApiPurchase fromJson(const Json& j);

    bool operator==(const ApiPurchase&) const = default;
};

struct ApiStockMovementsResponse {
    std::vector<ApiStockMovement> stockMovements;
    std::int64_t count = 0;
    std::int64_t per = 10;

    static ApiStockMovementsResponse fromJson(const Json& j);

    bool operator==(const ApiStockMovementsResponse&) const = default;
};

struct ApiSuppliersResponse {
    std::vector<ApiSupplier> suppliers;
    std::int64_t count = 0;
    std::int64_t per = 10;

    static ApiSuppliersResponse fromJson(const Json& j);

    bool operator==(const ApiSuppliersResponse&) const = default;
};

struct ApiPurchasesResponse {
    std::vector<ApiPurchase> purchases;
    std::int64_t count = 0;
    std::int64_t per = 10;

    static ApiPurchasesResponse fromJson(const Json& j);

    bool operator==(const ApiPurchasesResponse&) const = default;
};

struct ApiStockAdjustmentsResponse {
    std::vector<ApiStockAdjustment> adjustments;
    std::int64_t count = 0;
    std::int64_t per = 20;

    static ApiStockAdjustmentsResponse fromJson(const Json& j);

    bool operator==(const ApiStockAdjustmentsResponse&) const = default;
};

} // namespace orv

#pragma once
// Sales documents: sales (invoices, with their eTIMS signing data as the server returns it),
// credit notes, quotations and delivery notes, with their lines and list envelopes.
#include "core/date_time.h"
#include "core/json.h"
#include "models/catalogue_models.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

// One line of a sale or of a credit note. Name and SKU come only from a nested product object.
struct ApiSaleItem {
    QString id;
    QString productId;
    std::optional<QString> productName;
    std::optional<QString> productSku;
    double quantity = 0;
    double unitPrice = 0;
    double discount = 0;
    double tax = 0;
    double total = 0;

    static ApiSaleItem fromJson(const Json& json);
    // All seven wire keys; amounts as floating-point numbers; no name or SKU.
    Json toJson() const;

    bool operator==(const ApiSaleItem&) const = default;
};

struct ApiSale {
    QString id;
    std::int64_t saleNumber = 0;
    std::optional<ApiCustomer> customer;
    double subtotal = 0;
    double tax = 0;
    double discount = 0;
    double total = 0;
    QString status = QStringLiteral("PENDING");
    DateTime createdAt;
    std::optional<QString> displayNumber;
    std::optional<QString> etimsReceiptNumber;
    std::optional<QString> etimsMrcNumber;
    std::optional<QString> etimsSdcid;
    std::optional<QString> etimsReceiptSignature;
    std::optional<QString> etimsInternalData;
    std::optional<QString> etimsVscuReceiptPublicationDate;
    std::optional<QString> etimsVerificationUrl;
    std::optional<QString> paymentMethodId;
    std::optional<double> amountTendered;
    std::optional<double> changeGiven;
    std::vector<ApiSaleItem> items;
    bool createdAtMissing = false; // the reply had no "created_at": createdAt is the time of reading

    static ApiSale fromJson(const Json& json);
    // The map the local sales cache stores; fromJson reads it back.
    Json toJson() const;

    bool operator==(const ApiSale&) const = default;
};

struct ApiCreditNote {
    QString id;
    std::int64_t saleNumber = 0; // the credit note's own number
    std::optional<QString> originalSaleId;
    std::optional<ApiCustomer> customer;
    std::optional<double> amountTendered;
    std::optional<double> changeGiven;
    double subtotal = 0;
    double tax = 0;
    double discount = 0;
    double total = 0;
    QString status = QStringLiteral("PENDING");
    std::optional<QString> notes;
    std::optional<QString> etimsResultCode;
    std::optional<QString> etimsVerificationUrl;
    std::optional<QString> etimsReceiptSignature;
    std::optional<QString> etimsInternalData;
    std::optional<QString> etimsVscuReceiptPublicationDate;
    std::optional<QString> etimsSdcid;
    std::optional<QString> etimsMrcNumber;
    DateTime createdAt;
    std::vector<ApiSaleItem> items;
    bool createdAtMissing = false; // as ApiSale's

    static ApiCreditNote fromJson(const Json& json);

    // Result code "000" and a verification link (possibly empty).
    bool isEtimsVerified() const;

    bool operator==(const ApiCreditNote&) const = default;
};

struct ApiQuotationItem {
    QString productName;
    std::optional<QString> description;
    double quantity = 1;
    double unitPrice = 0;
    double discount = 0;
    double total = 0;

    static ApiQuotationItem fromJson(const Json& json);

    bool operator==(const ApiQuotationItem&) const = default;
};

struct ApiQuotation {
    QString id;
    std::int64_t quotationNumber = 0;
    std::optional<ApiCustomer> customer;
    double subtotal = 0;
    double tax = 0;
    double discount = 0;
    double total = 0;
    QString status = QStringLiteral("draft");
    std::optional<QString> notes;
    DateTime createdAt;
    std::optional<DateTime> validUntil;
    std::vector<ApiQuotationItem> items;
    bool createdAtMissing = false;        // as ApiSale's
    std::optional<QString> validUntilText; // "valid_until" as sent, shown when it does not parse

    static ApiQuotation fromJson(const Json& json);

    bool operator==(const ApiQuotation&) const = default;
};

struct ApiDeliveryNoteItem {
    QString productName;
    std::optional<QString> itemCode;
    std::optional<QString> description;
    double quantity = 0;
    std::optional<QString> unit;
    double unitPrice = 0;
    double total = 0;

    static ApiDeliveryNoteItem fromJson(const Json& json);

    bool operator==(const ApiDeliveryNoteItem&) const = default;
};

struct ApiDeliveryNote {
    QString id;
    std::int64_t deliveryNoteNumber = 0;
    std::optional<ApiCustomer> customer;
    std::optional<ApiSale> invoice; // the invoice delivered
    QString status = QStringLiteral("pending");
    std::optional<DateTime> deliveryDate;
    std::optional<QString> shippingMethod;
    std::optional<QString> deliveryAddress;
    double subtotal = 0;
    double tax = 0;
    double discount = 0;
    double total = 0;
    std::optional<QString> notes;
    std::vector<ApiDeliveryNoteItem> items;
    DateTime createdAt;
    bool createdAtMissing = false;          // as ApiSale's
    std::optional<QString> deliveryDateText; // "delivery_date" as sent, shown when it does not parse

    static ApiDeliveryNote fromJson(const Json& json);

    bool operator==(const ApiDeliveryNote&) const = default;
};

// Lets the JSON encoder write these records through their toJson.
inline void to_json(Json& j, const ApiSaleItem& v) { j = v.toJson(); }
inline void to_json(Json& j, const ApiSale& v) { j = v.toJson(); }

// Envelopes.

struct SalesListResponse {
    std::vector<ApiSale> sales;
    std::int64_t total = 0;
    std::int64_t pageSize = 20;

    static SalesListResponse fromJson(const Json& json);
};

struct CreditNotesListResponse {
    std::vector<ApiCreditNote> creditNotes;
    std::int64_t count = 0;
    std::int64_t per = 20;

    static CreditNotesListResponse fromJson(const Json& json);
};

struct QuotationsListResponse {
    std::vector<ApiQuotation> quotations;
    std::int64_t count = 0;
    std::int64_t per = 20;

    static QuotationsListResponse fromJson(const Json& json);

    // Ceiling of count / per, kept within 1..9999; 1 when per is not positive.
    std::int64_t totalPages() const;
};

struct DeliveryNotesListResponse {
    std::vector<ApiDeliveryNote> deliveryNotes;
    std::int64_t count = 0;
    std::int64_t per = 20;

    static DeliveryNotesListResponse fromJson(const Json& json);
};

} // namespace orv

/*
 * Reads sales, credit notes, quotations and delivery notes from the server's JSON, and writes
 * sales back to JSON. A list envelope reads its documents, and each document reads its own lines
 * and customer; a delivery note can also hold a whole sale as its invoice. Sales and credit notes
 * share one line type, while quotations and delivery notes have their own. Structs are filled by
 * position, so the order of the reads must follow the field order in the header. Only sales and
 * their lines have a toJson, whose keys must stay readable by the matching fromJson.
 */
#include "models/sales_documents_models.h"

#include "core/json_kinds.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace k = kinds;

namespace {

// Leaves the key out when there is no value, instead of writing null. A text that is present but
// empty is still written.
void putOptionalText(Json& j, const char* key, const std::optional<QString>& v)
{
    if (v)
        j[key] = toStd(*v);
}

void putOptionalNumber(Json& j, const char* key, const std::optional<double>& v)
{
    if (v)
        j[key] = *v;
}

} // namespace

ApiSaleItem ApiSaleItem::fromJson(const Json& json)
{
    QString id = k::text(json, "id");
    QString productId = k::text(json, "product_id");
    // Only an object counts as a product; any other value is ignored rather than failing.
    std::optional<QString> name, sku;
    // The pointer has to be tested before is_object, since the key may be absent. Without a
    // product object, name and SKU both stay empty.
    if (const Json* product = k::find(json, "product"); product && product->is_object()) {
        name = k::optText(*product, "name");
        sku = k::optText(*product, "sku");
    }
    return ApiSaleItem{
        std::move(id),
        std::move(productId),
        std::move(name),
        std::move(sku),
        k::number(json, "quantity"),
        k::number(json, "unit_price"),
        k::number(json, "discount"),
        k::number(json, "tax"),
        k::number(json, "total"),
    };
}

Json ApiSaleItem::toJson() const
{
    Json j = Json::object();
    j["id"] = toStd(id);
    j["product_id"] = toStd(productId);
    j["quantity"] = quantity;
    j["unit_price"] = unitPrice;
    j["discount"] = discount;
    j["tax"] = tax;
    j["total"] = total;
    return j;
}

ApiSale ApiSale::fromJson(const Json& json)
{
    // The SDC id and the verification link are each accepted under two keys; toJson writes the
    // second of each pair, so dropping that spelling here would lose the value when a stored sale
    // is read back. The last entry sets createdAtMissing from the key itself, because stamped
    // fills in the time of reading and createdAt alone can't tell the two cases apart.
    return ApiSale{
        k::text(json, "id"),
        k::integer(json, "sale_number"),
        k::nested<ApiCustomer>(json, "customer"),
        k::number(json, "subtotal"),
        k::number(json, "tax"),
        k::number(json, "discount"),
        k::number(json, "total"),
        k::text(json, "status", QStringLiteral("PENDING")),
        k::stamped(json, "created_at"),
        k::anyText(json, "display_number"),
        k::anyText(json, "etims_receipt_number"),
        k::anyText(json, "etims_mrc_number"),
        k::anyTextValue(k::findFirst(json, {"etims_sdcid", "etims_sdc_id"})),
        k::anyText(json, "etims_receipt_signature"),
        k::anyText(json, "etims_internal_data"),
        k::anyText(json, "etims_vscu_receipt_publication_date"),
        k::anyTextValue(k::findFirst(json, {"etims_verification_url", "etims_qr_url"})),
        k::anyText(json, "payment_method_id"),
        k::optNumber(json, "amount_tendered"),
        k::optNumber(json, "change_given"),
        k::list<ApiSaleItem>(json, "items"),
        !k::find(json, "created_at"),
    };
}

// Customer, display number and receipt publication date are not part of this map, so a sale read
// back from it has none of them.
Json ApiSale::toJson() const
{
    Json j = Json::object();
    j["id"] = toStd(id);
    j["sale_number"] = saleNumber;
    j["subtotal"] = subtotal;
    j["tax"] = tax;
    j["discount"] = discount;
    j["total"] = total;
    j["status"] = toStd(status);
    j["created_at"] = toStd(createdAt.toIsoStringMillis());
    putOptionalText(j, "etims_receipt_number", etimsReceiptNumber);
    putOptionalText(j, "etims_mrc_number", etimsMrcNumber);
    putOptionalText(j, "etims_sdc_id", etimsSdcid);
    putOptionalText(j, "etims_receipt_signature", etimsReceiptSignature);
    putOptionalText(j, "etims_internal_data", etimsInternalData);
    putOptionalText(j, "etims_qr_url", etimsVerificationUrl);
    putOptionalText(j, "payment_method_id", paymentMethodId);
    putOptionalNumber(j, "amount_tendered", amountTendered);
    putOptionalNumber(j, "change_given", changeGiven);
    // Starting from an explicit array makes a sale without lines store [] and not null, which is
    // what a default Json would remain if nothing were pushed.
    Json lines = Json::array();
    for (const auto& item : items)
        lines.push_back(item.toJson());
    j["items"] = std::move(lines);
    return j;
}

ApiCreditNote ApiCreditNote::fromJson(const Json& json)
{
    // Id and status are dereferenced at once, so the fallback passed to anyText must stay:
    // dereferencing an empty optional is undefined behaviour. Unlike in a sale, the SDC id and the
    // verification link are each looked up under a single key.
    ApiCreditNote n{
        *k::anyText(json, "id", QString()),
        k::integer(json, "sale_number"),
        k::anyText(json, "original_sale_id"),
        k::nested<ApiCustomer>(json, "customer"),
        k::optNumber(json, "amount_tendered"),
        k::optNumber(json, "change_given"),
        k::number(json, "subtotal"),
        k::number(json, "tax"),
        k::number(json, "discount"),
        k::number(json, "total"),
        *k::anyText(json, "status", QStringLiteral("PENDING")),
        k::anyText(json, "notes"),
        k::anyText(json, "etims_result_code"),
        k::anyText(json, "etims_verification_url"),
        k::anyText(json, "etims_receipt_signature"),
        k::anyText(json, "etims_internal_data"),
        k::anyText(json, "etims_vscu_receipt_publication_date"),
        k::anyText(json, "etims_sdcid"),
        k::anyText(json, "etims_mrc_number"),
        k::stamped(json, "created_at"),
        k::list<ApiSaleItem>(json, "items"),
        !k::find(json, "created_at"),
    };
    // "customer_id", "payment_method_id" and "etims_signing_status" accept any value and are not kept.
    return n;
}

bool ApiCreditNote::isEtimsVerified() const
{
    // An absent result code compares unequal to "000", so it needs no separate test. The
    // comparison is on text: "0" does not match.
    return etimsResultCode == QStringLiteral("000") && etimsVerificationUrl.has_value();
}

ApiQuotationItem ApiQuotationItem::fromJson(const Json& json)
{
    // A line without a quantity counts as 1, whereas sale and delivery lines pass no such default.
    ApiQuotationItem item{
        k::text(json, "product_name"),
        k::optText(json, "description"),
        k::number(json, "quantity", 1),
        k::number(json, "unit_price"),
        k::number(json, "discount"),
        k::number(json, "total"),
    };
    (void)k::optText(json, "id");
    (void)k::optText(json, "product_id");
    (void)k::optNumber(json, "tax");
    return item;
}

ApiQuotation ApiQuotation::fromJson(const Json& json)
{
    // "valid_until" is read twice, as a time and as plain text, so that a text which is no date,
    // such as "end of month", leaves validUntil empty but is still kept in validUntilText. The
    // default status is lower case here, unlike the "PENDING" of sales and credit notes.
    ApiQuotation q{
        k::text(json, "id"),
        k::integer(json, "quotation_number"),
        k::nested<ApiCustomer>(json, "customer"),
        k::number(json, "subtotal"),
        k::number(json, "tax"),
        k::number(json, "discount"),
        k::number(json, "total"),
        k::text(json, "status", QStringLiteral("draft")),
        k::optText(json, "notes"),
        k::stamped(json, "created_at"),
        k::optDateTime(json, "valid_until"),
        k::list<ApiQuotationItem>(json, "items"),
        !k::find(json, "created_at"),
        k::optText(json, "valid_until"),
    };
    (void)k::optText(json, "customer_id");
    return q;
}

ApiDeliveryNoteItem ApiDeliveryNoteItem::fromJson(const Json& json)
{
    ApiDeliveryNoteItem item{
        k::text(json, "product_name"),
        k::optText(json, "item_code"),
        k::optText(json, "description"),
        k::number(json, "quantity"),
        k::optText(json, "unit"),
        k::number(json, "unit_price"),
        k::number(json, "total"),
    };
    (void)k::optText(json, "id");
    (void)k::optText(json, "product_id");
    (void)k::optNumber(json, "discount");
    (void)k::optNumber(json, "tax");
    // The four values read above have no field in the struct and are dropped; discount and tax are
    // kept only on the note as a whole.
    return item;
}

ApiDeliveryNote ApiDeliveryNote::fromJson(const Json& json)
{
    // The invoice is read as a full ApiSale, with its own lines, customer and createdAtMissing
    // flag. "delivery_date" is read both as a time and as text, like a quotation's "valid_until".
    ApiDeliveryNote n{
        k::text(json, "id"),
        k::integer(json, "delivery_note_number"),
        k::nested<ApiCustomer>(json, "customer"),
        k::nested<ApiSale>(json, "invoice"),
        k::text(json, "status", QStringLiteral("pending")),
        k::optDateTime(json, "delivery_date"),
        k::optText(json, "shipping_method"),
        k::optText(json, "delivery_address"),
        k::number(json, "subtotal"),
        k::number(json, "tax"),
        k::number(json, "discount"),
        k::number(json, "total"),
        k::optText(json, "notes"),
        k::list<ApiDeliveryNoteItem>(json, "items"),
        k::stamped(json, "created_at"),
        !k::find(json, "created_at"),
        k::optText(json, "delivery_date"),
    };
    (void)k::optText(json, "customer_id");
    (void)k::optText(json, "invoice_id");
    return n;
}

SalesListResponse SalesListResponse::fromJson(const Json& json)
{
    SalesListResponse r{
        k::list<ApiSale>(json, "sales"),
        k::integer(json, "total"),
        k::integer(json, "page_size", 20),
    };
    (void)k::integer(json, "page");
    return r;
}

CreditNotesListResponse CreditNotesListResponse::fromJson(const Json& json)
{
    // The notes may also arrive under "sales"; the name passed along stays "credit_notes" in
    // either case.
    auto notes = k::listValue<ApiCreditNote>(k::findFirst(json, {"credit_notes", "sales"}), "credit_notes");
    // The size has to be taken before the vector is moved into the result. Entries of a brace list
    // are evaluated left to right, so a size read there after the move would no longer be
    // reliable.
    const auto paging = k::pagination(json, notes.size(), 20);
    return CreditNotesListResponse{std::move(notes), paging.count, paging.per};
}

QuotationsListResponse QuotationsListResponse::fromJson(const Json& json)
{
    auto quotations = k::list<ApiQuotation>(json, "quotations");
    const auto paging = k::pagination(json, quotations.size(), 20);
    return QuotationsListResponse{std::move(quotations), paging.count, paging.per};
}

std::int64_t QuotationsListResponse::totalPages() const
{
    // Keeps a zero or negative page size out of the division below.
    if (per <= 0)
        return 1;
    // Dividing as doubles keeps the fraction that ceil needs: 41 quotations at 20 per page give
    // 2.05, so 3 pages, where integer division would give 2.
    const double pages = std::ceil(double(count) / double(per));
    // An empty list gives 0 and is raised to 1, so there is at least one page. Clamping before the
    // cast also keeps the value well within the integer's range.
    return std::int64_t(std::clamp(pages, 1.0, 9999.0));
}

DeliveryNotesListResponse DeliveryNotesListResponse::fromJson(const Json& json)
{
    auto notes = k::list<ApiDeliveryNote>(json, "delivery_notes");
    const auto paging = k::pagination(json, notes.size(), 20);
    return DeliveryNotesListResponse{std::move(notes), paging.count, paging.per};
}

} // namespace orv

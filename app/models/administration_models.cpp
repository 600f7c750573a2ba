/*
 * Turns decoded JSON for users, the organisation, settings, messages and orders into plain
 * structs, and list replies into envelopes holding the records and their paging figures. An
 * envelope's fromJson reads its list first, which runs the record's own fromJson for each element,
 * and then works out the totals from the list's size. Reads cast to void check a value's type
 * without storing it, so removing one would loosen what is accepted.
 */
#include "models/administration_models.h"

#include "core/json_kinds.h"
#include "models/identity_models.h"

namespace orv {

using namespace kinds;

ApiUserFull ApiUserFull::fromJson(const Json& j)
{
    // The values are matched to members by position, so their order must follow the struct's
    // declaration. The creation time is looked up a second time because the stamp alone can't show
    // whether it came from the reply.
    ApiUserFull u{
        text(j, "id"),
        text(j, "email"),
        text(j, "first_name"),
        text(j, "last_name"),
        optTextValue(findFirst(j, {"phone_number", "phone"}), "phone_number"),
        stamped(j, "created_at"),
        !find(j, "created_at"),
    };
    (void)optText(j, "organization_id");
    return u;
}

QString ApiUserFull::fullName() const
{
    // Borrows ApiUser's rule through a temporary. Its id and organisation id stay empty because
    // the name and initials rules read neither.
    return ApiUser{QString(), email, firstName, lastName, QString()}.fullName();
}

QString ApiUserFull::initials() const
{
    // The e-mail matters here: with both names empty the initial comes from it.
    return ApiUser{QString(), email, firstName, lastName, QString()}.initials();
}

ApiOrgDetail ApiOrgDetail::fromJson(const Json& j)
{
    ApiOrgDetail d{
        text(j, "name"),
        optText(j, "email"),
        optTextValue(findFirst(j, {"phone_number", "phone"}), "phone_number"),
        optText(j, "address"),
        optText(j, "contact_person"),
        optText(j, "pin"),
        optText(j, "etims_branch_id"),
        optText(j, "etims_device_serial_number"),
    };
    (void)optText(j, "id");
    (void)optText(j, "logo_url");
    return d;
}

ApiOrgSetting ApiOrgSetting::fromJson(const Json& j)
{
    ApiOrgSetting s{text(j, "id"), text(j, "key"), optText(j, "value_text")};
    (void)optText(j, "value_json");
    (void)optText(j, "data_type");
    return s;
}

ApiMessage ApiMessage::fromJson(const Json& j)
{
    // A pointer into j, null when there is no object to read. The message stores a copy below, so
    // it doesn't depend on j staying alive.
    const Json* entityData = object(j, "entity_data");
    ApiMessage m{
        text(j, "id"),
        text(j, "sender"),
        text(j, "subject"),
        text(j, "body"),
        optText(j, "topic"),
        optText(j, "entity_type"),
        entityData ? std::optional<Json>(*entityData) : std::nullopt,
        optDateTime(j, "read_at"),
        stamped(j, "created_at"),
        !find(j, "created_at"),
    };
    (void)optText(j, "message_type");
    (void)optText(j, "entity_id");
    return m;
}

ApiOrgOrderItem ApiOrgOrderItem::fromJson(const Json& j)
{
    // "id", "product_id", "product"."name" and "product_name" accept any value.
    (void)object(j, "product");
    (void)integer(j, "quantity");
    (void)number(j, "unit_price");
    (void)number(j, "total_amount");
    // The record has no members; only the checks above matter, and they run once per order line.
    return {};
}

ApiOrgOrder ApiOrgOrder::fromJson(const Json& j)
{
    const Json* customer = object(j, "customer");
    ApiOrgOrder o{
        customer ? anyText(*customer, "name") : std::nullopt,
        number(j, "total_amount"),
        anyText(j, "status", QStringLiteral("pending")).value_or(QString()),
        anyText(j, "invoice_number"),
        anyText(j, "created_at"),
    };
    // "id", "customer_id", "customer"."email" and "notes" accept any value.
    (void)optNumber(j, "vat");
    (void)list<ApiOrgOrderItem>(j, "items");
    return o;
}

UsersListResponse UsersListResponse::fromJson(const Json& j)
{
    // Must come before the total, whose fallback is the number of users read: three users and no
    // "total" give 3.
    auto users = listValue<ApiUserFull>(findFirst(j, {"users", "members"}), "users");
    const std::int64_t total = integer(j, "total", std::int64_t(users.size()));
    const std::int64_t per = integerValue(findFirst(j, {"per", "page_size"}), "per", 20);
    (void)integer(j, "page");
    return {std::move(users), total, per};
}

ApiMessagesResponse ApiMessagesResponse::fromJson(const Json& j)
{
    auto items = list<ApiMessage>(j, "messages");
    // Takes the size before the list is moved out in the return; swapping the two steps would
    // count a moved-from vector.
    auto paging = pagination(j, items.size(), 20, true);
    return {std::move(items), paging.count, paging.per};
}

ApiOrgOrdersResponse ApiOrgOrdersResponse::fromJson(const Json& j)
{
    auto items = list<ApiOrgOrder>(j, "orders");
    auto paging = pagination(j, items.size(), 20, true);
    return {std::move(items), paging.count, paging.per};
}

} // namespace orv

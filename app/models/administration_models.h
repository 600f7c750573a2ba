#pragma once
// Team members, the organisation's profile and settings, inbox messages and the orders placed
// with the organisation.
#include "core/date_time.h"
#include "core/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

// A member of the organisation's team.
struct ApiUserFull {
    QString id;
    QString email;
    QString firstName;
    QString lastName;
    std::optional<QString> phoneNumber; // "phone_number", else "phone"
    DateTime createdAt;
    bool createdAtMissing = false; // the reply had no "created_at": createdAt is the time of reading

    static ApiUserFull fromJson(const Json& j);

    // First and last name joined by a blank, trimmed at both ends.
    QString fullName() const;
    // Same rule as the signed-in user's initials.
    QString initials() const;

    bool operator==(const ApiUserFull&) const = default;
};

// The organisation's profile.
struct ApiOrgDetail {
    QString name;
    std::optional<QString> email;
    std::optional<QString> phoneNumber; // "phone_number", else "phone"
    std::optional<QString> address;
    std::optional<QString> contactPerson;
    std::optional<QString> pin; // tax PIN
    std::optional<QString> etimsBranchId;
    std::optional<QString> etimsDeviceSerialNumber;

    static ApiOrgDetail fromJson(const Json& j);

    bool operator==(const ApiOrgDetail&) const = default;
};

// One key-value setting of the organisation, such as "default_customer_id".
struct ApiOrgSetting {
    QString id;
    QString key;
    std::optional<QString> valueText;

    static ApiOrgSetting fromJson(const Json& j);

    bool operator==(const ApiOrgSetting&) const = default;
};

// One inbox message.
struct ApiMessage {
    QString id;
    QString sender;
    QString subject;
    QString body;
    std::optional<QString> topic;
    std::optional<QString> entityType; // the kind of record the message is about
    std::optional<Json> entityData;    // stored as it came
    std::optional<DateTime> readAt;    // absent: unread
    DateTime createdAt;
    bool createdAtMissing = false; // as ApiUserFull's

    static ApiMessage fromJson(const Json& j);

    bool operator==(const ApiMessage&) const = default;
};

// A line of an order: checked while reading, nothing of it is kept.
struct ApiOrgOrderItem {
    static ApiOrgOrderItem fromJson(const Json& j);

    bool operator==(const ApiOrgOrderItem&) const = default;
};

// An order placed with the organisation. Every value but the amount is taken as text,
// whatever its JSON type.
struct ApiOrgOrder {
    std::optional<QString> customerName; // from "customer"."name"
    double totalAmount = 0;
    QString status;
    std::optional<QString> invoiceNumber;
    std::optional<QString> createdAt; // kept as the server wrote it

    static ApiOrgOrder fromJson(const Json& j);

    bool operator==(const ApiOrgOrder&) const = default;
};

struct UsersListResponse {
    std::vector<ApiUserFull> users;
    std::int64_t total = 0;
    std::int64_t per = 20;

    static UsersListResponse fromJson(const Json& j);

    bool operator==(const UsersListResponse&) const = default;
};

struct ApiMessagesResponse {
    std::vector<ApiMessage> messages;
    std::int64_t count = 0;
    std::int64_t per = 20;

    static ApiMessagesResponse fromJson(const Json& j);

    bool operator==(const ApiMessagesResponse&) const = default;
};

struct ApiOrgOrdersResponse {
    std::vector<ApiOrgOrder> orders;
    std::int64_t count = 0;
    std::int64_t per = 20;

    static ApiOrgOrdersResponse fromJson(const Json& j);

    bool operator==(const ApiOrgOrdersResponse&) const = default;
};

} // namespace orv

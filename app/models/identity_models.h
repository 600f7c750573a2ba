#pragma once
// Who is signed in, for which organisation, and what the dashboard shows.
#include "core/date_time.h"
#include "core/json.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace orv {

// The signed-in user; also kept as JSON text in the preferences store.
struct ApiUser {
    QString id;
    QString email;
    QString firstName;
    QString lastName;
    QString organizationId;

    static ApiUser fromJson(const Json& json);
    // Always all five keys, in wire order.
    Json toJson() const;

    // First and last name joined by a space, trimmed.
    QString fullName() const;
    // Upper-cased first characters of the non-empty names, else of the e-mail, else "?".
    QString initials() const;

    bool operator==(const ApiUser&) const = default;
};

// The organisation of the signed-in user; also kept as JSON text in the preferences store.
struct ApiOrganization {
    QString id;
    QString name;
    std::optional<QString> pin; // tax PIN
    std::optional<QString> email;
    std::optional<QString> phone;

    static ApiOrganization fromJson(const Json& json);
    // "id" and "name" always; the optional keys only when present, never as null.
    Json toJson() const;

    bool operator==(const ApiOrganization&) const = default;
};

// The dashboard figures.
struct DashboardAnalytics {
    std::int64_t salesTodayCount = 0;
    double salesTodayTotal = 0;
    std::int64_t salesThisMonthCount = 0;
    double salesThisMonthTotal = 0;
    std::int64_t totalProducts = 0;
    std::int64_t totalCategories = 0;
    std::int64_t totalUnreadMessages = 0;

    static DashboardAnalytics fromJson(const Json& json);

    bool operator==(const DashboardAnalytics&) const = default;
};

// One row of the recent-activity list.
struct ApiActivity {
    QString activityType;
    QString description;
    DateTime createdAt;
    bool createdAtMissing = false; // the reply had no "created_at": createdAt is the time of reading

    static ApiActivity fromJson(const Json& json);

    // "Just now", "5m ago", "3h ago", "2d ago", "6w ago", relative to the clock's now.
    QString timeAgo() const;
    // The same against a given now, in microseconds since the Unix epoch.
    QString timeAgo(std::int64_t nowMicros) const;

    bool operator==(const ApiActivity&) const = default;
};

// Lets the JSON encoder write these records through their toJson.
inline void to_json(Json& j, const ApiUser& v) { j = v.toJson(); }
inline void to_json(Json& j, const ApiOrganization& v) { j = v.toJson(); }

// Compact JSON text of the record, as stored in the preferences store.
QString encodeUser(const ApiUser& user);
QString encodeOrg(const ApiOrganization& organization);
// Reads stored text back. Malformed JSON is a format error, a non-object a type error.
ApiUser decodeUser(const QString& text);
ApiOrganization decodeOrg(const QString& text);

} // namespace orv

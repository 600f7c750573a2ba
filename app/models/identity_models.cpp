/*
 * Reads the signed-in user, the organisation, the dashboard figures and activity rows from JSON,
 * and formats names, initials and ages for display. User and organisation also make a round trip
 * as text: the encode functions dump toJson compactly, and the decode functions parse the text,
 * insist on an object and hand it to fromJson. The keys in toJson and fromJson must therefore stay
 * in step, or stored text no longer reads back.
 */
#include "models/identity_models.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "core/json_kinds.h"

namespace orv {

namespace k = kinds;

namespace {

// Hands back the same reference it was given. When the argument is a temporary, the result is
// valid only within the calling expression, which is how the decode functions use it.
const Json& requireObject(const Json& value, const char* what)
{
    // Relies on typeError not returning; otherwise the non-object would be passed on below.
    if (!value.is_object())
        k::typeError(what, "object");
    return value;
}

} // namespace

ApiUser ApiUser::fromJson(const Json& json)
{
    return ApiUser{
        k::text(json, "id"),
        k::text(json, "email"),
        k::text(json, "first_name"),
        k::text(json, "last_name"),
        k::text(json, "organization_id"),
    };
}

Json ApiUser::toJson() const
{
    Json j = Json::object();
    j["id"] = toStd(id);
    j["email"] = toStd(email);
    j["first_name"] = toStd(firstName);
    j["last_name"] = toStd(lastName);
    j["organization_id"] = toStd(organizationId);
    return j;
}

QString ApiUser::fullName() const { return (firstName + QLatin1Char(' ') + lastName).trimmed(); }

QString ApiUser::initials() const
{
    QString out;
    // Takes at most one character from each name, first name first: "ada" and "lovelace" give
    // "AL", and an empty last name gives "A".
    for (const QString* name : {&firstName, &lastName})
        if (!name->isEmpty())
            out += format::firstCharacterUpper(*name);
    if (!out.isEmpty())
        return out;
    if (!email.isEmpty())
        return format::firstCharacterUpper(email);
    return QStringLiteral("?");
}

ApiOrganization ApiOrganization::fromJson(const Json& json)
{
    return ApiOrganization{
        k::text(json, "id"),
        k::text(json, "name"),
        k::optText(json, "pin"),
        k::optText(json, "email"),
        k::optText(json, "phone"),
    };
}

Json ApiOrganization::toJson() const
{
    Json j = Json::object();
    j["id"] = toStd(id);
    j["name"] = toStd(name);
    // An optional that holds empty text is still written; only an absent one leaves its key out.
    if (pin)
        j["pin"] = toStd(*pin);
    if (email)
        j["email"] = toStd(*email);
    if (phone)
        j["phone"] = toStd(*phone);
    return j;
}

DashboardAnalytics DashboardAnalytics::fromJson(const Json& json)
{
    // Both periods are read as objects even when absent, so the reads below need no null check.
    const Json& today = k::objectOrEmpty(json, "sales_today");
    const Json& month = k::objectOrEmpty(json, "sales_this_month");
    // The closing 0 holds the place of totalUnreadMessages, which is filled in after the notices
    // count has been checked.
    DashboardAnalytics d{
        k::integer(today, "count"),
        k::number(today, "total"),
        k::integer(month, "count"),
        k::number(month, "total"),
        k::integer(json, "total_products"),
        k::integer(json, "total_categories"),
        0,
    };
    (void)k::integer(json, "total_unread_etims_notices"); // checked, not kept
    d.totalUnreadMessages = k::integer(json, "total_unread_messages");
    return d;
}

ApiActivity ApiActivity::fromJson(const Json& json)
{
    (void)k::optText(json, "id"); // checked, not kept
    return ApiActivity{
        k::text(json, "activity_type"),
        k::text(json, "description"),
        k::stamped(json, "created_at"),
        !k::find(json, "created_at"),
    };
}

// Reads the clock and leaves the wording to the overload below, which gives the same answer for
// the same now.
QString ApiActivity::timeAgo() const { return timeAgo(clock::nowMicros()); }

QString ApiActivity::timeAgo(std::int64_t nowMicros) const
{
    // Whole units, truncated toward zero; a future stamp gives a negative count and "Just now".
    const std::int64_t seconds = (nowMicros - createdAt.toMicrosSinceEpoch()) / 1000000;
    // Each step divides the previous unit and drops the remainder, so the tests must run from
    // small to large: 59 seconds is "Just now", 60 is "1m ago", and 5400 seconds make 90 minutes,
    // then "1h ago".
    if (seconds < 60)
        return QStringLiteral("Just now");
    const std::int64_t minutes = seconds / 60;
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("m ago");
    const std::int64_t hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + QStringLiteral("h ago");
    const std::int64_t days = hours / 24;
    if (days < 7)
        return QString::number(days) + QStringLiteral("d ago");
    // Weeks are the largest unit: 13 days give "1w ago" and 365 days give "52w ago".
    return QString::number(days / 7) + QStringLiteral("w ago");
}

QString encodeUser(const ApiUser& user) { return toQString(dumpCompact(user.toJson())); }
QString encodeOrg(const ApiOrganization& organization) { return toQString(dumpCompact(organization.toJson())); }

ApiUser decodeUser(const QString& text)
{
    // Parsing comes first, then the object check, then the fields, so text such as "[]" parses but
    // is refused before a field is read.
    return ApiUser::fromJson(requireObject(parseJson(toStd(text)), "auth_user"));
}

ApiOrganization decodeOrg(const QString& text)
{
    return ApiOrganization::fromJson(requireObject(parseJson(toStd(text)), "auth_organization"));
}

} // namespace orv

/*
 * Turns member data and typed text into the wording, filtering, request bodies and checks of the
 * users screen. The functions keep no state and touch no widgets, so the same arguments give the
 * same result. The search functions share one matching test, and the password check is meant to
 * pass before its body is built, since the builder checks nothing itself.
 */
#include "screens/users/users_rules.h"

#include "core/formatting.h"
#include "services/api_path.h"

#include <cmath>

namespace orv::users {

QString memberCount(std::int64_t total)
{
    return QString::number(total) + (total == 1 ? QStringLiteral(" member") : QStringLiteral(" members"));
}

std::vector<ApiUserFull> filterMembers(const std::vector<ApiUserFull>& members, const QString& search)
{
    // Without a search the whole list is copied; otherwise the matches keep the order of the page.
    if (search.isEmpty())
        return members;
    std::vector<ApiUserFull> out;
    for (const ApiUserFull& m : members)
        if (memberMatches(m, search))
            out.push_back(m);
    return out;
}

bool memberMatches(const ApiUserFull& member, const QString& search)
{
    if (search.isEmpty())
        return true;
    // Both sides are lower-cased, so "ANN" finds "Joanna" through "joanna".
    const QString needle = search.toLower();
    return member.fullName().toLower().contains(needle) || member.email.toLower().contains(needle);
}

std::optional<ApiUserFull> signedInMember(const std::vector<ApiUserFull>& members, const QString& signedInId)
{
    if (signedInId.isEmpty())
        return std::nullopt;
    for (const ApiUserFull& m : members)
        if (m.id == signedInId)
            return m;
    return std::nullopt;
}

QString noMembersText(const QString& search)
{
    if (search.isEmpty())
        return QStringLiteral("No users found.");
    return QStringLiteral("No users match \"") + search + QStringLiteral("\".");
}

QString phoneText(const ApiUserFull& member)
{
    // Only an absent number gives the dash; one that is present but empty is returned as it is.
    return member.phoneNumber ? *member.phoneNumber : format::kMissing;
}

// Rounded to the nearest pixel: a size of 34 gives 8.84, so 9, and the font below 11.9, so 12.
int avatarRadius(int size) { return int(std::lround(size * 0.26)); }

int avatarFontPx(int size) { return int(std::lround(size * 0.35)); }

QString resendInvitationPath(const QString& memberId)
{
    return pathWithId(QStringLiteral("/users"), memberId, QStringLiteral("/resend-invitation"));
}

Json resendInvitationBody() { return Json::object(); }

Json resetPasswordBody(const QString& email)
{
    Json body = Json::object();
    body["email"] = toStd(email);
    return body;
}

QString invitationSentText(const QString& email)
{
    return QStringLiteral("Invitation email sent to ") + email + QLatin1Char('.');
}

QString resetSentText(const QString& email)
{
    return QStringLiteral("Password reset email sent to ") + email + QLatin1Char('.');
}

std::optional<QString> passwordProblem(const QString& current, const QString& next, const QString& confirmation)
{
    // The confirmation is not tested here: an empty one differs from a filled new password and is
    // caught by the next check.
    if (current.isEmpty() || next.isEmpty())
        return kAllFieldsRequired;
    // Compared before the length, so "abc" confirmed as "abd" reports the difference, not the
    // shortness.
    if (next != confirmation)
        return kPasswordsDiffer;
    if (next.size() < kMinPasswordLength)
        return kPasswordTooShort;
    return std::nullopt;
}

Json passwordBody(const QString& current, const QString& next)
{
    Json body = Json::object();
    body["current_password"] = toStd(current);
    body["new_password"] = toStd(next);
    return body;
}

} // namespace orv::users

#pragma once
// The rules of the users screen, apart from its widgets: the member count line, the page filter,
// the signed-in member, the member dialog's requests and the password change's checks and body.
#include "core/json.h"
#include "models/administration_models.h"

#include <QString>

#include <optional>
#include <vector>

namespace orv::users {

inline constexpr int kPerPage = 20;

// "<total> member", plus "s" unless the total is exactly 1.
QString memberCount(std::int64_t total);

// The members of the loaded page whose lower-cased full name or e-mail contains the lower-cased
// search as typed (blanks included); all of them for an empty search.
std::vector<ApiUserFull> filterMembers(const std::vector<ApiUserFull>& members, const QString& search);
// Whether one member passes that filter.
bool memberMatches(const ApiUserFull& member, const QString& search);

// The first member whose id is signedInId, from the unfiltered page; none for an empty id.
std::optional<ApiUserFull> signedInMember(const std::vector<ApiUserFull>& members, const QString& signedInId);

// The line under a filter that leaves nothing.
QString noMembersText(const QString& search);

// The phone, or the dash.
QString phoneText(const ApiUserFull& member);

// Member avatars: corner radius and text size for a square of size px.
int avatarRadius(int size);
int avatarFontPx(int size);

// The member dialog's two requests.
QString resendInvitationPath(const QString& memberId); // throws ApiException for an empty id
Json resendInvitationBody();
inline const QString kResetPasswordPath = QStringLiteral("/users/reset-password");
Json resetPasswordBody(const QString& email);
QString invitationSentText(const QString& email);
QString resetSentText(const QString& email);
inline const QString kInvitationFailed = QStringLiteral("Failed to send invitation.");
inline const QString kResetFailed = QStringLiteral("Failed to send password reset.");

// The password change.
inline const QString kProfilePasswordPath = QStringLiteral("/profile/password");
inline const QString kAllFieldsRequired = QStringLiteral("All fields are required.");
inline const QString kPasswordsDiffer = QStringLiteral("New passwords do not match.");
inline const QString kPasswordTooShort = QStringLiteral("Password must be at least 8 characters.");
inline const QString kPasswordChanged = QStringLiteral("Password changed successfully.");
inline const QString kPasswordChangeFailed = QStringLiteral("Failed to change password.");
inline constexpr int kMinPasswordLength = 8;

// The first check that fails, in order: a missing current or new password, a confirmation that
// differs, a new password under eight UTF-16 units. None when the change may be sent.
std::optional<QString> passwordProblem(const QString& current, const QString& next, const QString& confirmation);
// {"current_password", "new_password"} exactly as typed; the confirmation stays local.
Json passwordBody(const QString& current, const QString& next);

} // namespace orv::users

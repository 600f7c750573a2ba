#pragma once
// Who is signed in: the bearer token with the user, the organisation and the unread eTIMS
// notice count of the sign-in reply.
#include "models/identity_models.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orv {

struct AuthState {
    QString token; // empty when signed out
    ApiUser user;
    ApiOrganization organization;
    std::int64_t totalUnreadEtimsNotices = 0;

    // The one signed-out value of the process: the very same object on every call, so that
    // holders comparing states by identity see a repeated sign-out as no change.
    static std::shared_ptr<const AuthState> signedOut();

    bool operator==(const AuthState&) const = default;
};

} // namespace orv

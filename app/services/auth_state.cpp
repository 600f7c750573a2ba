/*
 * Builds the shared signed-out state on first call, in a static local whose initialization is
 * thread-safe, leaving its token empty and its display names filled.
 */
#include "services/auth_state.h"

namespace orv {

std::shared_ptr<const AuthState> AuthState::signedOut()
{
    static const std::shared_ptr<const AuthState> instance = [] {
        AuthState s;
        s.user.firstName = QStringLiteral("Demo");
        s.user.lastName = QStringLiteral("Account");
        s.organization.name = QStringLiteral("Orvanta ERP");
        return std::make_shared<const AuthState>(std::move(s));
    }();
    return instance;
}

} // namespace orv

#pragma once
// The stored sign-in session and the in-memory copy that start-up and the router read.
//
// The token lives in the operating system's credential store; the user, the organisation and
// the notice count live in the preferences file. When no credential store is available the
// token is kept in memory for this run only, so the next start is signed out.
#include "services/auth_state.h"
#include "services/credential_store.h"
#include "services/preferences.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv {

class AuthStorage {
public:
    static inline const QString kTokenKey = QStringLiteral("auth_token");
    static inline const QString kUserKey = QStringLiteral("auth_user");
    static inline const QString kOrganizationKey = QStringLiteral("auth_organization");
    static inline const QString kUnreadNoticesKey = QStringLiteral("total_unread_etims_notices");

    // How long init() waits for the credential store; past it, this run starts signed out.
    static constexpr std::chrono::milliseconds kTokenReadLimit{5000};

    // Restores the stored session into current(). Stored data that cannot be read back
    // leaves current() empty without a report; fails only when the preferences store
    // cannot be opened.
    static QCoro::Task<void> init();
    // Writes the token, the user, the organisation and the count, in that order, each
    // finished before the next, then makes `state` current. A failing write fails here:
    // what was written stays written and current() is unchanged.
    static QCoro::Task<void> save(std::shared_ptr<const AuthState> state);
    // Removes the four entries in the same order, then empties current().
    static QCoro::Task<void> clear();

    // The session as last restored or saved; null when there is none.
    static std::shared_ptr<const AuthState> current();

    // Zero or less restores kTokenReadLimit.
    static void setTokenReadLimitForTesting(std::chrono::milliseconds limit);
    // Null restores the operating system's credential store.
    static void setCredentialStoreForTesting(std::shared_ptr<CredentialStore> store);
    // An INI file to use as the preferences store; empty restores the default location
    // (the same as preferences::setPathsForTesting(path)).
    static void setSettingsPathForTesting(const QString& path);
    // Forgets what this process holds (current() and a token kept in memory), as a new
    // process would start.
    static void resetForTesting();
};

} // namespace orv

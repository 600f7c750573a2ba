#include "providers/auth_provider.h"

#include "core/json_kinds.h"
#include "models/identity_models.h"
#include "services/api_client.h"
#include "services/auth_storage.h"
#include "services/db_service.h"

#include <QLoggingCategory>
#include <QScopeGuard>

#include <exception>
#include <utility>

namespace orv {

namespace {

Q_LOGGING_CATEGORY(lcAuth, "orvanta.auth")

std::shared_ptr<const AuthState> initialState()
{
    if (auto stored = AuthStorage::current())
        return stored;
    return AuthState::signedOut();
}

[[noreturn]] void shapeError(const char* what)
{
    throw ReplyShapeError(ReplyShapeError::Kind::Type, std::string("sign-in reply: ") + what);
}

} // namespace

AuthNotifier::AuthNotifier(ChangeNotifier& routerRefresh)
    : Notifier<AuthState>(initialState()), routerRefresh_(routerRefresh)
{
}

std::shared_ptr<const AuthState> AuthNotifier::readLoginReply(const Json& reply)
{
    if (!reply.is_object())
        shapeError("not a JSON object");
    AuthState next;
    const Json* token = kinds::find(reply, "token");
    if (!token || !token->is_string())
        shapeError("\"token\" is not text");
    next.token = toQString(token->get_ref<const std::string&>());
    // An empty token would store a session that every call then sends without credentials.
    if (next.token.isEmpty())
        shapeError("\"token\" is empty");
    const Json* user = kinds::find(reply, "user");
    if (!user || !user->is_object())
        shapeError("\"user\" is not an object");
    next.user = ApiUser::fromJson(*user);
    const Json* organization = kinds::find(reply, "organization");
    if (!organization || !organization->is_object())
        shapeError("\"organization\" is not an object");
    next.organization = ApiOrganization::fromJson(*organization);
    const Json* notices = kinds::find(reply, "total_unread_etims_notices");
    if (notices && !notices->is_number())
        shapeError("\"total_unread_etims_notices\" is not a number");
    next.totalUnreadEtimsNotices = kinds::integerValue(notices, "total_unread_etims_notices", 0);
    return std::make_shared<const AuthState>(std::move(next));
}

QCoro::Task<void> AuthNotifier::login(QString email, QString password)
{
    Json body = Json::object();
    body["email"] = toStd(email);
    body["password"] = toStd(password);
    auto signingIn = ApiClient::post(QStringLiteral("/users/login"), std::move(body));
    const Json reply = co_await std::move(signingIn);
    auto next = readLoginReply(reply);
    // The previous user's figures and sales must be gone before the new session can see them.
    if (cacheClearPending_) {
        try {
            auto clearing = clearUserCaches();
            co_await std::move(clearing);
        } catch (const std::exception& e) {
            qCWarning(lcAuth).noquote() << "Could not clear the previous user's cached figures and sales:" << e.what();
        }
    }
    auto saving = AuthStorage::save(next);
    co_await std::move(saving);
    signOutNotice_.clear();
    ++session_;
    set(std::move(next));
    routerRefresh_.notify();
}

QCoro::Task<void> AuthNotifier::clearUserCaches()
{
    cacheClearPending_ = true;
    auto clearing = DbService::clearUserCaches();
    co_await std::move(clearing);
    cacheClearPending_ = false;
}

QCoro::Task<void> AuthNotifier::logout()
{
    // From here on no reply of the ending session writes the cache, even one that lands before
    // the state changes.
    ++endingSessions_;
    ++session_;
    const auto ended = qScopeGuard([this] { --endingSessions_; });
    auto clearing = AuthStorage::clear();
    co_await std::move(clearing);
    // Before the state changes: the queries that re-run signed out must find no cached figures
    // or sales of the previous user to fall back on.
    try {
        auto clearingCaches = clearUserCaches();
        co_await std::move(clearingCaches);
    } catch (const std::exception& e) {
        // Signing out must still happen; the next sign-in clears the caches first.
        qCWarning(lcAuth).noquote() << "Could not clear the cached figures and sales:" << e.what();
    }
    ++session_;
    set(AuthState::signedOut());
    routerRefresh_.notify();
}

void AuthNotifier::logoutIfCurrent(const QString& token)
{
    if (token.isEmpty() || token != this->token())
        return;
    auto run = [](AuthNotifier* self) -> QCoro::Task<void> {
        self->signOutNotice_ = ApiClient::kSessionExpired;
        try {
            auto signingOut = self->logout();
            co_await std::move(signingOut);
        } catch (const std::exception& e) {
            // Still signed in: nothing to tell the sign-in screen.
            self->signOutNotice_.clear();
            qCWarning(lcAuth) << "Sign-out after an expired session failed:" << e.what();
        }
    };
    run(this);
}

void AuthNotifier::logoutInBackground()
{
    auto run = [](AuthNotifier* self) -> QCoro::Task<void> {
        try {
            auto signingOut = self->logout();
            co_await std::move(signingOut);
        } catch (const std::exception& e) {
            qCWarning(lcAuth) << "Sign-out failed:" << e.what();
        }
    };
    run(this);
}

} // namespace orv

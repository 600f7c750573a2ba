#pragma once
// The live sign-in state that every screen and query watches, and the signal that makes the
// router re-evaluate its redirect. Both views of "signed in" (the stored session's in-memory copy
// and the token held here) always agree: the session is stored or cleared before the state
// changes, and the router is refreshed last.
#include "services/auth_state.h"
#include "state/change_notifier.h"
#include "state/notifier.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

namespace orv {

// Tells the router to re-run its redirect; fired after every sign-in and sign-out.
class RouterRefreshNotifier final : public ChangeNotifier {};

class AuthNotifier final : public Notifier<AuthState> {
public:
    // Starts from the stored session when there is one, else from the signed-out constant.
    explicit AuthNotifier(ChangeNotifier& routerRefresh);

    // Signs in against the server. Failures (ApiException, time-out, connection, reply shape,
    // preferences) reach the caller unchanged and leave the state and the router untouched.
    QCoro::Task<void> login(QString email, QString password);

    // Signs out locally: clears the stored session, forgets the cached figures and sales of this
    // user, sets the signed-out constant and refreshes the router. Fails (with the state
    // unchanged) only when the stored session cannot be cleared.
    QCoro::Task<void> logout();

    // Starts logout() without waiting and without reporting a failure.
    void logoutInBackground();
    // What the unauthorised hook of the API client calls with the token of the call that got
    // 401: signs out in the background only while that token is still the current one, so a
    // slow 401 from before a new sign-in leaves the new session alone.
    void logoutIfCurrent(const QString& token);

    // Why the last session ended, when the user did not end it ("Session expired. Please log in
    // again." after a 401): the sign-in screen shows it once. Empty after a sign-out the user
    // asked for, and cleared by the next sign-in.
    QString takeSignOutNotice() { return std::exchange(signOutNotice_, QString()); }

    // The session in force, as a number a reply can be checked against when it lands. It
    // changes with every sign-in and sign-out.
    std::uint64_t session() const { return session_; }
    // True while `session` is still signed in and no sign-out of it has begun: the only time
    // a reply sent under it may write the cache.
    bool isCurrent(std::uint64_t session) const
    {
        return session == session_ && endingSessions_ == 0 && isSignedIn();
    }

    // A session number with a way back to its notifier that knows when the notifier is gone, for
    // a reply that may land after it (the state is rebuilt in tests; at exit in the application).
    class SessionCheck {
    public:
        bool isCurrent() const
        {
            const auto notifier = notifier_.lock();
            return notifier && (*notifier)->isCurrent(session_);
        }

    private:
        friend class AuthNotifier;
        std::weak_ptr<const AuthNotifier* const> notifier_;
        std::uint64_t session_ = 0;
    };
    SessionCheck sessionCheck() const
    {
        SessionCheck check;
        check.notifier_ = self_;
        check.session_ = session_;
        return check;
    }

    const QString& token() const { return state()->token; }
    bool isSignedIn() const { return !state()->token.isEmpty(); }

    // Reads a sign-in reply into a state; a reply-shape error when it lacks a non-empty text
    // "token" or the "user" and "organization" objects.
    static std::shared_ptr<const AuthState> readLoginReply(const Json& reply);

private:
    QCoro::Task<void> clearUserCaches();

    ChangeNotifier& routerRefresh_;
    const std::shared_ptr<const AuthNotifier* const> self_ = std::make_shared<const AuthNotifier* const>(this);
    std::uint64_t session_ = 1;
    int endingSessions_ = 0;
    // A sign-out could not clear the cached figures and sales; the next sign-in tries again
    // before it stores its session.
    bool cacheClearPending_ = false;
    QString signOutNotice_;
};

} // namespace orv

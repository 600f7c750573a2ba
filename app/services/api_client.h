#pragma once
// The one road to the service's REST API: four static calls, JSON in and out, the bearer token
// per call, one time limit per exchange, and the mapping of replies to results or failures.
//
// Failures: ApiException (the message a screen shows), ApiTimeoutError, ApiConnectionError
// (services/api_exception.h) and ReplyShapeError (core/json.h) for replies that do not decode,
// do not parse or carry a message of the wrong type.
#include "core/json.h"
#include "services/api_exception.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace orv {

using QueryParams = std::vector<std::pair<QString, QString>>; // insertion order kept

// What runs when a call that carried a token gets 401. It is given that token, so a late 401
// from a session that has ended since can leave the current one alone. A callable that takes
// no token is accepted too.
class UnauthorizedHook {
public:
    UnauthorizedHook() = default;
    UnauthorizedHook(std::nullptr_t) {}
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, UnauthorizedHook> && std::invocable<F&, const QString&>)
    UnauthorizedHook(F f) : m_fn(std::move(f))
    {
    }
    template <class F>
        requires(std::invocable<F&> && !std::invocable<F&, const QString&>)
    UnauthorizedHook(F f) : m_fn([f = std::move(f)](const QString&) mutable { f(); })
    {
    }

    explicit operator bool() const { return bool(m_fn); }
    void operator()(const QString& token) const { m_fn(token); }

private:
    std::function<void(const QString&)> m_fn;
};

class ApiClient {
public:
    // Query items are form-encoded in the given order; an empty value is sent as the bare key,
    // and params given but empty leave a bare "?".
    static QCoro::Task<Json> get(QString path, QString token, std::optional<QueryParams> params = std::nullopt);
    // As get, but nothing when the 2xx body was not a JSON object on the wire (empty, an array,
    // a scalar), so a caller can keep such a reply from replacing data it holds.
    static QCoro::Task<std::optional<Json>> getObject(QString path, QString token,
                                                      std::optional<QueryParams> params = std::nullopt);
    static QCoro::Task<Json> post(QString path, Json body, QString token = {});
    static QCoro::Task<Json> put(QString path, Json body, QString token);
    static QCoro::Task<void> del(QString path, QString token);

    // Called (not awaited) with the call's token when a call that carried a token gets 401,
    // before that call fails.
    static UnauthorizedHook onUnauthorized;

    static void setTimeoutForTesting(std::chrono::milliseconds limit); // default 30 s
    static std::chrono::milliseconds timeout();

    static inline const QString kSessionExpired = QStringLiteral("Session expired. Please log in again.");
};

} // namespace orv

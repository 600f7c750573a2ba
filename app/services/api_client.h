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
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

using QueryParams = std::vector<std::pair<QString, QString>>; // insertion order kept

class ApiClient {
public:
    // Query items are form-encoded in the given order; an empty value is sent as the bare key,
    // and params given but empty leave a bare "?".
    static QCoro::Task<Json> get(QString path, QString token, std::optional<QueryParams> params = std::nullopt);
    static QCoro::Task<Json> post(QString path, Json body, QString token = {});
    static QCoro::Task<Json> put(QString path, Json body, QString token);
    static QCoro::Task<void> del(QString path, QString token);

    // Called (not awaited) when a call that carried a token gets 401, before that call fails.
    static std::function<void()> onUnauthorized;

    static void setTimeoutForTesting(std::chrono::milliseconds limit); // default 30 s
    static std::chrono::milliseconds timeout();

    static inline const QString kSessionExpired = QStringLiteral("Session expired. Please log in again.");
};

} // namespace orv

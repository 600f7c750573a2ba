#include "services/api_client.h"

#include "core/shutdown.h"
#include "platform/background_task.h"
#include "services/api_config.h"
#include "services/api_reply.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <atomic>
#include <memory>

namespace orv {

UnauthorizedHook ApiClient::onUnauthorized;

namespace {

Q_LOGGING_CATEGORY(lcApi, "orvanta.api")

std::atomic<std::int64_t> g_timeoutMs{30'000};

// One long-lived manager per thread, owned by that thread's lifetime.
QNetworkAccessManager& manager()
{
    thread_local QPointer<QNetworkAccessManager> nam;
    if (!nam) {
        nam = new QNetworkAccessManager;
        nam->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        QThread* thread = QThread::currentThread();
        if (QCoreApplication* app = QCoreApplication::instance(); app && app->thread() == thread) {
            nam->setParent(app);
            static const bool ends = [] {
                // A reply still in flight at the end finishes as aborted while its caller and
                // everything it reports to still live; the manager then goes with the others.
                shutdown::add(shutdown::Stage::Network, [] {
                    const QPointer<QNetworkAccessManager> ending = nam;
                    if (!ending)
                        return;
                    for (QNetworkReply* reply : ending->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
                        if (ending && reply->isRunning())
                            reply->abort();
                    }
                    delete ending.data();
                });
                return true;
            }();
            (void)ends;
        } else
            QObject::connect(thread, &QThread::finished, nam.data(), &QObject::deleteLater);
    }
    return *nam;
}

// HTML form encoding of one component: alphanumerics and "*-._" stay, a space is "+",
// every other byte of the UTF-8 form is percent-encoded.
QByteArray formComponent(const QString& s)
{
    QByteArray encoded = QUrl::toPercentEncoding(s, QByteArrayLiteral("*"), QByteArrayLiteral("~"));
    encoded.replace("%20", "+");
    return encoded;
}

QByteArray formQuery(const QueryParams& params)
{
    QByteArray query;
    for (const auto& [key, value] : params) {
        if (!query.isEmpty())
            query += '&';
        query += formComponent(key);
        if (!value.isEmpty()) {
            query += '=';
            query += formComponent(value);
        }
    }
    return query;
}

QUrl callUrl(const QString& path, const std::optional<QueryParams>& params)
{
    QUrl url(ApiConfig::baseUrl() + path);
    if (params) {
        // Given but empty still marks a query: the URL then ends in a bare "?".
        QString query = QString::fromLatin1(formQuery(*params));
        if (query.isNull())
            query = QStringLiteral("");
        url.setQuery(query, QUrl::StrictMode);
    }
    return url;
}

enum class Verb { Get, Post, Put, Delete };

// A reply body up to this size is read where it arrives, in well under a frame.
constexpr qsizetype kReadHereUpTo = 256 * 1024;

struct RawReply {
    int status = 0;
    QByteArray body;
    std::optional<QByteArray> contentType;
    // The exchange's limit: reading the body counts against it too.
    std::chrono::milliseconds limit{0};
    std::chrono::steady_clock::time_point deadline;
};

QString originOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

QString describe(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("the connection was refused");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("the server closed the connection");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("the server's host name was not found");
    case QNetworkReply::TimeoutError: return QStringLiteral("the connection timed out");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("the secure connection could not be established");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("the network is not available");
    case QNetworkReply::InsecureRedirectError: return QStringLiteral("the server redirected to another address");
    case QNetworkReply::TooManyRedirectsError: return QStringLiteral("the server redirected too many times");
    case QNetworkReply::ProtocolUnknownError: return QStringLiteral("the address is not an http(s) address");
    case QNetworkReply::ProtocolFailure: return QStringLiteral("the reply was broken");
    default: return QStringLiteral("network error %1").arg(int(error));
    }
}

// Errors of the transport itself; any other error code comes with a usable HTTP status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 1 && code <= 99 && error != QNetworkReply::InsecureRedirectError
            && error != QNetworkReply::TooManyRedirectsError)
        || (code >= 101 && code <= 199) || error == QNetworkReply::ProtocolUnknownError
        || error == QNetworkReply::ProtocolFailure;
}

QString limitText(std::chrono::milliseconds limit)
{
    if (limit.count() % 1000 == 0)
        return QStringLiteral("%1 seconds").arg(limit.count() / 1000);
    return QStringLiteral("%1 ms").arg(limit.count());
}

ApiTimeoutError timeoutError(std::chrono::milliseconds limit)
{
    return ApiTimeoutError(QStringLiteral("The server did not answer within %1.").arg(limitText(limit)).toStdString());
}

QCoro::Task<RawReply> exchange(Verb verb, QUrl url, QString token, std::optional<Json> body)
{
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type",
                         body ? QByteArrayLiteral("application/json; charset=utf-8") : QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    // A fresh connection per call, closed when the call ends.
    request.setRawHeader("Connection", "close");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A followed redirect would be replayed as a GET and its reply taken for the write's result.
    if (verb != Verb::Get)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkAccessManager& nam = manager();
    QNetworkReply* sent = nullptr;
    switch (verb) {
    case Verb::Get: sent = nam.get(request); break;
    case Verb::Post: sent = nam.post(request, QByteArray::fromStdString(dumpCompact(*body))); break;
    case Verb::Put: sent = nam.put(request, QByteArray::fromStdString(dumpCompact(*body))); break;
    case Verb::Delete: sent = nam.deleteResource(request); break;
    }
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(sent, [](QNetworkReply* r) { r->deleteLater(); });

    // The limit covers the whole exchange, up to the last byte of the body.
    const auto limit = ApiClient::timeout();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [&timedOut, r = reply.get()] {
        timedOut = true;
        // Aborting finishes the reply and resumes this coroutine, which owns the timer: do it
        // from the event loop, not from inside the timer's own signal.
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    timer.start(limit);

    QNetworkReply* const pending = reply.get();
    co_await pending;
    timer.stop();

    if (timedOut && reply->error() == QNetworkReply::OperationCanceledError)
        throw timeoutError(limit);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (!status.isValid() || isTransportError(error)) {
        throw ApiConnectionError(
            QStringLiteral("Cannot reach the server at %1: %2.").arg(originOf(url), describe(error)).toStdString());
    }

    RawReply raw;
    raw.limit = limit;
    raw.deadline = deadline;
    raw.status = status.toInt();
    raw.body = reply->readAll();
    if (reply->hasRawHeader("Content-Type"))
        raw.contentType = reply->rawHeader("Content-Type");
    co_return raw;
}

const char* verbName(Verb verb)
{
    switch (verb) {
    case Verb::Get: return "GET";
    case Verb::Post: return "POST";
    case Verb::Put: return "PUT";
    case Verb::Delete: return "DELETE";
    }
    return "";
}

// A write answered with a redirect was not done where it was sent: a refusal, never a success.
void refuseRedirectedWrite(Verb verb, int status)
{
    if (verb != Verb::Get && status >= 300 && status <= 399)
        throw ApiException(QStringLiteral("Request failed (%1)").arg(status));
}

// The reply's status travels with a body that could not be read; the parser's reason goes to
// the log (never the body), the caller gets the fixed sentence.
template <class Map>
auto mapReply(Verb verb, const RawReply& reply, Map map)
{
    try {
        return map();
    } catch (const UnreadableReplyError&) {
        throw;
    } catch (const JsonReadTimeout&) {
        throw timeoutError(reply.limit);
    } catch (const ReplyShapeError& e) {
        qCWarning(lcApi).noquote() << verbName(verb) << "reply with status" << reply.status
                                   << "could not be read:" << QString::fromStdString(e.detail());
        throw UnreadableReplyError(e, reply.status);
    }
}

QCoro::Task<std::optional<Json>> call(Verb verb, QString path, QString token, std::optional<QueryParams> params,
                                     std::optional<Json> body)
{
    const QUrl url = callUrl(path, params);
    auto exchanging = exchange(verb, url, token, std::move(body));
    const RawReply reply = co_await std::move(exchanging);
    // Only a call that carried a token can have an expired session; a 401 to the sign-in
    // itself is a refused sign-in and reads like any other error.
    if (reply.status == 401 && !token.isEmpty()) {
        if (const UnauthorizedHook hook = ApiClient::onUnauthorized) {
            try {
                hook(token);
            } catch (...) {
                // The sign-out it starts reports its own failures; this call still fails below.
            }
        }
        throw ApiException(ApiClient::kSessionExpired);
    }
    refuseRedirectedWrite(verb, reply.status);
    const auto read = [verb](const RawReply& r) {
        return mapReply(verb, r, [&] { return api_reply::handleObject(r.status, r.body, r.contentType, r.deadline); });
    };
    if (reply.body.size() <= kReadHereUpTo)
        co_return read(reply);
    // Reading takes time in proportion to the body: a large one is read on a worker, so the
    // window keeps painting meanwhile, and it stops at the exchange's limit.
    auto reading = runInBackground([read, reply] { return read(reply); });
    co_return co_await std::move(reading);
}

} // namespace

QCoro::Task<Json> ApiClient::get(QString path, QString token, std::optional<QueryParams> params)
{
    auto calling = call(Verb::Get, std::move(path), std::move(token), std::move(params), std::nullopt);
    std::optional<Json> object = co_await std::move(calling);
    co_return object ? std::move(*object) : Json::object();
}

QCoro::Task<std::optional<Json>> ApiClient::getObject(QString path, QString token, std::optional<QueryParams> params)
{
    auto calling = call(Verb::Get, std::move(path), std::move(token), std::move(params), std::nullopt);
    co_return co_await std::move(calling);
}

QCoro::Task<Json> ApiClient::post(QString path, Json body, QString token)
{
    auto calling = call(Verb::Post, std::move(path), std::move(token), std::nullopt, std::move(body));
    std::optional<Json> object = co_await std::move(calling);
    co_return object ? std::move(*object) : Json::object();
}

QCoro::Task<Json> ApiClient::put(QString path, Json body, QString token)
{
    auto calling = call(Verb::Put, std::move(path), std::move(token), std::nullopt, std::move(body));
    std::optional<Json> object = co_await std::move(calling);
    co_return object ? std::move(*object) : Json::object();
}

QCoro::Task<void> ApiClient::del(QString path, QString token)
{
    const QUrl url = callUrl(path, std::nullopt);
    auto exchanging = exchange(Verb::Delete, url, std::move(token), std::nullopt);
    const RawReply reply = co_await std::move(exchanging);
    refuseRedirectedWrite(Verb::Delete, reply.status);
    mapReply(Verb::Delete, reply, [&] { api_reply::handleDelete(reply.status, reply.body, reply.contentType, reply.deadline); });
}

void ApiClient::setTimeoutForTesting(std::chrono::milliseconds limit) { g_timeoutMs = limit.count(); }

std::chrono::milliseconds ApiClient::timeout() { return std::chrono::milliseconds(g_timeoutMs.load()); }

} // namespace orv

#pragma once
// The one pattern behind every cached server query: watch the sign-in state first (so a change
// of user re-runs the query with the new token), build the request from the watched holders or
// the family argument, GET it and read the reply into its model. Every watch happens before the
// request is sent; nothing after it touches the application state.
#include "core/json.h"
#include "core/json_kinds.h"
#include "providers/auth_provider.h"
#include "services/api_client.h"
#include "state/query.h"
#include "state/query_family.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

// One GET: a path and its parameters in order.
struct ServerRequest {
    QString path;
    QueryParams params;

    ServerRequest& add(const QString& key, const QString& value)
    {
        params.emplace_back(key, value);
        return *this;
    }
    ServerRequest& add(const QString& key, std::int64_t value) { return add(key, QString::number(value)); }
    ServerRequest& addIfNotEmpty(const QString& key, const QString& value)
    {
        return value.isEmpty() ? *this : add(key, value);
    }
    // Sent whenever it holds a value, an empty text included.
    ServerRequest& addIfSet(const QString& key, const std::optional<QString>& value)
    {
        return value ? add(key, *value) : *this;
    }
};

template <class T>
using ReplyReader = std::function<T(const Json&)>;

// GET with the token and read the reply; a request without parameters sends no "?".
template <class T>
QCoro::Task<T> fetchAndRead(ServerRequest request, QString token, ReplyReader<T> read)
{
    std::optional<QueryParams> params;
    if (!request.params.empty())
        params = std::move(request.params);
    auto fetching = ApiClient::get(std::move(request.path), std::move(token), std::move(params));
    const Json reply = co_await std::move(fetching);
    co_return read(reply);
}

// The list of X under `key`: an array of objects, or absent for an empty list.
template <class X>
ReplyReader<std::vector<X>> listUnder(const char* key)
{
    return [key](const Json& reply) {
        if (!reply.is_object())
            kinds::typeError(key, "object holding the list");
        return kinds::list<X>(reply, key);
    };
}

// A whole-reply model (an envelope or a single record).
template <class T>
ReplyReader<T> wholeReply()
{
    return [](const Json& reply) { return T::fromJson(reply); };
}

// A field of a whole-reply model, such as the products of a products envelope.
template <class Envelope, class Field>
ReplyReader<Field> fieldOf(Field Envelope::*field)
{
    return [field](const Json& reply) { return Envelope::fromJson(reply).*field; };
}

// A query whose request depends on watched holders.
template <class T>
Query<T> serverQuery(AuthNotifier& auth, std::function<ServerRequest(QueryRef&)> request, ReplyReader<T> read)
{
    return Query<T>([&auth, request = std::move(request), read = std::move(read)](QueryRef& ref) -> QCoro::Task<T> {
        QString token = ref.watch(auth)->token;
        ServerRequest r = request(ref);
        return fetchAndRead<T>(std::move(r), std::move(token), read);
    });
}

// A query with a fixed request.
template <class T>
Query<T> serverQuery(AuthNotifier& auth, ServerRequest request, ReplyReader<T> read)
{
    return serverQuery<T>(auth, [request = std::move(request)](QueryRef&) { return request; }, std::move(read));
}

// A family whose request is built from its argument.
template <class Arg, class T>
QueryFamily<Arg, T> serverFamily(AuthNotifier& auth, std::function<ServerRequest(const Arg&)> request,
                                 ReplyReader<T> read)
{
    return QueryFamily<Arg, T>(
        [&auth, request = std::move(request), read = std::move(read)](QueryRef& ref, const Arg& arg) -> QCoro::Task<T> {
            QString token = ref.watch(auth)->token;
            return fetchAndRead<T>(request(arg), std::move(token), read);
        });
}

} // namespace orv

/*
 * Runs the form writes through one shared coroutine that picks PUT or POST, awaits ApiClient and
 * wraps the parsed reply. Other exceptions from the call pass through to the awaiting caller
 * untouched.
 */
#include "services/api_write.h"

#include "services/api_client.h"
#include "services/api_exception.h"

#include <utility>

namespace orv {

namespace {

QCoro::Task<WriteReply> write(bool put, QString path, Json body, QString token)
{
    try {
        QCoro::Task<Json> call = put ? ApiClient::put(std::move(path), std::move(body), std::move(token))
                                     : ApiClient::post(std::move(path), std::move(body), std::move(token));
        Json reply = co_await std::move(call);
        co_return WriteReply{std::move(reply), true};
    } catch (const UnreadableReplyError& e) {
        // Only an error reply's unreadable body is a failure; a 2xx one is a write done.
        if (!e.isSuccessStatus())
            throw;
    }
    // Reached only after the catch swallowed an unreadable body with a success status, so the
    // caller gets an empty object and readable false.
    co_return WriteReply{Json::object(), false};
}

} // namespace

QCoro::Task<WriteReply> postWrite(QString path, Json body, QString token)
{
    return write(false, std::move(path), std::move(body), std::move(token));
}

QCoro::Task<WriteReply> putWrite(QString path, Json body, QString token)
{
    return write(true, std::move(path), std::move(body), std::move(token));
}

} // namespace orv

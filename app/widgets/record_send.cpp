/*
 * Sends one record as a create or an update and hands back any exception as a value, so the
 * awaiting caller tests failure instead of catching.
 */
#include "widgets/record_send.h"

#include "providers/app_state.h"
#include "services/api_client.h"
#include "services/api_path.h"

namespace orv {

QCoro::Task<RecordSent> sendRecord(QString collection, std::optional<QString> id, Json body)
{
    std::exception_ptr failure;
    try {
        // Inside the try, so a throw while getting the token or building the path is reported too.
        const QString token = appState().auth.token();
        if (id) {
            auto putting = ApiClient::put(pathWithId(collection, *id), std::move(body), token);
            (void)co_await std::move(putting);
        } else {
            auto posting = ApiClient::post(collection, std::move(body), token);
            (void)co_await std::move(posting);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_return RecordSent{failure};
}

} // namespace orv

#include "widgets/record_send.h"

#include "providers/app_state.h"
#include "services/api_path.h"
#include "services/api_write.h"

namespace orv {

QCoro::Task<RecordSent> sendRecord(QString collection, std::optional<QString> id, Json body)
{
    std::exception_ptr failure;
    try {
        const QString token = appState().auth.token();
        QCoro::Task<WriteReply> sending = id ? putWrite(pathWithId(collection, *id), std::move(body), token)
                                             : postWrite(collection, std::move(body), token);
        (void)co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return RecordSent{failure};
}

} // namespace orv

/*
 * Turns the exceptions of a PUT into a return value, so the awaiting caller needs no try block for
 * them.
 */
#include "screens/sales/document_edit_save.h"

#include "providers/app_state.h"
#include "services/api_exception.h"
#include "services/api_path.h"
#include "services/api_write.h"
#include "state/async_value.h"

namespace orv::sales {

QCoro::Task<std::optional<QString>> putDocumentEdit(QString collection, QString id, Json body, QString failedText)
{
    std::optional<QString> failure;
    try {
        // Built inside the try, so an exception from making the path is also reported as a text.
        const QString path = pathWithId(collection, id);
        QCoro::Task<WriteReply> putting = putWrite(path, std::move(body), appState().auth.token());
        co_await std::move(putting);
    } catch (const ApiException&) {
        // std::current_exception() yields this exception only while the handler runs.
        failure = errorMessage(std::current_exception());
    } catch (...) {
        failure = failedText;
    }
    co_return failure;
}

} // namespace orv::sales

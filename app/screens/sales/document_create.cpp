#include "screens/sales/document_create.h"

#include "providers/app_state.h"
#include "services/api_exception.h"
#include "services/api_write.h"
#include "state/async_value.h"
#include "widgets/busy_slot.h"
#include "widgets/message_bar.h"

#include <QWidget>

#include <exception>
#include <optional>

namespace orv::sales {

QCoro::Task<> postDocument(DocumentPost post, Json body)
{
    QPointer<QWidget> window(post.form ? post.form->window() : nullptr);
    std::optional<Json> reply;
    std::exception_ptr failure;
    bool refused = false;
    try {
        QCoro::Task<WriteReply> posting = postWrite(post.path, std::move(body), appState().auth.token());
        const WriteReply written = co_await std::move(posting);
        reply = written.body;
    } catch (const ApiException&) {
        failure = std::current_exception();
        refused = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (post.invalidate)
            post.invalidate();
        if (post.form && post.busy)
            post.busy->end();
        if (post.created)
            post.created(*reply);
        co_return;
    }
    const QString text = refused ? errorMessage(failure) : post.failedText;
    if (!post.form) {
        if (window)
            MessageBar::error(window, text);
        co_return;
    }
    if (post.busy)
        post.busy->end();
    if (post.showError)
        post.showError(text);
}

} // namespace orv::sales

#include "screens/sales/document_create.h"

#include "providers/app_state.h"
#include "services/write_outcome.h"
#include "widgets/busy_slot.h"
#include "widgets/message_bar.h"

#include <QWidget>


namespace orv::sales {

QCoro::Task<> postDocument(DocumentPost post, Json body)
{
    QPointer<QWidget> window(post.form ? post.form->window() : nullptr);
    QCoro::Task<WriteOutcome> posting =
        postOutcome(post.path, std::move(body), appState().auth.token(), post.failedText);
    const WriteOutcome outcome = co_await std::move(posting);
    if (outcome.done()) {
        if (post.invalidate)
            post.invalidate();
        if (post.form && post.busy)
            post.busy->end();
        if (post.created)
            post.created(outcome.reply->body);
        co_return;
    }
    const QString& text = outcome.failure;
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

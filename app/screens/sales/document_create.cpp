/*
 * Posts a new sales document and fetches the invoice one is copied from, as coroutines that finish
 * after their caller has moved on. submitDocument checks the busy slot and the refusal, then
 * starts postDocument, which reports through the callbacks and guarded pointers of DocumentPost.
 * fetchInvoice returns a failure as text instead of throwing it.
 */
#include "screens/sales/document_create.h"

#include "providers/app_state.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "services/write_outcome.h"
#include "state/async_value.h"
#include "widgets/busy_slot.h"
#include "widgets/message_bar.h"

#include <QWidget>


namespace orv::sales {

QCoro::Task<> postDocument(DocumentPost post, Json body)
{
    // Taken before the wait: once the form is gone it can no longer be asked for its window, and a
    // failure would have nowhere to show.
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

void submitDocument(DocumentPost post, const std::optional<QString>& refusal, const std::function<Json()>& body)
{
    if (!post.busy || post.busy->isBusy())
        return;
    if (refusal) {
        if (post.showError)
            post.showError(*refusal);
        return;
    }
    if (!post.busy->begin())
        return;
    if (post.showError)
        post.showError({});
    // body() runs only after the checks have passed, so a refused form never builds a request.
    postDocument(std::move(post), body());
}

QCoro::Task<FetchedInvoice> fetchInvoice(QString id)
{
    FetchedInvoice fetched;
    try {
        const QString path = pathWithId(QStringLiteral("/sales"), id);
        QCoro::Task<Json> fetching = ApiClient::get(path, appState().auth.token());
        const Json reply = co_await std::move(fetching);
        fetched.sale = ApiSale::fromJson(reply);
    } catch (...) {
        fetched.failure = errorMessage(std::current_exception());
    }
    co_return fetched;
}

} // namespace orv::sales

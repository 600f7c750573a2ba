/*
 * Runs a delete from question to outcome: deleteWithConfirmation asks and checks the context, then
 * deleteDocument sends the request and reports. Both return true only after the DELETE went
 * through without an exception. The context is held in a QPointer across each wait, since the
 * widget may be destroyed before the coroutine resumes.
 */
#include "widgets/delete_flow.h"

#include "providers/app_state.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "state/async_value.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/success_banner.h"

#include <QPointer>
#include <QWidget>

namespace orv {

QCoro::Task<bool> deleteWithConfirmation(QWidget* context, DeleteRequest request, std::function<void()> onDeleted)
{
    QPointer<QWidget> guard(context);
    // Kept in locals: temporaries inside a co_await expression are not safe with every compiler.
    QCoro::Task<bool> asking = ConfirmDeleteDialog::confirm(context, request.title, request.sentence);
    const bool yes = co_await std::move(asking);
    // A yes counts only while the context is still shown; if its tab was left during the question,
    // nothing is sent.
    if (!yes || !guard || !guard->isVisible())
        co_return false;
    QCoro::Task<bool> deleting = deleteDocument(guard, std::move(request), std::move(onDeleted));
    co_return co_await std::move(deleting);
}

QString deleteSentence(const QString& name)
{
    return QStringLiteral("Delete \"") + name + QStringLiteral("\"? This cannot be undone.");
}

QCoro::Task<bool> deleteDocument(QWidget* context, QString prefix, QString id, std::function<void()> onDeleted)
{
    // The other fields keep their defaults, so this form shows no green message and prefixes each
    // failure text.
    DeleteRequest request;
    request.prefix = std::move(prefix);
    request.id = std::move(id);
    QCoro::Task<bool> deleting = deleteDocument(context, std::move(request), std::move(onDeleted));
    co_return co_await std::move(deleting);
}

QCoro::Task<bool> deleteDocument(QWidget* context, DeleteRequest request, std::function<void()> onDeleted)
{
    QPointer<QWidget> guard(context);
    // Kept past the try block so that both kinds of failure share one reporting path.
    std::exception_ptr failure;
    bool refusedByService = false;
    try {
        const QString path = pathWithId(request.prefix, request.id);
        QCoro::Task<void> call = ApiClient::del(path, appState().auth.token());
        co_await std::move(call);
    } catch (const ApiException&) {
        failure = std::current_exception();
        refusedByService = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (guard) {
            // For a service message "In use", serviceMessageAlone shows just that; otherwise it
            // reads "Failed to delete: In use".
            const QString text = refusedByService && request.serviceMessageAlone
                                     ? errorMessage(failure)
                                     : QStringLiteral("Failed to delete: ") + errorMessage(failure);
            MessageBar::error(guard, text);
        }
        co_return false;
    }
    // The invalidation runs even when the list was closed meanwhile: the next visit fetches anew.
    if (onDeleted)
        onDeleted();
    // A saved-record banner of this list must not go on naming a record that is gone.
    SuccessBanner::recordDeleted(guard, request.id);
    if (guard && guard->isVisible() && !request.deletedMessage.isEmpty())
        MessageBar::success(guard, request.deletedMessage);
    // True reports the deletion itself, even when the context has gone and no message was shown.
    co_return true;
}

} // namespace orv

#include "widgets/delete_flow.h"

#include "providers/app_state.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "state/async_value.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/message_bar.h"

#include <QPointer>
#include <QWidget>

namespace orv {

namespace {
bool isApiException(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException&) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

QCoro::Task<bool> deleteWithConfirmation(QWidget* context, DeleteRequest request, std::function<void()> onDeleted)
{
    QPointer<QWidget> guard(context);
    const bool yes = co_await ConfirmDeleteDialog::confirm(context, request.title, request.sentence);
    if (!yes || !guard || !guard->isVisible())
        co_return false;
    co_return co_await deleteDocument(guard, std::move(request.prefix), std::move(request.id), std::move(onDeleted),
                                      request.serverMessageAlone);
}

QCoro::Task<bool> deleteDocument(QWidget* context, QString prefix, QString id, std::function<void()> onDeleted,
                                 bool serverMessageAlone)
{
    QPointer<QWidget> guard(context);
    std::exception_ptr failure;
    try {
        const QString path = pathWithId(prefix, id);
        co_await ApiClient::del(path, appState().auth.token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (guard)
            MessageBar::error(guard, serverMessageAlone && isApiException(failure)
                                         ? errorMessage(failure)
                                         : QStringLiteral("Failed to delete: ") + errorMessage(failure));
        co_return false;
    }
    // The invalidation runs even when the list was closed meanwhile: the next visit fetches anew.
    if (onDeleted)
        onDeleted();
    co_return true;
}

} // namespace orv

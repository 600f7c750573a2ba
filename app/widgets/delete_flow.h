#pragma once
// Deleting one document from a list: ask first; only on "Delete", and only while context is
// still shown, send DELETE to pathWithId(prefix, id) with the current token, then run
// onDeleted (the list's invalidation), take away context's success banners about that document
// (widgets/success_banner.h) and show the request's confirmation, if it has one, in green. Any
// failure, a 401 included, shows the red message "Failed to delete: " + the failure's text (a
// refusal by the service its message alone, where the request asks for that) and leaves the
// list as it was.
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace orv {

struct DeleteRequest {
    QString title;    // "Delete Quotation"
    QString sentence; // "... This cannot be undone."
    QString prefix;   // "/quotations"
    QString id;
    QString deletedMessage;           // shown in green once deleted ("Product deleted"); none when empty
    bool serviceMessageAlone = false; // an ApiException shows its message without the prefix
};

// The question's sentence for a record: Delete "<name>"? This cannot be undone.
QString deleteSentence(const QString& name);

// True when the document was deleted.
QCoro::Task<bool> deleteWithConfirmation(QWidget* context, DeleteRequest request, std::function<void()> onDeleted);

// The DELETE and its outcome alone, for callers that asked already.
QCoro::Task<bool> deleteDocument(QWidget* context, QString prefix, QString id, std::function<void()> onDeleted);
QCoro::Task<bool> deleteDocument(QWidget* context, DeleteRequest request, std::function<void()> onDeleted);

} // namespace orv

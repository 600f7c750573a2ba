#pragma once
// Deleting one document from a list: ask first; only on "Delete", and only while context is
// still shown, send DELETE to pathWithId(prefix, id) with the current token, then run
// onDeleted (the list's invalidation). Any failure, a 401 included, shows the red message
// "Failed to delete: " + the failure's text and leaves the list as it was.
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
    // A refusal by the server (ApiException) shows its message alone, without "Failed to delete: ".
    bool serverMessageAlone = false;
};

// True when the document was deleted.
QCoro::Task<bool> deleteWithConfirmation(QWidget* context, DeleteRequest request, std::function<void()> onDeleted);

// The DELETE and its outcome alone, for callers that asked already.
QCoro::Task<bool> deleteDocument(QWidget* context, QString prefix, QString id, std::function<void()> onDeleted,
                                 bool serverMessageAlone = false);

} // namespace orv

#pragma once
// The creation POST every sales document form sends the same way once its checks passed and its
// busy slot began: on success the list query is invalidated, the busy state ends while the form
// lives and created gets the reply (the form may be gone by then: created checks its own
// pointer). A failure shows the server's message, or the kind's fixed failure text, in the
// form's banner while the form lives, else in its window's red message bar.
#include "core/json.h"
#include "models/sales_documents_models.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orv {

class BusySlot;

namespace sales {

struct DocumentPost {
    QPointer<QWidget> form;
    QPointer<BusySlot> busy;
    std::function<void(const QString&)> showError; // called only while the form lives
    QString path;
    std::function<void()> invalidate;
    QString failedText;
    std::function<void(const Json& reply)> created;
};

QCoro::Task<> postDocument(DocumentPost post, Json body);

// A form's submit: nothing while its save runs; a refusal of its checks goes to the banner and
// nothing is sent; else the busy slot begins, the banner clears and the body is posted.
void submitDocument(DocumentPost post, const std::optional<QString>& refusal, const std::function<Json()>& body);

// The invoice a form copies from, fetched whole: the sale, or the failure's text.
struct FetchedInvoice {
    std::optional<ApiSale> sale;
    QString failure;
};
QCoro::Task<FetchedInvoice> fetchInvoice(QString id);

} // namespace sales
} // namespace orv

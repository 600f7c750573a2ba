#pragma once
// The creation POST every sales document form sends the same way once its checks passed and its
// busy slot began: on success the list query is invalidated, the busy state ends while the form
// lives and created gets the reply (the form may be gone by then: created checks its own
// pointer). A failure shows the server's message, or the kind's fixed failure text, in the
// form's banner while the form lives, else in its window's red message bar.
#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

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

} // namespace sales
} // namespace orv

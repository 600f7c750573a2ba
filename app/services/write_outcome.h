#pragma once
// A form's POST or PUT as the form reports it: done, with the reply, or failed, with the text to
// show: a server's refusal as the server gave it, any other failure the form's own fixed text.
#include "core/json.h"
#include "services/api_write.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orv {

struct WriteOutcome {
    std::optional<WriteReply> reply; // set when the write was done
    QString failure;                 // the text to show when it was not
    bool done() const { return reply.has_value(); }
};

QCoro::Task<WriteOutcome> postOutcome(QString path, Json body, QString token, QString failedText);
QCoro::Task<WriteOutcome> putOutcome(QString path, Json body, QString token, QString failedText);

} // namespace orv

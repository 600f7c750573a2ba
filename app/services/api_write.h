#pragma once
// The POSTs and PUTs of the forms, judged by their status. A 2xx means the server did what was
// asked, even when the body of its reply cannot be read (cut short, HTML, invalid in its charset,
// a number too large to hold): such a write is done, with nothing read from it, so no form shows
// a saved record as failed and leads the user to send it twice. An error status stays a failure,
// readable or not, exactly as ApiClient reports it.
#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace orv {

struct WriteReply {
    Json body = Json::object(); // the reply's object; empty when it had none that could be read
    bool readable = true;       // false: the write was done but its reply's body could not be read
};

QCoro::Task<WriteReply> postWrite(QString path, Json body, QString token);
QCoro::Task<WriteReply> putWrite(QString path, Json body, QString token);

} // namespace orv

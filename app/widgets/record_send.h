#pragma once
// Sending one record a form holds, with the current token: POST to the collection for a new
// one, PUT to pathWithId(collection, id) for an edit (never to the whole collection). A 2xx is
// saved even when its reply cannot be read (services/api_write.h).
#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <optional>

namespace orv {

// A task cannot carry an exception_ptr as its value, hence the wrapper.
struct RecordSent {
    std::exception_ptr failure; // null once saved
};

QCoro::Task<RecordSent> sendRecord(QString collection, std::optional<QString> id, Json body);

} // namespace orv

#pragma once
// Saving a sales document's edit panel: PUT to pathWithId(collection, id) with the current
// token. A refusal by the service shows its own message; any other failure `failedText`.
#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orv::sales {

// The failure's text, or none once saved.
QCoro::Task<std::optional<QString>> putDocumentEdit(QString collection, QString id, Json body, QString failedText);

} // namespace orv::sales

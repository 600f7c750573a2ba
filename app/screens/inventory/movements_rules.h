#pragma once
// The rules of the stock movements tab apart from its widgets: the branch shown for each end of
// a transfer, the date cell and the count line.
#include "models/inventory_models.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace orv::inventory {

// The eTIMS branch code of the sending branch, else its branch id.
QString fromText(const ApiStockMovement& m);
QString toText(const ApiStockMovement& m);

// "d MMM yyyy" of the date as written (no change of time zone); "—" when missing or empty; a
// text that does not read as a date is shown as received.
QString movementDateText(const std::optional<QString>& createdAt);

// "N movements", the same word for any count.
QString movementCountText(std::int64_t count);
QString movementEmptyText(const QString& appliedSearch);

} // namespace orv::inventory

#pragma once
// A record's creation time as the server sent it. A reply without one still gives the record the
// time it was read (the models' rule, which the sales cache and the receipts rely on); what a
// screen shows is only what was sent, so such a record shows none.
#include "core/date_time.h"

#include <optional>

namespace orv {

template <class Record>
std::optional<DateTime> sentCreatedAt(const Record& record)
{
    if (record.createdAtMissing)
        return std::nullopt;
    return record.createdAt;
}

} // namespace orv

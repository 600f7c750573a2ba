#pragma once
// Which badge colour a document status takes, per kind of document. Each compares the status as
// received, turned to one case, with fixed values; anything else is neutral.
#include "widgets/badge_chip.h"

#include <QString>

namespace orv::sales {

// Upper case: COMPLETED green, PENDING warn, CANCELLED / CANCELED red, REFUNDED blue.
BadgeVariant invoiceStatusVariant(const QString& status);
// Upper case: COMPLETED green, PENDING warn, CANCELLED / CANCELED red.
BadgeVariant creditNoteStatusVariant(const QString& status);
// Lower case: accepted green, draft warn, rejected / expired red, sent blue.
BadgeVariant quotationStatusVariant(const QString& status);
// Lower case: delivered green, pending warn, cancelled red, in_transit blue.
BadgeVariant deliveryNoteStatusVariant(const QString& status);

} // namespace orv::sales

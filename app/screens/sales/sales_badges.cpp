/*
 * Maps a status to a badge colour by folding its case and comparing it with fixed words, the first
 * match deciding. Invoices handle one status themselves and pass the rest to the credit-note
 * mapping, while quotations and delivery notes have word lists of their own.
 */
#include "screens/sales/sales_badges.h"

namespace orv::sales {

BadgeVariant invoiceStatusVariant(const QString& status)
{
    const QString s = status.toUpper();
    if (s == QLatin1String("REFUNDED"))
        return BadgeVariant::blue;
    // Takes the status as received because the callee folds the case again: "completed" comes back
    // green.
    return creditNoteStatusVariant(status);
}

BadgeVariant creditNoteStatusVariant(const QString& status)
{
    const QString s = status.toUpper();
    if (s == QLatin1String("COMPLETED"))
        return BadgeVariant::green;
    if (s == QLatin1String("PENDING"))
        return BadgeVariant::warn;
    if (s == QLatin1String("CANCELLED") || s == QLatin1String("CANCELED"))
        return BadgeVariant::red;
    return BadgeVariant::neutral;
}

// Case is folded but spaces are kept: "Draft" gives warn, "draft " with a trailing space falls
// through to neutral.
BadgeVariant quotationStatusVariant(const QString& status)
{
    const QString s = status.toLower();
    if (s == QLatin1String("accepted"))
        return BadgeVariant::green;
    if (s == QLatin1String("draft"))
        return BadgeVariant::warn;
    if (s == QLatin1String("rejected") || s == QLatin1String("expired"))
        return BadgeVariant::red;
    if (s == QLatin1String("sent"))
        return BadgeVariant::blue;
    return BadgeVariant::neutral;
}

BadgeVariant deliveryNoteStatusVariant(const QString& status)
{
    const QString s = status.toLower();
    if (s == QLatin1String("delivered"))
        return BadgeVariant::green;
    if (s == QLatin1String("pending"))
        return BadgeVariant::warn;
    if (s == QLatin1String("cancelled"))
        return BadgeVariant::red;
    if (s == QLatin1String("in_transit"))
        return BadgeVariant::blue;
    return BadgeVariant::neutral;
}

} // namespace orv::sales

/*
 * Stateless text helpers for a stock movement: they choose which branch code to show, shorten a
 * timestamp to its date and word the count and empty lines.
 */
#include "screens/inventory/movements_rules.h"

#include <QDateTime>
#include <QLocale>

namespace orv::inventory {

QString fromText(const ApiStockMovement& m) { return m.fromBhfId.isEmpty() ? m.fromEtimsBranchId : m.fromBhfId; }

QString toText(const ApiStockMovement& m) { return m.toBhfId.isEmpty() ? m.toEtimsBranchId : m.toBhfId; }

QString movementDateText(const std::optional<QString>& createdAt)
{
    if (!createdAt || createdAt->trimmed().isEmpty())
        return QStringLiteral("—");
    // Parsing goes from strict to loose: ISO with milliseconds, plain ISO, then the first ten
    // characters alone. "2024-03-05T23:30:00Z" gives "5 Mar 2024" in whatever time zone the
    // program runs.
    const QString text = createdAt->trimmed();
    QDate date;
    // The date part as written: an offset or "Z" is kept, never turned into local time.
    if (const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs); at.isValid())
        date = at.date();
    else if (const QDateTime plain = QDateTime::fromString(text, Qt::ISODate); plain.isValid())
        date = plain.date();
    else
        date = QDate::fromString(text.left(10), Qt::ISODate);
    // Returns the untrimmed original, not the trimmed copy used for parsing.
    if (!date.isValid())
        return *createdAt;
    // The C locale keeps the month names English whatever the system's language.
    return QLocale::c().toString(date, QStringLiteral("d MMM yyyy"));
}

QString movementCountText(std::int64_t count) { return QString::number(count) + QStringLiteral(" movements"); }

QString movementEmptyText(const QString& appliedSearch)
{
    if (appliedSearch.isEmpty())
        return QStringLiteral("No stock movements yet.");
    return QStringLiteral("No movements match \"") + appliedSearch + QLatin1Char('"');
}

} // namespace orv::inventory

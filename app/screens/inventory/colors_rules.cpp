/*
 * Plain functions without shared state: one parses a stored code into a paintable colour, the
 * others word the list's texts and build the JSON of a save. The parser works on a copy of its
 * text and leaves the caller's untouched.
 */
#include "screens/inventory/colors_rules.h"

#include "services/api_exception.h"

namespace orv::inventory {

QColor tableSwatchColor(const QString& hex)
{
    QString digits = hex;
    digits.remove(QLatin1Char('#'));
    if (digits.size() < 6)
        digits = QString(6 - digits.size(), QLatin1Char('0')) + digits;
    // Eight digits such as "80112233" become "FF80112233"; the leading FF is then shifted out of
    // the 32 bits and 80 remains as the alpha.
    digits.prepend(QStringLiteral("FF"));
    quint32 argb = 0;
    for (const QChar c : digits) {
        // The test for codes below 128 is needed because isDigit() also accepts digits of other
        // scripts, for which subtracting '0' gives no digit value.
        const int v = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                      : (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ? c.unicode() - 'a' + 10
                      : (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ? c.unicode() - 'A' + 10
                                                                         : -1;
        if (v < 0)
            return QColor(0x9E, 0x9E, 0x9E);
        argb = (argb << 4) | quint32(v); // only the low 32 bits are kept
    }
    return QColor::fromRgba(argb);
}

QString colorCountText(std::int64_t count) { return QString::number(count) + QStringLiteral(" colors"); }

QString colorEmptyText(const QString& appliedSearch)
{
    if (appliedSearch.isEmpty())
        return QStringLiteral("No colors yet. Add your first color.");
    return QStringLiteral("No colors match \"") + appliedSearch + QLatin1Char('"');
}

Json colorBody(const QString& name, const QString& hex)
{
    Json out = Json::object();
    out["name"] = name.trimmed().toStdString();
    out["hex_code"] = hex.trimmed().toStdString();
    return out;
}

QString colorFailureText(const std::exception_ptr& failure)
{
    return apiMessageOr(failure, kColorFailed);
}

} // namespace orv::inventory

/*
 * Turns field texts into numbers, with a fallback for text that does not parse, and numbers back
 * into text.
 */
#include "widgets/line_values.h"

#include "core/decimal.h"

#include <cmath>

namespace orv {

double lineQty(QStringView text) { return decimal::parse(text).value_or(1.0); }

double lineAmount(QStringView text) { return decimal::parse(text).value_or(0.0); }

QString formatQty(double quantity)
{
    // The bound keeps the cast within long long; larger or non-finite values go to fixed2().
    if (std::isfinite(quantity) && quantity == std::trunc(quantity) && std::abs(quantity) < 1e15)
        return QString::number(static_cast<long long>(quantity));
    return fixed2(quantity);
}

QString fixed2(double value)
{
    QString s = QString::number(value, 'f', 2);
    // A value such as -0.001 rounds to "-0.00".
    if (s == QLatin1String("-0.00"))
        s = QStringLiteral("0.00");
    return s;
}

} // namespace orv

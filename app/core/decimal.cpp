#include "core/decimal.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace orv::decimal {

namespace {

constexpr int kMaxWholeDigits = 15;

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

std::optional<double> parse(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && t[i] == u'-')
        ++i;
    qsizetype whole = 0;
    while (i < t.size() && isAsciiDigit(t[i])) {
        ++i;
        ++whole;
    }
    qsizetype fraction = 0;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && isAsciiDigit(t[i])) {
            ++i;
            ++fraction;
        }
    }
    if (i != t.size() || whole + fraction == 0 || whole > kMaxWholeDigits)
        return std::nullopt;
    // The text is plain ASCII digits by now; the C locale reads it with correct rounding.
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value == 0.0 ? 0.0 : value; // no "-0"
}

std::optional<std::int64_t> toCents(double amount)
{
    if (!std::isfinite(amount))
        return std::nullopt;
    const double cents = std::round(amount * 100.0);
    // Beyond 2^53 cents are no longer exact, far past any till amount.
    if (std::fabs(cents) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<std::int64_t>(cents);
}

double fromCents(std::int64_t cents) { return double(cents) / 100.0; }

} // namespace orv::decimal

#include "core/decimal.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <limits>

namespace orv::decimal {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Where the parts of "[-]digits[.digits]" lie in a trimmed text; nothing for any other text.
struct Parts {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

std::optional<Parts> split(QStringView t)
{
    Parts p;
    qsizetype i = 0;
    if (i < t.size() && t[i] == u'-') {
        p.negative = true;
        ++i;
    }
    const qsizetype wholeStart = i;
    while (i < t.size() && isAsciiDigit(t[i]))
        ++i;
    p.whole = t.sliced(wholeStart, i - wholeStart);
    if (i < t.size() && t[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < t.size() && isAsciiDigit(t[i]))
            ++i;
        p.fraction = t.sliced(fractionStart, i - fractionStart);
    }
    if (i != t.size() || p.whole.size() + p.fraction.size() == 0 || p.whole.size() > kMaxWholeDigits)
        return std::nullopt;
    return p;
}

} // namespace

std::optional<double> parse(QStringView text)
{
    const QStringView t = text.trimmed();
    if (!split(t))
        return std::nullopt;
    // The text is plain ASCII digits by now; the C locale reads it with correct rounding.
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value == 0.0 ? 0.0 : value; // no "-0"
}

std::optional<std::int64_t> parseCents(QStringView text)
{
    const std::optional<Parts> p = split(text.trimmed());
    if (!p)
        return std::nullopt;
    // At most 15 whole digits and two more: 17 digits, far inside 64 bits.
    std::int64_t cents = 0;
    for (const QChar c : p->whole)
        cents = cents * 10 + (c.unicode() - u'0');
    for (int i = 0; i < 2; ++i)
        cents = cents * 10 + (i < p->fraction.size() ? p->fraction[i].unicode() - u'0' : 0);
    if (p->fraction.size() > 2 && p->fraction[2] >= u'5')
        ++cents;
    return p->negative ? -cents : cents;
}

std::optional<std::int64_t> parseWhole(QStringView text, int maxDigits)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<std::int64_t> toCents(double amount)
{
    if (!std::isfinite(amount))
        return std::nullopt;
    const double cents = std::round(amount * 100.0);
    // Beyond 2^53 cents are no longer exact; typed amounts are read with parseCents instead.
    if (std::fabs(cents) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<std::int64_t>(cents);
}

std::optional<std::int64_t> addCents(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

double fromCents(std::int64_t cents) { return double(cents) / 100.0; }

} // namespace orv::decimal

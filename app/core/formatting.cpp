/*
 * Turns numbers, whole cents and dates into display text. Amounts held as double are rounded and
 * grouped by groupedDecimal2, and the money functions add a prefix to its result, so kMissing has
 * to pass through them unprefixed; whole cents skip double altogether. DateTime values go to local
 * time first, except in asParsed, which uses the fields as held. A stamp's received text is looked
 * for before any field is read, since it replaces the whole pattern.
 */
#include "core/formatting.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace orv::format {

namespace {

// Puts the minus before the symbol: -1234.5 with "Ksh " gives "-Ksh 1,234.50". The kMissing test
// comes first so that a value that is not finite shows no symbol.
QString withSymbol(const QString& symbol, double value)
{
    QString digits = groupedDecimal2(value);
    if (digits == kMissing)
        return kMissing;
    if (digits.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + symbol + digits.mid(1);
    return symbol + digits;
}

QString twoDigits(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// "1234567.50" with its thousands grouped.
QString groupedPlain(const QString& plain)
{
    // Both callers pass a text with a point, which this needs: the whole part is cut there and the
    // decimals are put back unchanged.
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString whole = plain.left(point);
    QString grouped;
    grouped.reserve(whole.size() + whole.size() / 3 + 4);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 1234567 that is at i =
        // 1 with six left and at i = 4 with three left.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += whole[i];
    }
    return grouped + plain.mid(point);
}

} // namespace

QString groupedDecimal2(double value)
{
    if (!std::isfinite(value))
        return kMissing;
    // %.2f rounds the exact binary value; large enough for any finite double.
    char buf[400];
    // 2.675 is stored just below that value and gives 2.67. The sign is left out here because only
    // the rounded text tells whether it should show.
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(value));
    const QString plain = QString::fromLatin1(buf);
    const QString grouped = groupedPlain(plain);
    // -0.004 has become 0.00 by now and loses its minus; -0.006 has become 0.01 and keeps it.
    const bool negative = std::signbit(value) && plain != QLatin1String("0.00");
    return negative ? QLatin1Char('-') + grouped : grouped;
}

QString wholeNumber(double value)
{
    if (!std::isfinite(value))
        return kMissing;
    double whole = std::round(value);
    if (whole == 0)
        whole = 0; // drops the sign of -0
    return QString::number(whole, 'f', 0);
}

QString groupedWhole(double value)
{
    const QString plain = wholeNumber(value);
    if (plain == kMissing)
        return kMissing;
    // The sign is set aside before counting, or -123 would count as four characters and come out
    // as "-,123".
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = negative ? plain.mid(1) : plain;
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits[i];
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

QString percent1(double value)
{
    if (!std::isfinite(value))
        return kMissing;
    // Rounded as printf rounds; a value that rounds to zero shows no sign.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    QString text = QString::fromLatin1(buf);
    // The sign goes through printf here, so -0.04 arrives as "-0.0" and is replaced whole.
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text + QLatin1Char('%');
}

QString money(double value) { return withSymbol(QStringLiteral("Ksh "), value); }
QString money(std::optional<double> value) { return value ? money(*value) : kMissing; }
QString moneyCents(std::int64_t cents)
{
    // Unsigned, so the most negative value has a magnitude too.
    const std::uint64_t magnitude = cents < 0 ? 0 - std::uint64_t(cents) : std::uint64_t(cents);
    // The remainder is padded because 5 cents would otherwise read 0.5 instead of 0.05. -123456
    // splits into 1234 and 56 and ends as "-Ksh 1,234.56".
    const QString plain = QString::number(magnitude / 100) + QLatin1Char('.') +
                          QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
    return (cents < 0 ? QStringLiteral("-Ksh ") : QStringLiteral("Ksh ")) + groupedPlain(plain);
}
// The minus stays with the digits here, after the prefix.
QString kes(double value)
{
    const QString digits = groupedDecimal2(value);
    return digits == kMissing ? kMissing : QStringLiteral("KES ") + digits;
}
QString kes(std::optional<double> value) { return value ? kes(*value) : kMissing; }
QString receiptMoney(double value) { return withSymbol(QStringLiteral("KSh "), value); }
QString receiptMoney(std::optional<double> value) { return value ? receiptMoney(*value) : kMissing; }

QString firstCharacterUpper(const QString& text)
{
    // A character outside the basic plane takes two units, and cutting between them would leave
    // half a character. For an empty text n is 1 and left returns it empty.
    const qsizetype n = (text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()) ? 2 : 1;
    return text.left(n).toUpper();
}

QString monthAbbrev(int month)
{
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[month - 1]);
}

QString monthName(int month)
{
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[month - 1]);
}

QString longDate(const DateTime& value)
{
    // Has to come before toLocal, which hands such a stamp back unconverted, with a year outside 1
    // to 9999.
    if (value.received())
        return *value.received();
    const DateTime local = value.toLocal();
    return QString::number(local.day()) + QLatin1Char(' ') + monthName(local.month()) + QLatin1Char(' ')
        + QString::number(local.year());
}

QString longDate(const std::optional<DateTime>& value) { return value ? longDate(*value) : kMissing; }

QString date(const QDate& value)
{
    if (!value.isValid())
        return kMissing;
    return QString::number(value.day()) + QLatin1Char(' ') + monthAbbrev(value.month()) + QLatin1Char(' ')
        + QString::number(value.year());
}

QString date(const DateTime& value)
{
    if (value.received())
        return *value.received();
    const DateTime local = value.toLocal();
    return QString::number(local.day()) + QLatin1Char(' ') + monthAbbrev(local.month()) + QLatin1Char(' ')
        + QString::number(local.year());
}

QString date(const std::optional<DateTime>& value) { return value ? date(*value) : kMissing; }

QString date(const std::optional<DateTime>& value, const std::optional<QString>& received)
{
    if (value)
        return date(*value);
    // Blankness is tested on a trimmed copy, but the text is returned with its spaces.
    if (!received || received->trimmed().isEmpty())
        return kMissing;
    return *received;
}

QString dateTime(const DateTime& value)
{
    if (value.received())
        return *value.received();
    // 22:30 UTC on 3 March 2026, in a zone three hours ahead, becomes "4 Mar 2026, 01:30". date
    // converts again, which changes nothing on a value already local.
    const DateTime local = value.toLocal();
    return date(local) + QStringLiteral(", ") + twoDigits(local.hour()) + QLatin1Char(':')
        + twoDigits(local.minute());
}

QString dateTime(const std::optional<DateTime>& value) { return value ? dateTime(*value) : kMissing; }

QString asParsed(const DateTime& value, AsParsed pattern)
{
    if (value.received())
        return *value.received();
    const QString month = monthAbbrev(value.month());
    const QString day = QString::number(value.day());
    const QString year = QString::number(value.year());
    switch (pattern) {
    case AsParsed::DayMonthYear:
        return day + QLatin1Char(' ') + month + QLatin1Char(' ') + year;
    case AsParsed::MonthDayYear:
        return month + QLatin1Char(' ') + day + QStringLiteral(", ") + year;
    case AsParsed::MonthDayYearNewlineTime:
        return month + QLatin1Char(' ') + day + QStringLiteral(", ") + year + QLatin1Char('\n')
            + twoDigits(value.hour()) + QLatin1Char(':') + twoDigits(value.minute());
    }
    return {};
}

QString asParsed(const std::optional<DateTime>& value, AsParsed pattern)
{
    return value ? asParsed(*value, pattern) : kMissing;
}

QString asParsed(const std::optional<QString>& text, AsParsed pattern)
{
    if (!text || text->isEmpty())
        return kMissing;
    const QByteArray utf8 = text->toUtf8();
    // Text that parse refuses, such as 2026-02-30, is shown as it came.
    if (const auto parsed = DateTime::parse(std::string_view(utf8.constData(), size_t(utf8.size()))))
        return asParsed(*parsed, pattern);
    return *text;
}

QString shortestNumber(double value)
{
    if (!std::isfinite(value))
        return kMissing;
    // Also catches -0, which compares equal to 0.
    if (value == 0)
        return QStringLiteral("0");
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace orv::format

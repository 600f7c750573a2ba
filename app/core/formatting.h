#pragma once
// Display formatting of money and dates. Locale-independent on purpose: the shop's figures and
// month names read the same whatever the machine's regional settings are.
#include "core/date_time.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace orv::format {

// Shown wherever a value is missing.
inline const QString kMissing = QStringLiteral("\u2014");

// "1,234,567.50": two decimals, thousands grouped with commas, a leading "-" for negatives.
// A value that rounds to zero is never negative; NaN and infinities give kMissing.
QString groupedDecimal2(double value);

// A number with no decimals, halves rounded away from zero ("16.5" → "17", "-2.5" → "-3");
// a value that rounds to zero shows as "0", never "-0". NaN and infinities give kMissing.
QString wholeNumber(double value);

// A whole number grouped with commas, rounded to the nearest like wholeNumber: 12.6 gives "13",
// 1234 "1,234". NaN and infinities give kMissing.
QString groupedWhole(double value);

// A percentage with exactly one decimal and "%": 25 gives "25.0%", 150 "150.0%" (not clamped).
// NaN and infinities give kMissing.
QString percent1(double value);

// The screens' money format: "Ksh 1,234.50".
QString money(double value);
QString money(std::optional<double> value);
// The same from whole cents, exact however large the amount ("Ksh 999,999,999,999,999.99").
QString moneyCents(std::int64_t cents);
// Reports and order details: "KES 1,234.50", a negative amount as "KES -1,234.50".
QString kes(double value);
QString kes(std::optional<double> value);
// The receipt: "KSh 1,234.50".
QString receiptMoney(double value);
QString receiptMoney(std::optional<double> value);

// The first character of text in upper case, a whole surrogate pair when it starts with one;
// empty for an empty text.
QString firstCharacterUpper(const QString& text);

// English month abbreviation for 1..12 ("Jan" ... "Dec"), empty otherwise.
QString monthAbbrev(int month);

// English month name for 1..12 ("January" ... "December"), empty otherwise.
QString monthName(int month);

// "d MMM yyyy", e.g. "3 Mar 2026". A DateTime is first converted to local time. Here and below,
// a stamp kept as received (DateTime::received) shows that text.
QString date(const DateTime& value);
QString date(const std::optional<DateTime>& value);
QString date(const QDate& value); // date-only values ("yyyy-MM-dd" on the wire)
// A date read leniently beside the text it was read from: "d MMM yyyy" when it parsed, else the
// text as received; kMissing when there was none or it was blank.
QString date(const std::optional<DateTime>& value, const std::optional<QString>& received);
// "d MMMM yyyy", e.g. "3 March 2026", in local time.
QString longDate(const DateTime& value);
QString longDate(const std::optional<DateTime>& value);
// "d MMM yyyy, HH:mm", e.g. "3 Mar 2026, 09:05", in local time.
QString dateTime(const DateTime& value);
QString dateTime(const std::optional<DateTime>& value);

// Times as the server wrote them: no conversion to local time (the inventory lists).
enum class AsParsed {
    DayMonthYear,            // "3 Mar 2026"
    MonthDayYear,            // "Mar 3, 2026"
    MonthDayYearNewlineTime, // "Mar 3, 2026\n09:05"
};
QString asParsed(const DateTime& value, AsParsed pattern);
QString asParsed(const std::optional<DateTime>& value, AsParsed pattern);
// A timestamp kept as text: the pattern when it parses, else the text as received; kMissing
// when it is absent or empty, so no list ever shows a made-up date.
QString asParsed(const std::optional<QString>& text, AsParsed pattern);

// The shortest decimal text that reads back as the same number: 5 gives "5", 2.5 "2.5",
// 0.1 "0.1"; never an exponent. NaN and infinities give kMissing; -0 gives "0".
QString shortestNumber(double value);

} // namespace orv::format

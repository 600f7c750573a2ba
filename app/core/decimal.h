#pragma once
// Amounts typed by people: one strict, locale-free reading of a decimal number, and whole cents
// for comparing and subtracting money without binary fractions getting in the way.
#include <QStringView>

#include <cstdint>
#include <optional>

namespace orv::decimal {

// Reads "[-]digits[.digits]" (a leading or trailing point alone is allowed: ".5", "5."), with
// surrounding white space ignored. No grouping, no exponent, no hex, no inf or nan, no locale
// separators; at most 15 digits before the point. Anything else gives nothing.
std::optional<double> parse(QStringView text);

// The amount in whole cents, rounded half away from zero; nothing for a value that is not finite
// or does not fit.
std::optional<std::int64_t> toCents(double amount);

// Cents back to an amount, for sending and showing.
double fromCents(std::int64_t cents);

} // namespace orv::decimal

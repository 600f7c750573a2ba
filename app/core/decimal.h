#pragma once
// Amounts typed by people: one strict, locale-free reading of a decimal number, and whole cents
// for comparing and subtracting money without binary fractions getting in the way.
#include <QStringView>

#include <cstdint>
#include <optional>

namespace orv::decimal {

// The most digits a typed amount or quantity has before its point: the cents of any such amount
// fit 64 bits with room to add many of them.
inline constexpr int kMaxWholeDigits = 15;

// Reads "[-]digits[.digits]" (a leading or trailing point alone is allowed: ".5", "5."), with
// surrounding white space ignored. No grouping, no exponent, no hex, no inf or nan, no locale
// separators; at most kMaxWholeDigits digits before the point. Anything else gives nothing.
std::optional<double> parse(QStringView text);

// The text parse reads, straight into whole cents with no binary fraction on the way: a third
// decimal rounds half away from zero (0.005 is 1 cent, -0.125 is -13). Nothing where parse gives
// nothing.
std::optional<std::int64_t> parseCents(QStringView text);

// A whole number typed as ASCII digits only (no sign, blank, point or grouping) of at most
// maxDigits digits that fits 64 bits; anything else gives nothing.
std::optional<std::int64_t> parseWhole(QStringView text, int maxDigits = kMaxWholeDigits);

// The amount in whole cents, rounded half away from zero; nothing for a value that is not finite
// or does not fit.
std::optional<std::int64_t> toCents(double amount);

// a + b in cents; nothing when the sum does not fit 64 bits.
std::optional<std::int64_t> addCents(std::int64_t a, std::int64_t b);

// Cents back to an amount, for sending and showing.
double fromCents(std::int64_t cents);

} // namespace orv::decimal

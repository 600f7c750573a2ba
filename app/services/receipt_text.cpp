/*
 * Prepares receipt text for the PDF's single-byte fonts and formats quantities. toWinAnsi composes
 * the text, drops invisible characters, then maps each remaining code point to exactly one byte.
 * The functions share only a constant table, so they keep no state between calls.
 */
#include "core/formatting.h"
#include "services/receipt_document.h"

#include <cmath>

namespace orv::receipt_text {
namespace {

// Code points of the WinAnsi bytes 0x80..0x9F (0 where the byte is unassigned).
constexpr char32_t kWinAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool isDropped(char32_t cp)
{
    // Runs before the Latin-1 copy, so the soft hyphen U+00AD, a format character, is dropped too.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
        return true;
    const auto category = QChar::category(cp);
    return category == QChar::Other_Format || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

} // namespace

std::string toWinAnsi(const QString& text)
{
    // Composing turns "e" plus U+0301 into U+00E9, one byte instead of "e?".
    const QString composed = text.normalized(QString::NormalizationForm_C);
    std::string out;
    out.reserve(std::size_t(composed.size()));
    for (char32_t cp : composed.toUcs4()) {
        if (isDropped(cp))
            continue;
        if (cp < 0x7F || (cp >= 0xA0 && cp <= 0xFF)) {
            out.push_back(char(cp));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (kWinAnsiHigh[i] == cp) {
                // The index gives the byte: U+2014 is entry 23, hence 0x97.
                mapped = char(0x80 + i);
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}

QString quantity(double value)
{
    // The bound keeps the cast within long long; NaN and infinity take the other path.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return format::groupedDecimal2(value);
}

} // namespace orv::receipt_text

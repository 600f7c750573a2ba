/*
 * Turns command-line texts into bounded UTF-8 by two routes. UTF-16 text is measured by
 * utf16CutLength, then its surrogate pairs are joined and re-encoded; text that is already UTF-8
 * is only checked and counted in UTF-16 units, then copied. Both stop at the same limit, and a
 * fault beyond the cut does not matter.
 */
#include "text_conversion.h"

#include <cstdint>

namespace orv::host {

namespace {

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Expects a code point already checked by the caller. U+20AC takes the three-byte branch and gives
// E2 82 AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point of strict UTF-8 at text[i] (no overlong forms, no surrogates, nothing
// past U+10FFFF); advances i. Gives false for anything else.
bool decodeUtf8(const unsigned char* text, std::size_t& i, char32_t& cp)
{
    const unsigned char lead = text[i];
    int extra = 0;
    // The smallest value that needs this many bytes; C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = text[i + k]; // a terminating zero fails the test below
        if ((next & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    // Moved only on success, so a refused sequence leaves i at its lead byte.
    i += extra + 1;
    return true;
}

} // namespace

std::size_t utf16CutLength(const char16_t* text)
{
    std::size_t length = 0;
    // The limit is tested first. If it stops the loop, no zero was met yet, so text[length] can
    // still be read below.
    while (length < kMaxArgumentUnits && text[length] != 0)
        ++length;
    // A pair across the cut goes whole with the rest.
    if (length == kMaxArgumentUnits && isHighSurrogate(text[length - 1]) && isLowSurrogate(text[length]))
        --length;
    return length;
}

std::string wideToUtf8(const char16_t* text)
{
    if (!text)
        return {};
    const std::size_t length = utf16CutLength(text);
    std::string out;
    // A lower bound: each unit kept yields at least one byte, and a pair yields four.
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        char32_t unit = text[i];
        if (isHighSurrogate(unit)) {
            if (i + 1 >= length || !isLowSurrogate(text[i + 1]))
                return {};
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isLowSurrogate(unit)) {
            return {};
        }
        appendUtf8(out, unit);
    }
    return out;
}

std::string argumentText(const char* text)
{
    if (!text)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    std::size_t units = 0;
    // Like the UTF-16 path: cut first, then only what is kept has to convert.
    while (bytes[i] != 0 && units < kMaxArgumentUnits) {
        // Where this code point begins, so one that overshoots can be left out whole: at 32766
        // units a pair fits, at 32767 it does not.
        const std::size_t start = i;
        char32_t cp = 0;
        if (!decodeUtf8(bytes, i, cp))
            return {};
        units += cp >= 0x10000 ? 2 : 1;
        if (units > kMaxArgumentUnits)
            return std::string(text, start);
    }
    return std::string(text, i);
}

std::vector<std::string> entryArguments(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    // An argument that fails to convert stays as an empty text, so later ones keep their
    // positions.
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argumentText(argv[i]));
    return arguments;
}

} // namespace orv::host

/*
 * Holds the conversions to two rules: text with an unpaired surrogate half converts to an empty
 * string as a whole, and long text is cut at kMaxArgumentUnits UTF-16 units without splitting a
 * pair. wideCases() builds the table anew on each call, with repeated() supplying the long inputs.
 * A test loops over the cases and hands each result to sameText(), whose message shows only the
 * bytes around the first difference. The functions are inline so that several test files can
 * include this header.
 */
#pragma once
// UTF-16 inputs and the UTF-8 each must give: the portable conversion and the Windows one
// are held to the same table.
#include "text_conversion.h"

#include <cstdio>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::host::test {

// Compares texts without printing tens of thousands of characters when they differ (a slow
// console under wine would take minutes).
inline ::testing::AssertionResult sameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // Stops at the first differing byte or at the end of the shorter text. For "abc" against "abd"
    // it stops at 2 and shows [63 ] vs [64 ]; when one text is the start of the other, the shorter
    // side shows empty brackets.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    auto around = [at](const std::string& text) {
        std::string shown;
        for (std::size_t i = at; i < text.size() && i < at + 8; ++i) {
            // Two digits, a space and the terminator need four of the five characters. Without the
            // cast, a negative char such as 0xc3 would be widened with its sign and print as
            // ffffffc3.
            char hex[5];
            std::snprintf(hex, sizeof(hex), "%02x ", static_cast<unsigned char>(text[i]));
            shown += hex;
        }
        return shown;
    };
    return ::testing::AssertionFailure() << "got " << actual.size() << " bytes, expected " << expected.size()
                                         << "; first difference at " << at << ": [" << around(actual) << "] vs ["
                                         << around(expected) << "]";
}

inline std::u16string repeated(std::size_t n, char16_t unit) { return std::u16string(n, unit); }

struct WideCase {
    const char* name;
    std::u16string input;
    std::string expected;
};

inline std::vector<WideCase> wideCases()
{
    const std::u16string emoji = u"\U0001F600";
    // The literal with the lone high half is written in two pieces because \x takes in every hex
    // digit that follows, and b is one. In the cut cases the emoji counts as two units but gives
    // four bytes: starting at limit - 1 it would be split and is dropped, starting at limit - 2 it
    // just fits.
    return {
        {"empty", u"", ""},
        {"ascii", u"-style", "-style"},
        {"two-byte and three-byte", u"Caf\u00e9 \u20ac", "Caf\xc3\xa9 \xe2\x82\xac"},
        {"emoji", u"a" + emoji, "a\xf0\x9f\x98\x80"},
        {"lone high half", u"a\xd83d" u"b", ""},
        {"lone low half", u"a\xde00", ""},
        {"high half at the end", u"ab\xd83d", ""},
        {"halves swapped", u"\xde00\xd83d", ""},
        {"40000 units are cut", repeated(40000, u'a'), std::string(kMaxArgumentUnits, 'a')},
        {"exactly the limit", repeated(kMaxArgumentUnits, u'b'), std::string(kMaxArgumentUnits, 'b')},
        {"a pair across the cut goes whole", repeated(kMaxArgumentUnits - 1, u'a') + emoji + u"z",
         std::string(kMaxArgumentUnits - 1, 'a')},
        {"a pair that ends at the cut stays", repeated(kMaxArgumentUnits - 2, u'a') + emoji + u"z",
         std::string(kMaxArgumentUnits - 2, 'a') + "\xf0\x9f\x98\x80"},
        {"a lone half past the cut is dropped", repeated(kMaxArgumentUnits, u'a') + u"\xd83d",
         std::string(kMaxArgumentUnits, 'a')},
    };
}

} // namespace orv::host::test

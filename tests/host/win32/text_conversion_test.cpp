// Windows' own conversion and command-line split, against the portable table.
#include "wide_cases.h"
#include "win32_host_platform.h"

#include <gtest/gtest.h>

using namespace orv::host;

namespace {

// Both character types are 16 bits wide on Windows, so the text is reinterpreted without a copy.
// The pointer is valid only while text lives, so a caller must not pass a temporary whose result
// it keeps.
const wchar_t* asWide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

TEST(Win32TextConversion, WideToUtf8MatchesThePortableConversion)
{
    EXPECT_EQ(WideToUtf8(nullptr), "");
    // Each case is checked against the table and then directly against the portable function, so a
    // disagreement between the two conversions is reported as such.
    for (const test::WideCase& c : test::wideCases()) {
        EXPECT_TRUE(test::sameText(WideToUtf8(asWide(c.input)), c.expected)) << c.name;
        EXPECT_TRUE(test::sameText(WideToUtf8(asWide(c.input)), wideToUtf8(c.input.c_str()))) << c.name;
    }
}

TEST(Win32TextConversion, CommandLineSplitsLikeWindows)
{
    const std::wstring longArgument(40000, L'x');
    // The program name is dropped, an empty quoted argument is kept and \" gives a plain quote. An
    // unpaired surrogate empties only its own argument, so "b" still arrives, and the length limit
    // likewise applies to each argument rather than to the whole line.
    const std::pair<std::wstring, std::vector<std::string>> cases[] = {
        {L"orvanta_erp_desktop.exe", {}},
        {L"orvanta_erp_desktop.exe -style fusion", {"-style", "fusion"}},
        {L"\"C:\\Program Files\\Orvanta\\orvanta_erp_desktop.exe\" \"two words\" last", {"two words", "last"}},
        {L"app.exe \"\" after", {"", "after"}},
        {L"app.exe say\\\"hi\\\"", {"say\"hi\""}},
        {L"app.exe Caf\u00e9 \U0001F600", {"Caf\xc3\xa9", "\xf0\x9f\x98\x80"}},
        {std::wstring(L"app.exe a\xd83d b"), {"", "b"}},
        {L"app.exe " + longArgument, {std::string(kMaxArgumentUnits, 'x')}},
    };
    for (const auto& [line, expected] : cases) {
        const std::vector<std::string> got = EntryArgumentsFromCommandLine(line.c_str());
        // Only the first 60 units label a failure, since one of the lines is over 40000 units
        // long.
        const std::string shown = WideToUtf8(line.substr(0, 60).c_str());
        // This has to be fatal, because the loop below indexes expected by the size of got.
        ASSERT_EQ(got.size(), expected.size()) << shown;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(test::sameText(got[i], expected[i])) << shown << " #" << i;
    }
}

TEST(Win32TextConversion, Utf8ToWideForTitles)
{
    EXPECT_EQ(Utf8ToWide("orvanta_erp_desktop"), L"orvanta_erp_desktop");
    EXPECT_EQ(Utf8ToWide("Caf\xc3\xa9"), L"Caf\u00e9");
    EXPECT_EQ(Utf8ToWide(""), L"");
    // The byte 0xff cannot occur in UTF-8, and it empties the whole result rather than just its
    // own place.
    EXPECT_EQ(Utf8ToWide("bad\xff"), L"");
}

} // namespace

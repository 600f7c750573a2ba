#include "core/decimal.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>
#include <optional>

using namespace orv;

namespace {

struct ParseCase {
    const char* text;
    std::optional<double> expected;
};

class DecimalParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ReadsOnlyPlainDecimals)
{
    const auto& c = GetParam();
    const auto got = decimal::parse(QString::fromUtf8(c.text));
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
    if (c.expected)
        EXPECT_DOUBLE_EQ(*got, *c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalParse,
                         testing::Values(ParseCase{"100", 100.0}, ParseCase{"3.30", 3.3}, ParseCase{"0.5", 0.5},
                                         ParseCase{".5", 0.5}, ParseCase{"5.", 5.0}, ParseCase{"  250.75 ", 250.75},
                                         ParseCase{"-12.5", -12.5}, ParseCase{"-0", 0.0}, ParseCase{"007", 7.0},
                                         ParseCase{"999999999999999", 999999999999999.0},
                                         // Refused: empty, signs alone, locale and grouping marks.
                                         ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                                         ParseCase{"-", std::nullopt}, ParseCase{".", std::nullopt},
                                         ParseCase{"+5", std::nullopt}, ParseCase{"1,000", std::nullopt},
                                         ParseCase{"12,5", std::nullopt}, ParseCase{"1 000", std::nullopt},
                                         ParseCase{"1.2.3", std::nullopt},
                                         // Refused: the forms a general number reader would take.
                                         ParseCase{"1e3", std::nullopt}, ParseCase{"1E-2", std::nullopt},
                                         ParseCase{"0x10", std::nullopt}, ParseCase{"inf", std::nullopt},
                                         ParseCase{"-Infinity", std::nullopt}, ParseCase{"nan", std::nullopt},
                                         ParseCase{"NaN", std::nullopt}, ParseCase{"abc", std::nullopt},
                                         ParseCase{"12abc", std::nullopt}, ParseCase{"\xd9\xa1\xd9\xa2", std::nullopt},
                                         ParseCase{"1000000000000000", std::nullopt}));

TEST(DecimalCents, RoundsToWholeCentsSoBinaryFractionsCompareEqual)
{
    EXPECT_EQ(decimal::toCents(1.1 * 3), 330); // 3.3000000000000003
    EXPECT_EQ(decimal::toCents(*decimal::parse(u"3.30")), 330);
    EXPECT_EQ(decimal::toCents(0.1 + 0.2), 30);
    EXPECT_EQ(decimal::toCents(-2.5), -250);
    EXPECT_EQ(decimal::toCents(0.005), 1); // half a cent rounds away from zero
    EXPECT_EQ(decimal::toCents(19.99 * 3), 5997);
}

TEST(DecimalCents, RefusesValuesWithoutWholeCents)
{
    EXPECT_FALSE(decimal::toCents(std::nan("")));
    EXPECT_FALSE(decimal::toCents(INFINITY));
    EXPECT_FALSE(decimal::toCents(1e300));
}

TEST(DecimalCents, TextIsReadStraightIntoCents)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> cents;
    } cases[] = {
        {"0.01", 1},
        {"100000000000000", 10000000000000000}, // past 2^53 cents, still exact
        {"999999999999999.99", 99999999999999999},
        {"999999999999999.995", 100000000000000000},
        {"100000000000000.01", 10000000000000001},
        {" 3.30 ", 330},
        {"5.", 500},
        {".5", 50},
        {"0.005", 1}, // half a cent rounds away from zero, as toCents does
        {"0.0049999", 0},
        {"-0.125", -13},
        {"-12.5", -1250},
        {"-0", 0},
        {"0.1234", 12},
        // Refused as parse refuses them.
        {"1000000000000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"+5", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decimal::parseCents(QString::fromUtf8(c.text)), c.cents) << c.text;
    // The doubles parse gives and the cents agree wherever doubles are exact to the cent.
    for (const char* text : {"19.99", "0.1", "12345678.91", "-2.5"})
        EXPECT_EQ(decimal::parseCents(QString::fromUtf8(text)), decimal::toCents(*decimal::parse(QString::fromUtf8(text))))
            << text;
}

TEST(DecimalWhole, DigitsOnlyWithinTheirLimitAnd64Bits)
{
    const struct {
        const char* text;
        int maxDigits;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 15, 0},
        {"007", 15, 7},
        {"999999999999999", 15, 999999999999999},
        {"1000000000000000", 15, std::nullopt}, // a sixteenth digit
        {"9223372036854775807", 19, 9223372036854775807},
        {"9223372036854775808", 19, std::nullopt}, // past 64 bits
        {"12345678901234567890", 20, std::nullopt},
        {"", 15, std::nullopt},
        {"-5", 15, std::nullopt},
        {"+5", 15, std::nullopt},
        {" 5", 15, std::nullopt},
        {"5 ", 15, std::nullopt},
        {"1.0", 15, std::nullopt},
        {"1,000", 15, std::nullopt},
        {"\xd9\xa1", 15, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decimal::parseWhole(QString::fromUtf8(c.text), c.maxDigits), c.value) << c.text;
}

TEST(DecimalCents, SumsThatDoNotFitGiveNothing)
{
    EXPECT_EQ(decimal::addCents(99999999999999999, 99999999999999999), 199999999999999998);
    EXPECT_EQ(decimal::addCents(-5, 3), -2);
    EXPECT_EQ(decimal::addCents(std::numeric_limits<std::int64_t>::max(), 1), std::nullopt);
    EXPECT_EQ(decimal::addCents(std::numeric_limits<std::int64_t>::min(), -1), std::nullopt);
}

TEST(DecimalCents, BackToAmounts)
{
    EXPECT_DOUBLE_EQ(decimal::fromCents(330), 3.3);
    EXPECT_DOUBLE_EQ(decimal::fromCents(0), 0.0);
    EXPECT_DOUBLE_EQ(decimal::fromCents(-5), -0.05);
}

} // namespace

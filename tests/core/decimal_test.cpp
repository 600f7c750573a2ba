#include "core/decimal.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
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

TEST(DecimalCents, BackToAmounts)
{
    EXPECT_DOUBLE_EQ(decimal::fromCents(330), 3.3);
    EXPECT_DOUBLE_EQ(decimal::fromCents(0), 0.0);
    EXPECT_DOUBLE_EQ(decimal::fromCents(-5), -0.05);
}

} // namespace

#include "core/formatting.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

using namespace orv;

namespace {

// Fixed local zone (UTC+3, no daylight saving) and a foreign default locale, so the checks
// also prove that the formats ignore the machine's regional settings.
class FormattingTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qputenv("TZ", "EAT-3");
        tzset();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    static void TearDownTestSuite() { QLocale::setDefault(QLocale::c()); }
};

struct MoneyCase {
    double value;
    const char* grouped;
};

} // namespace

TEST_F(FormattingTest, GroupedTwoDecimals)
{
    const MoneyCase cases[] = {
        {0, "0.00"},
        {5, "5.00"},
        {999.999, "1,000.00"},
        {1234.5, "1,234.50"},
        {100000, "100,000.00"},
        {1234567.891, "1,234,567.89"},
        {-1234.5, "-1,234.50"},
        {-0.001, "0.00"}, // rounds to zero: no minus sign
        {-0.0, "0.00"},
        {0.125, "0.12"},  // exact binary value rounds half to even
        {2.675, "2.67"},  // 2.67499999... in binary
        {1e15, "1,000,000,000,000,000.00"},
        {123.0, "123.00"},
        {1000.0, "1,000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format::groupedDecimal2(c.value).toStdString(), c.grouped) << c.value;
}

TEST_F(FormattingTest, WholeNumbersRoundHalvesAwayFromZero)
{
    const MoneyCase cases[] = {
        {16, "16"},       {16.4, "16"},   {16.5, "17"},   {2.5, "3"},   {0.5, "1"},   {0.4, "0"},
        {0, "0"},         {-0.0, "0"},    {-0.4, "0"},    {-0.5, "-1"}, {-2.5, "-3"}, {-5, "-5"},
        {1e15, "1000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "\u2014"},
        {-std::numeric_limits<double>::infinity(), "\u2014"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format::wholeNumber(c.value), QString::fromUtf8(c.grouped)) << c.value;
}

TEST_F(FormattingTest, CurrencySymbolsAndMissingValues)
{
    EXPECT_EQ(format::money(1234.5), QStringLiteral("Ksh 1,234.50"));
    EXPECT_EQ(format::money(-20.0), QStringLiteral("-Ksh 20.00"));
    EXPECT_EQ(format::kes(1234.5), QStringLiteral("KES 1,234.50"));
    EXPECT_EQ(format::receiptMoney(1234.5), QStringLiteral("KSh 1,234.50"));
    EXPECT_EQ(format::money(std::optional<double>{}), QStringLiteral("\u2014"));
    EXPECT_EQ(format::kes(std::optional<double>{}), QStringLiteral("\u2014"));
    EXPECT_EQ(format::receiptMoney(std::optional<double>{}), QStringLiteral("\u2014"));
    EXPECT_EQ(format::money(std::optional<double>{0.0}), QStringLiteral("Ksh 0.00"));
    EXPECT_EQ(format::money(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("\u2014"));
    EXPECT_EQ(format::money(std::numeric_limits<double>::infinity()), QStringLiteral("\u2014"));
    // The largest finite value still formats in full instead of overflowing a buffer.
    const QString huge = format::money(std::numeric_limits<double>::max());
    EXPECT_TRUE(huge.startsWith(QStringLiteral("Ksh 179,769,313,486,231,570,")));
    EXPECT_TRUE(huge.endsWith(QStringLiteral(".00")));
}

TEST_F(FormattingTest, MoneyFromCentsIsExactHoweverLarge)
{
    const struct {
        std::int64_t cents;
        const char* text;
    } cases[] = {
        {0, "Ksh 0.00"},
        {5, "Ksh 0.05"},
        {123450, "Ksh 1,234.50"},
        {-2000, "-Ksh 20.00"},
        {99999999999999999, "Ksh 999,999,999,999,999.99"}, // past what a double holds to the cent
        {std::numeric_limits<std::int64_t>::min(), "-Ksh 92,233,720,368,547,758.08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format::moneyCents(c.cents).toStdString(), c.text) << c.cents;
}

TEST_F(FormattingTest, ReportFiguresAmountsWholeNumbersAndPercentages)
{
    const struct {
        QString (*format)(double);
        double value;
        const char* shown;
    } cases[] = {
        {format::kes, 1234.5, "KES 1,234.50"},
        {format::kes, -1234.5, "KES -1,234.50"},
        {format::kes, 2500, "KES 2,500.00"},
        {format::kes, -0.001, "KES 0.00"},
        {format::kes, std::numeric_limits<double>::quiet_NaN(), "\u2014"},
        {format::groupedWhole, 12.6, "13"},
        {format::groupedWhole, 12.4, "12"},
        {format::groupedWhole, 1234, "1,234"},
        {format::groupedWhole, 1234567.5, "1,234,568"},
        {format::groupedWhole, -1234, "-1,234"},
        {format::groupedWhole, -0.2, "0"},
        {format::groupedWhole, 999, "999"},
        {format::groupedWhole, std::numeric_limits<double>::infinity(), "\u2014"},
        {format::percent1, 25, "25.0%"},
        {format::percent1, 150, "150.0%"},
        {format::percent1, 33.333, "33.3%"},
        {format::percent1, 0, "0.0%"},
        {format::percent1, -0.01, "0.0%"},
        {format::percent1, -12.5, "-12.5%"},
        {format::percent1, std::numeric_limits<double>::quiet_NaN(), "\u2014"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format(c.value), QString::fromUtf8(c.shown)) << c.value;
}

TEST_F(FormattingTest, DatesUseEnglishMonthsAndLocalTime)
{
    struct Case {
        DateTime value;
        const char* date;
        const char* dateTime;
    };
    const Case cases[] = {
        {DateTime(2026, 3, 1, 9, 5, 0, 0, false), "1 Mar 2026", "1 Mar 2026, 09:05"},
        {DateTime(2026, 12, 31, 23, 59, 59, 999999, false), "31 Dec 2026", "31 Dec 2026, 23:59"},
        // UTC values are shown in local time (UTC+3): the day can change.
        {DateTime(2026, 1, 31, 22, 30, 0, 0, true), "1 Feb 2026", "1 Feb 2026, 01:30"},
        {DateTime(2025, 5, 15, 0, 0, 0, 0, true), "15 May 2025", "15 May 2025, 03:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format::date(c.value).toStdString(), c.date);
        EXPECT_EQ(format::dateTime(c.value).toStdString(), c.dateTime);
    }
    EXPECT_EQ(format::date(std::optional<DateTime>{}), QStringLiteral("\u2014"));
    EXPECT_EQ(format::dateTime(std::optional<DateTime>{}), QStringLiteral("\u2014"));
    EXPECT_EQ(format::date(QDate(2026, 9, 7)), QStringLiteral("7 Sep 2026"));
    EXPECT_EQ(format::date(QDate()), QStringLiteral("\u2014"));
}

TEST_F(FormattingTest, MonthAbbreviations)
{
    const char* expected[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(format::monthAbbrev(m).toStdString(), expected[m - 1]);
    EXPECT_TRUE(format::monthAbbrev(0).isEmpty());
    EXPECT_TRUE(format::monthAbbrev(13).isEmpty());
}

TEST_F(FormattingTest, TimesAsParsedKeepTheServersClock)
{
    struct Case {
        DateTime value;
        format::AsParsed pattern;
        const char* text;
    };
    using P = format::AsParsed;
    // 22:30 UTC is already the next day at UTC+3; the lists still show the day as written.
    const DateTime lateUtc(2026, 1, 31, 22, 30, 0, 0, true);
    const DateTime morningLocal(2026, 3, 1, 9, 5, 0, 0, false);
    const Case cases[] = {
        {lateUtc, P::DayMonthYear, "31 Jan 2026"},
        {lateUtc, P::MonthDayYear, "Jan 31, 2026"},
        {lateUtc, P::MonthDayYearNewlineTime, "Jan 31, 2026\n22:30"},
        {morningLocal, P::DayMonthYear, "1 Mar 2026"},
        {morningLocal, P::MonthDayYearNewlineTime, "Mar 1, 2026\n09:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format::asParsed(c.value, c.pattern).toStdString(), c.text);
    EXPECT_EQ(format::asParsed(std::optional<DateTime>{}, P::DayMonthYear), format::kMissing);
}

TEST_F(FormattingTest, TimestampTextsAsParsedOrAsReceived)
{
    using P = format::AsParsed;
    const struct {
        std::optional<QString> text;
        const char* shown;
    } cases[] = {
        {QStringLiteral("2026-02-03T23:15:00Z"), "Feb 3, 2026\n23:15"},
        {QStringLiteral("2026-02-03T08:00:00.123456"), "Feb 3, 2026\n08:00"},
        {QStringLiteral("yesterday"), "yesterday"}, // shown as received, never replaced by today
        {QString(), "\u2014"},
        {std::nullopt, "\u2014"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format::asParsed(c.text, P::MonthDayYearNewlineTime), QString::fromUtf8(c.shown))
            << c.text.value_or(QStringLiteral("<absent>")).toStdString();
}

TEST_F(FormattingTest, ShortestNumber)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {5, "5"},      {2.5, "2.5"},   {0.1, "0.1"},         {-3, "-3"},
        {-0.0, "0"},   {0, "0"},       {1e6, "1000000"},     {12.125, "12.125"},
        {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format::shortestNumber(c.value).toStdString(), c.text) << c.value;
    EXPECT_EQ(format::shortestNumber(std::numeric_limits<double>::quiet_NaN()), format::kMissing);
    EXPECT_EQ(format::shortestNumber(-std::numeric_limits<double>::infinity()), format::kMissing);
}

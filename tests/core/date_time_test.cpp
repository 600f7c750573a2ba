#include "core/clock.h"
#include "core/date_time.h"
#include "core/formatting.h"

#include <gtest/gtest.h>

using orv::DateTime;

struct ParseCase {
    const char* text;
    bool ok;
    DateTime expected;
};

TEST(DateTimeParse, AcceptedAndRefusedForms)
{
    const ParseCase cases[] = {
        {"2026-03-01", true, DateTime(2026, 3, 1, 0, 0, 0, 0, false)},
        {"20260301", true, DateTime(2026, 3, 1, 0, 0, 0, 0, false)},
        {"2026-03-01T14", true, DateTime(2026, 3, 1, 14, 0, 0, 0, false)},
        {"2026-03-01T14:05", true, DateTime(2026, 3, 1, 14, 5, 0, 0, false)},
        {"2026-03-01 14:05:09", true, DateTime(2026, 3, 1, 14, 5, 9, 0, false)},
        {"2026-03-01T140509", true, DateTime(2026, 3, 1, 14, 5, 9, 0, false)},
        {"2026-03-01T14:05:09.5", true, DateTime(2026, 3, 1, 14, 5, 9, 500000, false)},
        {"2026-03-01T14:05:09,123456789", true, DateTime(2026, 3, 1, 14, 5, 9, 123456, false)},
        {"2026-03-01T14:05:09Z", true, DateTime(2026, 3, 1, 14, 5, 9, 0, true)},
        {"2026-03-01T14:05:09z", true, DateTime(2026, 3, 1, 14, 5, 9, 0, true)},
        {"2026-03-01T14:05:09.000001+03:00", true, DateTime(2026, 3, 1, 11, 5, 9, 1, true)},
        {"2026-03-01T01:00:00+0300", true, DateTime(2026, 2, 28, 22, 0, 0, 0, true)},
        {"2026-03-01T22:00:00-02", true, DateTime(2026, 3, 2, 0, 0, 0, 0, true)},
        {"", false, {}},
        {"yesterday", false, {}},
        {"2026-13-01", false, {}},
        {"2026-02-30", false, {}},
        {"2026-03-01T", false, {}},
        {"2026-03-01T25:00", false, {}},
        {"2026-03-01T10:00:00.", false, {}},
        {"2026-03-01T10:00:00 extra", false, {}},
        {"2026-0301", false, {}},
    };
    for (const auto& c : cases) {
        auto got = DateTime::parse(c.text);
        EXPECT_EQ(got.has_value(), c.ok) << c.text;
        if (got && c.ok) {
            EXPECT_EQ(*got, c.expected) << c.text << " gave " << got->toIsoString().toStdString();
        }
    }
}

TEST(DateTime, UtcRoundTripAndInstant)
{
    auto dt = *DateTime::parse("2026-12-15T09:30:00.250000Z");
    EXPECT_EQ(dt.toIsoString(), QStringLiteral("2026-12-15T09:30:00.250000Z"));
    EXPECT_EQ(*DateTime::parse(dt.toIsoString().toStdString()), dt);
    EXPECT_EQ(DateTime::fromMicrosSinceEpoch(dt.toMicrosSinceEpoch(), true), dt);
    // Local and UTC forms of one instant compare equal as instants.
    EXPECT_EQ(dt.toLocal().toMicrosSinceEpoch(), dt.toMicrosSinceEpoch());
    EXPECT_FALSE(dt.toLocal().isUtc());
}

TEST(DateTime, NegativeEpochKeepsMicroseconds)
{
    auto dt = DateTime::fromMicrosSinceEpoch(-1, true);
    EXPECT_EQ(dt, DateTime(1969, 12, 31, 23, 59, 59, 999999, true));
}

TEST(Clock, InjectedSource)
{
    orv::clock::setSource([] { return std::int64_t(1'000'000); });
    EXPECT_EQ(orv::clock::nowMicros(), 1'000'000);
    EXPECT_EQ(orv::clock::nowLocal().toMicrosSinceEpoch(), 1'000'000);
    orv::clock::setSource(nullptr);
    EXPECT_GT(orv::clock::nowMicros(), 1'700'000'000'000'000);
}

// A stamp whose UTC instant falls outside the four-digit years keeps its text: it is written back
// and shown as received, and its instant still orders it.
TEST(DateTime, StampsOutsideTheHeldYearsKeepTheirText)
{
    struct Case {
        const char* text;
        std::int64_t utcSeconds;
    };
    const Case cases[] = {
        {"9999-12-31T23:30:00-01:00", 253402300800 + 1800},
        {"0001-01-01T00:30:00+01:00", -62135596800 - 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTime::parse(c.text);
        ASSERT_TRUE(parsed);
        ASSERT_TRUE(parsed->received());
        EXPECT_EQ(*parsed->received(), QString::fromLatin1(c.text));
        EXPECT_EQ(parsed->toMicrosSinceEpoch(), c.utcSeconds * 1000000);
        EXPECT_EQ(parsed->toIsoStringMillis(), QString::fromLatin1(c.text));
        EXPECT_EQ(parsed->toIsoString(), QString::fromLatin1(c.text));
        EXPECT_EQ(DateTime::parse(parsed->toIsoStringMillis().toStdString()), parsed) << "reads back the same";
        EXPECT_EQ(parsed->toLocal(), *parsed);
        EXPECT_EQ(orv::format::date(*parsed), QString::fromLatin1(c.text));
        EXPECT_EQ(orv::format::dateTime(*parsed), QString::fromLatin1(c.text));
        EXPECT_EQ(orv::format::asParsed(*parsed, orv::format::AsParsed::DayMonthYear), QString::fromLatin1(c.text));
    }
    // The last and first minutes that the UTC text can hold are converted as usual.
    for (const char* text : {"9999-12-31T22:30:00-01:00", "0001-01-01T01:30:00+01:00"}) {
        SCOPED_TRACE(text);
        const auto parsed = DateTime::parse(text);
        ASSERT_TRUE(parsed);
        EXPECT_FALSE(parsed->received());
        EXPECT_TRUE(parsed->toIsoStringMillis().endsWith(QLatin1String(":30:00.000Z")));
        EXPECT_EQ(DateTime::parse(parsed->toIsoStringMillis().toStdString()), parsed);
    }
}

#pragma once
// Calendar date-time with microsecond precision and a UTC/local mark.
// A value stays what it was read as: UTC when its text carried a zone, local otherwise.
// A stamp whose instant lies outside years 1 to 9999 in UTC (9999-12-31T23:30:00-01:00) keeps
// the text it was read from: its text forms and the displays give that text back, so what the
// client writes (a cache row) always reads back the same.
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

class DateTime {
public:
    DateTime() = default;
    // Fields as written; micro is 0..999999.
    DateTime(int year, int month, int day, int hour, int minute, int second, int micro, bool utc);

    static DateTime fromMicrosSinceEpoch(std::int64_t micros, bool utc);
    // Accepts the ISO 8601 forms the server sends; nullopt when the text does not follow them.
    static std::optional<DateTime> parse(std::string_view text);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    int microsecond() const { return m_micro; }
    bool isUtc() const { return m_utc; }
    // The text it was read from, for a stamp outside the years the text forms hold; else none.
    const std::optional<QString>& received() const { return m_received; }

    // The instant, in microseconds since the Unix epoch (local values through the system zone).
    std::int64_t toMicrosSinceEpoch() const;
    QDateTime toQDateTime() const; // millisecond precision, keeps the UTC/local mark
    // A received stamp, and a value whose conversion would leave years 1 to 9999, stay as they are.
    DateTime toLocal() const;
    DateTime toUtc() const;

    // ISO 8601 text: yyyy-MM-ddTHH:mm:ss.ffffff, with a trailing Z for UTC values (a received
    // stamp: its text).
    QString toIsoString() const;
    // ISO 8601 text with milliseconds: yyyy-MM-ddTHH:mm:ss.zzz, then the remaining three
    // microsecond digits only when they are not zero, then Z for UTC values.
    QString toIsoStringMillis() const;

    bool operator==(const DateTime&) const = default;

private:
    int m_year = 1970, m_month = 1, m_day = 1, m_hour = 0, m_minute = 0, m_second = 0, m_micro = 0;
    bool m_utc = true;
    std::optional<QString> m_received;
};

} // namespace orv

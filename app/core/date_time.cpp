/*
 * Converts between ISO 8601 text, epoch microseconds and calendar fields. parse reads the text
 * with one cursor, checks the ranges, then moves a stamp with an offset to UTC through
 * toMicrosSinceEpoch and fromMicrosSinceEpoch. toLocal and toUtc take the same route, so the zone
 * rules come from QDateTime, while microseconds travel beside its whole seconds as 0 to 999999. A
 * stamp that keeps its received text skips conversion, and both text forms return that text.
 */
#include "core/date_time.h"

#include <QTimeZone>

#include <cctype>

namespace orv {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly n digits at pos.
bool digits(std::string_view s, size_t& pos, int n, int& out)
{
    if (pos + size_t(n) > s.size())
        return false;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        char c = s[pos + size_t(i)];
        if (!isDigit(c))
            return false;
        v = v * 10 + (c - '0');
    }
    pos += size_t(n);
    out = v;
    return true;
}

bool heldYear(int year) { return year >= 1 && year <= 9999; }

// Rounds toward minus infinity where C++ division rounds toward zero, which keeps the microsecond
// part at 0 to 999999 before 1970. For -1 and 1000000 the quotient 0 becomes -1, so
// fromMicrosSinceEpoch gets second -1 and 999999 microseconds.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int micro, bool utc)
    : m_year(year), m_month(month), m_day(day), m_hour(hour), m_minute(minute), m_second(second),
      m_micro(micro), m_utc(utc)
{
}

std::optional<DateTime> DateTime::parse(std::string_view s)
{
    size_t p = 0;
    int y, mo, d;
    if (!digits(s, p, 4, y))
        return std::nullopt;
    // The first separator decides the form: 2026-03-03 needs its second hyphen, and 202603-03 is
    // refused.
    bool hyphen = p < s.size() && s[p] == '-';
    if (hyphen)
        ++p;
    if (!digits(s, p, 2, mo))
        return std::nullopt;
    if (hyphen) {
        if (p >= s.size() || s[p] != '-')
            return std::nullopt;
        ++p;
    }
    if (!digits(s, p, 2, d))
        return std::nullopt;
    // QDate rejects what the plain ranges let through: 31 April, 29 February outside a leap year,
    // and year 0000.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || !QDate(y, mo, d).isValid())
        return std::nullopt;

    int h = 0, mi = 0, se = 0, micro = 0;
    bool utc = false;
    std::int64_t offsetSeconds = 0;
    if (p < s.size()) {
        if (s[p] != 'T' && s[p] != ' ')
            return std::nullopt;
        ++p;
        if (!digits(s, p, 2, h))
            return std::nullopt;
        auto optionalField = [&](int& out) -> bool {
            // ":mm" or "mm"; absent when the next character is neither.
            size_t save = p;
            if (p < s.size() && s[p] == ':')
                ++p;
            // Looks at both digits before taking them. Otherwise p goes back to before the colon,
            // so the end check below rejects "09:" and "09:5" instead of dropping the rest.
            if (p + 2 <= s.size() && isDigit(s[p]) && isDigit(s[p + 1])) {
                digits(s, p, 2, out);
                return true;
            }
            p = save;
            return false;
        };
        if (optionalField(mi)) {
            if (optionalField(se)) {
                if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
                    ++p;
                    int count = 0;
                    size_t start = p;
                    while (p < s.size() && isDigit(s[p])) {
                        // Digits past the sixth are read but dropped, not rounded: .1234567 gives
                        // 123456.
                        if (count < 6) {
                            micro = micro * 10 + (s[p] - '0');
                            ++count;
                        }
                        ++p;
                    }
                    if (p == start)
                        return std::nullopt;
                    // Scales a short fraction to microseconds: .5 leaves micro at 5 after one
                    // digit, and five more steps make it 500000.
                    for (; count < 6; ++count)
                        micro *= 10;
                }
            }
        }
        if (p < s.size()) {
            char z = s[p];
            if (z == 'Z' || z == 'z') {
                ++p;
                utc = true;
            } else if (z == '+' || z == '-') {
                ++p;
                int oh = 0, om = 0;
                if (!digits(s, p, 2, oh))
                    return std::nullopt;
                if (p < s.size()) {
                    if (s[p] == ':')
                        ++p;
                    if (!digits(s, p, 2, om))
                        return std::nullopt;
                }
                if (oh > 23 || om > 59)
                    return std::nullopt;
                // The offset is how far the written time is ahead of UTC, so it is subtracted
                // below: 09:05+03:00 gives 10800 seconds and becomes 06:05 UTC.
                offsetSeconds = (z == '-' ? -1 : 1) * (std::int64_t(oh) * 3600 + om * 60);
                utc = true;
            }
        }
        if (p != s.size())
            return std::nullopt;
        // Must come before the conversion below, which builds a QTime from these fields and needs
        // a real time of day.
        if (h > 23 || mi > 59 || se > 59)
            return std::nullopt;
    }

    DateTime dt(y, mo, d, h, mi, se, micro, utc);
    if (utc && offsetSeconds != 0) {
        dt = fromMicrosSinceEpoch(dt.toMicrosSinceEpoch() - offsetSeconds * kMicrosPerSecond, true);
        // The instant is kept (order, age); four digits of year cannot write it back.
        if (!heldYear(dt.m_year))
            dt.m_received = QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    return dt;
}

DateTime DateTime::fromMicrosSinceEpoch(std::int64_t micros, bool utc)
{
    std::int64_t secs = floorDiv(micros, kMicrosPerSecond);
    int micro = int(micros - secs * kMicrosPerSecond);
    QDateTime q = QDateTime::fromSecsSinceEpoch(secs, utc ? Qt::UTC : Qt::LocalTime);
    QDate d = q.date();
    QTime t = q.time();
    return DateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), micro, utc);
}

std::int64_t DateTime::toMicrosSinceEpoch() const
{
    // The time is built without its fraction, since QTime holds only milliseconds; the
    // microseconds are added back whole.
    QDateTime q(QDate(m_year, m_month, m_day), QTime(m_hour, m_minute, m_second), m_utc ? Qt::UTC : Qt::LocalTime);
    return q.toSecsSinceEpoch() * kMicrosPerSecond + m_micro;
}

QDateTime DateTime::toQDateTime() const
{
    return QDateTime(QDate(m_year, m_month, m_day), QTime(m_hour, m_minute, m_second, m_micro / 1000),
                     m_utc ? Qt::UTC : Qt::LocalTime);
}

DateTime DateTime::toLocal() const
{
    if (!m_utc || m_received)
        return *this;
    const DateTime local = fromMicrosSinceEpoch(toMicrosSinceEpoch(), false);
    // Near either end of the years the zone shift can cross the limit. The value then comes back
    // with its UTC mark, so a caller cannot take the result to be local.
    return heldYear(local.m_year) ? local : *this;
}

DateTime DateTime::toUtc() const
{
    if (m_utc)
        return *this;
    const DateTime utc = fromMicrosSinceEpoch(toMicrosSinceEpoch(), true);
    return heldYear(utc.m_year) ? utc : *this;
}

QString DateTime::toIsoString() const
{
    if (m_received)
        return *m_received;
    QString s = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%06d", m_year, m_month, m_day, m_hour, m_minute,
                                  m_second, m_micro);
    if (m_utc)
        s += QLatin1Char('Z');
    return s;
}

QString DateTime::toIsoStringMillis() const
{
    if (m_received)
        return *m_received;
    QString s = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", m_year, m_month, m_day, m_hour, m_minute,
                                  m_second, m_micro / 1000);
    // 123456 gives .123 and then 456, while 120000 gives just .120, so no microsecond is lost.
    if (m_micro % 1000 != 0)
        s += QString::asprintf("%03d", m_micro % 1000);
    if (m_utc)
        s += QLatin1Char('Z');
    return s;
}

} // namespace orv

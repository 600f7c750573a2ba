/*
 * Value keys made of page numbers and texts, each with a defaulted equality and a field-by-field
 * order written out by hand. Both must cover the same fields: one missing from a std::tie pair
 * would leave two unequal records neither less than the other, so an ordered container would take
 * them for the same key.
 */
#pragma once
// The argument records of the query families: small values compared field by field, so two
// watchers with equal arguments share one query.
#include <QString>

#include <tuple>

namespace orv {

struct PageSearch {
    int page = 1;
    QString search;

    bool operator==(const PageSearch&) const = default;
    bool operator<(const PageSearch& o) const { return std::tie(page, search) < std::tie(o.page, o.search); }
};

struct PageSearchStatus {
    int page = 1;
    QString search;
    QString status;

    bool operator==(const PageSearchStatus&) const = default;
    bool operator<(const PageSearchStatus& o) const
    {
        return std::tie(page, search, status) < std::tie(o.page, o.search, o.status);
    }
};

struct PageStatus {
    int page = 1;
    QString status;

    bool operator==(const PageStatus&) const = default;
    bool operator<(const PageStatus& o) const { return std::tie(page, status) < std::tie(o.page, o.status); }
};

struct DateRange {
    QString startDate;
    QString endDate;

    bool operator==(const DateRange&) const = default;
    // The dates are ordered as texts, which gives a consistent key order but follows the calendar
    // only for zero-padded, year-first texts.
    bool operator<(const DateRange& o) const
    {
        return std::tie(startDate, endDate) < std::tie(o.startDate, o.endDate);
    }
};

struct ExpensesQuery {
    int page = 1;
    QString search;
    QString startDate;
    QString endDate;

    bool operator==(const ExpensesQuery&) const = default;
    bool operator<(const ExpensesQuery& o) const
    {
        return std::tie(page, search, startDate, endDate) < std::tie(o.page, o.search, o.startDate, o.endDate);
    }
};

} // namespace orv

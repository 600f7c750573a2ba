// The dates of the four sales-document lists: a document sent without its date shows "—", never
// the day the list was read; a lenient date that does not parse shows as it was sent.
// The whole file runs three hours ahead of UTC.
#include "core/clock.h"
#include "screens/sales/credit_note_rules.h"
#include "screens/sales/delivery_note_rules.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/quotation_rules.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <ostream>

// GoogleTest finds this overload through the argument's namespace, so it sits next to QString in
// the global one. A failed check then prints readable text, the dash included, instead of raw
// bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace orv;
using namespace orv::sales;

namespace {

const bool kZoneSet = [] {
    qputenv("TZ", "Africa/Nairobi");
    tzset();
    return true;
}();

// 15 Dec 2026 at noon in Nairobi: a date that no case below holds.
constexpr std::int64_t kNow = 1'797'325'200'000'000;

// Brings the row builders of the four lists to one signature, JSON in and row out, so that a
// single loop can run the same date cases through all of them.
struct ListCase {
    const char* list;
    std::function<DocRow(const Json&)> row;
    int dateColumn;
};

// Each entry goes through the real model parser before the row is built, so a default date set
// while parsing would show up too. The date stands in column 0 for invoices and credit notes and
// in column 1 for the other two.
const ListCase kLists[] = {
    {"invoices", [](const Json& j) { return invoiceRow(ApiSale::fromJson(j)); }, 0},
    {"credit notes", [](const Json& j) { return creditNoteRow(ApiCreditNote::fromJson(j)); }, 0},
    {"quotations", [](const Json& j) { return quotationRow(ApiQuotation::fromJson(j)); }, 1},
    {"delivery notes", [](const Json& j) { return deliveryNoteRow(ApiDeliveryNote::fromJson(j)); }, 1},
};

class DocumentDatesTest : public testing::Test {
protected:
    // Fixes "now" on a day none of the cases uses, so a row that fell back to the current time
    // would read "15 Dec 2026". If the zone was not set, the fatal assertion here keeps the test
    // body from running.
    void SetUp() override
    {
        ASSERT_TRUE(kZoneSet);
        clock::setSource([] { return kNow; });
    }
    // Takes the fixed time away again, so that it does not outlast the test.
    void TearDown() override { clock::setSource(nullptr); }
};

// Runs four dates through four lists, sixteen rows in all. 22:30Z on 1 March is 01:30 on 2 March
// in Nairobi, so that case fails if the UTC day is shown.
TEST_F(DocumentDatesTest, TheDateColumnShowsTheDateSentOrADash)
{
    const struct {
        const char* name;
        Json createdAt; // discarded: the key left out
        QString shown;
    } cases[] = {
        {"sent", "2026-03-01T09:00:00Z", QStringLiteral("1 Mar 2026")},
        {"late in the day, in local time", "2026-03-01T22:30:00Z", QStringLiteral("2 Mar 2026")},
        {"null", nullptr, QStringLiteral("—")},
        {"missing", Json(Json::value_t::discarded), QStringLiteral("—")},
    };
    for (const ListCase& list : kLists) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(list.list) + ", " + c.name);
            Json j{{"id", "d_1"}, {"total", 10.0}};
            // A discarded value marks "do not write the key". Null cannot serve as that mark,
            // because a key sent as null is a case of its own.
            if (!c.createdAt.is_discarded())
                j["created_at"] = c.createdAt;
            const DocRow row = list.row(j);
            EXPECT_EQ(row[std::size_t(list.dateColumn)].text, c.shown);
            // The equality above already implies this; the line names the particular mistake of
            // showing the day the list was read.
            EXPECT_NE(row[std::size_t(list.dateColumn)].text, QStringLiteral("15 Dec 2026"));
        }
    }
}

// Only the ISO form is turned into a display date. "31/03/2026" stays as typed instead of being
// guessed at, and an empty text becomes the dash.
TEST_F(DocumentDatesTest, ValidityAndDeliveryDatesShowAsSentWhenTheyDoNotParse)
{
    const struct {
        const char* name;
        Json sent;
        QString shown;
    } cases[] = {
        {"a date", "2026-03-31", QStringLiteral("31 Mar 2026")},
        {"not a date", "end of March", QStringLiteral("end of March")},
        {"another form", "31/03/2026", QStringLiteral("31/03/2026")},
        {"empty", "", QStringLiteral("—")},
        {"null", nullptr, QStringLiteral("—")},
        {"missing", Json(Json::value_t::discarded), QStringLiteral("—")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json q{{"id", "q_1"}, {"created_at", "2026-03-01T09:00:00Z"}};
        Json n{{"id", "n_1"}, {"created_at", "2026-03-01T09:00:00Z"}};
        // Both documents get the same value under their own keys, "valid_until" and
        // "delivery_date", which land in column 4 of the quotation row and column 2 of the
        // delivery note row.
        if (!c.sent.is_discarded()) {
            q["valid_until"] = c.sent;
            n["delivery_date"] = c.sent;
        }
        EXPECT_EQ(quotationRow(ApiQuotation::fromJson(q))[4].text, c.shown);
        EXPECT_EQ(deliveryNoteRow(ApiDeliveryNote::fromJson(n))[2].text, c.shown);
    }
}

} // namespace

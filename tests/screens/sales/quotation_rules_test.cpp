// Quotations without widgets: the near validity date, the list and dialog cells, the edit body
// with the day as received, the creation lines with tax on top, the checks and the exact body.
// The whole file runs three hours ahead of UTC.
#include "screens/sales/quotation_rules.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "theme/app_theme.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace orv;
using namespace orv::sales;

namespace {

// Before the test main starts Qt, so every local conversion sees this zone.
const bool kZoneSet = [] {
    // tzset must follow qputenv, since it makes the C library read TZ again. The lambda runs
    // during static initialisation, and the first test asserts the constant it fills.
    qputenv("TZ", "Africa/Nairobi");
    tzset();
    return true;
}();

// Builds the smallest draft the tests need and parses it with fromJson, so each quotation takes
// the same path as a server reply. Keys in extra overwrite the defaults or are added to them.
// Customer, items, notes and valid_until are absent unless a test passes them, and several tests
// rely on that.
ApiQuotation quotation(const Json& extra = Json::object())
{
    Json j{{"id", "q_1"}, {"quotation_number", 12}, {"subtotal", 100.0}, {"total", 100.0}, {"status", "draft"},
           {"created_at", "2026-03-01T09:00:00Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        j[it.key()] = it.value();
    return ApiQuotation::fromJson(j);
}

class QuotationRulesTest : public testing::Test {
protected:
    // Drops the pinned source after each test, so a time set by one test cannot decide the result
    // of another.
    void TearDown() override { clock::setSource(nullptr); }
    // Pins now to a local time.
    static void at(int y, int mo, int d, int h)
    {
        // The source lambda holds the computed microseconds by value because it is called after
        // at() has returned. Time therefore stands still for the rest of the test.
        const std::int64_t now = DateTime(y, mo, d, h, 0, 0, 0, false).toMicrosSinceEpoch();
        clock::setSource([now] { return now; });
    }
};

} // namespace

TEST_F(QuotationRulesTest, ValidityDatesAreNearFromTomorrowUpToEightDaysAhead)
{
    ASSERT_TRUE(kZoneSet);
    at(2026, 5, 10, 10);
    struct Case {
        int daysAhead;
        bool near;
    };
    // Now is 10 May, 10:00 local, and each date is a local midnight. Day 0 is already ten hours
    // past, so it is not near. Day 1 is 14 hours ahead. Day 8 is 7 days 14 hours ahead and still
    // near, while day 9 is 8 days 14 hours ahead and no longer is.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{4, true}, Case{8, true}, Case{9, false}, Case{30, false}}) {
        const QDate day = QDate(2026, 5, 10).addDays(c.daysAhead);
        const DateTime midnight(day.year(), day.month(), day.day(), 0, 0, 0, 0, false);
        EXPECT_EQ(isExpiringSoon(midnight), c.near) << c.daysAhead;
        // The same midnight goes through JSON into a list row, so the colour of the date cell has
        // to agree with isExpiringSoon for every case.
        const DocRow row = quotationRow(quotation(Json{{"valid_until", midnight.toIsoString().toStdString()}}));
        EXPECT_EQ(row[4].color, c.near ? kExpiringAmber : theme::textMuted) << c.daysAhead;
    }
    // A quotation without a date is never near: its cell shows the missing mark in the muted
    // colour rather than amber.
    EXPECT_FALSE(isExpiringSoon(std::nullopt));
    const DocRow none = quotationRow(quotation());
    EXPECT_EQ(none[4].text, format::kMissing);
    EXPECT_EQ(none[4].color, theme::textMuted);
    // The base JSON has no customer, which the list shows as a walk-in.
    EXPECT_EQ(none[2].text, QStringLiteral("Walk-in"));
}

TEST_F(QuotationRulesTest, StatusesKeepTheirTextWithTheirBadge)
{
    const std::vector<StatusSegment> chips = quotationStatuses();
    ASSERT_EQ(chips.size(), 5u);
    EXPECT_EQ(chips[0].label, QStringLiteral("Draft"));
    EXPECT_EQ(chips[4].value, QStringLiteral("expired"));
    // The capital letter stays in the cell text, yet the badge is green, so the badge is chosen
    // without regard to case. A status outside the five chips falls back to the neutral badge.
    const DocRow accepted = quotationRow(quotation(Json{{"status", "Accepted"}}));
    EXPECT_EQ(accepted[5].text, QStringLiteral("Accepted"));
    EXPECT_EQ(accepted[5].variant, BadgeVariant::green);
    EXPECT_EQ(quotationRow(quotation(Json{{"status", "cancelled"}}))[5].variant, BadgeVariant::neutral);
    EXPECT_EQ(quotationCountLine(21), QStringLiteral("21 quotation(s)"));
}

TEST_F(QuotationRulesTest, DialogLeavesOutZeroDiscountAndTax)
{
    // The base JSON carries neither tax nor discount, so only two totals rows may appear. The two
    // lines differ on purpose: a whole quantity prints as "3" but 2.5 prints with two decimals,
    // and a zero discount shows the missing mark while 1.0 shows as money.
    const ApiQuotation q = quotation(Json{
        {"items", Json::array({Json{{"product_name", "Oil"}, {"quantity", 3}, {"unit_price", 10.0}, {"discount", 0.0},
                                    {"total", 30.0}},
                               Json{{"product_name", "Rice"}, {"description", "5 kg"}, {"quantity", 2.5},
                                    {"unit_price", 4.0}, {"discount", 1.0}, {"total", 9.0}}})}});
    const std::vector<TotalsRow> totals = quotationTotalsRows(q);
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].label, QStringLiteral("Subtotal"));
    EXPECT_EQ(totals[1].label, QStringLiteral("Total"));
    const std::vector<DocRow> rows = quotationItemRows(q.items);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].text, QStringLiteral("3"));
    EXPECT_EQ(rows[0][3].text, format::kMissing);
    EXPECT_EQ(rows[1][0].subtitle, QStringLiteral("5 kg"));
    EXPECT_EQ(rows[1][1].text, QStringLiteral("2.50"));
    EXPECT_EQ(rows[1][3].text, format::money(1.0));
}

TEST_F(QuotationRulesTest, EditBodiesSendOnlyWhatIsSet)
{
    // Notes of blanks trim to nothing and are left out, as is an unset date, so neither key is
    // sent as empty or null. Comparing the dumped text also fixes the key order.
    EXPECT_EQ(quotationEditBody(QStringLiteral("sent"), QStringLiteral("   "), std::nullopt).dump(),
              R"({"status":"sent"})");
    EXPECT_EQ(quotationEditBody(QStringLiteral("cancelled"), QStringLiteral(" Call back "), QDate(2026, 6, 1)).dump(),
              R"({"status":"cancelled","notes":"Call back","valid_until":"2026-06-01"})");
}

TEST_F(QuotationRulesTest, LateUtcDateShowsTheNextDayInTheListButIsHeldAndSentAsReceived)
{
    // 22:00 UTC on 1 June is 01:00 on 2 June three hours ahead, so the list shows the local day.
    // The edit form instead holds the UTC day. Were it to hold the local one, saving without
    // touching the date would move it a day forward.
    const ApiQuotation q = quotation(Json{{"valid_until", "2026-06-01T22:00:00Z"}});
    EXPECT_EQ(quotationRow(q)[4].text, QStringLiteral("2 Jun 2026"));
    const std::optional<QDate> held = heldDay(q.validUntil);
    ASSERT_TRUE(held);
    EXPECT_EQ(*held, QDate(2026, 6, 1));
    EXPECT_EQ(quotationEditBody(q.status, QString(), held).dump(), R"({"status":"draft","valid_until":"2026-06-01"})");
}

TEST_F(QuotationRulesTest, ProductLineAddsTaxBeforeTheDiscountAndTheBodyIsExact)
{
    ApiProduct oil;
    oil.id = QStringLiteral("prod_1");
    oil.name = QStringLiteral("Olive Oil");
    oil.sellingPrice = 100;
    oil.taxRate = 16;
    QuotLine line;
    line.description = QStringLiteral(" cold pressed ");
    // The description is set before the product on purpose: the body further down still holds
    // "cold pressed", so picking a product must not clear it.
    line.setProduct(oil);
    line.qtyText = QStringLiteral("2");
    line.discountText = QStringLiteral("10");
    EXPECT_EQ(line.priceText, QStringLiteral("100.00"));
    // 2 x 100 gives 200, 16% tax on that adds 32, and the discount of 10 comes off last: 222.
    // Taking the discount first would give 190 x 1.16 = 220.40.
    EXPECT_DOUBLE_EQ(line.lineTotal(), 222.0);

    QuotationDraft form;
    form.customerId = QStringLiteral("cus_1");
    form.validUntil = QDate(2026, 7, 1);
    form.notes = QStringLiteral("  Thanks  ");
    form.lines = {line};
    // No refusal means that the draft may be sent.
    EXPECT_EQ(quotationCreateRefusal(form), std::nullopt);
    EXPECT_EQ(quotationCreateBody(form).dump(),
              R"({"customer_id":"cus_1","subtotal":200.0,"tax":32.0,"discount":10.0,"total":222.0,"notes":"Thanks",)"
              R"("valid_until":"2026-07-01","items":[{"product_id":"prod_1","product_name":"Olive Oil",)"
              R"("description":"cold pressed","quantity":2.0,"unit_price":100.0,"discount":10.0,"tax":32.0,)"
              R"("total":222.0}]})");
}

TEST_F(QuotationRulesTest, FreeTextLineCarriesNoProductAndNoTax)
{
    // The quantity is never set here, and the body shows that it starts at 1. Product id,
    // description, customer, notes and date have no value, so their keys are missing from the body
    // altogether.
    QuotLine line;
    line.name = QStringLiteral("  Delivery ");
    line.priceText = QStringLiteral("50");
    QuotationDraft form;
    form.notes = QStringLiteral("   ");
    form.lines = {line};
    EXPECT_EQ(quotationCreateBody(form).dump(),
              R"({"subtotal":50.0,"tax":0.0,"discount":0.0,"total":50.0,"items":[{"product_name":"Delivery",)"
              R"("quantity":1.0,"unit_price":50.0,"discount":0.0,"tax":0.0,"total":50.0}]})");
}

TEST_F(QuotationRulesTest, SwapKeepsDescriptionQuantityAndDiscount)
{
    ApiProduct p;
    p.id = QStringLiteral("prod_2");
    p.name = QStringLiteral("Boiler");
    p.sellingPrice = 3000;
    p.taxRate = 16;
    QuotLine line;
    line.setProduct(p);
    line.description = QStringLiteral("wall");
    line.qtyText = QStringLiteral("3");
    line.discountText = QStringLiteral("5");
    // Swapping clears what came from the product, including its tax rate. A rate of 16 left behind
    // would tax the free text typed next. What the user typed about the line itself stays.
    line.swap();
    EXPECT_EQ(line.productId, std::nullopt);
    EXPECT_TRUE(line.name.isEmpty());
    EXPECT_TRUE(line.priceText.isEmpty());
    EXPECT_EQ(line.taxRate, 0);
    EXPECT_EQ(line.description, QStringLiteral("wall"));
    EXPECT_EQ(line.qtyText, QStringLiteral("3"));
    EXPECT_EQ(line.discountText, QStringLiteral("5"));
}

TEST_F(QuotationRulesTest, NamesAreCheckedBeforeQuantities)
{
    struct Case {
        const char* name;
        const char* qty;
        std::optional<QString> refusal;
    };
    // The first case breaks both rules and must report the name. The quantity is judged as a
    // number, so "0.0" is refused just like "0", while an empty field passes.
    const Case cases[] = {{"   ", "0", kQuotationNoName},
                          {"Oil", "0", kQuotationBadQuantity},
                          {"Oil", "0.0", kQuotationBadQuantity},
                          {"Oil", "-1", kQuotationBadQuantity},
                          {"Oil", "", std::nullopt},
                          {"Oil", "0.5", std::nullopt}};
    for (const Case& c : cases) {
        // A valid line comes first, so the check has to look beyond the first line to find the bad
        // one.
        QuotLine good;
        good.name = QStringLiteral("Rice");
        QuotLine line;
        line.name = QString::fromLatin1(c.name);
        line.qtyText = QString::fromLatin1(c.qty);
        QuotationDraft form;
        form.lines = {good, line};
        EXPECT_EQ(quotationCreateRefusal(form), c.refusal) << c.name << "/" << c.qty;
    }
}

// The stock tab's rules: the type pills, the cells, the field checks and the body as sent.
#include "screens/inventory/stock_tab_rules.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using namespace orv::inventory;

// TRANSFER stands for a type the tab doesn't know. It is expected to take the Correction label and
// both its colours, so an unfamiliar type still gets a readable pill.
TEST(StockTabRules, TypePills)
{
    const struct {
        const char* type;
        const char* label;
        QRgb text;
        QRgb ground;
    } cases[] = {
        {"ADDITION", "Addition", 0xFF15803D, 0xFFDCFCE7},
        {"REMOVAL", "Removal", 0xFFE11D48, 0xFFFEE2E2},
        {"CORRECTION", "Correction", 0xFF2563EB, 0xFFDBEAFE},
        {"TRANSFER", "Correction", 0xFF2563EB, 0xFFDBEAFE},
    };
    for (const auto& c : cases) {
        const PillLook look = typeLook(QString::fromLatin1(c.type));
        // The label goes through std::string, so the check compares characters with the C string
        // in the table and a failure prints readable text.
        EXPECT_EQ(look.label.toStdString(), c.label);
        EXPECT_EQ(look.text.rgba(), c.text) << c.type;
        EXPECT_EQ(look.background.rgba(), c.ground) << c.type;
    }
}

TEST(StockTabRules, Cells)
{
    // A whole quantity loses its decimal part, while 2.5 keeps its fraction.
    EXPECT_EQ(quantityText(5.0), QStringLiteral("5"));
    EXPECT_EQ(quantityText(2.5), QStringLiteral("2.5"));
    // The expected 07:04 is the UTC time of the input, so a shift to a local zone would fail here
    // on a machine that isn't at UTC.
    EXPECT_EQ(stockDateText(*DateTime::parse("2026-03-05T07:04:00Z")), QStringLiteral("Mar 5, 2026\n07:04"));
    ApiStockAdjustment a;
    // One adjustment is filled step by step: nothing gives an empty text, a reason alone gets no
    // dash, and the dash appears once both parts are there.
    EXPECT_EQ(reasonNotes(a), QString());
    a.reason = QStringLiteral("Count");
    EXPECT_EQ(reasonNotes(a), QStringLiteral("Count"));
    a.notes = QStringLiteral("shelf 3");
    EXPECT_EQ(reasonNotes(a), QStringLiteral("Count — shelf 3"));
    EXPECT_EQ(stockCountText(1), QStringLiteral("1 adjustment"));
    EXPECT_EQ(stockCountText(2), QStringLiteral("2 adjustments"));
    EXPECT_EQ(stockCountText(0), QStringLiteral("0 adjustments"));
    EXPECT_EQ(stockEmptyText(QStringLiteral("q")), QStringLiteral("No results for \"q\""));
    EXPECT_EQ(stockEmptyText(QString()), QStringLiteral("No stock adjustments yet."));
}

TEST(StockTabRules, FieldChecksAndRefusals)
{
    // An empty field text means the quantity is accepted. The upper limit is tried from both
    // sides: 999999999999999.5 has 15 whole digits and passes, 1000000000000000 has 16 and fails.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {{"", "Required"},
                 {"0", "Must be > 0"},
                 {"1.2.3", "Must be > 0"},
                 {".", "Must be > 0"},
                 {"0.5", ""},
                 {"3", ""},
                 {"999999999999999.5", ""},
                 // More than 15 whole digits is no quantity the client holds.
                 {"1000000000000000", "Must be > 0"},
                 {"100000000000000000000", "Must be > 0"},
                 // Only the strict reading: no exponent, sign or blanks.
                 {"1e3", "Must be > 0"},
                 {"+5", "Must be > 0"}};
    for (const auto& c : cases)
        EXPECT_EQ(quantityFieldError(QString::fromLatin1(c.text)).toStdString(), c.field) << c.text;
    // stockBody returns either a refusal text or the JSON. std::get throws when the other one is
    // held, so a body built from bad input fails the test. The quantity here is valid, which
    // leaves the missing product as the reason.
    EXPECT_EQ(std::get<QString>(stockBody({std::nullopt, "ADDITION", "1", {}, {}})), kSelectProduct);
    EXPECT_EQ(std::get<QString>(stockBody({QStringLiteral("p1"), "ADDITION", "0", {}, {}})), kStockQuantityTooSmall);
    EXPECT_EQ(std::get<QString>(stockBody({QStringLiteral("p1"), "ADDITION", "100000000000000000000", {}, {}})),
              kStockQuantityTooSmall);
    // A correction states the new stock level rather than a change, hence its own label.
    EXPECT_EQ(stockQuantityLabel(QStringLiteral("CORRECTION")), QStringLiteral("Set To *"));
    EXPECT_EQ(stockQuantityLabel(QStringLiteral("REMOVAL")), QStringLiteral("Quantity *"));
}

TEST(StockTabRules, BodiesAsSent)
{
    // The dumped text is compared as a whole, so the key order and the "5.0" form count too. Texts
    // are trimmed. An empty reason or note leaves its key out, while notes of three blanks are
    // sent as "".
    const struct {
        StockInput in;
        const char* json;
    } cases[] = {
        {{QStringLiteral("p1"), QStringLiteral("CORRECTION"), QStringLiteral("5"), QStringLiteral("Count"), QString()},
         R"({"product_id":"p1","type":"CORRECTION","quantity":5.0,"reason":"Count"})"},
        {{QStringLiteral("p1"), QStringLiteral("ADDITION"), QStringLiteral("2.5"), QString(), QStringLiteral("   ")},
         R"({"product_id":"p1","type":"ADDITION","quantity":2.5,"notes":""})"},
        {{QStringLiteral("p2"), QStringLiteral("REMOVAL"), QStringLiteral("1"), QStringLiteral(" Damaged "), QStringLiteral(" box ")},
         R"({"product_id":"p2","type":"REMOVAL","quantity":1.0,"reason":"Damaged","notes":"box"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::get<Json>(stockBody(c.in)).dump(), c.json);
}

} // namespace
} // namespace orv::test

/*
 * Checks the rules of a stock change on plain values, with no window and no server: the types on
 * offer, the quantity text allowed, the request body or refusal, and the wording of failures. Each
 * test compares exact text, mostly from small tables of input and expected output. The tests share
 * no state, so they can run in any order.
 */
#include "screens/inventory/stock_adjust_rules.h"

#include "services/api_exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orv;
using namespace orv::inventory;

TEST(StockAdjustRules, TypesInMenuOrderAndTheirQuantityLabels)
{
    const auto& types = adjustTypes();
    // Fatal on purpose: the loop indexes three-entry arrays by types.size(), and a fourth type
    // would read past their ends.
    ASSERT_EQ(types.size(), 3u);
    const char* values[] = {"ADDITION", "REMOVAL", "CORRECTION"};
    const char* menus[] = {"Addition (Add stock)", "Removal (Remove stock)", "Correction (Set exact value)"};
    const char* labels[] = {"Quantity", "Quantity", "Set Stock To"};
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i].value.toStdString(), values[i]);
        EXPECT_EQ(types[i].menuText.toStdString(), menus[i]);
        EXPECT_EQ(adjustQuantityLabel(types[i].value).toStdString(), labels[i]);
    }
    // An empty type falls back to the first menu entry.
    EXPECT_EQ(adjustTypeOrDefault(QString()), QStringLiteral("ADDITION"));
    EXPECT_EQ(adjustTypeOrDefault(QStringLiteral("REMOVAL")), QStringLiteral("REMOVAL"));
}

TEST(StockAdjustRules, BodiesAsTheServiceReceivesThem)
{
    // The quantity is sent as a number, so "007" becomes 7. The largest value accepted here is
    // 999999999999999, and adding 1 to it gives a refusal.
    const struct {
        const char* type;
        const char* quantity;
        const char* notes;
        const char* body; // compact JSON, or the refusal text
    } cases[] = {
        {"REMOVAL", "3", "", R"({"product_id":"p1","adjustment_type":"REMOVAL","quantity":3})"},
        {"ADDITION", "1", "  Delivery from Bidco ", R"({"product_id":"p1","adjustment_type":"ADDITION","quantity":1,"notes":"Delivery from Bidco"})"},
        {"ADDITION", "12", "   ", R"({"product_id":"p1","adjustment_type":"ADDITION","quantity":12,"notes":""})"},
        {"CORRECTION", "007", "", R"({"product_id":"p1","adjustment_type":"CORRECTION","quantity":7})"},
        {"", "2", "", R"({"product_id":"p1","adjustment_type":"ADDITION","quantity":2})"},
        // Refused before anything is sent, a correction to 0 included.
        {"ADDITION", "", "", "Enter a quantity of at least 1."},
        {"ADDITION", "0", "", "Enter a quantity of at least 1."},
        {"CORRECTION", "0", "", "Enter a quantity of at least 1."},
        {"ADDITION", "-4", "", "Enter a quantity of at least 1."},
        {"ADDITION", "99999999999999999999", "", "Enter a quantity of at least 1."},
        {"ADDITION", "1000000000000000", "", "Enter a quantity of at least 1."}, // a sixteenth digit
        {"ADDITION", "999999999999999", "", R"({"product_id":"p1","adjustment_type":"ADDITION","quantity":999999999999999})"},
    };
    for (const auto& c : cases) {
        const auto result = adjustBody({QStringLiteral("p1"), QString::fromUtf8(c.type), QString::fromUtf8(c.quantity),
                                      QString::fromUtf8(c.notes)});
        // The result holds either the body or the refusal text, and get_if returns null for the
        // latter. The body is compared as text, so key order counts: product_id must precede
        // adjustment_type, which sorted keys would not give.
        if (const Json* json = std::get_if<Json>(&result))
            EXPECT_EQ(json->dump(), c.body) << c.quantity;
        else
            EXPECT_EQ(std::get<QString>(result).toStdString(), c.body) << c.quantity;
    }
}

TEST(StockAdjustRules, TheQuantityFieldTakesDigitsOnly)
{
    // Empty text must pass so that a user can clear the field before typing; adjustBody is what
    // refuses it later.
    EXPECT_TRUE(isQuantityText(QString()));
    EXPECT_TRUE(isQuantityText(QStringLiteral("120")));
    // Digits of other scripts are refused too, so a check built on QChar::isDigit() would be too
    // wide.
    for (const char* refused : {"1.5", "-1", " 1", "1e3", "\xD9\xA3" /* Arabic-Indic three */, "+2"})
        EXPECT_FALSE(isQuantityText(QString::fromUtf8(refused))) << refused;
}

TEST(StockAdjustRules, FailureTexts)
{
    EXPECT_EQ(adjustFailureText(std::make_exception_ptr(ApiException(QStringLiteral("Only 2 in stock")))),
              QStringLiteral("Only 2 in stock"));
    // The exception's own text is replaced here, unlike that of an ApiException, so technical
    // wording does not reach the user.
    EXPECT_EQ(adjustFailureText(std::make_exception_ptr(ApiConnectionError("Connection refused"))),
              QStringLiteral("Failed to adjust stock."));
    EXPECT_EQ(adjustFailureText(std::make_exception_ptr(ApiTimeoutError("timed out"))),
              QStringLiteral("Failed to adjust stock."));
    // Rethrowing a null exception_ptr is undefined behaviour, so null needs an answer before any
    // rethrow.
    EXPECT_EQ(adjustFailureText(nullptr), QStringLiteral("Failed to adjust stock."));
}

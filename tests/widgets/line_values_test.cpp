/*
 * Checks how form lines turn text into numbers and back, and which characters the decimal field
 * lets in. The field limits what is typed or pasted but can still hold text that is no number,
 * such as two dots, so the parsing functions supply a fallback for it.
 */
#include "widgets/decimal_line_edit.h"
#include "widgets/line_values.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace orv;

TEST(LineValues, QuantityAndAmountReadTheFieldText)
{
    struct Case {
        const char* text;
        double qty, amount;
    };
    // Text that is no number counts as a quantity of 1 but an amount of 0. A written "0" is a
    // number and stays 0 in both.
    const Case cases[] = {
        {"", 1, 0}, {".", 1, 0}, {"1.2.3", 1, 0}, {"2.5", 2.5, 2.5}, {"3", 3, 3}, {"0", 0, 0}, {".5", 0.5, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineQty(QString::fromLatin1(c.text)), c.qty) << c.text;
        EXPECT_EQ(lineAmount(QString::fromLatin1(c.text)), c.amount) << c.text;
    }
}

TEST(LineValues, FormatQtyAndFixed2)
{
    EXPECT_EQ(formatQty(3), QStringLiteral("3"));
    EXPECT_EQ(formatQty(2.5), QStringLiteral("2.50"));
    EXPECT_EQ(formatQty(0), QStringLiteral("0"));
    // The double nearest to 1.005 lies just below it, so two decimals give 1.00 and not 1.01.
    EXPECT_EQ(formatQty(1.005), QStringLiteral("1.00"));
    EXPECT_EQ(formatQty(-4), QStringLiteral("-4"));
    EXPECT_EQ(fixed2(1234.5), QStringLiteral("1234.50"));
    // The value rounds to zero, and the minus sign must go with it rather than leave "-0.00".
    EXPECT_EQ(fixed2(-0.001), QStringLiteral("0.00"));
}

class DecimalLineEditTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

TEST_F(DecimalLineEditTest, PasteKeepsOnlyDigitsAndDots)
{
    DecimalLineEdit edit;
    edit.show();
    edit.insert(QStringLiteral("1a2.3b")); // what a paste does
    EXPECT_EQ(edit.text(), QStringLiteral("12.3"));
    EXPECT_EQ(DecimalLineEdit::stripped(QStringLiteral("Ksh 1,250.00")), QStringLiteral("1250.00"));
}

TEST_F(DecimalLineEditTest, TypedLettersLeaveTheFieldUnchangedAndDotsAreNotLimited)
{
    DecimalLineEdit edit(QStringLiteral("4"));
    edit.show();
    edit.setFocus();
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("xy"));
    EXPECT_EQ(edit.text(), QStringLiteral("4"));
    QTest::keyClicks(&edit, QStringLiteral(".5.1"));
    EXPECT_EQ(edit.text(), QStringLiteral("4.5.1"));
    // Two dots make the text unreadable as a number, so the quantity falls back to 1.
    EXPECT_EQ(lineQty(edit.text()), 1);
}

TEST_F(DecimalLineEditTest, NothingTypedOrPastedGrowsPastFifteenWholeDigits)
{
    DecimalLineEdit edit;
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("12345678901234567890"));
    // Each key is judged alone: the first fifteen digits stay and the other five are refused.
    EXPECT_EQ(edit.text(), QStringLiteral("123456789012345"));
    QTest::keyClicks(&edit, QStringLiteral(".99"));
    EXPECT_EQ(edit.text(), QStringLiteral("123456789012345.99")); // decimals are not limited
    edit.clear();
    edit.insert(QStringLiteral("1000000000000000")); // a paste of sixteen digits
    // A paste is judged as a whole, so sixteen digits are refused outright instead of being cut to
    // fifteen.
    EXPECT_EQ(edit.text(), QString());
    edit.insert(QStringLiteral("Ksh 100,000,000,000,000.50"));
    // Letters and commas are dropped before the count, which leaves exactly fifteen whole digits.
    EXPECT_EQ(edit.text(), QStringLiteral("100000000000000.50"));

    // A longer number the server sent can still be shortened a key at a time.
    DecimalLineEdit sent(QStringLiteral("100000000000000000000.00"));
    sent.show();
    sent.setFocus();
    sent.setCursorPosition(1);
    QTest::keyClick(&sent, Qt::Key_Backspace);
    EXPECT_EQ(sent.text(), QStringLiteral("00000000000000000000.00"));
    // More than fifteen whole digits remain after the deletion, so adding one is still refused.
    QTest::keyClick(&sent, Qt::Key_1);
    EXPECT_EQ(sent.text(), QStringLiteral("00000000000000000000.00"));
}

TEST_F(DecimalLineEditTest, OnlyAFieldFilledWithANegativeNumberTakesASign)
{
    DecimalLineEdit negative(QStringLiteral("-12.50"));
    negative.show();
    EXPECT_TRUE(negative.isSigned());
    EXPECT_EQ(negative.text(), QStringLiteral("-12.50"));
    EXPECT_EQ(lineAmount(negative.text()), -12.5);
    negative.setFocus();
    negative.selectAll();
    // The first key replaces the selected text, so the right to a sign must outlast the negative
    // number that gave it.
    QTest::keyClicks(&negative, QStringLiteral("-3-1"));
    EXPECT_EQ(negative.text(), QStringLiteral("-31")); // one sign, in front

    DecimalLineEdit plain(QStringLiteral("12.50"));
    plain.show();
    EXPECT_FALSE(plain.isSigned());
    plain.setFocus();
    // The cursor goes to the front, where a sign would belong, so the refusal is due to the field
    // being unsigned.
    plain.home(false);
    QTest::keyClicks(&plain, QStringLiteral("-"));
    EXPECT_EQ(plain.text(), QStringLiteral("12.50"));
    EXPECT_EQ(DecimalLineEdit::stripped(QStringLiteral("-5")), QStringLiteral("5"));
    EXPECT_EQ(DecimalLineEdit::stripped(QStringLiteral("-5-"), true), QStringLiteral("-5"));
}

// Single-line fields: line breaks and tabs a person pastes, drops or types become spaces in the
// field's text, in every line edit of the application, while text set from code is kept.
#include "widgets/decimal_line_edit.h"
#include "widgets/single_line.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTest>

using namespace orv;

namespace {

class SingleLineTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

TEST(SingleLine, BreaksAndTabsBecomeSpaces)
{
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"Jane\nWanjiru\nKamau", "Jane Wanjiru Kamau"},
        {"Jane\r\nKamau", "Jane Kamau"}, // one break, one space
        {"Jane\rKamau\r", "Jane Kamau "},
        {"a\tb\vc\fd", "a b c d"},
        {"a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\xc2\x85" "d", "a b c d"}, // U+2028, U+2029, U+0085
        {"no breaks", "no breaks"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oneLine(QString::fromUtf8(c.text)).toStdString(), c.line) << c.text;
}

TEST_F(SingleLineTest, EveryLineEditHoldsWhatItShows)
{
    // A plain field as any form makes it, one with its own validator, and the kit's number field.
    QLineEdit plain;
    QLineEdit digits;
    digits.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), &digits));
    DecimalLineEdit number;
    for (QLineEdit* edit : {&plain, &digits, static_cast<QLineEdit*>(&number)})
        edit->show();

    QGuiApplication::clipboard()->setText(QStringLiteral("Jane\nWanjiru\r\nKamau\t"));
    plain.setFocus();
    plain.paste();
    EXPECT_EQ(plain.text(), QStringLiteral("Jane Wanjiru Kamau "));
    EXPECT_EQ(plain.cursorPosition(), plain.text().size());
    plain.insert(QStringLiteral("\nJr"));
    EXPECT_EQ(plain.text(), QStringLiteral("Jane Wanjiru Kamau  Jr"));
    plain.setCursorPosition(4);
    QTest::keyClick(&plain, Qt::Key_Tab); // Tab moves the focus, it types nothing
    EXPECT_EQ(plain.text(), QStringLiteral("Jane Wanjiru Kamau  Jr"));

    // The field's own validator still decides, on the text with spaces.
    digits.insert(QStringLiteral("12\n34"));
    EXPECT_EQ(digits.text(), QStringLiteral("12 34"));
    digits.insert(QStringLiteral("x"));
    EXPECT_EQ(digits.text(), QStringLiteral("12 34"));
    number.insert(QStringLiteral("1\n2.5"));
    EXPECT_EQ(number.text(), QStringLiteral("12.5"));

    // A value set from code (a server's) is kept as it came until the person edits the field.
    plain.setText(QStringLiteral("Two\nlines"));
    EXPECT_EQ(plain.text(), QStringLiteral("Two\nlines"));
    plain.end(false);
    plain.insert(QStringLiteral("!"));
    EXPECT_EQ(plain.text(), QStringLiteral("Two lines!"));
}

TEST_F(SingleLineTest, AValidatorSetLaterIsWrappedAtTheNextShowAndSpinBoxesAreLeftAlone)
{
    QLineEdit edit;
    edit.show();
    edit.hide();
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z ]*")), &edit));
    edit.show();
    edit.insert(QStringLiteral("ab\ncd"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab cd"));

    // A spin box keeps its own validator on its edit.
    QSpinBox spin;
    spin.show();
    auto* inner = spin.findChild<QLineEdit*>();
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->validator(), nullptr);
    EXPECT_EQ(inner->validator()->parent(), &spin); // the box's own, not one made for its edit
    spin.setFocus();
    spin.selectAll();
    QTest::keyClicks(&spin, QStringLiteral("42"));
    EXPECT_EQ(spin.value(), 42);
}

} // namespace

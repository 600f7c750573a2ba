/*
 * Types a password into the field and triggers its toggle action twice, going from hidden to shown
 * and back. After each step the displayed text and the input method hints are compared, while the
 * stored text must survive both switches.
 */
#include "widgets/password_field.h"

#include "support/find_named.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

using namespace orv;

namespace {

class PasswordFieldTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

TEST_F(PasswordFieldTest, HiddenUntilTheEyeShowsItAndAlwaysSensitive)
{
    PasswordField field;
    field.show();
    QTest::keyClicks(&field, QStringLiteral("s3cret pw"));
    EXPECT_TRUE(field.isObscured());
    EXPECT_EQ(field.echoMode(), QLineEdit::Password);
    EXPECT_TRUE(field.inputMethodHints() & Qt::ImhSensitiveData);
    EXPECT_EQ(field.displayText().size(), field.text().size());
    // The mask has one character for each typed one, nine here, but must not equal the text
    // itself.
    EXPECT_NE(field.displayText(), field.text());
    // Kept for comparison, so the test demands a different tooltip without fixing its wording.
    const QString hiddenTip = test::named<QAction>(&field, "passwordToggle")->toolTip();

    test::named<QAction>(&field, "passwordToggle")->trigger();
    EXPECT_FALSE(field.isObscured());
    EXPECT_EQ(field.displayText(), QStringLiteral("s3cret pw"));
    // QLineEdit clears these hints when its echo mode becomes Normal, so the field has to set them
    // again for on-screen keyboards.
    EXPECT_TRUE(field.inputMethodHints() & Qt::ImhSensitiveData);
    EXPECT_TRUE(field.inputMethodHints() & Qt::ImhNoPredictiveText);
    EXPECT_NE(test::named<QAction>(&field, "passwordToggle")->toolTip(), hiddenTip);

    test::named<QAction>(&field, "passwordToggle")->trigger();
    EXPECT_TRUE(field.isObscured());
    EXPECT_EQ(field.text(), QStringLiteral("s3cret pw"));
    EXPECT_TRUE(field.inputMethodHints() & Qt::ImhSensitiveData);
}

} // namespace

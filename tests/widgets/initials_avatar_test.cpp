/*
 * Checks the letter picked from a name as a plain function, then renders 32-pixel avatars and
 * samples single pixels for the corner, the gradient and the letter. The theme is applied once,
 * before the first test of the suite.
 */
#include "widgets/initials_avatar.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

class InitialsAvatarTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

TEST_F(InitialsAvatarTest, FirstLetterInUpperCase)
{
    EXPECT_EQ(InitialsAvatar::letterOf(QStringLiteral("grace Njeri")), QStringLiteral("G"));
    EXPECT_EQ(InitialsAvatar::letterOf(QString()), QString());
    EXPECT_EQ(InitialsAvatar::letterOf(QStringLiteral("<b>x</b>")), QStringLiteral("<"));
    // A name starting outside the basic plane keeps its whole character.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8D\x8A shop");
    // The emoji takes two UTF-16 units in a QString, so keeping one unit would leave half a
    // character; left(2) is the whole of it.
    EXPECT_EQ(InitialsAvatar::letterOf(emoji), emoji.left(2));
}

TEST_F(InitialsAvatarTest, GradientSquareWithRoundedCornersAndWhiteLetter)
{
    InitialsAvatar avatar(QStringLiteral("A"), 32, 8);
    EXPECT_EQ(avatar.sizeHint(), QSize(32, 32));
    const QImage img = test::render(avatar);
    test::saveShot(img, QStringLiteral("initials_avatar"));
    ASSERT_EQ(img.size(), QSize(32, 32));
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0); // the rounded corner
    // Lighter green at the top left, darker at the bottom right.
    EXPECT_LE(test::colorDistance(img.pixelColor(4, 4), QColor(0x22, 0xC5, 0x5E)), 24);
    // (27, 27) mirrors (4, 4) in a 32-pixel square, as 31 - 4 = 27.
    EXPECT_LE(test::colorDistance(img.pixelColor(27, 27), QColor(0x12, 0x7A, 0x39)), 24);
    EXPECT_GT(test::countNear(img, Qt::white, 40), 10);
}

TEST_F(InitialsAvatarTest, EmptyTextShowsTheSquareAlone)
{
    InitialsAvatar avatar(QString(), 32, 8);
    const QImage img = test::render(avatar);
    // No near-white pixel here shows that those counted with a letter come from the letter, not
    // from the gradient.
    EXPECT_EQ(test::countNear(img, Qt::white, 40), 0);
    EXPECT_GT(img.pixelColor(16, 16).alpha(), 250);
}

} // namespace

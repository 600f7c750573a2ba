// How the users screen draws: the two pills in their strip (grounds, label colours, keys), the
// team table and the account cards on the kit's painted card.
#include "users_fixture.h"

#include "screens/users/my_account_tab.h"
#include "screens/users/users_screen.h"
#include "screens/users/users_tab.h"
#include "support/async.h"
#include "support/find_named.h"
#include "widgets/card_box.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/widget_test_util.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFrame>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>

namespace orv::test {
namespace {

using users::MyAccountTab;
using users::UsersScreen;
using users::UsersTab;

const QColor kChosenGround{0xE7, 0xF6, 0xEE};
const QColor kChosenInk{0x12, 0x7A, 0x39};
const QColor kOtherInk{0x6B, 0x76, 0x70};

class UsersLookTest : public UsersTest {
protected:
    QImage grabOf(QWidget* w) const { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
};

TEST_F(UsersLookTest, TheChosenPillIsDarkGreenOnPaleGreenAndTheOtherGreyOnTheStrip)
{
    fillTeam(2);
    auto* screen = place(new UsersScreen(UsersScreen::kUsersTab));
    settle();
    EXPECT_EQ(named<QFrame>(screen, QStringLiteral("usersTabStrip"))->height(), 48);

    // Sampled beside the label, clear of the corners: the pill's ground, or the white strip.
    struct Case {
        int pill;
        QColor ground;
        QColor ink;
    };
    const Case cases[] = {{0, kChosenGround, kChosenInk}, {1, theme::surface, kOtherInk}};
    for (const Case& c : cases) {
        QAbstractButton* pill = screen->pill(c.pill);
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(pill->isChecked(), c.pill == 0);
        const QImage img = grabOf(screen);
        const QRect box(pill->mapTo(screen, QPoint(0, 0)), pill->size());
        EXPECT_LE(colorDistance(img.pixelColor(box.left() + 3, box.center().y()), c.ground), 2) << c.pill;
        // The label's solid strokes: many pixels of its own colour, none of the settings' green.
        const QImage label = img.copy(box);
        EXPECT_GT(countNear(label, c.ink, 2), 20) << c.pill;
        EXPECT_EQ(countNear(label, theme::primary, 2), 0) << c.pill;
    }
}

TEST_F(UsersLookTest, EnterAndSpaceOnAFocusedPillChooseItsTab)
{
    fillTeam(2);
    auto* screen = place(new UsersScreen(UsersScreen::kUsersTab));
    settle();
    const std::pair<Qt::Key, int> presses[] = {{Qt::Key_Return, 1}, {Qt::Key_Space, 0}, {Qt::Key_Enter, 1}};
    for (const auto& [key, tab] : presses) {
        QAbstractButton* pill = screen->pill(tab);
        EXPECT_EQ(pill->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        pill->setFocus();
        QTest::keyClick(pill, key);
        settle();
        EXPECT_EQ(screen->tab(), tab) << key;
        EXPECT_EQ(screen->selectedPill(), tab) << key;
        EXPECT_EQ(pill->accessibleName(), tab == 1 ? QStringLiteral("My Account") : QStringLiteral("Users"));
    }
}

TEST_F(UsersLookTest, TheTeamTableStandsOnAPaintedCardWithCornersOf16)
{
    fillTeam(3);
    auto* tab = place(new UsersTab);
    ASSERT_TRUE(spinUntil([&] {
        return named<ListStateView>(tab, QStringLiteral("usersState"))->state() != ListStateView::State::Loading;
    }));
    settle();
    auto* card = named<CardBox>(tab, QStringLiteral("usersCard"));
    auto* table = named<DocTable>(tab, QStringLiteral("usersTable"));
    ASSERT_TRUE(card && table);
    EXPECT_EQ(card->radius(), 16);
    EXPECT_EQ(card->child(), table);
    EXPECT_EQ(card->graphicsEffect(), nullptr);
    EXPECT_TRUE(card->isVisible());

    // The header band and rows are cut to the card's corners, and the card's edge is the only one.
    const QRegion corners = table->mask();
    ASSERT_FALSE(corners.isEmpty());
    for (const QPoint corner : {QPoint(0, 0), QPoint(table->width() - 1, 0), QPoint(0, table->height() - 1),
                                QPoint(table->width() - 1, table->height() - 1)})
        EXPECT_FALSE(corners.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_TRUE(corners.contains(table->rect().center()));
    EXPECT_TRUE(corners.contains(QPoint(table->width() / 2, 0)));
    const QImage img = grabOf(card);
    const int midY = table->geometry().center().y();
    EXPECT_LE(colorDistance(img.pixelColor(0, midY), theme::border), 6);
    EXPECT_GT(colorDistance(img.pixelColor(table->x(), midY), theme::border), 6) << "a second edge inside the card";
    // The faint shadow below the card's bottom edge.
    const int below = card->height() - CardBox::kShadowRoom;
    EXPECT_GT(img.pixelColor(card->width() / 2, below).alpha(), 0);

    // A filter that leaves no row takes the card with the table; clearing it brings both back.
    auto* search = named<QLineEdit>(tab, QStringLiteral("usersSearch"));
    search->setText(QStringLiteral("nobody"));
    settle();
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(named<QLabel>(tab, QStringLiteral("usersNoMatch"))->isVisible());
    search->clear();
    settle();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(table->rowCount(), 3);
}

TEST_F(UsersLookTest, TheAccountCardsArePaintedCardsOfEqualWidthSideBySide)
{
    for (const QSize size : {QSize(1280, 720), QSize(900, 600)}) {
        window.resize(size);
        auto* tab = place(new MyAccountTab);
        settle();
        auto* profile = named<CardBox>(tab, QStringLiteral("profileCard"));
        auto* password = named<CardBox>(tab, QStringLiteral("passwordCard"));
        ASSERT_TRUE(profile && password);
        for (CardBox* c : {profile, password}) {
            EXPECT_EQ(c->radius(), 16);
            EXPECT_EQ(c->padding(), 24);
            EXPECT_EQ(c->graphicsEffect(), nullptr);
        }
        EXPECT_EQ(profile->width(), password->width()) << size.width();
        EXPECT_EQ(profile->y(), password->y()) << size.width();
        // 28 px between the first card's edge and the second's.
        EXPECT_EQ(password->x() - (profile->x() + profile->width() - CardBox::kShadowRoom), 28) << size.width();
        // Both inside the tab, 36 px in.
        const QPoint start = profile->mapTo(tab, QPoint(0, 0));
        EXPECT_EQ(start, QPoint(36, 36)) << size.width();
        EXPECT_LE(password->mapTo(tab, QPoint(password->width(), 0)).x(), tab->width()) << size.width();
        delete content;
        settle();
    }
}

} // namespace
} // namespace orv::test

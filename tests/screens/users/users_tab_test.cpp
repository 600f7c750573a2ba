// The team list against the loopback service: the count line, the filter over the loaded page,
// the signed-in member's card and row, and the pager.
#include "users_fixture.h"

#include "core/formatting.h"
#include "screens/users/member_dialog.h"
#include "screens/users/member_parts.h"
#include "screens/users/users_tab.h"
#include "services/auth_storage.h"
#include "support/async.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace orv::test {
namespace {

class UsersTabTest : public UsersTest {
protected:
    UsersTab* openTab()
    {
        tab = place(new UsersTab);
        EXPECT_TRUE(spinUntil([&] { return tab->stateView()->state() != ListStateView::State::Loading; }));
        settle();
        return tab;
    }
    std::vector<QString> shownIds() const
    {
        std::vector<QString> ids;
        for (const ApiUserFull& m : tab->shownMembers())
            ids.push_back(m.id);
        return ids;
    }
    UsersTab* tab = nullptr;
};

TEST_F(UsersTabTest, CountsTheServersTotal)
{
    const std::pair<int, QString> cases[] = {{0, "0 members"}, {1, "1 member"}, {12, "12 members"}};
    for (const auto& [n, text] : cases) {
        fillTeam(n);
        openTab();
        EXPECT_EQ(tab->countLabel()->text(), text) << n;
        EXPECT_EQ(tab->table()->rowCount(), n);
        EXPECT_EQ(tab->noMatchLabel()->isVisible(), n == 0);
        if (n == 0) {
            EXPECT_EQ(tab->noMatchLabel()->text(), QStringLiteral("No users found."));
        }
        EXPECT_FALSE(tab->pagerRow()->isVisible()) << "one page needs no pager";
        delete content;
        settle();
    }
    for (const RecordedRequest& r : requests("GET", "/users"))
        EXPECT_EQ(r.queryItems, (std::vector<std::pair<std::string, std::string>>{{"page", "1"}, {"per", "20"}}));
}

TEST_F(UsersTabTest, TheFilterWorksOnTheLoadedPageOnly)
{
    fillTeam(25); // the signed-in user is on page 1
    appState().usersPageProvider.set(2);
    openTab();
    ASSERT_EQ(tab->table()->rowCount(), 5);
    const int fetches = int(requests("GET", "/users").size());
    struct Case {
        const char* typed;
        std::vector<QString> ids;
    };
    const Case cases[] = {
        {"FIRST21", {"m-21"}},          // case does not matter
        {"person22@duka", {"m-22"}},    // the e-mail
        {" last23", {"m-23"}},          // a blank kept in front
        {"last23 ", {}},                // and behind
        {"first1", {}},                 // page 1 is not searched
        {"", {"m-20", "m-21", "m-22", "m-23", "m-24"}},
    };
    for (const Case& c : cases) {
        tab->searchField()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(shownIds(), c.ids) << c.typed;
        EXPECT_EQ(tab->table()->rowCount(), int(c.ids.size()));
        EXPECT_EQ(tab->countLabel()->text(), QStringLiteral("25 members"));
        EXPECT_EQ(tab->pager()->text(), QStringLiteral("Page 2 of 2"));
        EXPECT_TRUE(tab->pagerRow()->isVisible());
        EXPECT_EQ(tab->clearAction()->isVisible(), c.typed[0] != '\0');
        if (c.ids.empty()) {
            EXPECT_EQ(tab->noMatchLabel()->text(), QStringLiteral("No users match \"") + QString::fromUtf8(c.typed) + "\".");
        }
    }
    EXPECT_EQ(int(requests("GET", "/users").size()), fetches) << "filtering asks the server nothing";
    EXPECT_EQ(appState().usersPageProvider.get(), 2);

    // Off the page: no card and no marked row, but the gap stays.
    EXPECT_TRUE(tab->youSlot()->isVisible());
    EXPECT_FALSE(tab->youCard()->isVisible());
    EXPECT_EQ(tab->youSlot()->height(), UsersTab::kYouGap);
    for (int row = 0; row < tab->table()->rowCount(); ++row) {
        EXPECT_FALSE(tab->table()->cell(row, 0).tag) << row;
        EXPECT_FALSE(tab->table()->cell(row, 0).ground) << row;
    }

    tab->searchField()->setText(QStringLiteral("x"));
    tab->clearAction()->trigger();
    EXPECT_EQ(tab->searchField()->text(), QString());
    EXPECT_FALSE(tab->clearAction()->isVisible());
    EXPECT_EQ(tab->table()->rowCount(), 5);
}

TEST_F(UsersTabTest, TheSignedInMemberHasACardAndAMarkedRow)
{
    fillTeam(6, 3);
    openTab();
    ASSERT_TRUE(tab->youCard()->member());
    EXPECT_EQ(tab->youCard()->member()->id, QStringLiteral("u-1"));
    EXPECT_TRUE(tab->youCard()->isVisible());
    EXPECT_EQ(tab->youCard()->findChild<QLabel*>(QStringLiteral("youCardName"))->text(), QStringLiteral("First3 Last3"));
    EXPECT_NE(tab->youCard()->findChild<QWidget*>(QStringLiteral("youChip")), nullptr);
    EXPECT_NE(tab->youCard()->findChild<QLabel*>(QStringLiteral("youCardPhone")), nullptr) << "member 3 has a phone";
    for (int row = 0; row < tab->table()->rowCount(); ++row) {
        const DocCell& name = tab->table()->cell(row, 0);
        EXPECT_EQ(name.tag.has_value(), row == 3) << row;
        EXPECT_EQ(name.ground.has_value(), row == 3) << row;
        EXPECT_EQ(name.initials, QStringLiteral("FL"));
        EXPECT_EQ(name.avatarPx, 34);
        EXPECT_EQ(name.avatarRadius, 9);   // 0.26 x 34
        EXPECT_EQ(name.avatarFontPx, 12);  // 0.35 x 34
        EXPECT_EQ(tab->table()->cellText(row, 2), row % 2 ? QStringLiteral("+254 700 00") + QString::number(row) : QStringLiteral("—"));
    }
    EXPECT_EQ(tab->table()->cell(3, 0).tag->label, QStringLiteral("You"));

    // A filter that leaves the signed-in member out keeps the card.
    tab->searchField()->setText(QStringLiteral("first5"));
    EXPECT_EQ(shownIds(), std::vector<QString>{QStringLiteral("m-5")});
    EXPECT_TRUE(tab->youCard()->isVisible());
    tab->searchField()->setText(QStringLiteral("nobody"));
    EXPECT_TRUE(tab->noMatchLabel()->isVisible());
    EXPECT_TRUE(tab->youCard()->isVisible());
}

// The Joined column shows the day a member was sent with, in local time, and "—" for a member sent
// without one: never the day the list was read.
TEST_F(UsersTabTest, AMemberSentWithoutADateJoinedShowsADash)
{
    fillTeam(3);
    members[1]["created_at"] = nullptr;
    members[2].erase("created_at");
    openTab();
    ASSERT_EQ(tab->table()->rowCount(), 3);
    EXPECT_EQ(tab->table()->cellText(0, 3), format::date(*DateTime::parse("2025-03-31T23:30:00Z")));
    EXPECT_EQ(tab->table()->cellText(1, 3), QStringLiteral("—"));
    EXPECT_EQ(tab->table()->cellText(2, 3), QStringLiteral("—"));
}

TEST_F(UsersTabTest, NoCardAndNoGapWithoutASignedInId)
{
    AuthState s = *sessionFor(QStringLiteral("tok-1"));
    s.user.id.clear();
    await(AuthStorage::save(std::make_shared<const AuthState>(s)));
    AppState::resetForTesting();
    fillTeam(3);
    members[0]["id"] = "";
    openTab();
    EXPECT_FALSE(tab->youSlot()->isVisible());
    EXPECT_FALSE(tab->table()->cell(0, 0).tag) << "an empty id marks no row";
}

TEST_F(UsersTabTest, PagerOnlyForAPositivePageSizeAndSeveralPages)
{
    fillTeam(20);
    total = 45;
    replyPer = 0;
    openTab();
    EXPECT_FALSE(tab->pagerRow()->isVisible()) << "page size 0";
    delete content;
    settle();

    replyPer = 20;
    openTab();
    // The second tab may first show the kept reply of the first, until its own fetch lands.
    ASSERT_TRUE(spinUntil([&] { return tab->pagerRow()->isVisible(); }));
    EXPECT_EQ(tab->pager()->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_FALSE(tab->pager()->previousButton()->isTappable());
    tab->pager()->nextButton()->click();
    EXPECT_EQ(appState().usersPageProvider.get(), 2);
    ASSERT_TRUE(spinUntil([&] { return !requests("GET", "/users").empty() && queryValue(requests("GET", "/users").back(), "page") == "2"; }));
}

TEST_F(UsersTabTest, APagePastTheLastStepsBack)
{
    fillTeam(25);
    appState().usersPageProvider.set(4);
    tab = place(new UsersTab);
    ASSERT_TRUE(spinUntil([&] { return tab->table()->rowCount() == 5; }));
    EXPECT_EQ(appState().usersPageProvider.get(), 2);
    EXPECT_EQ(tab->pager()->text(), QStringLiteral("Page 2 of 2"));
}

TEST_F(UsersTabTest, AFailedLoadOffersRetry)
{
    server.on("GET", "/users", Reply::json(Json{{"error_message", "Team unavailable"}}, 500));
    openTab();
    EXPECT_EQ(tab->stateView()->state(), ListStateView::State::Error);
    EXPECT_EQ(tab->stateView()->message(), QStringLiteral("Team unavailable"));
    fillTeam(2);
    server.on("GET", "/users", Reply::json(Json{{"users", members}, {"total", 2}, {"per", 20}}));
    tab->stateView()->retryButton()->click();
    ASSERT_TRUE(spinUntil([&] { return tab->stateView()->state() == ListStateView::State::Content; }));
    EXPECT_EQ(tab->countLabel()->text(), QStringLiteral("2 members"));
}

TEST_F(UsersTabTest, TheEyeOpensTheMembersDialog)
{
    fillTeam(3);
    openTab();
    auto* view = tab->table()->view();
    const QRect eye = tab->table()->iconRect(1, 4, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, eye.center());
    auto* dialog = window.findChild<MemberDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->member().id, QStringLiteral("m-1"));
    EXPECT_EQ(dialog->infoValue(0), QStringLiteral("person1@duka.co.ke"));
    EXPECT_EQ(dialog->infoValue(1), QStringLiteral("+254 700 001"));
    dialog->closeButton()->click();
    flushDeletes();
    EXPECT_EQ(window.findChild<MemberDialog*>(), nullptr);
}

} // namespace
} // namespace orv::test

// The team list against the loopback service: the count line, the filter over the loaded page,
// the signed-in member's card and row, and the pager.
#include "users_fixture.h"

#include "core/formatting.h"
#include "screens/users/member_dialog.h"
#include "screens/users/member_parts.h"
#include "screens/users/users_tab.h"
#include "services/auth_storage.h"
#include "support/async.h"
#include "support/find_named.h"
#include "widgets/elided_text.h"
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

using users::MemberDialog;
using users::UsersTab;

// Opens the tab and finds its parts by object name at each call, so a getter follows whichever tab
// was opened last. The getters need a live tab: after deleting content, call openTab() before
// using them again.
class UsersTabTest : public UsersTest {
protected:
    UsersTab* openTab()
    {
        // Set before the wait, because stateView() looks inside this pointer.
        tab = place(new UsersTab);
        // Any state but Loading ends the wait, so this also returns for an empty team or a failed
        // load. EXPECT is used because ASSERT cannot return from a function with a result.
        EXPECT_TRUE(spinUntil([&] { return stateView()->state() != ListStateView::State::Loading; }));
        settle();
        return tab;
    }
    // The members of the rows shown, by the e-mail each row shows.
    std::vector<QString> shownIds() const
    {
        // A row is traced back to its member by e-mail, so e-mails in the team must be unique: a
        // shared one would list an id twice. The ids come in the order of the rows, which lets
        // tests check the order too.
        std::vector<QString> ids;
        for (int row = 0; row < table()->rowCount(); ++row)
            for (const Json& m : members)
                if (QString::fromStdString(m.value("email", "")) == table()->cellText(row, 1))
                    ids.push_back(QString::fromStdString(m.value("id", "")));
        return ids;
    }
    ListStateView* stateView() const { return named<ListStateView>(tab, QStringLiteral("usersState")); }
    QLabel* countLabel() const { return named<QLabel>(tab, QStringLiteral("usersCount")); }
    DocTable* table() const { return named<DocTable>(tab, QStringLiteral("usersTable")); }
    QLabel* noMatchLabel() const { return named<QLabel>(tab, QStringLiteral("usersNoMatch")); }
    Pager* pager() const { return named<Pager>(tab, QStringLiteral("usersPager")); }
    QLineEdit* searchField() const { return named<QLineEdit>(tab, QStringLiteral("usersSearch")); }
    QAction* clearAction() const { return named<QAction>(tab, QStringLiteral("usersSearchClear")); }
    QWidget* youSlot() const { return named<QWidget>(tab, QStringLiteral("youSlot")); }
    users::YouCard* youCard() const { return named<users::YouCard>(tab, QStringLiteral("youCard")); }
    // A plain pointer that is not cleared when content is deleted; the next openTab() replaces it.
    UsersTab* tab = nullptr;
};

TEST_F(UsersTabTest, CountsTheServersTotal)
{
    // Each team fits on one page of 20, so the row count must equal the team's size.
    const std::pair<int, QString> cases[] = {{0, "0 members"}, {1, "1 member"}, {12, "12 members"}};
    for (const auto& [n, text] : cases) {
        fillTeam(n);
        openTab();
        EXPECT_EQ(countLabel()->text(), text) << n;
        EXPECT_EQ(table()->rowCount(), n);
        // An empty team is the list's empty text; a filter that leaves nothing is the no-match line.
        EXPECT_EQ(stateView()->state() == ListStateView::State::Empty, n == 0);
        EXPECT_FALSE(noMatchLabel()->isVisible());
        if (n == 0) {
            EXPECT_EQ(stateView()->message(), QStringLiteral("No users found."));
        }
        EXPECT_FALSE(pager()->isShown()) << "one page needs no pager";
        // The old tab goes before the next is placed, since place() does not remove it and both
        // would share the window.
        delete content;
        settle();
    }
    // The whole query is compared, order included, so an extra item such as a search text would
    // fail here too.
    for (const RecordedRequest& r : requests("GET", "/users"))
        EXPECT_EQ(r.queryItems, (std::vector<std::pair<std::string, std::string>>{{"page", "1"}, {"per", "20"}}));
}

TEST_F(UsersTabTest, TheFilterWorksOnTheLoadedPageOnly)
{
    fillTeam(25); // the signed-in user is on page 1
    // Set before the tab exists, so that its first load already asks for page 2: members 20 to 24
    // of the 25.
    appState().usersPageProvider.set(2);
    openTab();
    ASSERT_EQ(table()->rowCount(), 5);
    // Taken after the first load as the baseline for the check below that typing sends no request.
    const int fetches = int(requests("GET", "/users").size());
    struct Case {
        const char* typed;
        std::vector<QString> ids;
    };
    // "first1" would match First1 and First10 to First19, but those are all on page 1, so it must
    // find nothing here.
    const Case cases[] = {
        {"FIRST21", {"m-21"}},          // case does not matter
        {"person22@duka", {"m-22"}},    // the e-mail
        {" last23", {"m-23"}},          // a blank kept in front
        {"last23 ", {}},                // and behind
        {"first1", {}},                 // page 1 is not searched
        {"", {"m-20", "m-21", "m-22", "m-23", "m-24"}},
    };
    for (const Case& c : cases) {
        searchField()->setText(QString::fromUtf8(c.typed));
        // Read straight after the text is set, with no wait: the filter has to act at once on the
        // rows already loaded.
        EXPECT_EQ(shownIds(), c.ids) << c.typed;
        EXPECT_EQ(table()->rowCount(), int(c.ids.size()));
        // Count and pager describe the server's team, not the filtered rows, so they stay the same
        // even when no row is left.
        EXPECT_EQ(countLabel()->text(), QStringLiteral("25 members"));
        EXPECT_EQ(pager()->text(), QStringLiteral("Page 2 of 2"));
        EXPECT_TRUE(pager()->isShown());
        EXPECT_EQ(clearAction()->isVisible(), c.typed[0] != '\0');
        if (c.ids.empty()) {
            EXPECT_EQ(noMatchLabel()->text(), QStringLiteral("No users match \"") + QString::fromUtf8(c.typed) + "\".");
        }
    }
    EXPECT_EQ(int(requests("GET", "/users").size()), fetches) << "filtering asks the server nothing";
    EXPECT_EQ(appState().usersPageProvider.get(), 2);

    // Off the page: no card and no marked row, but the gap stays.
    EXPECT_TRUE(youSlot()->isVisible());
    // The slot and the card are separate: the slot stays visible at the gap's height while the
    // card inside it is hidden.
    EXPECT_FALSE(youCard()->isVisible());
    EXPECT_EQ(youSlot()->height(), UsersTab::kYouGap);
    for (int row = 0; row < table()->rowCount(); ++row) {
        EXPECT_FALSE(table()->cell(row, 0).tag) << row;
        EXPECT_FALSE(table()->cell(row, 0).ground) << row;
    }

    // The last case left the field empty, so something is typed first to bring the clear action
    // back.
    searchField()->setText(QStringLiteral("x"));
    clearAction()->trigger();
    EXPECT_EQ(searchField()->text(), QString());
    EXPECT_FALSE(clearAction()->isVisible());
    EXPECT_EQ(table()->rowCount(), 5);
}

TEST_F(UsersTabTest, TheSignedInMemberHasACardAndAMarkedRow)
{
    // Puts the signed-in user at index 3, away from the first row, so a mark that merely went to
    // the top row would fail. Odd members have a phone, which the card's phone label needs.
    fillTeam(6, 3);
    openTab();
    // The member is dereferenced on the next line, so the test must stop here if there is none.
    ASSERT_TRUE(youCard()->member());
    EXPECT_EQ(youCard()->member()->id, QStringLiteral("u-1"));
    EXPECT_TRUE(youCard()->isVisible());
    EXPECT_EQ(youCard()->findChild<ElidedText*>(QStringLiteral("youCardName"))->text(), QStringLiteral("First3 Last3"));
    EXPECT_NE(youCard()->findChild<QWidget*>(QStringLiteral("youChip")), nullptr);
    EXPECT_NE(youCard()->findChild<QLabel*>(QStringLiteral("youCardPhone")), nullptr) << "member 3 has a phone";
    for (int row = 0; row < table()->rowCount(); ++row) {
        const DocCell& name = table()->cell(row, 0);
        // Tag and tint must appear together on row 3 and on no other row; checking every row also
        // catches a mark set twice.
        EXPECT_EQ(bool(name.tag), row == 3) << row;
        EXPECT_EQ(name.ground.has_value(), row == 3) << row;
        EXPECT_EQ(table()->cell(row, 4).ground, name.ground) << "the actions cell is tinted with its row";
        EXPECT_EQ(name.initials, QStringLiteral("FL"));
        EXPECT_EQ(name.avatarPx, 34);
        // The products are 8.84 and 11.9, so the expected sizes are the nearest whole pixels, 9
        // and 12.
        EXPECT_EQ(name.avatarRadius, 9);   // 0.26 x 34
        EXPECT_EQ(name.avatarFontPx, 12);  // 0.35 x 34
        EXPECT_EQ(table()->cellText(row, 2), row % 2 ? QStringLiteral("+254 700 00") + QString::number(row) : QStringLiteral("—"));
    }
    EXPECT_EQ(table()->cell(3, 0).tag->label, QStringLiteral("You"));

    // A filter that leaves the signed-in member out keeps the card.
    searchField()->setText(QStringLiteral("first5"));
    // "first5" leaves out member 3, so the card cannot depend on the rows that are shown, only on
    // the loaded page.
    EXPECT_EQ(shownIds(), std::vector<QString>{QStringLiteral("m-5")});
    EXPECT_TRUE(youCard()->isVisible());
    searchField()->setText(QStringLiteral("nobody"));
    EXPECT_TRUE(noMatchLabel()->isVisible());
    EXPECT_TRUE(youCard()->isVisible());
}

// The Joined column shows the day a member was sent with, in local time, and "—" for a member sent
// without one: never the day the list was read.
TEST_F(UsersTabTest, AMemberSentWithoutADateJoinedShowsADash)
{
    fillTeam(3);
    // The two ways a date can be missing: a null value here and no key at all below. Both have to
    // read as no date.
    members[1]["created_at"] = nullptr;
    members[2].erase("created_at");
    openTab();
    ASSERT_EQ(table()->rowCount(), 3);
    // The expected day goes through the same formatter as the table, so the check holds in
    // whatever time zone the test runs.
    EXPECT_EQ(table()->cellText(0, 3), format::date(*DateTime::parse("2025-03-31T23:30:00Z")));
    EXPECT_EQ(table()->cellText(1, 3), QStringLiteral("—"));
    EXPECT_EQ(table()->cellText(2, 3), QStringLiteral("—"));
}

TEST_F(UsersTabTest, NoCardAndNoGapWithoutASignedInId)
{
    // SetUp has already signed in as "u-1", so a copy of that session without its id is saved
    // first and the app state is reset after, before the tab is opened.
    AuthState s = *sessionFor(QStringLiteral("tok-1"));
    s.user.id.clear();
    await(AuthStorage::save(std::make_shared<const AuthState>(s)));
    AppState::resetForTesting();
    fillTeam(3);
    // Member and session now both have an empty id, so a bare comparison would call them equal and
    // mark row 0.
    members[0]["id"] = "";
    openTab();
    // Here the slot goes as well, unlike a signed-in member who is merely on another page, where
    // the gap is kept.
    EXPECT_FALSE(youSlot()->isVisible());
    EXPECT_FALSE(table()->cell(0, 0).tag) << "an empty id marks no row";
}

TEST_F(UsersTabTest, PagerOnlyForAPositivePageSizeAndSeveralPages)
{
    // A team that fills the second page: an empty one would step back to the first.
    fillTeam(45);
    // The service still sends 20 rows of 45 and only reports a size of 0, from which no number of
    // pages can be worked out.
    replyPer = 0;
    openTab();
    EXPECT_FALSE(pager()->isShown()) << "page size 0";
    delete content;
    settle();

    replyPer = 20;
    openTab();
    // The second tab may first show the kept reply of the first, until its own fetch lands.
    ASSERT_TRUE(spinUntil([&] { return pager()->isShown(); }));
    // 45 members at 20 a page make two full pages and one of 5, hence 3.
    EXPECT_EQ(pager()->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_FALSE(test::named<TapButton>(pager(), "pagerPrevious")->isTappable());
    test::named<TapButton>(pager(), "pagerNext")->click();
    // The page changes as soon as the button is clicked, while the request follows later, so only
    // the request is waited for.
    EXPECT_EQ(appState().usersPageProvider.get(), 2);
    // The last request is the one that counts, since the earlier ones asked for page 1; the check
    // for an empty list must come before back().
    ASSERT_TRUE(spinUntil([&] { return !requests("GET", "/users").empty() && queryValue(requests("GET", "/users").back(), "page") == "2"; }));
}

TEST_F(UsersTabTest, APagePastTheLastStepsBack)
{
    fillTeam(25);
    // Page 4 would start at index 60 of 25, so the service answers with no rows but a total of 25.
    // From that total the last page is 2.
    appState().usersPageProvider.set(4);
    tab = place(new UsersTab);
    // Waits for the rows rather than using openTab(), which could return on the empty reply of
    // page 4. Only page 2 has exactly 5 rows.
    ASSERT_TRUE(spinUntil([&] { return table()->rowCount() == 5; }));
    EXPECT_EQ(appState().usersPageProvider.get(), 2);
    EXPECT_EQ(pager()->text(), QStringLiteral("Page 2 of 2"));
}

TEST_F(UsersTabTest, AFailedLoadOffersRetry)
{
    // Takes the place of the fixture's paging handler for this test, so filling the team alone
    // would not change the answer.
    server.on("GET", "/users", Reply::json(Json{{"error_message", "Team unavailable"}}, 500));
    openTab();
    EXPECT_EQ(stateView()->state(), ListStateView::State::Error);
    EXPECT_EQ(stateView()->message(), QStringLiteral("Team unavailable"));
    fillTeam(2);
    // The reply is built from the members as they are now, so the team has to be filled before
    // this line.
    server.on("GET", "/users", Reply::json(Json{{"users", members}, {"total", 2}, {"per", 20}}));
    stateView()->retryButton()->click();
    ASSERT_TRUE(spinUntil([&] { return stateView()->state() == ListStateView::State::Content; }));
    EXPECT_EQ(countLabel()->text(), QStringLiteral("2 members"));
}

TEST_F(UsersTabTest, TheEyeOpensTheMembersDialog)
{
    fillTeam(3);
    openTab();
    auto* view = table()->view();
    // Row 1, the actions column and its first icon. The icon is painted, not a widget, so the
    // click goes to the view's viewport at the icon's centre.
    const QRect eye = table()->iconRect(1, 4, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, eye.center());
    auto* dialog = window.findChild<MemberDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->member().id, QStringLiteral("m-1"));
    EXPECT_EQ(dialog->infoValue(0), QStringLiteral("person1@duka.co.ke"));
    EXPECT_EQ(dialog->infoValue(1), QStringLiteral("+254 700 001"));
    test::named<RowIconButton>(dialog, "memberDialogClose")->click();
    // Runs a pending deferred delete, without which a closed dialog could still be found as a
    // child of the window.
    flushDeletes();
    EXPECT_EQ(window.findChild<MemberDialog*>(), nullptr);
}

// A long page costs no widget per row: the rows are painted from the table's model.
TEST_F(UsersTabTest, ALongPageAddsNoWidgetPerRow)
{
    fillTeam(3);
    openTab();
    // Widgets waiting to be deleted would be counted too and make the baseline too high.
    flushDeletes();
    const qsizetype few = tab->findChildren<QWidget*>().size();
    fillTeam(2000);
    // The fixture's handler would cut the team at 20 rows, so this one sends all 2000 as a single
    // page.
    server.on("GET", "/users", [this](const RecordedRequest&) {
        return Reply::json(Json{{"users", members}, {"total", 2000}, {"page", 1}, {"per", 2000}});
    });
    // Makes the open tab load again, so both counts are taken on the same tab.
    appState().usersListProvider.invalidate();
    ASSERT_TRUE(spinUntil([&] { return table()->rowCount() == 2000; }));
    settle();
    flushDeletes();
    EXPECT_EQ(tab->findChildren<QWidget*>().size(), few);
    // Of First0 to First1999 only the last contains this text, so exactly one row is left.
    searchField()->setText(QStringLiteral("first1999"));
    EXPECT_EQ(shownIds(), std::vector<QString>{QStringLiteral("m-1999")});
    EXPECT_EQ(tab->findChildren<QWidget*>().size(), few);
}

} // namespace
} // namespace orv::test

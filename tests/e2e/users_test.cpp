// End to end against the stand-in service: the team list with the signed-in member marked, a
// member's dialog, and a password changed in My Account that the next sign-in needs.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/login_screen.h"
#include "screens/users/member_dialog.h"
#include "screens/users/member_parts.h"
#include "screens/users/my_account_tab.h"
#include "screens/users/users_tab.h"
#include "screens/users/users_screen.h"
#include "shell/branch_stack.h"
#include "support/async.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/busy_slot.h"
#include "widgets/doc_table.h"
#include "widgets/form_banner.h"
#include "widgets/list_state_view.h"
#include "widgets/password_field.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace orv::test {
namespace {

using users::MemberDialog;
using users::MyAccountTab;
using users::UsersScreen;
using users::UsersTab;

// Each test gets its own service on its own port with its own demo data, so a password changed in
// one test cannot reach another. The service is a member, so it is already listening when SetUp
// runs and is stopped only after the test body has ended.
class UsersEndToEnd : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The port is picked at run time, so the address can come only from the running service.
        // It is set here, before the test body builds the app.
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }
    StandInService service;
};

TEST_F(UsersEndToEnd, TheTeamAndANewPasswordForTheNextSignIn)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();
    // Looks the screen up afresh on every call instead of keeping a pointer across navigation. The
    // result is null when the branch holds no UsersScreen, which the first use asserts against.
    const auto usersScreen = [&] {
        return qobject_cast<UsersScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/users"))));
    };

    router.go(QStringLiteral("/users"));
    ASSERT_NE(usersScreen(), nullptr);
    auto* team = qobject_cast<UsersTab*>(usersScreen()->currentTab());
    ASSERT_NE(team, nullptr);
    auto* state = named<ListStateView>(team, QStringLiteral("usersState"));
    auto* table = named<DocTable>(team, QStringLiteral("usersTable"));
    auto* you = named<users::YouCard>(team, QStringLiteral("youCard"));
    auto* search = named<QLineEdit>(team, QStringLiteral("usersSearch"));
    ASSERT_TRUE(state && table && you && search);
    // The rows arrive from the service after the screen opens, so nothing about the list is read
    // until the state view reports content.
    ASSERT_TRUE(spinUntil([&] { return state->state() == ListStateView::State::Content; }));
    EXPECT_EQ(named<QLabel>(team, QStringLiteral("usersCount"))->text(), QStringLiteral("23 members"));
    // The label counts all 23 members while the table holds 20 rows, so the two numbers are
    // checked apart.
    EXPECT_EQ(table->rowCount(), 20);
    ASSERT_TRUE(you->member());
    EXPECT_EQ(you->member()->id, QStringLiteral("usr_01"));
    EXPECT_TRUE(table->cell(0, 0).tag);
    shoot(root, QStringLiteral("users_team"));

    // The filter is only for the picture. It is cleared again because the steps below address rows
    // of the unfiltered list by index.
    search->setText(QStringLiteral("wanjiru"));
    shoot(root, QStringLiteral("users_team_filtered"));
    search->clear();

    // The eye of the third row.
    const QString email = table->cellText(2, 1);
    // shoot() leaves the window at 900x600, so the icon's place is asked for now, in the layout on
    // screen. The click goes to the viewport because that is the widget in which a Qt item view
    // receives its mouse events.
    QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, table->iconRect(2, 4, 0).center());
    auto* dialog = root.findChild<MemberDialog*>();
    ASSERT_NE(dialog, nullptr);
    test::named<SecondaryButton>(dialog, "resendInvitation")->click();
    // The slot has to be busy already when click() returns; otherwise this wait would end at once
    // and the banner would be read too early.
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(dialog, "resendSlot")->isBusy(); }));
    EXPECT_TRUE(test::named<FormBanner>(dialog, "memberSuccess")->isVisible());
    // The address was read from the clicked row before the dialog opened, so this also shows that
    // the dialog belongs to that member.
    EXPECT_EQ(test::named<FormBanner>(dialog, "memberSuccess")->text(), QStringLiteral("Invitation email sent to ") + email + ".");
    shoot(root, QStringLiteral("users_member_dialog"));
    dialog->reject();
    // Destroys at once whatever was released with deleteLater, instead of at some later turn of
    // the event loop. The dialog pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The top bar's Profile entry opens My Account.
    router.go(QStringLiteral("/users?tab=1"));
    auto* account = qobject_cast<MyAccountTab*>(usersScreen()->currentTab());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(usersScreen()->selectedPill(), 1);
    shoot(root, QStringLiteral("users_my_account"));

    const QString fresh = QStringLiteral("new-till-pass-2027");
    // The two new entries match each other, so the wrong current password is the only reason left
    // for a refusal.
    test::named<PasswordField>(account, "currentPassword")->setText(QStringLiteral("not-the-password"));
    test::named<PasswordField>(account, "newPassword")->setText(fresh);
    test::named<PasswordField>(account, "confirmPassword")->setText(fresh);
    test::named<PrimaryButton>(account, "updatePassword")->click();
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(account, "busySlot")->isBusy(); }));
    EXPECT_EQ(test::named<FormBanner>(account, "passwordError")->text(), QStringLiteral("Current password is incorrect"));

    // Only the current password is typed again. The form has to keep the new password and its
    // confirmation after a refused attempt, or this second try would fail.
    test::named<PasswordField>(account, "currentPassword")->setText(QString::fromStdString(kPassword));
    test::named<PrimaryButton>(account, "updatePassword")->click();
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(account, "busySlot")->isBusy(); }));
    EXPECT_TRUE(test::named<FormBanner>(account, "passwordSuccess")->isVisible());
    EXPECT_EQ(test::named<FormBanner>(account, "passwordSuccess")->text(), QStringLiteral("Password changed successfully."));
    shoot(root, QStringLiteral("users_my_account_changed"));
    EXPECT_EQ(router.location(), QStringLiteral("/users?tab=1")) << "still signed in";

    await(appState().auth.logout());
    ASSERT_TRUE(spinUntil([&] { return router.location() == QStringLiteral("/login"); }));
    auto* login = qobject_cast<LoginScreen*>(router.loginScreen());
    ASSERT_NE(login, nullptr);
    login->emailField()->setText(QString::fromStdString(kEmail));
    login->passwordField()->setText(QString::fromStdString(kPassword));
    login->submit();
    // The location is already /login and stays there on a refusal, so it cannot signal the end of
    // the attempt; the screen's own signing-in flag does.
    ASSERT_TRUE(spinUntil([&] { return !login->isSigningIn(); }));
    EXPECT_FALSE(login->errorText().isEmpty());
    EXPECT_EQ(router.location(), QStringLiteral("/login")) << "the old password no longer signs in";

    // The email stays in its field after the refusal, so replacing the password is enough.
    // Reaching the dashboard then proves that the service took the new one.
    login->passwordField()->setText(fresh);
    login->submit();
    ASSERT_TRUE(spinUntil([&] { return router.location() == QStringLiteral("/"); }));
}

} // namespace
} // namespace orv::test

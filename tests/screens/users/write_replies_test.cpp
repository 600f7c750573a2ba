// Every users form at the loopback server with a reply it cannot read: a member's invitation and
// password reset and one's own password change take a 2xx as done and a 500 as a failure that
// keeps the form.
#include "users_fixture.h"

#include "screens/users/member_dialog.h"
#include "screens/users/my_account_tab.h"
#include "support/find_named.h"
#include "support/write_replies.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/password_field.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"

namespace orv::test {
namespace {

using users::MemberDialog;
using users::MyAccountTab;

// The text expected when a failed reply carries no readable message: the status has to speak for
// itself.
const QString kRefused = QStringLiteral("Request failed (500)");

// Describes each form as a set of steps that the shared check runs against one reply after
// another. The steps look their widgets up when they run, not when the form is described, because
// each open makes new ones.
class UsersWriteRepliesTest : public WriteRepliesTest<UsersTest> {
protected:
    void close()
    {
        // The password form has no dialog, so this may be null. A dialog is dismissed and its
        // deferred delete run before the page it was opened over is deleted.
        if (dialog)
            dialog->reject();
        flushDeletes();
        delete content;
        content = nullptr;
        // The bar is looked up on the window, not on the content just deleted, so it is removed
        // separately lest it carry over into the next run. Deleting null does nothing when there
        // is no bar.
        delete MessageBar::current(&window);
        settle();
    }

    void openMember()
    {
        // The id has to agree with the invitation's path below, and the e-mail with both success
        // texts.
        ApiUserFull member = ApiUserFull::fromJson(memberJson("usr_7", "Grace", "Akinyi", "grace@duka.co.ke"));
        // An empty widget serves as the page behind the dialog, and place() records it so that
        // close() can delete it.
        dialog = MemberDialog::open(place(new QWidget), member);
    }

    // The two requests of the member dialog: each leaves its own banner and the dialog open.
    WriteForm memberRequest(bool reset)
    {
        WriteForm f{reset ? "member's password reset" : "member's invitation", "POST",
                    reset ? "/users/reset-password" : "/users/usr_7/resend-invitation", {}};
        f.open = [this] { openMember(); };
        // The flag is captured by value because the step runs after memberRequest() has returned.
        f.submit = [this, reset] { (reset ? test::named<SecondaryButton>(dialog, "sendPasswordReset") : test::named<SecondaryButton>(dialog, "resendInvitation"))->click(); };
        // Each request has its own busy slot, so the wait has to watch the one that belongs to the
        // button clicked.
        f.settled = [this, reset] { return !(reset ? test::named<BusySlot>(dialog, "resetSlot") : test::named<BusySlot>(dialog, "resendSlot"))->isBusy(); };
        // Both banners are checked, so a success that leaves an old error showing would fail.
        f.expectSaved = [this, reset] {
            EXPECT_TRUE(test::named<FormBanner>(dialog, "memberSuccess")->isVisible());
            EXPECT_EQ(test::named<FormBanner>(dialog, "memberSuccess")->text(),
                      reset ? QStringLiteral("Password reset email sent to grace@duka.co.ke.")
                            : QStringLiteral("Invitation email sent to grace@duka.co.ke."));
            EXPECT_FALSE(test::named<FormBanner>(dialog, "memberError")->isVisible());
        };
        // The refusal's text is looked for in the dialog itself, which therefore must still be
        // open.
        f.expectKept = [this] {
            EXPECT_TRUE(test::named<FormBanner>(dialog, "memberError")->isVisible());
            EXPECT_EQ(test::named<FormBanner>(dialog, "memberError")->text(), kRefused);
            EXPECT_FALSE(test::named<FormBanner>(dialog, "memberSuccess")->isVisible());
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm passwordChange()
    {
        WriteForm f{"own password change", "PUT", "/profile/password", {}};
        f.open = [this] {
            auto* tab = place(new MyAccountTab);
            // These values pass the checks made before sending: all are filled in, the new
            // password has 9 characters, and the confirmation matches. Otherwise no request would
            // go out and the reply would never be tested.
            test::named<PasswordField>(tab, "currentPassword")->setText(QStringLiteral("old-secret"));
            test::named<PasswordField>(tab, "newPassword")->setText(QStringLiteral("newpass12"));
            test::named<PasswordField>(tab, "confirmPassword")->setText(QStringLiteral("newpass12"));
        };
        f.submit = [this] { test::named<PrimaryButton>(myAccount(), "updatePassword")->click(); };
        f.settled = [this] { return !test::named<BusySlot>(myAccount(), "busySlot")->isBusy(); };
        f.expectSaved = [this] {
            MyAccountTab* tab = myAccount();
            EXPECT_TRUE(test::named<FormBanner>(tab, "passwordSuccess")->isVisible());
            EXPECT_EQ(test::named<FormBanner>(tab, "passwordSuccess")->text(), QStringLiteral("Password changed successfully."));
            EXPECT_FALSE(test::named<FormBanner>(tab, "passwordError")->isVisible());
            // A saved change empties the fields, so the old and new passwords do not stay on the
            // screen.
            EXPECT_TRUE(test::named<PasswordField>(tab, "currentPassword")->text().isEmpty());
            EXPECT_TRUE(test::named<PasswordField>(tab, "newPassword")->text().isEmpty());
        };
        f.expectKept = [this] {
            MyAccountTab* tab = myAccount();
            EXPECT_TRUE(test::named<FormBanner>(tab, "passwordError")->isVisible());
            EXPECT_EQ(test::named<FormBanner>(tab, "passwordError")->text(), kRefused);
            // After a refusal the typed password must still be there for another try.
            EXPECT_EQ(test::named<PasswordField>(tab, "newPassword")->text(), QStringLiteral("newpass12"));
        };
        f.close = [this] { close(); };
        return f;
    }

    // Gives null when content is some other widget, such as the empty page behind the member
    // dialog.
    MyAccountTab* myAccount() const { return qobject_cast<MyAccountTab*>(content.data()); }

    // Becomes null by itself when the dialog is deleted, which is what lets close() test it.
    QPointer<MemberDialog> dialog;
};

} // namespace

TEST_F(UsersWriteRepliesTest, EveryUsersFormJudgesAWriteByItsStatus)
{
    // All three forms run in one test on one window, so each relies on close() to leave nothing
    // behind for the next.
    expectEveryReplyJudgedByStatus({memberRequest(false), memberRequest(true), passwordChange()});
}

} // namespace orv::test

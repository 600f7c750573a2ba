// The member dialog at the loopback service: its rows, its two requests running side by side with
// their own spinners, the banners they leave, and an answer that lands after the dialog closed.
#include "users_fixture.h"

#include "screens/users/member_dialog.h"
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/secondary_button.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using users::MemberDialog;

// The tests press the dialog's real buttons, found by object name, and then spin the event loop
// until the matching BusySlot is free. Each button has its own slot, while both share one error
// banner and one success banner.
class MemberDialogTest : public UsersTest {
protected:
    // The phone number is set after the JSON is read, so the argument decides it whatever the JSON
    // holds. Left out, it is nullopt and the phone row falls back to a dash.
    MemberDialog* openDialog(std::optional<QString> phone = std::nullopt)
    {
        host = place(new QWidget);
        ApiUserFull m = ApiUserFull::fromJson(memberJson("usr_7", "Grace", "Akinyi", "grace@duka.co.ke"));
        m.phoneNumber = std::move(phone);
        return MemberDialog::open(host, m);
    }
    QWidget* host = nullptr;
};

TEST_F(MemberDialogTest, InfoRowsWithJoinedInLocalTime)
{
    const char* before = std::getenv("TZ");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("TZ", "Africa/Nairobi", 1);
    // The C library takes up the new TZ value here. Nairobi is three hours ahead of UTC, so an
    // instant such as 22:30 UTC on 31 March already belongs to 1 April there.
    tzset();
    MemberDialog* dialog = openDialog();
    EXPECT_EQ(dialog->infoValue(0), QStringLiteral("grace@duka.co.ke"));
    EXPECT_EQ(dialog->infoValue(1), QStringLiteral("—"));
    EXPECT_EQ(dialog->infoValue(2), QStringLiteral("1 April 2025"));
    EXPECT_EQ(dialog->panel()->width(), MemberDialog::kWidth);
    // TZ belongs to the whole process and would leak into later tests. The checks above are
    // EXPECTs, so a failed one still reaches this point. A variable that was not set is removed
    // rather than set to empty, since an empty TZ is not the same as none.
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(MemberDialogTest, BothRequestsRunAtOnceAndLeaveBothBanners)
{
    // The delays of 150 ms and 600 ms leave about 450 ms in which the first request is over and
    // the second still runs. The checks between the two waits need that gap.
    server.on("POST", "/users/usr_7/resend-invitation",
              Reply::json(Json{{"error_message", "Invitation already accepted"}}, 422).after(150ms));
    server.on("POST", "/users/reset-password", Reply::json(Json{{"message", "ok"}}).after(600ms));
    MemberDialog* dialog = openDialog();
    test::named<SecondaryButton>(dialog, "resendInvitation")->click();
    test::named<SecondaryButton>(dialog, "resendInvitation")->click(); // a second press of the same button does nothing
    test::named<SecondaryButton>(dialog, "sendPasswordReset")->click();
    EXPECT_TRUE(test::named<BusySlot>(dialog, "resendSlot")->isBusy());
    EXPECT_TRUE(test::named<BusySlot>(dialog, "resetSlot")->isBusy()) << "the other button stays usable";

    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(dialog, "resendSlot")->isBusy(); }));
    EXPECT_TRUE(test::named<BusySlot>(dialog, "resetSlot")->isBusy());
    EXPECT_TRUE(test::named<FormBanner>(dialog, "memberError")->isVisible());
    EXPECT_EQ(test::named<FormBanner>(dialog, "memberError")->text(), QStringLiteral("Invitation already accepted"));
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(dialog, "resetSlot")->isBusy(); }));
    EXPECT_TRUE(test::named<FormBanner>(dialog, "memberError")->isVisible()) << "a success leaves the error standing";
    EXPECT_TRUE(test::named<FormBanner>(dialog, "memberSuccess")->isVisible());
    EXPECT_EQ(test::named<FormBanner>(dialog, "memberSuccess")->text(), QStringLiteral("Password reset email sent to grace@duka.co.ke."));
    // A smaller y is higher up: the success banner sits above the error even though it appeared
    // later.
    EXPECT_LT(test::named<FormBanner>(dialog, "memberSuccess")->y(), test::named<FormBanner>(dialog, "memberError")->y());

    const auto resent = requests("POST", "/users/usr_7/resend-invitation");
    // Two presses and one request: the second press was dropped, not queued.
    ASSERT_EQ(resent.size(), 1u);
    // The resend names the member in its path and sends an empty object; the reset names the
    // member by e-mail in its body.
    EXPECT_EQ(resent[0].body, "{}");
    EXPECT_EQ(resent[0].header("Authorization"), "Bearer tok-1");
    const auto reset = requests("POST", "/users/reset-password");
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0].body, R"({"email":"grace@duka.co.ke"})");

    // A new request clears both banners first.
    server.on("POST", "/users/usr_7/resend-invitation", Reply::json(Json::object()).after(300ms));
    test::named<SecondaryButton>(dialog, "resendInvitation")->click();
    // Nothing spins the event loop between the click and these two checks, so the banners have to
    // be hidden within the click itself, before any answer can arrive.
    EXPECT_FALSE(test::named<FormBanner>(dialog, "memberSuccess")->isVisible());
    EXPECT_FALSE(test::named<FormBanner>(dialog, "memberError")->isVisible());
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(dialog, "resendSlot")->isBusy(); }));
    EXPECT_EQ(test::named<FormBanner>(dialog, "memberSuccess")->text(), QStringLiteral("Invitation email sent to grace@duka.co.ke."));
    EXPECT_FALSE(test::named<FormBanner>(dialog, "memberError")->isVisible());
}

TEST_F(MemberDialogTest, OtherFailuresHaveTheirOwnSentences)
{
    // The dialog opens while the fixture's address is still in force; the address changes before
    // either button is pressed.
    MemberDialog* dialog = openDialog();
    // No server listens: a failure that is not the server's answer.
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    test::named<SecondaryButton>(dialog, "resendInvitation")->click();
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(dialog, "resendSlot")->isBusy(); }));
    // A 422 with an error_message is shown in the server's words, as the test above expects. With
    // no answer to quote, each button has a fixed sentence of its own.
    EXPECT_EQ(test::named<FormBanner>(dialog, "memberError")->text(), QStringLiteral("Failed to send invitation."));
    test::named<SecondaryButton>(dialog, "sendPasswordReset")->click();
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(dialog, "resetSlot")->isBusy(); }));
    // The same banner now holds the second failure in place of the first.
    EXPECT_EQ(test::named<FormBanner>(dialog, "memberError")->text(), QStringLiteral("Failed to send password reset."));
}

TEST_F(MemberDialogTest, AnAnswerAfterClosingStillReachesTheUser)
{
    // The 300 ms keep the answer back until the dialog has been closed and the pending deletions
    // have run.
    server.on("POST", "/users/reset-password", Reply::json(Json{{"message", "ok"}}).after(300ms));
    MemberDialog* dialog = openDialog();
    test::named<SecondaryButton>(dialog, "sendPasswordReset")->click();
    test::named<RowIconButton>(dialog, "memberDialogClose")->click();
    // The dialog pointer is not used after this, as the dialog may be gone. What follows looks
    // only at the bar outside it.
    flushDeletes();
    ASSERT_TRUE(spinUntil([&] { return !barText().isEmpty(); }));
    // The sentence is the one the success banner would have carried had the dialog stayed open.
    EXPECT_EQ(barText(), QStringLiteral("Password reset email sent to grace@duka.co.ke."));
}

} // namespace
} // namespace orv::test

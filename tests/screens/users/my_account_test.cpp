// My Account against the loopback service: the profile from the sign-in, the password checks in
// their order, the request as typed, what a success and a failure leave, and no password in a log.
#include "users_fixture.h"

#include "screens/users/my_account_tab.h"
#include "screens/users/users_screen.h"
#include "support/find_named.h"
#include "support/log_capture.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/initials_avatar.h"
#include "widgets/password_field.h"
#include "widgets/primary_button.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>

#include <chrono>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using users::MyAccountTab;
using users::UsersScreen;

// The helpers work on the tab that openTab() stores, so a test calls it before type() or
// shownError(). The last test builds a whole UsersScreen instead and uses neither.
class MyAccountTest : public UsersTest {
protected:
    MyAccountTab* openTab()
    {
        tab = place(new MyAccountTab);
        return tab;
    }
    // Replaces the text of all three fields without pressing anything, so a loop can call it again
    // on the same tab with no leftovers from the round before.
    void type(const QString& current, const QString& next, const QString& confirmation)
    {
        test::named<PasswordField>(tab, "currentPassword")->setText(current);
        test::named<PasswordField>(tab, "newPassword")->setText(next);
        test::named<PasswordField>(tab, "confirmPassword")->setText(confirmation);
    }
    // Joins visibility and text in one value: a hidden banner reads as nullopt even if it still
    // holds an old sentence.
    std::optional<QString> shownError() const
    {
        return test::named<FormBanner>(tab, "passwordError")->isVisible() ? std::optional<QString>(test::named<FormBanner>(tab, "passwordError")->text()) : std::nullopt;
    }
    MyAccountTab* tab = nullptr;
};

TEST_F(MyAccountTest, ShowsTheProfileOfTheSignIn)
{
    openTab();
    // The initials come from the first letters of both names: Amina Otieno gives AO.
    EXPECT_EQ(test::named<InitialsAvatar>(tab, "profileAvatar")->text(), QStringLiteral("AO"));
    EXPECT_EQ(test::named<QLabel>(tab, "profileName")->text(), QStringLiteral("Amina Otieno"));
    EXPECT_EQ(test::named<QLabel>(tab, "profileEmail")->text(), QStringLiteral("amina@duka.co.ke"));
    EXPECT_EQ(test::named<QLabel>(tab, "profileOrganization")->text(), QStringLiteral("Duka Ltd"));
    EXPECT_FALSE(test::named<FormBanner>(tab, "passwordSuccess")->isVisible());
    EXPECT_FALSE(test::named<FormBanner>(tab, "passwordError")->isVisible());
    for (PasswordField* f : {test::named<PasswordField>(tab, "currentPassword"), test::named<PasswordField>(tab, "newPassword"), test::named<PasswordField>(tab, "confirmPassword")})
        EXPECT_TRUE(f->isObscured());
    // Each field has its own eye.
    test::named<QAction>(test::named<PasswordField>(tab, "newPassword"), "passwordToggle")->trigger();
    // Only the field whose toggle was triggered changes; the other two must still hide their text.
    EXPECT_FALSE(test::named<PasswordField>(tab, "newPassword")->isObscured());
    EXPECT_TRUE(test::named<PasswordField>(tab, "currentPassword")->isObscured());
    EXPECT_TRUE(test::named<PasswordField>(tab, "confirmPassword")->isObscured());
}

TEST_F(MyAccountTest, ChecksBeforeSending)
{
    openTab();
    struct Case {
        QString current, next, confirmation;
        // The type matches what shownError() returns, so the two compare directly and a missing
        // banner fails against an expected sentence.
        std::optional<QString> error;
    };
    // Six letters and one character outside the basic plane. A QString stores that character as
    // two UTF-16 units, so its size is 6 + 2 = 8, though it holds 7 code points. It is among the
    // accepted passwords below, so a length check that counted code points would fail this test.
    const QString emoji = QStringLiteral("abcdef") + QString::fromUtf8("\xF0\x9F\x98\x80");
    // The rows fix the order of the checks. An empty current password is reported although the new
    // ones match. An empty confirmation counts as a mismatch, not as a missing field. "abc"
    // against "abd" is both too short and different, and the mismatch wins. Only a matching pair
    // of 7 characters reaches the length rule.
    const Case cases[] = {
        {"", "newpass12", "newpass12", QStringLiteral("All fields are required.")},
        {"old-pass", "newpass12", "", QStringLiteral("New passwords do not match.")},
        {"old-pass", "abc", "abd", QStringLiteral("New passwords do not match.")},
        {"old-pass", "seven77", "seven77", QStringLiteral("Password must be at least 8 characters.")},
    };
    // One tab serves all the rows, so each press also has to replace the error left by the row
    // before.
    for (const Case& c : cases) {
        type(c.current, c.next, c.confirmation);
        test::named<PrimaryButton>(tab, "updatePassword")->click();
        EXPECT_EQ(shownError(), c.error) << c.next.toStdString();
        EXPECT_FALSE(test::named<BusySlot>(tab, "busySlot")->isBusy());
        EXPECT_EQ(test::named<PasswordField>(tab, "newPassword")->text(), c.next) << "a failed check changes only the error";
    }
    // Counted once after the loop: none of the four refused attempts reached the server.
    EXPECT_TRUE(requests("PUT", "/profile/password").empty());

    server.on("PUT", "/profile/password", Reply::json(Json{{"message", "ok"}}));
    // Three passwords at the limit: exactly 8 letters and digits, 8 spaces, and the 8-unit string
    // from above. The spaces would fail if the new password were trimmed before it is measured.
    for (const QString& next : {QStringLiteral("eight888"), QStringLiteral("        "), emoji}) {
        // All fields are filled on each round because a successful change empties them. The
        // current password has outer spaces to show that it is not trimmed either.
        type(QStringLiteral(" old pass "), next, next);
        test::named<PrimaryButton>(tab, "updatePassword")->click();
        ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(tab, "busySlot")->isBusy(); }));
        const auto sent = requests("PUT", "/profile/password");
        // Guards the back() below, which must not be called on an empty list. The recorded
        // requests pile up over the rounds, and the last one belongs to this round.
        ASSERT_FALSE(sent.empty());
        // The whole body is compared as text, so an extra member such as the confirmation would
        // fail, not just a wrong value.
        EXPECT_EQ(sent.back().body, Json({{"current_password", " old pass "}, {"new_password", toStd(next)}}).dump())
            << "as typed, without the confirmation";
    }
    // One request for each accepted password and still none from the refused rows.
    EXPECT_EQ(requests("PUT", "/profile/password").size(), 3u);
}

TEST_F(MyAccountTest, ASuccessEmptiesTheFieldsAndKeepsTheSession)
{
    // The delay keeps the first save running while the button is pressed again.
    server.on("PUT", "/profile/password", Reply::json(Json{{"message", "ok"}}).after(200ms));
    openTab();
    // Taken before the change and compared after it, to show that a new password does not replace
    // the signed-in session.
    const auto session = appState().auth.get();
    // Starts before the passwords are typed, so that the typing, the request and the answer all
    // fall within the capture.
    const LogCapture log;
    type(QStringLiteral("correct horse"), QStringLiteral("battery staple"), QStringLiteral("battery staple"));
    test::named<PrimaryButton>(tab, "updatePassword")->click();
    test::named<PrimaryButton>(tab, "updatePassword")->click(); // ignored while saving
    EXPECT_TRUE(test::named<BusySlot>(tab, "busySlot")->isBusy());
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(tab, "busySlot")->isBusy(); }));
    // Two presses made one request.
    EXPECT_EQ(requests("PUT", "/profile/password").size(), 1u);
    for (PasswordField* f : {test::named<PasswordField>(tab, "currentPassword"), test::named<PasswordField>(tab, "newPassword"), test::named<PasswordField>(tab, "confirmPassword")})
        EXPECT_TRUE(f->text().isEmpty());
    EXPECT_TRUE(test::named<FormBanner>(tab, "passwordSuccess")->isVisible());
    EXPECT_EQ(test::named<FormBanner>(tab, "passwordSuccess")->text(), QStringLiteral("Password changed successfully."));
    EXPECT_EQ(shownError(), std::nullopt);
    EXPECT_EQ(appState().auth.get(), session) << "the sign-in is not touched";
    EXPECT_EQ(appState().auth.token(), QStringLiteral("tok-1"));

    // The save has just emptied the fields, so this press stops at the first check without sending
    // anything.
    test::named<PrimaryButton>(tab, "updatePassword")->click();
    EXPECT_EQ(shownError(), QStringLiteral("All fields are required."));
    // A failed check leaves the earlier success standing. Only the error banner changes.
    EXPECT_TRUE(test::named<FormBanner>(tab, "passwordSuccess")->isVisible()) << "the green banner stays above the red one";
    EXPECT_LT(test::named<FormBanner>(tab, "passwordSuccess")->y(), test::named<FormBanner>(tab, "passwordError")->y());
    // Both the old and the new password are looked for, after a full save and a refused press.
    EXPECT_FALSE(LogCapture::all().contains(QStringLiteral("correct horse")));
    EXPECT_FALSE(LogCapture::all().contains(QStringLiteral("battery staple")));
}

TEST_F(MyAccountTest, AFailureKeepsWhatWasTyped)
{
    // The error_message of the reply is expected word for word in the banner.
    server.on("PUT", "/profile/password", Reply::json(Json{{"error_message", "Current password is incorrect"}}, 400));
    openTab();
    type(QStringLiteral("wrong-one"), QStringLiteral("newpass12"), QStringLiteral("newpass12"));
    test::named<PrimaryButton>(tab, "updatePassword")->click();
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(tab, "busySlot")->isBusy(); }));
    EXPECT_EQ(shownError(), QStringLiteral("Current password is incorrect"));
    EXPECT_FALSE(test::named<FormBanner>(tab, "passwordSuccess")->isVisible());
    // The fields are emptied only on success; here the user can correct one of them and press
    // again.
    EXPECT_EQ(test::named<PasswordField>(tab, "currentPassword")->text(), QStringLiteral("wrong-one"));
    EXPECT_EQ(test::named<PasswordField>(tab, "newPassword")->text(), QStringLiteral("newpass12"));

    // No server listens: a failure that is not the server's answer.
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    // Nothing is typed again: the kept values pass the checks a second time, and this press sends
    // the same change to an address that does not answer.
    test::named<PrimaryButton>(tab, "updatePassword")->click();
    ASSERT_TRUE(spinUntil([&] { return !test::named<BusySlot>(tab, "busySlot")->isBusy(); }));
    // With no reply to quote, a fixed sentence takes the place of the server's message from the
    // first attempt.
    EXPECT_EQ(shownError(), QStringLiteral("Failed to change password."));
}

TEST_F(MyAccountTest, SwitchingTabsStartsAfresh)
{
    fillTeam(2);
    // The screen opens directly on My Account, so the first tab can be taken without pressing a
    // pill.
    auto* screen = place(new UsersScreen(UsersScreen::kMyAccountTab));
    auto* first = qobject_cast<MyAccountTab*>(screen->currentTab());
    ASSERT_NE(first, nullptr);
    // Only one field is filled, so the press is refused and leaves two things behind, the typed
    // text and a visible error. Both must be gone after the switch.
    test::named<PasswordField>(first, "currentPassword")->setText(QStringLiteral("half typed"));
    test::named<PrimaryButton>(first, "updatePassword")->click();
    EXPECT_TRUE(test::named<FormBanner>(first, "passwordError")->isVisible());
    // Away to the other tab and straight back, with no event loop turn between the two presses.
    screen->pill(0)->click();
    screen->pill(1)->click();
    settle();
    // Deletions still pending are carried out before the new tab is examined. The pointer to the
    // first tab is not used again.
    flushDeletes();
    // Asked of the screen again, since the tab now shown need not be the object held in first.
    auto* again = qobject_cast<MyAccountTab*>(screen->currentTab());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(test::named<PasswordField>(again, "currentPassword")->text().isEmpty());
    EXPECT_FALSE(test::named<FormBanner>(again, "passwordError")->isVisible());
    // The highlighted pill must agree with the tab on show after the round trip.
    EXPECT_EQ(screen->selectedPill(), 1);
}

} // namespace
} // namespace orv::test

// The sign-in screen: its checks and their messages, what it sends, the two kinds of failure
// text, one sign-in at a time, the password eye and its own window buttons.
#include "screens/login_screen.h"

#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace orv::test {
namespace {

// The body of a sign-in that succeeds. The token is what counts: a reply that has a user but no
// token is treated as a failure in OtherFailuresShowTheConnectionSentence.
Json loginReply()
{
    return Json{{"token", "tok-9"},
                {"user", {{"id", "u-1"}, {"email", "amina@duka.co.ke"}, {"first_name", "Amina"}, {"last_name", "Otieno"}}},
                {"organization", {{"id", "org-1"}, {"name", "Duka Ltd"}}},
                {"total_unread_etims_notices", 0}};
}

// Gives each test a fresh screen on top of the server, window and application state that UiTest
// sets up. A test registers the reply for the sign-in route, fills the fields, submits, and then
// spins the event loop until the screen stops signing in or a path is recorded.
class LoginScreenTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        serveDashboard(figures());
        screen = std::make_unique<LoginScreen>();
    }

    void TearDown() override
    {
        // The screen must go while the base fixture is still up. Left to the unique_ptr it would
        // live until the fixture is destroyed, after UiTest::TearDown() has run.
        screen.reset();
        UiTest::TearDown();
    }

    // Replaces both texts without starting an attempt, so a test can refill the fields between two
    // submits.
    void fill(const QString& email, const QString& password)
    {
        screen->emailField()->setText(email);
        screen->passwordField()->setText(password);
    }

    // Declared before the screen, so it is in place first and destroyed last. Its list of visited
    // paths is how the tests notice that a sign-in has succeeded.
    RecordingNavigation navigation{kLoginPath};
    std::unique_ptr<LoginScreen> screen;
};

// The checks are static and need no screen, hence a plain TEST. An empty message means the value
// passes.
TEST(LoginValidation, MessagesInOrder)
{
    const struct {
        const char* email;
        const char* message;
    } emails[] = {
        {"", "Email is required"},
        {"   ", "Enter a valid email"}, // tested as typed, not trimmed
        {"amina.duka.co.ke", "Enter a valid email"},
        {"amina@", ""}, // anything with an "@" passes
        {"amina@duka.co.ke", ""},
    };
    for (const auto& c : emails)
        EXPECT_EQ(LoginScreen::validateEmail(QString::fromUtf8(c.email)), QString::fromUtf8(c.message)) << c.email;
    // Length is counted in characters, not in storage units, and spaces count. The last entry has
    // three characters of four bytes each: 12 bytes in UTF-8 and 6 units in a QString, so a check
    // on QString::size() would wrongly let it pass.
    const struct {
        const char* password;
        const char* message;
    } passwords[] = {
        {"", "Password is required"},
        {"abc", "Password must be at least 4 characters"},
        {"abcd", ""},
        {"   ", "Password must be at least 4 characters"},
        {"\xF0\x9F\x94\x91\xF0\x9F\x94\x91\xF0\x9F\x94\x91", "Password must be at least 4 characters"}, // 3 characters
    };
    for (const auto& c : passwords)
        EXPECT_EQ(LoginScreen::validatePassword(QString::fromUtf8(c.password)), QString::fromUtf8(c.message))
            << c.password;
}

TEST_F(LoginScreenTest, FailedChecksShowUnderTheFieldsAndSendNothing)
{
    EXPECT_TRUE(screen->emailError().isEmpty()); // nothing is checked while typing
    fill(QStringLiteral("amina"), QStringLiteral("abc"));
    screen->submit();
    EXPECT_EQ(screen->emailError(), QStringLiteral("Enter a valid email"));
    EXPECT_EQ(screen->passwordError(), QStringLiteral("Password must be at least 4 characters"));
    // A failed check stops the attempt before the loading state begins, so there is nothing to
    // wait for here.
    EXPECT_FALSE(screen->isSigningIn());

    // Recomputed at the next attempt.
    fill(QStringLiteral("amina@duka.co.ke"), QString());
    screen->submit();
    // The email now passes, so its old message must be cleared even though the password still
    // fails.
    EXPECT_TRUE(screen->emailError().isEmpty());
    EXPECT_EQ(screen->passwordError(), QStringLiteral("Password is required"));
    // Gives a request sent by mistake time to reach the server; counting at once could miss it.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(server.requestCount("POST", "/users/login"), 0);
}

TEST_F(LoginScreenTest, SendsTheEmailTrimmedAndThePasswordAsTyped)
{
    server.on("POST", "/users/login", Reply::json(loginReply()));
    fill(QStringLiteral("  amina@duka.co.ke \t"), QStringLiteral(" pass word "));
    QTest::keyClick(screen->passwordField(), Qt::Key_Return); // Enter in the password field signs in

    // The flag is set while the key press is handled, before any reply can come in. The other
    // tests rely on this when they wait for it to turn false.
    EXPECT_TRUE(screen->isSigningIn());
    ASSERT_TRUE(spinUntil([&] { return !navigation.gone.isEmpty(); }));
    const auto request = server.lastRequest();
    // Also guards the front() below, which must not be called on an empty list.
    ASSERT_TRUE(request);
    // Read from the front because the sign-in is the first request; whatever the application asks
    // for afterwards comes behind it.
    const Json body = server.requests().front().json();
    EXPECT_EQ(body["email"], "amina@duka.co.ke");
    EXPECT_EQ(body["password"], " pass word ");
    EXPECT_EQ(navigation.gone, QStringList{QStringLiteral("/")});
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(appState().auth.isSignedIn());
    EXPECT_TRUE(screen->isSigningIn()); // the screen is left at once, still loading
}

TEST_F(LoginScreenTest, WrongPasswordShowsTheServersMessage)
{
    server.on("POST", "/users/login", Reply::json(Json{{"message", "Invalid email or password"}}, 401));
    bool hookCalled = false;
    ApiClient::onUnauthorized = [&] { hookCalled = true; };
    fill(QStringLiteral("amina@duka.co.ke"), QStringLiteral("wrong-one"));
    screen->submit();

    ASSERT_TRUE(spinUntil([&] { return !screen->isSigningIn(); }));
    EXPECT_EQ(screen->errorText(), QStringLiteral("Invalid email or password"));
    // The text comes from the server, so markup in it must appear as plain characters. A QLabel
    // left on its default format would guess whether to render it.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("loginError"))->textFormat(), Qt::PlainText);
    EXPECT_FALSE(hookCalled); // a sign-in without a token is no session expiry
    // Both fields keep their text, so the user can correct the password without typing everything
    // again.
    EXPECT_EQ(screen->emailField()->text(), QStringLiteral("amina@duka.co.ke"));
    EXPECT_EQ(screen->passwordField()->text(), QStringLiteral("wrong-one"));
    EXPECT_TRUE(navigation.gone.isEmpty());
    EXPECT_FALSE(window->isMaximized());

    // The banner goes when the next attempt starts.
    server.on("POST", "/users/login", Reply::json(loginReply()).after(std::chrono::milliseconds(300)));
    screen->submit();
    // Read straight after submit(), with the reply held back for 300 ms, so it can only be the
    // start of the attempt that cleared the banner.
    EXPECT_TRUE(screen->errorText().isEmpty());
    ASSERT_TRUE(spinUntil([&] { return !navigation.gone.isEmpty(); }));
}

// Covers replies that arrive but cannot be used, then a server that does not answer at all. None
// of these has a message meant for the user, so all show the same fixed sentence.
TEST_F(LoginScreenTest, OtherFailuresShowTheConnectionSentence)
{
    const struct {
        const char* name;
        Reply reply;
    } cases[] = {
        {"reply without a token", Reply::json(Json{{"user", Json::object()}})},
        {"not JSON", Reply::raw(200, "<html>", "text/html")},
    };
    fill(QStringLiteral("amina@duka.co.ke"), QStringLiteral("secret"));
    for (const auto& c : cases) {
        server.on("POST", "/users/login", c.reply);
        screen->submit();
        // Works only because submit() raises the flag before it returns. Otherwise the wait would
        // end at once and the second case would read the first one's text.
        ASSERT_TRUE(spinUntil([&] { return !screen->isSigningIn(); })) << c.name;
        EXPECT_EQ(screen->errorText(), LoginScreen::kConnectionFailed) << c.name;
    }
    // Comes last, since the cases above need a running server.
    server.stop(); // nothing listens any more
    screen->submit();
    ASSERT_TRUE(spinUntil([&] { return !screen->isSigningIn(); }));
    EXPECT_EQ(screen->errorText(), LoginScreen::kConnectionFailed);
    EXPECT_FALSE(appState().auth.isSignedIn());
}

TEST_F(LoginScreenTest, OpensWithTheEmailFieldFocused)
{
    screen->resize(900, 600);
    screen->show();
    // A widget reports focus only while its window is active, so being merely shown is not enough
    // for the checks below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    EXPECT_TRUE(screen->emailField()->hasFocus());
    // Sent to whichever widget has the focus, as a real key press would be, so this tests the tab
    // order from the email field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(screen->passwordField()->hasFocus());
}

TEST_F(LoginScreenTest, LongMessagesShowWholeInTheSmallestWindow)
{
    const QString longServerText = QStringLiteral(
        "Your account has been locked after too many failed sign-in attempts. Ask your administrator to unlock "
        "it, then try again.");
    // The longest text must stay last: the height check after the loop measures the banner as the
    // final case left it.
    const struct {
        const char* name;
        Reply reply;
        QString banner;
    } cases[] = {
        {"connection sentence", Reply::raw(200, "<html>", "text/html"), LoginScreen::kConnectionFailed},
        {"session expired", Reply::json(Json{{"message", "Session expired. Please log in again."}}, 401),
         QStringLiteral("Session expired. Please log in again.")},
        {"long server text", Reply::json(Json{{"message", longServerText.toStdString()}}, 401), longServerText},
    };
    screen->resize(900, 600);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    auto* page = screen->findChild<QWidget*>(QStringLiteral("loginPage"));
    auto* banner = screen->findChild<QLabel*>(QStringLiteral("loginError"));
    ASSERT_NE(page, nullptr);
    fill(QStringLiteral("amina@duka.co.ke"), QStringLiteral("secret"));
    for (const auto& c : cases) {
        server.on("POST", "/users/login", c.reply);
        screen->submit();
        ASSERT_TRUE(spinUntil([&] { return !screen->isSigningIn(); })) << c.name;
        // Lets the layout take in the new text before its geometry is measured.
        settle();
        EXPECT_EQ(screen->errorText(), c.banner) << c.name;
        EXPECT_TRUE(showsWholeText(banner, page)) << c.name;
    }
    // The longest text takes several lines, and the card grew to hold them.
    EXPECT_GE(banner->height(), 3 * banner->fontMetrics().lineSpacing());

    // The longest field message too.
    fill(QStringLiteral("amina@duka.co.ke"), QStringLiteral("abc"));
    // Three characters fail the local check, so no request goes out and there is no reply to wait
    // for.
    screen->submit();
    settle();
    EXPECT_EQ(screen->passwordError(), QStringLiteral("Password must be at least 4 characters"));
    const auto labels = screen->findChildren<QLabel*>();
    // Looks the label up by its text. The visibility test skips a hidden label that happens to
    // hold the same words.
    const auto error = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) {
        return l->isVisible() && l->text() == screen->passwordError();
    });
    ASSERT_NE(error, labels.end());
    EXPECT_TRUE(showsWholeText(*error, page));
}

TEST_F(LoginScreenTest, ASecondSubmitWhileSigningInIsIgnored)
{
    // The delay keeps the first sign-in under way while Enter and the button each try to start
    // another.
    server.on("POST", "/users/login", Reply::json(loginReply()).after(std::chrono::milliseconds(300)));
    fill(QStringLiteral("amina@duka.co.ke"), QStringLiteral("secret"));
    screen->submit();
    QTest::keyClick(screen->passwordField(), Qt::Key_Return);
    screen->signInButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !navigation.gone.isEmpty(); }));
    // Longer than the reply delay, so a second request that was only postponed would still be
    // counted.
    spinFor(std::chrono::milliseconds(400));
    EXPECT_EQ(server.requestCount("POST", "/users/login"), 1);
}

TEST_F(LoginScreenTest, EyeShowsAndHidesThePassword)
{
    EXPECT_TRUE(screen->isObscured());
    EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Password);
    screen->eyeAction()->trigger();
    EXPECT_FALSE(screen->isObscured());
    EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Normal);
    screen->eyeAction()->trigger();
    EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Password);
}

TEST_F(LoginScreenTest, WindowButtonsFollowTheMaximisedState)
{
    LoginWindowControls* controls = screen->windowControls();
    EXPECT_FALSE(controls->showsMaximized());
    controls->maximizeButton()->click();
    EXPECT_TRUE(controls->showsMaximized());
    controls->maximizeButton()->click();
    EXPECT_FALSE(controls->showsMaximized());
    // Bypasses the button, which shows that the icon follows the window's state and not the
    // clicks.
    window->maximize(); // by other means
    EXPECT_TRUE(controls->showsMaximized());
    controls->minimizeButton()->click();
    controls->closeButton()->click();
    // The third entry is the direct call above; the other four come from the buttons, in click
    // order.
    EXPECT_EQ(window->calls(), (QStringList{"maximize", "unmaximize", "maximize", "minimize", "close"}));

    // Built on a maximised window, it starts with the restore icon.
    LoginScreen another;
    // No unmaximize followed the last maximize, so the window still counts as maximised when this
    // screen is built.
    EXPECT_TRUE(another.windowControls()->showsMaximized());
}

} // namespace
} // namespace orv::test

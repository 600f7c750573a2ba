// The users screen's rules without widgets: the count line, the page filter, the signed-in
// member, dates in local time, the dialog's requests and the password change's checks and body.
#include "core/formatting.h"
#include "screens/users/users_rules.h"
#include "services/api_exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace orv {
namespace {

using namespace users;

ApiUserFull member(QString id, QString first, QString last, QString email)
{
    // Fields not set here keep their defaults, so a phone or joining date plays no part in these
    // tests.
    ApiUserFull m;
    m.id = std::move(id);
    m.firstName = std::move(first);
    m.lastName = std::move(last);
    m.email = std::move(email);
    return m;
}

TEST(UsersRules, MemberCount)
{
    EXPECT_EQ(memberCount(0), QStringLiteral("0 members"));
    EXPECT_EQ(memberCount(1), QStringLiteral("1 member"));
    EXPECT_EQ(memberCount(12), QStringLiteral("12 members"));
}

TEST(UsersRules, FilterTable)
{
    // Names and e-mails are chosen so that each search has one clear reason to match: "b" has
    // capitals in its e-mail, "c" has no name at all, and the last name of "d" holds a blank.
    const std::vector<ApiUserFull> page{
        member("a", "Amina", "Otieno", "amina@duka.co.ke"),
        member("b", "Brian", "Kamau", "BK@Shop.KE"),
        member("c", "", "", "till@duka.co.ke"),
        member("d", "Mary", "Ann Njeri", "mary@duka.co.ke"),
    };
    struct Case {
        const char* search;
        std::vector<QString> ids;
    };
    const Case cases[] = {
        {"", {"a", "b", "c", "d"}},
        {"AMINA", {"a"}},           // case does not matter
        {"bk@shop", {"b"}},         // the e-mail, lower-cased
        {"a o", {"a"}},             // the full name with its blank
        {" amina", {}},             // blanks are kept as typed
        {"ann njeri", {"d"}},
        {"duka.co.ke", {"a", "c", "d"}},
        {"nobody", {}},
    };
    for (const Case& c : cases) {
        std::vector<QString> ids;
        // The ids are compared as a list, so the filter must keep the page's order as well as pick
        // the right members.
        for (const ApiUserFull& m : filterMembers(page, QString::fromUtf8(c.search)))
            ids.push_back(m.id);
        EXPECT_EQ(ids, c.ids) << c.search;
    }
    // A null search gets the plain text; a typed one is quoted with its leading blank, just as the
    // filter used it.
    EXPECT_EQ(noMembersText(QString()), QStringLiteral("No users found."));
    EXPECT_EQ(noMembersText(QStringLiteral(" zed")), QStringLiteral("No users match \" zed\"."));
}

TEST(UsersRules, SignedInMemberIsTheFirstWithTheId)
{
    // Two members share "u-1" on purpose: the e-mail tells which one was picked, and the earlier
    // must win.
    const std::vector<ApiUserFull> page{member("x", "X", "", "x@a"), member("u-1", "Me", "", "me@a"),
                                        member("u-1", "Twin", "", "twin@a")};
    ASSERT_TRUE(signedInMember(page, QStringLiteral("u-1")));
    EXPECT_EQ(signedInMember(page, QStringLiteral("u-1"))->email, QStringLiteral("me@a"));
    EXPECT_FALSE(signedInMember(page, QStringLiteral("u-9")));
    EXPECT_FALSE(signedInMember({member("", "Blank", "", "b@a")}, QString())) << "an empty id marks no one";
}

TEST(UsersRules, JoinedInLocalTime)
{
    const char* before = std::getenv("TZ");
    // Copied into a string because setenv may change or release the storage getenv points to.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    // Nairobi is three hours ahead of UTC, so 23:30 on 31 March is 02:30 on 1 April there. Day and
    // month both differ from the UTC date, which shows up a formatter that skips the conversion.
    // tzset makes the C library read the new zone.
    setenv("TZ", "Africa/Nairobi", 1);
    tzset();
    const auto at = DateTime::parse("2025-03-31T23:30:00Z");
    ASSERT_TRUE(at);
    EXPECT_EQ(format::date(*at), QStringLiteral("1 Apr 2025"));
    EXPECT_EQ(format::longDate(*at), QStringLiteral("1 April 2025"));
    // An unset TZ is not the same as an empty one, so a variable that was missing is removed again
    // rather than set blank.
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(UsersRules, DialogRequests)
{
    EXPECT_EQ(resendInvitationPath(QStringLiteral("usr_7")), QStringLiteral("/users/usr_7/resend-invitation"));
    // The slash and question mark are escaped so that the id stays one path segment; unescaped,
    // "b" would become a further segment and "c" a query.
    EXPECT_EQ(resendInvitationPath(QStringLiteral("a/b?c")), QStringLiteral("/users/a%2Fb%3Fc/resend-invitation"));
    // An empty id would leave a hole in the path, so it throws before a request can be made.
    EXPECT_THROW(resendInvitationPath(QString()), ApiException);
    // The body is an empty JSON object, not null and not an empty string.
    EXPECT_EQ(resendInvitationBody().dump(), "{}");
    EXPECT_EQ(resetPasswordBody(QStringLiteral("amina@duka.co.ke")).dump(), R"({"email":"amina@duka.co.ke"})");
    EXPECT_EQ(invitationSentText(QStringLiteral("a@b")), QStringLiteral("Invitation email sent to a@b."));
    EXPECT_EQ(resetSentText(QStringLiteral("a@b")), QStringLiteral("Password reset email sent to a@b."));
}

TEST(UsersRules, PasswordChecksInOrder)
{
    struct Case {
        QString current, next, confirmation;
        std::optional<QString> problem;
    };
    // Six letters plus a surrogate pair make 8 units but only 7 characters, so this passes only if
    // the length is counted in UTF-16 units.
    const QString emoji = QStringLiteral("abcdef") + QString::fromUtf8("\xF0\x9F\x98\x80"); // 8 UTF-16 units
    // Each row that breaks two rules fixes which is reported: "abc" against "abd" is both
    // different and too short, and the difference wins. "seven77" with 7 units and "eight888" with
    // 8 stand on either side of the length limit.
    const Case cases[] = {
        {"", "newpass12", "newpass12", kAllFieldsRequired},
        {"old", "", "", kAllFieldsRequired},
        {"old", "newpass12", "", kPasswordsDiffer},       // the confirmation is not a required field
        {"old", "abc", "abd", kPasswordsDiffer},          // a mismatch before the length
        {"old", "seven77", "seven77", kPasswordTooShort},
        {"old", "eight888", "eight888", std::nullopt},
        {"old", "        ", "        ", std::nullopt},     // eight blanks pass
        {"old", emoji, emoji, std::nullopt},
        {"old", "abcdef", "abcdef", kPasswordTooShort},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passwordProblem(c.current, c.next, c.confirmation), c.problem) << c.next.toStdString();
    EXPECT_EQ(emoji.size(), 8);
}

TEST(UsersRules, PasswordBodyAsTyped)
{
    // Blanks around the old password and a new one made of blanks must reach the service
    // untrimmed, or the password stored would differ from the one typed.
    EXPECT_EQ(passwordBody(QStringLiteral(" old "), QStringLiteral("        ")).dump(),
              R"({"current_password":" old ","new_password":"        "})");
}

} // namespace
} // namespace orv

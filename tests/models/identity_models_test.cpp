/*
 * Checks the records for users, organizations, dashboard figures and activities: reading them from
 * JSON, writing them out, and the names, initials and relative times derived from them. Users and
 * organizations are also sent through encode and decode, which must give back an equal record or
 * throw ReplyShapeError with the right kind. Activities depend on the current time, so one test
 * replaces the process-wide clock source and has to put it back before it ends. The other time
 * checks pass "now" as an argument and leave the clock alone.
 */
#include "models/identity_models.h"

#include "core/clock.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

Json j(const char* text) { return Json::parse(text); }

// One second in microseconds, the unit of the clock source and of timeAgo's argument.
constexpr std::int64_t kSec = 1000000;

} // namespace

TEST(ApiUser, ReadsFieldsAndDefaults)
{
    auto u = ApiUser::fromJson(j(R"({"id":"u1","email":"jane@shop.ke","first_name":"Jane","last_name":"Doe",
                                      "organization_id":"o9","extra":5})"));
    // The unknown key "extra" is skipped whatever it holds, so additional keys in a reply do not
    // break the read.
    EXPECT_EQ(u, (ApiUser{"u1", "jane@shop.ke", "Jane", "Doe", "o9"}));

    auto empty = ApiUser::fromJson(j("{}"));
    EXPECT_EQ(empty, ApiUser{});
    EXPECT_EQ(empty.fullName(), QString());
    EXPECT_EQ(empty.initials(), QStringLiteral("?"));

    EXPECT_EQ(ApiUser::fromJson(j(R"({"id":null})")).id, QString());
    EXPECT_THROW(ApiUser::fromJson(j(R"({"first_name":7})")), ReplyShapeError);
    // The top level has to be an object. An empty array is refused and not taken for an empty
    // record.
    EXPECT_THROW(ApiUser::fromJson(j("[]")), ReplyShapeError);
}

TEST(ApiUser, ToJsonWritesAllKeysInOrder)
{
    // A user writes all five keys even when they are empty, unlike an organization, which leaves
    // out optional members that are not set.
    EXPECT_EQ(dumpCompact(ApiUser{}.toJson()),
              R"({"id":"","email":"","first_name":"","last_name":"","organization_id":""})");
    Json body = {{"user", ApiUser{"u1", "a@b", "Ann", "Bo", "o1"}}};
    EXPECT_EQ(dumpCompact(body),
              R"({"user":{"id":"u1","email":"a@b","first_name":"Ann","last_name":"Bo","organization_id":"o1"}})");
}

TEST(ApiUser, FullNameAndInitials)
{
    struct Case {
        const char* first;
        const char* last;
        const char* email;
        const char* fullName;
        const char* initials;
    };
    // fullName joins first and last with a space and trims the result, so " jo " and " k " keep
    // three spaces in the middle. initials takes the first character of each untrimmed, non-empty
    // name, capitalized; the email is used only if both names are empty, and "?" only if that is
    // empty too. In the byte escapes, the letter that follows must not be a hex digit, or it would
    // become part of the escape.
    const Case cases[] = {
        {"jane", "doe", "x@y", "jane doe", "JD"},
        {"Jane", "", "", "Jane", "J"},
        {"", "doe", "x@y", "doe", "D"},
        {"ada", "", "zed@x", "ada", "A"},
        {"", "", "zed", "", "Z"},
        {"", "", "", "", "?"},
        {"  ", "", "zed", "", " "},       // a name of spaces is not empty
        {" jo ", " k ", "", "jo   k", "  "}, // trimmed only at the ends
        {"émile", "ñu", "", "émile ñu", "ÉÑ"},
        // A character outside the basic plane keeps both halves of its surrogate pair.
        {"\xF0\x9D\x90\x80x", "", "", "\xF0\x9D\x90\x80x", "\xF0\x9D\x90\x80"},
        {"", "", "\xF0\x9F\x98\x80@x", "", "\xF0\x9F\x98\x80"},
        {"\xF0\x90\x90\xA8ob", "li", "", "\xF0\x90\x90\xA8ob li", "\xF0\x90\x90\x80L"}, // Deseret small → capital
    };
    for (const auto& c : cases) {
        ApiUser u{"", QString::fromUtf8(c.email), QString::fromUtf8(c.first), QString::fromUtf8(c.last), ""};
        EXPECT_EQ(u.fullName(), QString::fromUtf8(c.fullName)) << c.first << "|" << c.last;
        EXPECT_EQ(u.initials(), QString::fromUtf8(c.initials)) << c.first << "|" << c.last;
    }
}

TEST(ApiOrganization, ReadsAndWritesOptionalKeys)
{
    // All five members are given as plain text here, so each optional is set and each key is
    // written back.
    auto full = ApiOrganization::fromJson(j(R"({"id":"o1","name":"Duka","pin":"P051","email":"d@k","phone":"07"})"));
    EXPECT_EQ(full, (ApiOrganization{"o1", "Duka", "P051", "d@k", "07"}));
    EXPECT_EQ(dumpCompact(full.toJson()), R"({"id":"o1","name":"Duka","pin":"P051","email":"d@k","phone":"07"})");

    struct Case {
        ApiOrganization org;
        const char* json;
    };
    // An optional member that is set but empty writes its key with "", while nullopt writes no
    // key. id and name appear even when empty.
    const Case cases[] = {
        {{}, R"({"id":"","name":""})"},
        {{"o1", "Duka", QString("P1"), std::nullopt, std::nullopt}, R"({"id":"o1","name":"Duka","pin":"P1"})"},
        {{"o1", "", std::nullopt, QString(), std::nullopt}, R"({"id":"o1","name":"","email":""})"},
        {{"", "", std::nullopt, std::nullopt, QString("+254")}, R"({"id":"","name":"","phone":"+254"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dumpCompact(c.org.toJson()), c.json);

    auto nulls = ApiOrganization::fromJson(j(R"({"pin":null,"email":null})"));
    EXPECT_FALSE(nulls.pin.has_value());
    EXPECT_FALSE(nulls.email.has_value());
    EXPECT_THROW(ApiOrganization::fromJson(j(R"({"phone":254})")), ReplyShapeError);
}

TEST(IdentityCodec, RoundTrips)
{
    // Quotes, a backslash, a newline and non-ASCII text must survive the JSON escaping in both
    // directions.
    const ApiUser users[] = {{}, {"u1", "a@b", "Ann", "", "o1"}, {"ü", "\"q\"", "\\", "\n", "日本"}};
    for (const auto& u : users)
        EXPECT_EQ(decodeUser(encodeUser(u)), u);

    // The second record has an empty pin and no email. Equality tells those apart, so the codec
    // must not turn one into the other.
    const ApiOrganization orgs[] = {
        {},
        {"o1", "Duka", QString(), std::nullopt, QString("07")},
        {"o2", "Soko", std::nullopt, QString("s@k"), std::nullopt},
    };
    for (const auto& o : orgs)
        EXPECT_EQ(decodeOrg(encodeOrg(o)), o);
}

TEST(IdentityCodec, DecodeFailures)
{
    struct Case {
        const char* text;
        ReplyShapeError::Kind kind;
    };
    // Format means the text is not JSON at all, and empty text counts as such. Type means it
    // parsed but has the wrong shape; here a top-level null fails, although a null member would
    // read as absent.
    const Case cases[] = {
        {"", ReplyShapeError::Kind::Format},
        {"{\"id\":", ReplyShapeError::Kind::Format},
        {"not json", ReplyShapeError::Kind::Format},
        {"[]", ReplyShapeError::Kind::Type},
        {"\"text\"", ReplyShapeError::Kind::Type},
        {"null", ReplyShapeError::Kind::Type},
        {R"({"id":1})", ReplyShapeError::Kind::Type},
    };
    for (const auto& c : cases) {
        for (int which = 0; which < 2; ++which) {
            // EXPECT_THROW cannot look at the kind, hence the explicit try. Returning normally
            // reaches ADD_FAILURE, and an exception of another type is not caught here, so it
            // fails the test as well.
            try {
                if (which == 0)
                    decodeUser(QString::fromUtf8(c.text));
                else
                    decodeOrg(QString::fromUtf8(c.text));
                ADD_FAILURE() << "no failure for " << c.text;
            } catch (const ReplyShapeError& e) {
                EXPECT_EQ(e.kind(), c.kind) << c.text;
            }
        }
    }
}

TEST(DashboardAnalytics, ReadsNestedFigures)
{
    auto d = DashboardAnalytics::fromJson(j(R"({"sales_today":{"count":3,"total":1500.5},
        "sales_this_month":{"count":40.9,"total":22000},"total_products":120,"total_categories":8,
        "total_unread_etims_notices":2,"total_unread_messages":5})"));
    // The count 40.9 is cut to 40. The last value, 5, is the unread messages; the eTIMS notices
    // have no place in the record, yet a wrong type there still fails in the list below.
    EXPECT_EQ(d, (DashboardAnalytics{3, 1500.5, 40, 22000.0, 120, 8, 5}));

    EXPECT_EQ(DashboardAnalytics::fromJson(j("{}")), DashboardAnalytics{});
    EXPECT_EQ(DashboardAnalytics::fromJson(j(R"({"sales_today":null,"sales_this_month":{}})")), DashboardAnalytics{});

    const char* failing[] = {
        R"({"sales_today":[]})",
        R"({"sales_this_month":"x"})",
        R"({"sales_today":{"count":"3"}})",
        R"({"sales_this_month":{"total":"10.0"}})",
        R"({"total_unread_etims_notices":"2"})",
        R"({"total_products":true})",
    };
    for (const char* f : failing)
        EXPECT_THROW(DashboardAnalytics::fromJson(j(f)), ReplyShapeError) << f;
}

TEST(ApiActivity, ReadsAndStamps)
{
    auto a = ApiActivity::fromJson(j(R"({"id":"a1","activity_type":"sale","description":"Sale #12",
                                          "created_at":"2026-03-01T10:00:00Z"})"));
    EXPECT_EQ(a.activityType, QStringLiteral("sale"));
    EXPECT_EQ(a.description, QStringLiteral("Sale #12"));
    EXPECT_EQ(a.createdAt, DateTime(2026, 3, 1, 10, 0, 0, 0, true));

    // The id is not kept in the record but must still be text. A created_at that is present has to
    // be a readable date string: neither bad text nor an epoch number falls back to the current
    // time.
    EXPECT_THROW(ApiActivity::fromJson(j(R"({"id":5})")), ReplyShapeError);
    EXPECT_THROW(ApiActivity::fromJson(j(R"({"created_at":"soon"})")), ReplyShapeError);
    EXPECT_THROW(ApiActivity::fromJson(j(R"({"created_at":1700000000})")), ReplyShapeError);

    // Without a stamp the record takes the local time of reading, fresh on every read.
    std::int64_t now = 1'770'000'000 * kSec;
    // The lambda holds now by reference, so raising now below moves the clock without installing a
    // new source.
    clock::setSource([&] { return now; });
    auto first = ApiActivity::fromJson(j("{}"));
    now += 5 * kSec;
    auto second = ApiActivity::fromJson(j("{}"));
    EXPECT_FALSE(first.createdAt.isUtc());
    // The first record keeps the time at which it was read; the later five-second step does not
    // change it.
    EXPECT_EQ(first.createdAt.toMicrosSinceEpoch(), 1'770'000'000 * kSec);
    EXPECT_NE(first.createdAt, second.createdAt);
    EXPECT_EQ(second.timeAgo(), QStringLiteral("Just now"));
    // The source refers to a local variable, so it must be removed before the function returns.
    // EXPECT checks carry on after a failure and still get here; an ASSERT above would return too
    // early.
    clock::setSource(nullptr);
}

TEST(ApiActivity, TimeAgo)
{
    const std::int64_t base = 1'770'000'000 * kSec;
    const std::int64_t m = 60 * kSec, h = 60 * m, d = 24 * h;
    struct Case {
        std::int64_t elapsed;
        const char* text;
    };
    // Each unit is rounded down: 59 minutes 59 seconds is "59m ago" and 13 days is "1w ago".
    // Anything under 60 seconds, the future included, is "Just now". Weeks are the largest unit,
    // so 400 days gives 400 / 7 = 57 weeks.
    const Case cases[] = {
        {0, "Just now"},
        {-3 * d, "Just now"}, // stamped in the future
        {59 * kSec + 999999, "Just now"},
        {60 * kSec, "1m ago"},
        {59 * m + 59 * kSec, "59m ago"},
        {h, "1h ago"},
        {23 * h + 59 * m, "23h ago"},
        {d, "1d ago"},
        {6 * d + 23 * h, "6d ago"},
        {7 * d, "1w ago"},
        {13 * d, "1w ago"},
        {14 * d, "2w ago"},
        {400 * d, "57w ago"},
    };
    // The same instant is tried as UTC and as local time. The text must depend on elapsed time
    // alone, not on how the stamp is expressed.
    for (bool utc : {true, false}) {
        ApiActivity a{"sale", "", DateTime::fromMicrosSinceEpoch(base, utc)};
        for (const auto& c : cases)
            EXPECT_EQ(a.timeAgo(base + c.elapsed), QString::fromLatin1(c.text)) << c.elapsed << " utc " << utc;
    }
}

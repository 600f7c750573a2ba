/*
 * Checks how user, organisation, setting, message and order replies are read from JSON, including
 * fallback keys, default values and the input that must raise ReplyShapeError. Each test parses
 * literals, calls a type's fromJson and compares the outcome, mostly through local tables whose
 * JSON text or label is printed on failure. Timestamps missing from a reply are taken from the
 * clock, so the tests that look at them first install a FixedClock, which replaces a process-wide
 * time source until it goes out of scope. The last tests cover list envelopes, where one bad
 * record or paging value fails the whole reply.
 */
#include "models/administration_models.h"

#include "core/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace orv;

namespace {

Json j(const std::string& text) { return Json::parse(text); }

// Gives every model type the same signature, so that one table can mix them. The parsed value is
// thrown away because only the exception matters to the callers.
template <class T>
std::function<void(const Json&)> reader()
{
    return [](const Json& v) { T::fromJson(v); };
}

// Pins the clock for the length of a scope. The destructor also runs when an ASSERT leaves the
// test early, so the fixed time does not leak into later tests. Do not nest or copy instances: the
// first one destroyed clears the source for the others too.
class FixedClock {
public:
    // The time is captured by value, so the installed function does not refer back to this object.
    explicit FixedClock(std::int64_t micros) { clock::setSource([micros] { return micros; }); }
    ~FixedClock() { clock::setSource(nullptr); }
};

// Counted in microseconds: 1767225600 seconds times 1,000,000.
constexpr std::int64_t kNow = 1767225600000000; // 2026-01-01T00:00:00Z

} // namespace

TEST(ApiUserFull, ReadsFieldsPhoneFallbackAndStamp)
{
    // Needed for the record without created_at at the end of the test; with the real clock its
    // stamp could not be compared exactly.
    FixedClock fixed(kNow);
    // Both phone keys are present with different numbers, which shows that phone_number wins over
    // phone.
    auto u = ApiUserFull::fromJson(j(R"({"id":"u1","email":"jane@duka.ke","first_name":"Jane","last_name":"Doe",
        "phone_number":"0722","phone":"0733","created_at":"2025-11-02T07:15:00Z","organization_id":"o1"})"));
    EXPECT_EQ(u, (ApiUserFull{"u1", "jane@duka.ke", "Jane", "Doe", "0722", DateTime(2025, 11, 2, 7, 15, 0, 0, true)}));

    struct Case {
        const char* json;
        std::optional<QString> phone;
    };
    // The fallback applies when phone_number is missing or null, but not when it is an empty
    // string. With neither key the result is nullopt, which differs from present but empty text.
    const Case cases[] = {
        {R"({"phone":"0733"})", QStringLiteral("0733")},
        {R"({"phone_number":null,"phone":"0733"})", QStringLiteral("0733")},
        {R"({"phone_number":"","phone":"0733"})", QString()}, // empty text is present
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApiUserFull::fromJson(j(c.json)).phoneNumber, c.phone) << c.json;

    auto bare = ApiUserFull::fromJson(j("{}"));
    // A missing created_at takes the current time. The instant equals the pinned one, but the
    // value is not marked as UTC, unlike a stamp parsed from text ending in Z.
    EXPECT_EQ(bare.createdAt.toMicrosSinceEpoch(), kNow);
    EXPECT_FALSE(bare.createdAt.isUtc());
}

TEST(ApiUserFull, Initials)
{
    struct Case {
        const char* first;
        const char* last;
        const char* email;
        const char* initials;
    };
    // Initials are the upper-cased first characters of whichever names exist. The email is used
    // only when both names are empty, so ada with zed@x gives A, not Z, and a question mark is the
    // last resort. The final row starts with a character that takes two UTF-16 units in a QString,
    // so cutting after one unit would leave half a character.
    const Case cases[] = {
        {"jane", "doe", "x@y", "JD"},
        {"", "doe", "x@y", "D"},
        {"ada", "", "zed@x", "A"},
        {"", "", "quinn@duka.ke", "Q"},
        {"", "", "", "?"},
        {"\xF0\x9D\x90\x80x", "", "", "\xF0\x9D\x90\x80"}, // keeps a whole surrogate pair
    };
    for (const auto& c : cases) {
        // Filled by position: id, email, first name, last name, phone, created_at. The model is
        // built directly because initials() is under test here, not the JSON reading.
        ApiUserFull u{"", QString::fromUtf8(c.email), QString::fromUtf8(c.first), QString::fromUtf8(c.last), {}, {}};
        EXPECT_EQ(u.initials(), QString::fromUtf8(c.initials)) << c.first << "|" << c.last << "|" << c.email;
    }
}

TEST(ApiUserFull, FullNameJoinsAndTrims)
{
    struct Case {
        const char* first;
        const char* last;
        const char* full;
    };
    // The names are joined with one space and the result is trimmed, which also removes the
    // joining space when a name is empty. In the last row three inner spaces survive: one after
    // Ada, the joining one and one before Lovelace.
    const Case cases[] = {
        {"Jane", "Doe", "Jane Doe"},
        {"", "Doe", "Doe"},
        {"Ada", "", "Ada"},
        {"", "", ""},
        {"  Ada ", " Lovelace  ", "Ada   Lovelace"}, // only the ends are trimmed
    };
    for (const auto& c : cases) {
        ApiUserFull u{"", "a@b", QString::fromUtf8(c.first), QString::fromUtf8(c.last), {}, {}};
        EXPECT_EQ(u.fullName(), QString::fromUtf8(c.full)) << c.first << "|" << c.last;
    }
}

TEST(ApiOrgDetail, ReadsFieldsAndPhoneFallback)
{
    // Without phone_number the value comes from phone. The id and logo_url are not part of the
    // expected value, but a wrong type in either still fails, as AdministrationRecords shows.
    auto d = ApiOrgDetail::fromJson(j(R"({"id":"o1","name":"Duka Bora","email":"info@duka.ke","phone":"0700",
        "address":"Moi Avenue","contact_person":"Amina","pin":"P051234567X","etims_branch_id":"00",
        "etims_device_serial_number":"KRA-123","logo_url":"https://x/logo.png"})"));
    EXPECT_EQ(d, (ApiOrgDetail{"Duka Bora", "info@duka.ke", "0700", "Moi Avenue", "Amina", "P051234567X", "00",
                               "KRA-123"}));
    EXPECT_EQ(ApiOrgDetail::fromJson(j(R"({"phone_number":"0711","phone":"0700"})")).phoneNumber,
              QStringLiteral("0711"));
    // No key is mandatory here, not even an id, unlike the account and expense records.
    EXPECT_EQ(ApiOrgDetail::fromJson(j("{}")), ApiOrgDetail{});
}

TEST(ApiOrgSetting, ReadsValueTextAndChecksValueJson)
{
    // The value_json key has to be a string that holds JSON text. It is checked but not kept, and
    // sending a real object or array there is refused.
    EXPECT_EQ(ApiOrgSetting::fromJson(j(R"({"id":"s1","key":"default_customer_id","value_text":"c9",
                                            "value_json":"{\"a\":1}","data_type":"string"})")),
              (ApiOrgSetting{"s1", "default_customer_id", "c9"}));
    EXPECT_EQ(ApiOrgSetting::fromJson(j("{}")), (ApiOrgSetting{"", "", std::nullopt}));
    // Comparing the optional with a QString passes only if it holds a value, so an empty
    // value_text must not turn into nullopt.
    EXPECT_EQ(ApiOrgSetting::fromJson(j(R"({"value_text":""})")).valueText, QString());
}

TEST(ApiMessage, ReadsFieldsReadStateAndEntityData)
{
    // Serves the last record of this test, which has no created_at.
    FixedClock fixed(kNow);
    auto m = ApiMessage::fromJson(j(R"({"id":"m1","sender":"System","subject":"New order","body":"Order #17",
        "topic":"orders","entity_type":"order","entity_data":{"order_id":"o17","total":[1,2.0]},
        "read_at":"2026-01-02T08:00:00Z","created_at":"2026-01-01T20:00:00+03:00","message_type":"info",
        "entity_id":"o17"})"));
    EXPECT_EQ(m.id, QStringLiteral("m1"));
    EXPECT_EQ(m.sender, QStringLiteral("System"));
    EXPECT_EQ(m.subject, QStringLiteral("New order"));
    EXPECT_EQ(m.body, QStringLiteral("Order #17"));
    EXPECT_EQ(m.topic, QStringLiteral("orders"));
    EXPECT_EQ(m.entityType, QStringLiteral("order"));
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(m.entityData.has_value());
    // Comparing the dumped text also catches a change of number form, such as 2.0 becoming 2,
    // which a numeric comparison could miss.
    EXPECT_EQ(dumpCompact(*m.entityData), R"({"order_id":"o17","total":[1,2.0]})"); // stored as it came
    EXPECT_EQ(m.readAt, DateTime(2026, 1, 2, 8, 0, 0, 0, true));
    // The offset is applied while reading: 20:00 at +03:00 is 17:00 UTC.
    EXPECT_EQ(m.createdAt, DateTime(2026, 1, 1, 17, 0, 0, 0, true));

    struct Case {
        const char* json;
        bool read;
    };
    // A read_at that is text but not a date is tolerated, while a malformed created_at fails the
    // message, and so does a read_at of another JSON type. A date without a time is enough to
    // count as read.
    const Case cases[] = {
        {R"({"read_at":null})", false},
        {R"({})", false},
        {R"({"read_at":"not a date"})", false}, // malformed reads as unread
        {R"({"read_at":"2026-01-02"})", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApiMessage::fromJson(j(c.json)).readAt.has_value(), c.read) << c.json;

    // A null entity_data is treated like a missing one, although text or an array there is
    // refused.
    auto bare = ApiMessage::fromJson(j(R"({"entity_data":null})"));
    EXPECT_FALSE(bare.entityData.has_value());
    EXPECT_FALSE(bare.topic.has_value());
    EXPECT_EQ(bare.createdAt.toMicrosSinceEpoch(), kNow);
}

TEST(ApiOrgOrder, TakesEveryValueButTheAmountAsText)
{
    // Numbers and booleans stand where text would be expected, and the record must still load. The
    // items leave no trace in the expected value but are read and checked, so the empty second
    // item shows that an item has no mandatory keys. A whole number written as 2.0 is accepted as
    // a quantity.
    auto o = ApiOrgOrder::fromJson(j(R"({"id":5,"customer_id":true,"customer":{"name":"Wanjiku","email":7},
        "total_amount":2450.5,"status":"confirmed","invoice_number":17,"created_at":"2026-01-03T09:00:00Z",
        "vat":338,"notes":["x"],"items":[{"id":1,"product_id":2,"product":{"name":3},"product_name":4,
                                          "quantity":2.0,"unit_price":1000,"total_amount":2000},{}]})"));
    EXPECT_EQ(o, (ApiOrgOrder{"Wanjiku", 2450.5, "confirmed", "17", "2026-01-03T09:00:00Z"}));

    struct Case {
        const char* json;
        ApiOrgOrder expected;
    };
    // A missing or null status becomes pending, while a number is turned into its text, so 1 gives
    // "1" and 1.5 gives "1.5". A customer object without a name yields nullopt, the same as no
    // customer at all.
    const Case cases[] = {
        {R"({})", {std::nullopt, 0, "pending", std::nullopt, std::nullopt}},
        {R"({"customer":null,"status":null})", {std::nullopt, 0, "pending", std::nullopt, std::nullopt}},
        {R"({"customer":{}})", {std::nullopt, 0, "pending", std::nullopt, std::nullopt}},
        {R"({"customer":{"name":42},"status":1,"invoice_number":1.5,"created_at":5})", {"42", 0, "1", "1.5", "5"}},
        {R"({"items":[{"product":null,"quantity":null}]})", {std::nullopt, 0, "pending", std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApiOrgOrder::fromJson(j(c.json)), c.expected) << c.json;
}

TEST(AdministrationRecords, WrongTypesFail)
{
    struct Case {
        const char* what;
        std::function<void(const Json&)> read;
        const char* json;
    };
    // Many rows aim at values that are checked and then dropped, such as organization_id, vat or
    // an item's quantity, so a reader that skips unused keys would fail here. Note the opposite
    // rules for two similar keys: value_json must be text, and entity_data must be an object. The
    // quantity 1e40 is numeric but cannot fit a 64-bit integer.
    const Case cases[] = {
        {"user email number", reader<ApiUserFull>(), R"({"email":1})"},
        {"user phone number type", reader<ApiUserFull>(), R"({"phone_number":722})"},
        // A present first key of the wrong type fails even when the fallback is fine.
        {"user phone_number wrong with phone present", reader<ApiUserFull>(), R"({"phone_number":1,"phone":"07"})"},
        {"user fallback phone number type", reader<ApiUserFull>(), R"({"phone":722})"},
        {"user malformed created_at", reader<ApiUserFull>(), R"({"created_at":"last week"})"},
        {"user organization id number", reader<ApiUserFull>(), R"({"organization_id":1})"},
        {"org name number", reader<ApiOrgDetail>(), R"({"name":1})"},
        {"org phone bool", reader<ApiOrgDetail>(), R"({"phone":false})"},
        {"org logo url number", reader<ApiOrgDetail>(), R"({"logo_url":1})"},
        {"org id number", reader<ApiOrgDetail>(), R"({"id":1})"},
        {"setting value_json object", reader<ApiOrgSetting>(), R"({"value_json":{"a":1}})"},
        {"setting value_json array", reader<ApiOrgSetting>(), R"({"value_json":[1]})"},
        {"setting value_text number", reader<ApiOrgSetting>(), R"({"value_text":5})"},
        {"setting data_type number", reader<ApiOrgSetting>(), R"({"data_type":5})"},
        {"message entity_data text", reader<ApiMessage>(), R"({"entity_data":"{}"})"},
        {"message entity_data array", reader<ApiMessage>(), R"({"entity_data":[]})"},
        {"message malformed created_at", reader<ApiMessage>(), R"({"created_at":"tomorrow"})"},
        {"message read_at number", reader<ApiMessage>(), R"({"read_at":1})"},
        {"message body number", reader<ApiMessage>(), R"({"body":1})"},
        {"message type number", reader<ApiMessage>(), R"({"message_type":1})"},
        {"message entity id number", reader<ApiMessage>(), R"({"entity_id":1})"},
        {"order customer not object", reader<ApiOrgOrder>(), R"({"customer":"Wanjiku"})"},
        {"order amount text", reader<ApiOrgOrder>(), R"({"total_amount":"10"})"},
        {"order vat text", reader<ApiOrgOrder>(), R"({"vat":"16"})"},
        {"order items not array", reader<ApiOrgOrder>(), R"({"items":{}})"},
        {"order item not object", reader<ApiOrgOrder>(), R"({"items":[1]})"},
        {"order item quantity text", reader<ApiOrgOrder>(), R"({"items":[{"quantity":"2"}]})"},
        {"order item quantity beyond 64 bits", reader<ApiOrgOrder>(), R"({"items":[{"quantity":1e40}]})"},
        {"order item product not object", reader<ApiOrgOrder>(), R"({"items":[{"product":"Tea"}]})"},
        {"order item unit price text", reader<ApiOrgOrder>(), R"({"items":[{"unit_price":"10"}]})"},
        {"order item total text", reader<ApiOrgOrder>(), R"({"items":[{"total_amount":"10"}]})"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(j(c.json)), ReplyShapeError) << c.what;
}

TEST(UsersListResponse, ItemsTotalAndPageSizeFallbacks)
{
    struct Case {
        const char* json;
        std::size_t items;
        std::int64_t total;
        std::int64_t per;
    };
    // The page size comes from per, then page_size, then 20, and a fraction is cut off, so 7.9
    // gives 7. Once per has a value, page_size is not even type-checked. A null users key falls
    // back to members, but an empty users array counts as present. Without a total, the number of
    // records read is used.
    const Case cases[] = {
        {R"({"users":[{},{}],"total":12,"per":5,"page":2})", 2, 12, 5},
        {R"({"members":[{}],"page_size":50})", 1, 1, 50},         // both from the fallbacks
        {R"({"users":null,"members":[{},{},{}]})", 3, 3, 20},
        {R"({"users":[{}],"members":[{},{}]})", 1, 1, 20},        // "members" only when "users" is absent
        {R"({"users":[],"per":null,"page_size":7.9})", 0, 0, 7},
        {R"({"users":[],"per":10,"page_size":"ignored"})", 0, 0, 10},
        {R"({})", 0, 0, 20},
    };
    for (const auto& c : cases) {
        auto r = UsersListResponse::fromJson(j(c.json));
        EXPECT_EQ(r.users.size(), c.items) << c.json;
        EXPECT_EQ(r.total, c.total) << c.json;
        EXPECT_EQ(r.per, c.per) << c.json;
    }
}

TEST(AdministrationEnvelopes, NestedPagingDefaultsAndValues)
{
    // With no pagination object the count falls back to the two messages read and the page size to
    // 20.
    auto messages = ApiMessagesResponse::fromJson(j(R"({"messages":[{"id":"m1"},{"id":"m2"}]})"));
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.count, 2);
    EXPECT_EQ(messages.per, 20);

    // One record with a count of 61 shows that the stated count is kept as it is and not replaced
    // by the list size. These envelopes keep the page size itself, where the accounting ones are
    // tested for a page total.
    auto orders = ApiOrgOrdersResponse::fromJson(j(R"({"orders":[{}],"pagination":{"count":61,"page":2,"per":30}})"));
    EXPECT_EQ(orders.orders.size(), 1u);
    EXPECT_EQ(orders.count, 61);
    EXPECT_EQ(orders.per, 30);

    EXPECT_EQ(ApiOrgOrdersResponse::fromJson(j("{}")), (ApiOrgOrdersResponse{{}, 0, 20}));
}

TEST(AdministrationEnvelopes, WrongTypesFailTheWholeReply)
{
    struct Case {
        const char* what;
        std::function<void(const Json&)> read;
        const char* json;
    };
    // Users carry their paging keys at the top level, while messages and orders nest them under
    // pagination. The page value is type-checked although the successful reads compare only count
    // or total and page size; the accounting envelopes, by contrast, accept text there. In the bad
    // member row a valid user comes first, so a partly read list must not be returned.
    const Case cases[] = {
        {"users per as text", reader<UsersListResponse>(), R"({"users":[],"per":"20"})"},
        {"users page_size as text", reader<UsersListResponse>(), R"({"members":[],"page_size":"20"})"},
        {"users page as text", reader<UsersListResponse>(), R"({"users":[],"page":"1"})"},
        {"users total as text", reader<UsersListResponse>(), R"({"users":[],"total":"3"})"},
        {"users not array", reader<UsersListResponse>(), R"({"users":{}})"},
        {"users members null element", reader<UsersListResponse>(), R"({"members":[null]})"},
        {"users one bad member", reader<UsersListResponse>(), R"({"users":[{},{"created_at":"soon"}]})"},
        {"messages page as text", reader<ApiMessagesResponse>(), R"({"messages":[],"pagination":{"page":"1"}})"},
        {"messages string element", reader<ApiMessagesResponse>(), R"({"messages":["hi"]})"},
        {"messages one bad message", reader<ApiMessagesResponse>(), R"({"messages":[{"entity_data":5}]})"},
        {"orders per as text", reader<ApiOrgOrdersResponse>(), R"({"orders":[],"pagination":{"per":"20"}})"},
        {"orders pagination not object", reader<ApiOrgOrdersResponse>(), R"({"orders":[],"pagination":true})"},
        {"orders line quantity as text", reader<ApiOrgOrdersResponse>(),
         R"({"orders":[{"items":[{"quantity":"1"}]}]})"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(j(c.json)), ReplyShapeError) << c.what;
}

// The default-settings rules apart from widgets: the one-time fill, the picker filters, and the
// requests each save sends, as the loopback server receives them.
#include "providers/provider_fixture.h"
#include "screens/settings/default_settings_rules.h"
#include "screens/settings/default_settings_save.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>

// GoogleTest looks for PrintTo in the namespace of the printed type. QString lives in the global
// namespace, so this overload has to stay outside orv::test to be found when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orv::test {
namespace {

using namespace settings;
using namespace std::chrono_literals;

// A value of std::nullopt stands for a setting stored without a value, while QString() is a stored
// empty text. The fill test passes both forms, because the two must end up as not set.
ApiOrgSetting setting(const char* id, const QString& key, std::optional<QString> value)
{
    return ApiOrgSetting{QString::fromLatin1(id), key, std::move(value)};
}

ApiCustomer customer(const char* id, const char* name, std::optional<QString> email = {},
                     std::optional<QString> phone = {})
{
    ApiCustomer c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromUtf8(name);
    c.email = std::move(email);
    c.phone = std::move(phone);
    return c;
}

ApiPaymentMethod method(const char* id, const char* name, std::optional<QString> code = {})
{
    return ApiPaymentMethod{QString::fromLatin1(id), QString::fromLatin1(name), std::move(code)};
}

// The tests pick these by position, so the order matters. Each entry covers a different contact
// case: the first has email and phone, the second only a phone, the third neither.
const std::vector<ApiCustomer> kCustomers{
    customer("cus_1", "Wanjiku Mwangi", QStringLiteral("wanjiku@mail.ke"), QStringLiteral("0712 111 222")),
    customer("cus_2", "Kamau Otieno", std::nullopt, QStringLiteral("0733 444 555")),
    customer("cus_3", "Achieng Traders"),
};
// The voucher has no code, so the filter must cope with a missing one. "M-Pesa" and "MPESA" differ
// by the hyphen, which lets a query tell a match on the name from a match on the code.
const std::vector<ApiPaymentMethod> kMethods{
    method("pm_cash", "Cash", QStringLiteral("CASH")),
    method("pm_mpesa", "M-Pesa", QStringLiteral("MPESA")),
    method("pm_voucher", "Gift Voucher"),
};

// Each row goes through settingsByKey and then initialChoices, the same two steps that turn stored
// settings into what the screen starts with. The expected customer and method are given as ids,
// with std::nullopt for no choice.
TEST(DefaultSettingsRules, FillKeepsTheFirstOfAKeyAndIgnoresEmptyValues)
{
    struct Case {
        const char* name;
        std::vector<ApiOrgSetting> stored;
        std::optional<QString> customer;
        std::optional<QString> method;
        QString paper;
        // True only when a non-empty id is stored but its record is not in the list at hand. It
        // separates "stored, but cannot be shown" from "nothing stored", which otherwise look
        // alike because both leave the choice empty.
        bool keepCustomer;
        bool keepMethod;
    };
    const Case cases[] = {
        {"nothing stored", {}, std::nullopt, std::nullopt, QStringLiteral("A4"), false, false},
        {"all three",
         {setting("s1", kDefaultCustomerKey, QStringLiteral("cus_2")), setting("s2", kDefaultPaymentMethodKey, QStringLiteral("pm_mpesa")),
          setting("s3", kPaperSizeKey, QStringLiteral("80mm"))},
         QStringLiteral("cus_2"), QStringLiteral("pm_mpesa"), QStringLiteral("80mm"), false, false},
        {"first of a key wins",
         {setting("s1", kDefaultCustomerKey, QStringLiteral("cus_1")), setting("s9", kDefaultCustomerKey, QStringLiteral("cus_3"))},
         QStringLiteral("cus_1"), std::nullopt, QStringLiteral("A4"), false, false},
        {"empty texts are not set",
         {setting("s1", kDefaultCustomerKey, QString()), setting("s2", kDefaultPaymentMethodKey, QString()),
          setting("s3", kPaperSizeKey, QString())},
         std::nullopt, std::nullopt, QStringLiteral("A4"), false, false},
        {"missing values are not set",
         {setting("s1", kDefaultCustomerKey, std::nullopt), setting("s3", kPaperSizeKey, std::nullopt)},
         std::nullopt, std::nullopt, QStringLiteral("A4"), false, false},
        {"records outside the lists are kept",
         {setting("s1", kDefaultCustomerKey, QStringLiteral("cus_999")), setting("s2", kDefaultPaymentMethodKey, QStringLiteral("pm_gone"))},
         std::nullopt, std::nullopt, QStringLiteral("A4"), true, true},
        {"an unknown paper size stands", {setting("s3", kPaperSizeKey, QStringLiteral("Legal"))}, std::nullopt,
         std::nullopt, QStringLiteral("Legal"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For example, a stored "cus_999" matches none of the three customers, so choices.customer
        // stays empty and keepStoredCustomer becomes true. A stored "cus_2" fills the customer and
        // leaves the flag false.
        const DefaultChoices choices = initialChoices(settingsByKey(c.stored), kCustomers, kMethods);
        // Reducing the record to an optional id lets an empty choice compare equal to std::nullopt
        // without reading through an empty optional.
        EXPECT_EQ(choices.customer ? std::optional(choices.customer->id) : std::nullopt, c.customer);
        EXPECT_EQ(choices.method ? std::optional(choices.method->id) : std::nullopt, c.method);
        EXPECT_EQ(choices.paperSize, c.paper);
        EXPECT_EQ(choices.keepStoredCustomer, c.keepCustomer);
        EXPECT_EQ(choices.keepStoredMethod, c.keepMethod);
    }
    // The known setting of a repeated key is the first one, so a save changes that one.
    const auto known = settingsByKey({setting("s1", kDefaultCustomerKey, QStringLiteral("cus_1")),
                                      setting("s9", kDefaultCustomerKey, QStringLiteral("cus_3"))});
    EXPECT_EQ(known.at(kDefaultCustomerKey).id, QStringLiteral("s1"));
}

// Vectors are compared element by element, so this also fixes the order of the steps: customer,
// payment method, paper size. A key that needs no change still gets its step, marked Keep.
TEST(DefaultSettingsRules, PlanWritesChoicesDeletesClearedAndKeepsWhatIsOutsideTheLists)
{
    // No method is chosen and keepStoredMethod is left at its default, so the plan deletes that
    // default. The paper size has no cleared state and is written in both plans here.
    DefaultChoices choices;
    choices.customer = kCustomers[1];
    choices.paperSize = QStringLiteral("80mm");
    EXPECT_EQ(savePlan(choices), (std::vector<SettingStep>{{kDefaultCustomerKey, SettingWrite::Upsert, QStringLiteral("cus_2")},
                                                           {kDefaultPaymentMethodKey, SettingWrite::Delete, {}},
                                                           {kPaperSizeKey, SettingWrite::Upsert, QStringLiteral("80mm")}}));
    // The paper size is not set here, so the "A4" in the expected plan is the default of
    // DefaultChoices.
    DefaultChoices outside;
    outside.keepStoredCustomer = true;
    outside.keepStoredMethod = true;
    outside.method = kMethods[2]; // a pick overrides keeping
    EXPECT_EQ(savePlan(outside), (std::vector<SettingStep>{{kDefaultCustomerKey, SettingWrite::Keep, {}},
                                                           {kDefaultPaymentMethodKey, SettingWrite::Upsert, QStringLiteral("pm_voucher")},
                                                           {kPaperSizeKey, SettingWrite::Upsert, QStringLiteral("A4")}}));
}

// A query matches anywhere in the text and without regard to case: "WANJ" finds "Wanjiku" and
// "traders" finds "Achieng Traders". Customers also match by email and phone, methods by code, and
// an empty query lets every record through in list order.
TEST(DefaultSettingsRules, PickerFilters)
{
    struct Case {
        const char* query;
        std::vector<const char*> customers;
        std::vector<const char*> methods;
    };
    // Each query is run against both lists. "mpesa" can only match through the code, since the
    // name has a hyphen, and "a" leaves out "Gift Voucher", which has no such letter and no code
    // to search.
    const Case cases[] = {
        {"", {"cus_1", "cus_2", "cus_3"}, {"pm_cash", "pm_mpesa", "pm_voucher"}},
        {"WANJ", {"cus_1"}, {}},
        {"mail.ke", {"cus_1"}, {}},
        {"0733", {"cus_2"}, {}},
        {"traders", {"cus_3"}, {}},
        {"mpesa", {}, {"pm_mpesa"}},
        {"cas", {}, {"pm_cash"}},
        {"voucher", {}, {"pm_voucher"}},
        {"a", {"cus_1", "cus_2", "cus_3"}, {"pm_cash", "pm_mpesa"}},
        {"zzz", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        std::vector<QString> ids;
        for (const auto& r : filteredCustomers(kCustomers, QString::fromLatin1(c.query)))
            ids.push_back(r.id);
        // The range constructor turns each const char* into a QString, so the expected ids can be
        // compared directly with the collected ones.
        std::vector<QString> expected(c.customers.begin(), c.customers.end());
        EXPECT_EQ(ids, expected);
        // The same vector serves both filters. Without clearing it, the customer ids would stand
        // in front of the method ids.
        ids.clear();
        for (const auto& r : filteredMethods(kMethods, QString::fromLatin1(c.query)))
            ids.push_back(r.id);
        expected.assign(c.methods.begin(), c.methods.end());
        EXPECT_EQ(ids, expected);
    }
    // The email comes first even when there is a phone, as with the first customer. An email that
    // is missing or empty gives way to the phone, and with neither the subtitle is empty.
    EXPECT_EQ(customerSubtitle(kCustomers[0]), QStringLiteral("wanjiku@mail.ke"));
    EXPECT_EQ(customerSubtitle(kCustomers[1]), QStringLiteral("0733 444 555"));
    EXPECT_EQ(customerSubtitle(customer("c", "x", QString(), QStringLiteral("07"))), QStringLiteral("07"));
    EXPECT_EQ(customerSubtitle(kCustomers[2]), QString());
    // The index is the position among the sizes on offer. A stored size outside them, such as
    // "Legal", gives -1, so callers must not use the result as an index unchecked.
    EXPECT_EQ(paperIndex(QStringLiteral("A4")), 0);
    EXPECT_EQ(paperIndex(QStringLiteral("80mm")), 1);
    EXPECT_EQ(paperIndex(QStringLiteral("Legal")), -1);
}

// What a request looked like at the server: method, path, body.
struct Sent {
    std::string method;
    std::string path;
    std::string body;
    // Memberwise equality lets whole request lists be compared and lets std::find look for one
    // exact request. Bodies are compared as text, so the order of the JSON members counts as well.
    bool operator==(const Sent&) const = default;
};
// This one belongs beside Sent, in the same namespace, for GoogleTest to find it. A failed list
// comparison then shows readable requests.
void PrintTo(const Sent& s, std::ostream* os) { *os << s.method << ' ' << s.path << ' ' << s.body; }

// SetUp gives the server a default answer for each kind of request, and a test replaces single
// routes with its own. A save is then judged in three ways: by its result, by the requests the
// server recorded, and by what the shared map of known settings holds afterwards.
class DefaultSettingsSaveTest : public ProviderTest {
protected:
    void SetUp() override
    {
        ProviderTest::SetUp();
        // By default no key exists on the server, and a 404 is the answer that leads a save on to
        // a create. An exact route registered in a test takes precedence over this prefix.
        server.onPrefix("GET", "/organization-settings/key/", Reply::json(Json{{"message", "Setting not found"}}, 404));
        // The new id is built from the key, for example "new_paper_size", so tests can predict the
        // path of the next change.
        server.on("POST", "/organization-settings", [this](const RecordedRequest& r) {
            const Json body = r.json();
            return Reply::json(Json{{"id", "new_" + body["key"].get<std::string>()},
                                    {"key", body["key"]},
                                    {"value_text", body["value_text"]}},
                               201);
        });
        server.onPrefix("PUT", "/organization-settings/", Reply::json(Json{{"ok", true}}));
        server.onPrefix("DELETE", "/organization-settings/", Reply::json(Json{{"message", "Deleted"}}));
        // save() later reads this token from the app state, and the first test finds it again in
        // the Authorization header.
        startSignedIn(QStringLiteral("tok-7"));
    }

    // Returns a copy of the requests recorded since the last save, because save() clears the
    // record before it starts.
    std::vector<Sent> sent() const
    {
        std::vector<Sent> all;
        for (const RecordedRequest& r : server.requests())
            all.push_back({r.method, r.path, r.body});
        return all;
    }
    // The requests of one key, in the order they arrived (three operations interleave).
    std::vector<Sent> sentFor(const std::string& key) const
    {
        std::vector<Sent> mine;
        // A lookup has the key in its path and a create has it in its body. A change of a
        // server-given id such as "set_77" has it in neither, since its body holds only
        // value_text, so such a request is not returned here.
        for (const Sent& s : sent())
            if (s.path.find(key) != std::string::npos || s.body.find(key) != std::string::npos ||
                (s.method == "PUT" && s.path.find("_" + key) != std::string::npos))
                mine.push_back(s);
        return mine;
    }

    // The save updates the map behind the pointer, so passing the same pointer twice shows what
    // the first save learned. The result is false as soon as one step fails, even if the others
    // went through.
    bool save(const std::shared_ptr<SettingsByKey>& known, const DefaultChoices& choices)
    {
        server.clearRequests();
        return await(saveDefaults(known, savePlan(choices), appState().auth.token()));
    }
};

// The default choices also clear the customer and the method, but a delete of a setting that is
// not known sends nothing. That leaves only the paper size on the wire.
TEST_F(DefaultSettingsSaveTest, NothingStoredLooksUpAndCreatesThePaperSizeOnly)
{
    auto known = std::make_shared<SettingsByKey>();
    EXPECT_TRUE(save(known, DefaultChoices{}));
    // The lookup comes before the create because the setting may exist on the server without being
    // known here. Creating it straight away could give the key a second setting.
    EXPECT_EQ(sent(), (std::vector<Sent>{{"GET", "/organization-settings/key/paper_size", ""},
                                         {"POST", "/organization-settings", R"({"key":"paper_size","data_type":"text","value_text":"A4"})"}}));
    EXPECT_EQ(server.lastRequest()->header("Authorization"), "Bearer tok-7");
    // Checked with ASSERT because at() throws on a missing key, which would hide the real failure.
    ASSERT_EQ(known->count(kPaperSizeKey), 1u);
    EXPECT_EQ(known->at(kPaperSizeKey).id, QStringLiteral("new_paper_size"));

    // The created setting is known now: the next save changes it.
    EXPECT_TRUE(save(known, DefaultChoices{}));
    EXPECT_EQ(sent(), (std::vector<Sent>{{"PUT", "/organization-settings/new_paper_size", R"({"value_text":"A4"})"}}));
}

TEST_F(DefaultSettingsSaveTest, ASettingCreatedElsewhereIsFoundAndChanged)
{
    // The server already holds the customer setting under an id the local map has not seen, as if
    // another workstation had stored it.
    server.on("GET", "/organization-settings/key/default_customer_id",
              Reply::json(Json{{"id", "set_77"}, {"key", "default_customer_id"}, {"value_text", "cus_1"}}));
    auto known = std::make_shared<SettingsByKey>(settingsByKey({setting("set_3", kPaperSizeKey, QStringLiteral("A4"))}));
    DefaultChoices choices;
    choices.customer = kCustomers[1];
    EXPECT_TRUE(save(known, choices));
    // Only the lookup is listed, because the change that follows goes to "set_77" and names the
    // key nowhere. It is looked for separately below.
    EXPECT_EQ(sentFor("default_customer_id"),
              (std::vector<Sent>{{"GET", "/organization-settings/key/default_customer_id", ""}}));
    const auto all = sent();
    // The paper size is saved at the same time, so the position of this request is not fixed and
    // only its presence is checked.
    EXPECT_NE(std::find(all.begin(), all.end(), Sent{"PUT", "/organization-settings/set_77", R"({"value_text":"cus_2"})"}),
              all.end());
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Sent& s) { return s.method == "POST"; }), 0);
    // The id learned from the lookup is kept, so a later save can change the setting without
    // asking again.
    EXPECT_EQ(known->at(kDefaultCustomerKey).id, QStringLiteral("set_77"));
}

TEST_F(DefaultSettingsSaveTest, AClearedKnownDefaultIsDeletedOnce)
{
    auto known = std::make_shared<SettingsByKey>(settingsByKey({setting("set_1", kDefaultCustomerKey, QStringLiteral("cus_1")),
                                                                setting("set_3", kPaperSizeKey, QStringLiteral("80mm"))}));
    DefaultChoices cleared;
    cleared.paperSize = QStringLiteral("80mm");
    EXPECT_TRUE(save(known, cleared));
    auto all = sent();
    // One delete for the customer and one change for the paper size. The payment method is cleared
    // too, but it was not known and so causes no request.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(std::find(all.begin(), all.end(), Sent{"DELETE", "/organization-settings/set_1", ""}), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), Sent{"PUT", "/organization-settings/set_3", R"({"value_text":"80mm"})"}),
              all.end());
    // Dropping the setting from the map is what keeps the next save from deleting it a second
    // time.
    EXPECT_EQ(known->count(kDefaultCustomerKey), 0u);

    EXPECT_TRUE(save(known, cleared));
    EXPECT_EQ(sent(), (std::vector<Sent>{{"PUT", "/organization-settings/set_3", R"({"value_text":"80mm"})"}}));

    // A refused delete keeps the setting known, so the next save tries again.
    known->emplace(kDefaultPaymentMethodKey, setting("set_2", kDefaultPaymentMethodKey, QStringLiteral("pm_cash")));
    server.on("DELETE", "/organization-settings/set_2", Reply::json(Json{{"message", "No"}}, 500));
    EXPECT_FALSE(save(known, cleared));
    EXPECT_EQ(known->count(kDefaultPaymentMethodKey), 1u);
}

TEST_F(DefaultSettingsSaveTest, AFailedCreateIsRetriedAndTheOthersAreChanged)
{
    // Only the payment method is refused. The successful answers carry no value_text, and the save
    // must still accept them, since it needs the id.
    server.on("POST", "/organization-settings", [](const RecordedRequest& r) {
        const Json body = r.json();
        if (body["key"] == "default_payment_method_id")
            return Reply::json(Json{{"message", "Internal error"}}, 500);
        return Reply::json(Json{{"id", "new_" + body["key"].get<std::string>()}, {"key", body["key"]}}, 201);
    });
    auto known = std::make_shared<SettingsByKey>();
    DefaultChoices choices;
    choices.customer = kCustomers[0];
    choices.method = kMethods[1];
    // One refused step makes the whole save fail, but it does not undo or stop the other two. Each
    // success is recorded in the map on its own.
    EXPECT_FALSE(save(known, choices));
    EXPECT_EQ(known->count(kDefaultCustomerKey), 1u);
    EXPECT_EQ(known->count(kDefaultPaymentMethodKey), 0u);
    EXPECT_EQ(known->count(kPaperSizeKey), 1u);

    // A fixed answer is enough this time: the other two keys are known by now, so the payment
    // method is the only one still to be created.
    server.on("POST", "/organization-settings", Reply::json(Json{{"id", "set_pm"}, {"key", "default_payment_method_id"}}, 201));
    EXPECT_TRUE(save(known, choices));
    // The three operations may arrive in any order, so both lists are sorted the same way before
    // they are compared. The comparison therefore shows which requests were sent, not their order.
    const auto byPath = [](const Sent& a, const Sent& b) { return a.path + a.body < b.path + b.body; };
    auto all = sent();
    std::sort(all.begin(), all.end(), byPath);
    std::vector<Sent> expected{
                       {"POST", "/organization-settings", R"({"key":"default_payment_method_id","data_type":"text","value_text":"pm_mpesa"})"},
                       {"PUT", "/organization-settings/new_default_customer_id", R"({"value_text":"cus_1"})"},
                       {"PUT", "/organization-settings/new_paper_size", R"({"value_text":"A4"})"},
                       {"GET", "/organization-settings/key/default_payment_method_id", ""},
                   };
    std::sort(expected.begin(), expected.end(), byPath);
    EXPECT_EQ(all, expected);
}

TEST_F(DefaultSettingsSaveTest, AnUnknownPaperSizeIsWrittenBackAndOutsideRecordsAreLeftAlone)
{
    // "cus_999" is in no list, so the fill marks it to be kept and the save sends nothing for it.
    // "Legal" is not on offer either, but it is a plain text and goes back unchanged.
    auto known = std::make_shared<SettingsByKey>(settingsByKey({setting("set_1", kDefaultCustomerKey, QStringLiteral("cus_999")),
                                                                setting("set_3", kPaperSizeKey, QStringLiteral("Legal"))}));
    DefaultChoices choices = initialChoices(*known, kCustomers, kMethods);
    EXPECT_TRUE(save(known, choices));
    EXPECT_EQ(sent(), (std::vector<Sent>{{"PUT", "/organization-settings/set_3", R"({"value_text":"Legal"})"}}));

    // "Walk-in Customer" picked: the stored default goes.
    choices.keepStoredCustomer = false;
    EXPECT_TRUE(save(known, choices));
    auto all = sent();
    EXPECT_NE(std::find(all.begin(), all.end(), Sent{"DELETE", "/organization-settings/set_1", ""}), all.end());
}

TEST_F(DefaultSettingsSaveTest, AnUnansweredLookupFailsWithoutCreating)
{
    // Keeps the wait for the unanswered lookup short.
    ApiClient::setTimeoutForTesting(200ms);
    server.on("GET", "/organization-settings/key/paper_size", Reply::silence());
    auto known = std::make_shared<SettingsByKey>();
    // Unlike a 404, silence does not tell whether the setting exists. The save must stop there,
    // because a create could duplicate a setting that is only slow to be reported.
    EXPECT_FALSE(save(known, DefaultChoices{}));
    // Gives a create sent late the time to arrive, so that its absence below means something.
    spinFor(50ms);
    EXPECT_EQ(sent(), (std::vector<Sent>{{"GET", "/organization-settings/key/paper_size", ""}}));

    // An answer without a setting still leads to the create.
    server.on("GET", "/organization-settings/key/paper_size", Reply::json(Json{{"id", ""}}));
    EXPECT_TRUE(save(known, DefaultChoices{}));
    // The lookup and then the create: an answer with an empty id counts as "no such setting".
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent().back().method, "POST");
}

TEST_F(DefaultSettingsSaveTest, KeysAndIdsTravelAsOneSegmentAndAnEmptyIdIsRefused)
{
    // Sent as it is, "a/b?c" would split into two path segments and a query. Encoded, the slash
    // becomes %2F and the question mark %3F, and the id stays one segment.
    auto known = std::make_shared<SettingsByKey>(settingsByKey({setting("a/b?c", kPaperSizeKey, QStringLiteral("A4")),
                                                                setting("", kDefaultCustomerKey, QStringLiteral("cus_1"))}));
    DefaultChoices choices; // clears the customer: its delete is refused before sending
    EXPECT_FALSE(save(known, choices));
    EXPECT_EQ(sent(), (std::vector<Sent>{{"PUT", "/organization-settings/a%2Fb%3Fc", R"({"value_text":"A4"})"}}));
    // The refused setting stays known, as it does after a delete the server turned down.
    EXPECT_EQ(known->count(kDefaultCustomerKey), 1u);

    // An upsert of that setting is refused too.
    choices.customer = kCustomers[0];
    EXPECT_FALSE(save(known, choices));
    // The one request is the paper size again. With an empty id the path would end at the
    // collection instead of naming a setting, so nothing is sent for the customer.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(DefaultSettingsSaveTest, EverySaveReloadsTheSettings)
{
    int gets = 0;
    server.on("GET", "/organization-settings", [&](const RecordedRequest&) {
        ++gets;
        return Reply::json(Json{{"data", Json::array()}});
    });
    // The create is refused on purpose: the settings must be loaded again after a failed save too,
    // since some of its steps may have gone through.
    server.on("POST", "/organization-settings", Reply::json(Json{{"message", "No"}}, 500));
    Subscription watching = appState().orgSettingsProvider.subscribe([] {});
    // Waits for the first load, which counts as one. Any further load can then be put down to the
    // save.
    ASSERT_TRUE(spinUntil([] { return appState().orgSettingsProvider.get().hasValue(); }));
    auto known = std::make_shared<SettingsByKey>();
    EXPECT_FALSE(save(known, DefaultChoices{}));
    // The reload may still be under way when the save returns, so the count is waited for. Lookups
    // of a single key use another path and are not counted.
    ASSERT_TRUE(spinUntil([&] { return gets == 2; }));
}

} // namespace
} // namespace orv::test

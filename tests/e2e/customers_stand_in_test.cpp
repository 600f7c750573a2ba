// The stand-in service's customer routes, through the client: writes, the list's paging and
// search, the logins list, and a login registration that never hands the password back.
#include "stand_in_service.h"

#include "services/api_client.h"
#include "services/api_config.h"
#include "services/api_exception.h"
#include "support/async.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// Both tests hand this straight to ApiClient, so no sign-in runs before the requests.
const QString kToken = QStringLiteral("e2e-token");

// GoogleTest builds a new fixture for each test, so each one runs against its own service object
// and does not see customers or logins written by the other.
class CustomersStandIn : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The service member is already constructed when SetUp runs, so its address can be given
        // to the client before a test sends its first request.
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }
    // Sends a GET and waits for the reply, so a test can index the result in the same expression.
    // The logins test passes its own path; the other calls rely on the default.
    Json list(QueryParams params, const QString& path = QStringLiteral("/customers"))
    {
        return await(ApiClient::get(path, kToken, std::move(params)));
    }
    StandInService service;
};

TEST_F(CustomersStandIn, PagesSearchesAndWrites)
{
    const Json first = list({{"page", "1"}, {"page_size", "50"}});
    // The total counts matches over all pages, not the rows of this reply. With 51 to 100
    // customers the second page holds total - 50 rows, which is what the check on page 2 expects.
    const auto total = first["total"].get<std::size_t>();
    EXPECT_GT(total, 50u) << "enough customers for a second page";
    EXPECT_EQ(first["customers"].size(), 50u);
    EXPECT_EQ(first["page_size"], 50);
    EXPECT_EQ(list({{"page", "2"}, {"page_size", "50"}})["customers"].size(), total - 50);
    EXPECT_EQ(list({{"search", "p051987654z"}})["customers"][0]["id"], "cus_001"); // by tax number too

    const Json created = await(ApiClient::post(QStringLiteral("/customers"),
                                               Json{{"name", "Zawadi Achieng"}, {"phone", "+254 711 222 333"}}, kToken));
    const QString id = toQString(created["id"].get<std::string>());
    EXPECT_EQ(list({{"page", "1"}, {"page_size", "50"}})["customers"][0]["name"], "Zawadi Achieng"); // newest first

    (void)await(ApiClient::put(QStringLiteral("/customers/") + id, Json{{"name", "Zawadi A."}, {"email", "z@x.ke"}}, kToken));
    const Json found = list({{"search", "zawadi"}});
    ASSERT_EQ(found["customers"].size(), 1u);
    EXPECT_EQ(found["customers"][0]["name"], "Zawadi A.");
    EXPECT_EQ(found["customers"][0]["phone"], "+254 711 222 333") << "a key left out is kept";

    await(ApiClient::del(QStringLiteral("/customers/") + id, kToken));
    EXPECT_EQ(list({{"search", "zawadi"}})["total"], 0);
    try {
        // Reaching the next line means that nothing was thrown, so the failure is recorded there
        // by hand. The catch is needed to compare the message, which EXPECT_THROW alone would not
        // show.
        await(ApiClient::del(QStringLiteral("/customers/cus_walkin"), kToken));
        ADD_FAILURE() << "the default customer was deleted";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The default customer cannot be deleted"));
    }
    // A name made of spaces alone has to be refused like an empty one.
    EXPECT_THROW(await(ApiClient::post(QStringLiteral("/customers"), Json{{"name", "  "}}, kToken)), ApiException);
}

TEST_F(CustomersStandIn, LoginsListAndRegistrationWithoutEchoingThePassword)
{
    const Json logins = list({{"page", "1"}, {"page_size", "20"}}, QStringLiteral("/customers/logins"));
    EXPECT_EQ(logins["customers"].size(), 20u);
    EXPECT_EQ(logins["page_size"], 20);

    const Json reply = await(ApiClient::post(
        QStringLiteral("/customers/login-registration"),
        Json{{"customer_id", "cus_002"}, {"email", " grace@example.co.ke "}, {"password", "till-login-2026"}}, kToken));
    // The whole reply is turned into text and searched, so the password would be found under any
    // key and at any depth.
    EXPECT_EQ(reply.dump().find("till-login-2026"), std::string::npos);
    // Reads the service's own data in this process instead of asking a route, so the check covers
    // what is kept and not just what is sent back.
    const auto& stored = service.data().collections.at("customer_logins");
    // A fatal check, because stored[0] below needs an element.
    ASSERT_EQ(stored.size(), 1u);
    // The address was sent with a space on each side and must be stored without them.
    EXPECT_EQ(stored[0]["email"], "grace@example.co.ke");
    EXPECT_EQ(stored.dump().find("till-login-2026"), std::string::npos);

    EXPECT_THROW(await(ApiClient::post(QStringLiteral("/customers/login-registration"),
                                       Json{{"customer_id", "cus_002"}, {"email", "g@x.ke"}, {"password", "short"}}, kToken)),
                 ApiException);
}

} // namespace
} // namespace orv::test

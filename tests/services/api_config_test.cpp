// Where the client sends its calls: default, preferences, environment, and which addresses
// are refused.
#include "services/api_config.h"
#include "services/preferences.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <string>
#include <vector>

using namespace orv;

namespace {

class ApiConfigTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        qunsetenv(ApiConfig::kEnvironmentVariable);
        preferences::open()->remove(QLatin1String(ApiConfig::kSettingsKey));
        ApiConfig::setBaseUrlForTesting(QString());
    }
    static void setPreference(const QString& value)
    {
        preferences::open()->setValue(QLatin1String(ApiConfig::kSettingsKey), value);
    }
    static void setEnvironment(const QString& value) { qputenv(ApiConfig::kEnvironmentVariable, value.toUtf8()); }
};

} // namespace

TEST_F(ApiConfigTest, DefaultPreferencesEnvironmentPrecedence)
{
    EXPECT_EQ(ApiConfig::resolve(), "https://api.orvanta.co.ke/api/v1");

    setPreference("https://erp.example.co.ke/api/v1");
    EXPECT_EQ(ApiConfig::resolve(), "https://erp.example.co.ke/api/v1");

    setEnvironment("http://127.0.0.1:8080/api/v1");
    EXPECT_EQ(ApiConfig::resolve(), "http://127.0.0.1:8080/api/v1");

    // An empty variable is no setting at all.
    setEnvironment("");
    EXPECT_EQ(ApiConfig::resolve(), "https://erp.example.co.ke/api/v1");
}

TEST_F(ApiConfigTest, ResolvedOnceThenFixed)
{
    setPreference("https://one.example/api/v1");
    EXPECT_EQ(ApiConfig::baseUrl(), "https://one.example/api/v1");
    setPreference("https://two.example/api/v1");
    EXPECT_EQ(ApiConfig::baseUrl(), "https://one.example/api/v1");
}

TEST_F(ApiConfigTest, InvalidConfiguredValueIsRefusedWithClearError)
{
    setEnvironment("http://erp.example.com/api/v1");
    EXPECT_THROW(ApiConfig::load(), ApiConfigError);
    try {
        (void)ApiConfig::baseUrl();
        FAIL() << "a plain-http remote address must be refused";
    } catch (const ApiConfigError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("ORVANTA_API_BASE_URL"), std::string::npos) << what;
        EXPECT_NE(what.find("https"), std::string::npos) << what;
    }

    qunsetenv(ApiConfig::kEnvironmentVariable);
    setPreference("ftp://files.example/api");
    try {
        ApiConfig::load();
        FAIL() << "a non-http scheme must be refused";
    } catch (const ApiConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("api/base_url"), std::string::npos) << e.what();
    }
}

TEST_F(ApiConfigTest, RefusalDoesNotEchoCredentials)
{
    try {
        ApiConfig::validate("http://admin:hunter2@erp.example.com/api/v1", "test");
        FAIL();
    } catch (const ApiConfigError& e) {
        EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos) << e.what();
    }
}

TEST_F(ApiConfigTest, UserNameAndPasswordAreRefusedAndNeverShown)
{
    for (const QString url : {"https://admin:hunter2@erp.example.com/api/v1", "https://hunter2@erp.example.com/api/v1",
                              "http://admin:hunter2@127.0.0.1:8080/api/v1", "https://admin:hunter2@/api/v1",
                              "https://admin:hunter2@erp.example.com:99999/api/v1"}) {
        SCOPED_TRACE(url.toStdString());
        try {
            ApiConfig::validate(url, "test");
            ADD_FAILURE() << "accepted";
        } catch (const ApiConfigError& e) {
            EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("admin"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ApiConfigTest, HttpsOnlyExceptLoopback)
{
    struct Case {
        QString url;
        bool allowed;
        QString normalised = {};
    };
    const std::vector<Case> cases{
        {"https://api.orvanta.co.ke/api/v1", true, "https://api.orvanta.co.ke/api/v1"},
        {"https://erp.example:8443/api/v1/", true, "https://erp.example:8443/api/v1"},
        {"  https://erp.example/api/v1  ", true, "https://erp.example/api/v1"},
        {"http://127.0.0.1:8080/api/v1", true, "http://127.0.0.1:8080/api/v1"},
        {"http://127.45.6.7/api/v1", true, "http://127.45.6.7/api/v1"},
        {"http://localhost:3000/api/v1", true, "http://localhost:3000/api/v1"},
        {"HTTP://LOCALHOST/api/v1", true, "http://localhost/api/v1"},
        {"http://[::1]:9000/api/v1", true, "http://[::1]:9000/api/v1"},
        {"http://erp.example/api/v1", false},
        {"http://10.0.0.5/api/v1", false},
        {"http://192.168.1.20/api/v1", false},
        {"http://0.0.0.0/api/v1", false},
        {"http://128.0.0.1/api/v1", false},
        {"http://127.0.0.1.example.com/api/v1", false},
        {"http://localhost.example.com/api/v1", false},
        {"ftp://erp.example/api/v1", false},
        {"file:///etc/passwd", false},
        {"erp.example/api/v1", false},
        {"https://", false},
        {"", false},
        {"https://erp.example/api/v1?x=1", false},
        {"https://erp.example/api/v1#top", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        if (c.allowed) {
            EXPECT_EQ(ApiConfig::validate(c.url, "test"), c.normalised);
        } else {
            EXPECT_THROW(ApiConfig::validate(c.url, "test"), ApiConfigError);
        }
    }
}

TEST_F(ApiConfigTest, TestingPinIsValidatedAndCanBeDropped)
{
    ApiConfig::setBaseUrlForTesting("http://127.0.0.1:5555/api/v1");
    EXPECT_EQ(ApiConfig::baseUrl(), "http://127.0.0.1:5555/api/v1");
    EXPECT_THROW(ApiConfig::setBaseUrlForTesting("http://erp.example/api/v1"), ApiConfigError);
    ApiConfig::setBaseUrlForTesting(QString());
    EXPECT_EQ(ApiConfig::baseUrl(), "https://api.orvanta.co.ke/api/v1");
}

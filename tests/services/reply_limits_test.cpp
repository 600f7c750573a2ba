// Replies built to exhaust the client: nested past any real reply, or one object with far more
// keys than any list page. Each is refused with the usual sentence, promptly and without a crash.
#include "models/administration_models.h"
#include "models/catalogue_models.h"
#include "services/api_client.h"
#include "services/api_config.h"
#include "support/async.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orv;
using namespace orv::test;

namespace {

// With a charset named, the test server sends the body as it is instead of compressing it first.
const std::string kJson = "application/json; charset=utf-8";

std::string nestedArrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string nestedObjects(size_t depth)
{
    std::string text;
    text.reserve(depth * 7);
    for (size_t i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

std::string wideObject(size_t keys)
{
    std::string text = "{";
    for (size_t i = 0; i < keys; ++i) {
        if (i)
            text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

class ReplyLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { ApiConfig::setBaseUrlForTesting(server.baseUrl()); }
    void TearDown() override { ApiConfig::setBaseUrlForTesting(QString()); }

    TestServer server;
};

struct Case {
    const char* name;
    const char* path;
    std::string body;
};

TEST_F(ReplyLimitsTest, RepliesBuiltToExhaustTheReaderAreRefused)
{
    const std::vector<Case> cases{
        // Read as "any text", which writes the value back out as JSON.
        {"colour name nested 10 000 levels", "/colors",
         R"({"colors":[{"id":"c1","name":)" + nestedArrays(10000) + "}]}"},
        // Kept as it came, which copies it.
        {"message entity data nested 66 000 levels", "/messages",
         R"({"messages":[{"id":"m1","entity_data":)" + nestedObjects(66000) + "}]}"},
        {"200 000 keys in one object", "/products", R"({"products":[)" + wideObject(200000) + "]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", c.path, Reply::raw(200, c.body, kJson));
        try {
            auto getting = ApiClient::get(QString::fromLatin1(c.path), QStringLiteral("tok"));
            const Json reply = await(std::move(getting));
            if (std::string(c.path) == "/colors")
                (void)ApiColorsResponse::fromJson(reply);
            else if (std::string(c.path) == "/messages")
                (void)ApiMessagesResponse::fromJson(reply);
            ADD_FAILURE() << "read";
        } catch (const ReplyShapeError& e) {
            EXPECT_EQ(e.kind(), ReplyShapeError::Kind::Format);
            EXPECT_STREQ(e.what(), "The server's reply could not be read.");
        }
    }
}

TEST_F(ReplyLimitsTest, RepliesAtTheLimitsAreReadWhole)
{
    const std::string deepName = nestedArrays(kMaxJsonDepth - 3);
    server.on("GET", "/colors",
              Reply::raw(200, R"({"colors":[{"id":"c1","name":)" + deepName + "}]}", kJson));
    auto getting = ApiClient::get(QStringLiteral("/colors"), QStringLiteral("tok"));
    const ApiColorsResponse colors = ApiColorsResponse::fromJson(await(std::move(getting)));
    ASSERT_EQ(colors.colors.size(), 1u);
    EXPECT_EQ(colors.colors[0].name.toStdString(), deepName);

    server.on("GET", "/products", Reply::raw(200, wideObject(kMaxJsonObjectKeys), kJson));
    auto gettingWide = ApiClient::get(QStringLiteral("/products"), QStringLiteral("tok"));
    const Json wide = await(std::move(gettingWide));
    ASSERT_EQ(wide.size(), kMaxJsonObjectKeys);
    EXPECT_EQ(wide.begin().key(), "k0");
    EXPECT_EQ(wide.at("k9999"), 9999);

    // Large enough to be read off the window's thread.
    Json products = Json::array();
    for (int i = 0; i < 6000; ++i)
        products.push_back({{"id", "p-" + std::to_string(i)}, {"name", "Tea " + std::to_string(i)}, {"selling_price", 12.5}});
    server.on("GET", "/products", Reply::raw(200, Json{{"products", products}, {"total", 6000}}.dump(), kJson));
    auto gettingMany = ApiClient::get(QStringLiteral("/products"), QStringLiteral("tok"));
    const ProductsListResponse list = ProductsListResponse::fromJson(await(std::move(gettingMany)));
    ASSERT_EQ(list.products.size(), 6000u);
    EXPECT_EQ(list.products.back().name.toStdString(), "Tea 5999");
}

} // namespace

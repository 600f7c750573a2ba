// Ids in request paths: one segment each, and never empty.
#include "services/api_client.h"
#include "services/api_config.h"
#include "services/api_path.h"
#include "support/async.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orv;
using namespace orv::test;

// Checks how a record id becomes part of a request path, first as plain text and then through
// ApiClient against a local TestServer. pathSegment percent-encodes an id into a single segment,
// and pathWithId puts it between a base path and an optional suffix. Ids that would vanish from
// the path or climb it throw before a request goes out. The tests with a server point ApiConfig's
// shared base URL at it and reset that URL at the end.
TEST(ApiPath, IdIsEncodedAsOneSegment)
{
    struct Case {
        QString id;
        QString segment;
    };
    const std::vector<Case> cases{
        {"42", "42"},
        {"a1b2-c3_d4.e5~f", "a1b2-c3_d4.e5~f"},
        {"a/b", "a%2Fb"},
        {"a?b=c", "a%3Fb%3Dc"},
        {"a#b", "a%23b"},
        {"50%", "50%25"},
        {"two words", "two%20words"},
        {"a+b&c;d", "a%2Bb%26c%3Bd"},
        {"../users", "..%2Fusers"},
        {"...", "..."},
        {QString::fromUtf8("caf\xc3\xa9"), "caf%C3%A9"},
        {"\\x", "%5Cx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(pathSegment(c.id), c.segment);
        // One slash ends up before the id whether or not the base has its own: "/sales" and
        // "/sales/" with id 42 both give "/sales/42".
        EXPECT_EQ(pathWithId("/sales", c.id), "/sales/" + c.segment);
        EXPECT_EQ(pathWithId("/sales/", c.id), "/sales/" + c.segment);
        EXPECT_EQ(pathWithId("/messages", c.id, "/read"), "/messages/" + c.segment + "/read");
    }
}

TEST(ApiPath, EmptyAndDotStepIdsAreRefusedBeforeAnyRequest)
{
    TestServer server;
    ApiConfig::setBaseUrlForTesting(server.baseUrl());
    // Answers every path, so a bad id that got through would succeed instead of raising an
    // ApiException of its own.
    server.onPrefix("*", "/", Reply::json(Json::object()));

    for (const QString& id : {QString(), QStringLiteral(""), QStringLiteral("."), QStringLiteral("..")})
        EXPECT_THROW(pathSegment(id), ApiException) << id.toStdString();
    EXPECT_THROW(await(ApiClient::del(pathWithId("/users", ".."), "tok")), ApiException);
    EXPECT_THROW(await(ApiClient::del(pathWithId("/sales", QString()), "tok")), ApiException);
    EXPECT_THROW(await(ApiClient::put(pathWithId("/quotations/", ""), Json::object(), "tok")), ApiException);
    EXPECT_THROW(await(ApiClient::post(pathWithId("/accounting/journal-entries", "", "/void"), Json::object(), "tok")),
                 ApiException);
    try {
        pathWithId("/sales", "");
    } catch (const ApiException& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(server.requestCount(), 0);
    ApiConfig::setBaseUrlForTesting(QString());
}

TEST(ApiPath, EncodedIdReachesOnlyItsOwnResource)
{
    TestServer server;
    ApiConfig::setBaseUrlForTesting(server.baseUrl());
    server.on("GET", "/sales/a%2Fb%3Fc%23d", Reply::json({{"id", "a/b?c#d"}}));
    // Catches a slash sent unencoded: "/sales/a/b" would fall under this prefix and come back with
    // the id "wrong".
    server.onPrefix("GET", "/sales/a/", Reply::json({{"id", "wrong"}}));

    const Json sale = await(ApiClient::get(pathWithId("/sales", "a/b?c#d"), "tok"));
    EXPECT_EQ(sale["id"], "a/b?c#d");
    ASSERT_EQ(server.requestCount(), 1);
    // The recorded target includes the /api/v1 prefix that the route patterns above leave out.
    EXPECT_EQ(server.lastRequest()->target, "/api/v1/sales/a%2Fb%3Fc%23d");
    EXPECT_FALSE(server.lastRequest()->hasQuery);

    ApiConfig::setBaseUrlForTesting(QString());
}

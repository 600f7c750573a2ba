// The writes' status rule against the loopback test server: a 2xx is done whatever its body, with
// the reply's object when it can be read; every error status stays the failure ApiClient gives.
#include "services/api_write.h"

#include "services/api_client.h"
#include "services/api_config.h"
#include "support/async.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::test;

namespace {

// Sends a POST and a PUT for each scripted reply to a loopback server and checks what postWrite
// and putWrite make of it. On a 2xx the await yields a WriteReply: its readable flag tells whether
// the body could be understood, and its body is an empty object when there is no object to give.
// On the error statuses tried here the await throws. SetUp points the shared base URL at the
// fixture's own server, and TearDown resets it.
class ApiWriteTest : public ::testing::Test {
protected:
    void SetUp() override { ApiConfig::setBaseUrlForTesting(server.baseUrl()); }
    void TearDown() override { ApiConfig::setBaseUrlForTesting(QString()); }

    // Same path, body and token for both verbs, so one table of replies covers postWrite and
    // putWrite alike.
    static QCoro::Task<WriteReply> write(bool put)
    {
        return put ? putWrite(QStringLiteral("/r"), Json{{"k", "v"}}, QStringLiteral("tok"))
                   : postWrite(QStringLiteral("/r"), Json{{"k", "v"}}, QStringLiteral("tok"));
    }

    TestServer server;
};

TEST_F(ApiWriteTest, ASuccessIsDoneWhateverItsBody)
{
    const struct {
        const char* name;
        Reply reply;
        // Readable does not mean that an object came back: the array "[1]" and the empty 204 both
        // count as readable, yet give an empty object.
        bool readable;
        // The 1e400 case is well-formed JSON, but the number is beyond the range of a double, so
        // the whole reply counts as unreadable and even its id is dropped.
        Json body;
    } cases[] = {
        {"201 object", Reply::json(Json{{"id", "n1"}, {"sale_number", 57}}, 201), true,
         Json{{"id", "n1"}, {"sale_number", 57}}},
        {"204 empty", Reply::empty(204), true, Json::object()},
        {"200 array", Reply::raw(200, "[1]", "application/json"), true, Json::object()},
        {"201 cut short", Reply::raw(201, R"({"id":"n1","sale_number":5)", "application/json"), false, Json::object()},
        {"200 HTML", Reply::raw(200, "<html><body>Saved</body></html>", "text/html"), false, Json::object()},
        {"200 number too large", Reply::raw(200, R"({"id":"n1","total":1e400})", "application/json"), false,
         Json::object()},
        {"200 not UTF-8", Reply::raw(200, "{\"id\":\"\xff\"}", "application/json"), false, Json::object()},
    };
    for (const auto& c : cases) {
        for (bool put : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (put ? " / PUT" : " / POST"));
            // The server lives through the whole loop, so without this the count of 1 below would
            // fail from the second case on.
            server.clearRequests();
            server.on("*", "/r", c.reply);
            const WriteReply reply = await(write(put));
            EXPECT_EQ(reply.readable, c.readable);
            EXPECT_EQ(reply.body, c.body);
            EXPECT_EQ(server.requestCount(put ? "PUT" : "POST", "/r"), 1);
        }
    }
}

TEST_F(ApiWriteTest, AnErrorStaysTheFailureApiClientGives)
{
    const struct {
        const char* name;
        Reply reply;
        std::optional<QString> message; // none: an unreadable reply, not an ApiException
    } cases[] = {
        {"500 HTML", Reply::raw(500, "<html>Internal Server Error</html>", "text/html"), QStringLiteral("Request failed (500)")},
        {"422 cut short", Reply::raw(422, R"({"message":"No)", "application/json"), QStringLiteral("Request failed (422)")},
        {"409 message", Reply::json(Json{{"message", "Already exists"}}, 409), QStringLiteral("Already exists")},
        {"400 message of the wrong type", Reply::json(Json{{"message", 5}}, 400), std::nullopt},
    };
    for (const auto& c : cases) {
        for (bool put : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (put ? " / PUT" : " / POST"));
            server.on("*", "/r", c.reply);
            try {
                (void)await(write(put));
                ADD_FAILURE() << "taken as done";
            } catch (const ApiException& e) {
                // value_or gives a text that cannot match, so an ApiException where an unreadable
                // reply was expected shows up as a failed comparison.
                EXPECT_EQ(e.message(), c.message.value_or(QStringLiteral("(not an ApiException)")));
            } catch (const UnreadableReplyError& e) {
                EXPECT_FALSE(c.message.has_value());
                // The only case without a message is the 400 whose message field is the number 5,
                // so the status can be fixed here.
                EXPECT_EQ(e.status(), 400);
            }
        }
    }
}

} // namespace

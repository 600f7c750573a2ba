// A form's write as the form reports it, against the loopback test server: done with the reply's
// object, or failed with the server's refusal as it came, and with the form's own text for any
// other failure.
#include "services/write_outcome.h"

#include "services/api_config.h"
#include "support/async.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

using namespace orv;
using namespace orv::test;

namespace {

// Sends a form's write as POST and as PUT and checks the two ends a form must handle: done with a
// body, or not done with a text to show. The fixture points the client at its own loopback server
// and resets the address afterwards, since that setting is static and would outlast the test. This
// text is passed in as the caller's fallback, so an outcome that carries it did not take its words
// from the server.
const QString kFailed = QStringLiteral("Failed to save.");

class WriteOutcomeTest : public ::testing::Test {
protected:
    void SetUp() override { ApiConfig::setBaseUrlForTesting(server.baseUrl()); }
    void TearDown() override { ApiConfig::setBaseUrlForTesting(QString()); }

    static QCoro::Task<WriteOutcome> write(bool put)
    {
        return put ? putOutcome(QStringLiteral("/r"), Json{{"k", "v"}}, QStringLiteral("tok"), kFailed)
                   : postOutcome(QStringLiteral("/r"), Json{{"k", "v"}}, QStringLiteral("tok"), kFailed);
    }

    TestServer server;
};

TEST_F(WriteOutcomeTest, DoneCarriesTheReplyAndAFailureItsText)
{
    // The status decides done: a 201 whose body breaks off still counts, with an empty object as
    // its body. Among the failures, a 500 without JSON gives a text built from the status, while a
    // 400 whose message is the number 5 falls back to the form's own text.
    const struct {
        const char* name;
        Reply reply;
        bool done;
        Json body;       // when done
        QString failure; // when not
    } cases[] = {
        {"201 object", Reply::json(Json{{"id", "n1"}}, 201), true, Json{{"id", "n1"}}, QString()},
        {"201 cut short", Reply::raw(201, R"({"id":"n1)", "application/json"), true, Json::object(), QString()},
        {"409 refusal", Reply::json(Json{{"message", "Already exists"}}, 409), false, Json(), QStringLiteral("Already exists")},
        {"500 HTML", Reply::raw(500, "<html>down</html>", "text/html"), false, Json(), QStringLiteral("Request failed (500)")},
        {"400 message of the wrong type", Reply::json(Json{{"message", 5}}, 400), false, Json(), kFailed},
    };
    for (const auto& c : cases) {
        for (bool put : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (put ? " / PUT" : " / POST"));
            // The newest route wins, so each pass replaces the answer of the one before; the star
            // lets one script serve both verbs.
            server.on("*", "/r", c.reply);
            const WriteOutcome outcome = await(write(put));
            // Fatal on purpose: the next step dereferences the reply, which a failed outcome need
            // not have.
            ASSERT_EQ(outcome.done(), c.done);
            if (c.done)
                EXPECT_EQ(outcome.reply->body, c.body);
            else
                EXPECT_EQ(outcome.failure, c.failure);
        }
    }
}

TEST_F(WriteOutcomeTest, NoServerGivesTheFormsOwnText)
{
    // Replaces the address set in SetUp with one the test server does not listen on, so there is
    // neither a status nor a message to build a text from.
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1"));
    const WriteOutcome outcome = await(write(false));
    EXPECT_FALSE(outcome.done());
    EXPECT_EQ(outcome.failure, kFailed);
}

} // namespace

// ApiClient end to end against the loopback test server: what goes out on the wire, and how
// every kind of reply comes back to the caller.
#include "services/api_client.h"
#include "services/api_config.h"
#include "support/async.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

enum class Op { Get, Post, Put, Delete };

const char* methodOf(Op op)
{
    switch (op) {
    case Op::Get: return "GET";
    case Op::Post: return "POST";
    case Op::Put: return "PUT";
    case Op::Delete: return "DELETE";
    }
    return "";
}

enum class Kind { Ok, Api, FormatError, TypeError, Timeout, Connection, Other };

const char* kindName(Kind k)
{
    switch (k) {
    case Kind::Ok: return "Ok";
    case Kind::Api: return "ApiException";
    case Kind::FormatError: return "format error";
    case Kind::TypeError: return "reply-shape error";
    case Kind::Timeout: return "time-out";
    case Kind::Connection: return "connection error";
    case Kind::Other: return "other";
    }
    return "";
}

struct Outcome {
    Kind kind = Kind::Other;
    QString message;   // ApiException message, or what() of the other failures
    Json json;         // result of a successful get/post/put
};

std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    return os << kindName(o.kind) << " \"" << o.message.toStdString() << "\" " << o.json.dump();
}

template <class T>
Outcome outcomeOf(QCoro::Task<T>&& task)
{
    Outcome o;
    try {
        if constexpr (std::is_void_v<T>) {
            await(std::move(task));
        } else {
            o.json = await(std::move(task));
        }
        o.kind = Kind::Ok;
    } catch (const ApiException& e) {
        o.kind = Kind::Api;
        o.message = e.message();
    } catch (const ReplyShapeError& e) {
        o.kind = e.kind() == ReplyShapeError::Kind::Format ? Kind::FormatError : Kind::TypeError;
        o.message = QString::fromUtf8(e.what());
    } catch (const ApiTimeoutError& e) {
        o.kind = Kind::Timeout;
        o.message = QString::fromUtf8(e.what());
    } catch (const ApiConnectionError& e) {
        o.kind = Kind::Connection;
        o.message = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        o.message = QString::fromUtf8(e.what());
    }
    return o;
}

Outcome invoke(Op op, const QString& path, const QString& token = QStringLiteral("tok"))
{
    switch (op) {
    case Op::Get: return outcomeOf(ApiClient::get(path, token));
    case Op::Post: return outcomeOf(ApiClient::post(path, Json{{"k", "v"}}, token));
    case Op::Put: return outcomeOf(ApiClient::put(path, Json{{"k", "v"}}, token));
    case Op::Delete: return outcomeOf(ApiClient::del(path, token));
    }
    return {};
}

class ApiClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApiConfig::setBaseUrlForTesting(server.baseUrl());
        ApiClient::onUnauthorized = [this] { ++hookCalls; };
    }
    void TearDown() override
    {
        ApiClient::onUnauthorized = nullptr;
        ApiClient::setTimeoutForTesting(30s);
        ApiConfig::setBaseUrlForTesting(QString());
    }

    TestServer server;
    int hookCalls = 0;
};

const Json kEmpty = Json::object();

struct ReplyCase {
    const char* name;
    Reply reply;
    Kind kind;
    QString message;   // for ApiException
    Json json = kEmpty; // for Ok
};

} // namespace

// The reply mapping shared by get, post and put: every row runs through all three.
TEST_F(ApiClientTest, ReplyMappingOfGetPostPut)
{
    const std::vector<ReplyCase> cases{
        {"2xx object", Reply::json({{"a", 1}, {"b", 1.5}}), Kind::Ok, {}, Json{{"a", 1}, {"b", 1.5}}},
        {"204 empty", Reply::empty(204), Kind::Ok, {}},
        {"200 empty json", Reply::raw(200, "", "application/json"), Kind::Ok, {}},
        {"201 object", Reply::json({{"id", "n1"}}, 201), Kind::Ok, {}, Json{{"id", "n1"}}},
        {"200 empty array", Reply::raw(200, "[]", "application/json"), Kind::Ok, {}},
        {"200 null", Reply::raw(200, "null", "application/json"), Kind::Ok, {}},
        {"200 text value", Reply::raw(200, "\"hi\"", "application/json"), Kind::Ok, {}},
        {"200 number", Reply::raw(200, "42", "application/json"), Kind::Ok, {}},
        {"200 boolean", Reply::raw(200, "true", "application/json"), Kind::Ok, {}},
        {"200 html", Reply::raw(200, "<html><body>hi</body></html>", "text/html"), Kind::FormatError, {}},
        {"200 white space only", Reply::raw(200, "  ", "application/json"), Kind::FormatError, {}},
        {"422 both keys", Reply::json({{"error_message", "Stock too low"}, {"message", "Invalid"}}, 422), Kind::Api,
         "Stock too low"},
        {"422 error_message null", Reply::json({{"error_message", nullptr}, {"message", "Invalid"}}, 422), Kind::Api,
         "Invalid"},
        {"422 message only", Reply::json({{"message", "Invalid"}}, 422), Kind::Api, "Invalid"},
        {"422 neither key", Reply::json({{"detail", "x"}}, 422), Kind::Api, "Request failed (422)"},
        {"422 both null", Reply::json({{"error_message", nullptr}, {"message", nullptr}}, 422), Kind::Api,
         "Request failed (422)"},
        {"409 array", Reply::raw(409, "[\"a\"]", "application/json"), Kind::Api, "Request failed (409)"},
        {"500 html", Reply::raw(500, "<html>Server Error</html>", "text/html"), Kind::Api, "Request failed (500)"},
        {"503 empty", Reply::empty(503), Kind::Api, "Request failed (503)"},
        {"404 message", Reply::json({{"message", "Not found"}}, 404), Kind::Api, "Not found"},
        {"403 error_message", Reply::json({{"error_message", "Forbidden here"}}, 403), Kind::Api, "Forbidden here"},
        {"400 error_message number", Reply::json({{"error_message", 5}, {"message", "M"}}, 400), Kind::TypeError, {}},
        {"400 message array", Reply::json({{"message", Json::array({"a"})}}, 400), Kind::TypeError, {}},
        {"400 message object", Reply::json({{"message", Json{{"a", 1}}}}, 400), Kind::TypeError, {}},
        {"400 invalid utf-8", Reply::raw(400, "{\"message\":\"\xff\"}", "application/json"), Kind::Api,
         "Request failed (400)"},
        {"200 number too large", Reply::raw(200, R"({"total":1e400})", "application/json"), Kind::FormatError, {}},
        {"422 number too large", Reply::raw(422, R"({"message":"Invalid","n":1e400})", "application/json"), Kind::Api,
         "Request failed (422)"},
        {"non-ascii message", Reply::json({{"message", "Ombi limekataliwa \xe2\x80\x94 caf\xc3\xa9"}}, 400), Kind::Api,
         QString::fromUtf8("Ombi limekataliwa \xe2\x80\x94 caf\xc3\xa9")},
    };
    for (const ReplyCase& c : cases) {
        server.on("*", "/r", c.reply);
        for (Op op : {Op::Get, Op::Post, Op::Put}) {
            const Outcome o = invoke(op, "/r");
            SCOPED_TRACE(std::string(c.name) + " / " + methodOf(op));
            EXPECT_EQ(o.kind, c.kind) << o;
            if (c.kind == Kind::Api) {
                EXPECT_EQ(o.message, c.message);
            }
            if (c.kind == Kind::Ok) {
                EXPECT_EQ(o.json, c.json);
                EXPECT_TRUE(o.json.is_object());
            }
        }
    }
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(ApiClientTest, ReplyMappingOfDelete)
{
    const std::vector<ReplyCase> cases{
        {"200 object", Reply::json({{"deleted", true}}), Kind::Ok, {}},
        {"204 empty", Reply::empty(204), Kind::Ok, {}},
        {"200 html is ignored", Reply::raw(200, "<html></html>", "text/html"), Kind::Ok, {}},
        {"404 message", Reply::json({{"message", "Not found"}}, 404), Kind::Api, "Not found"},
        {"422 both keys", Reply::json({{"error_message", "In use"}, {"message", "M"}}, 422), Kind::Api, "In use"},
        {"422 error_message null", Reply::json({{"error_message", nullptr}, {"message", "M"}}, 422), Kind::Api, "M"},
        {"409 neither key", Reply::json({{"x", 1}}, 409), Kind::Api, "Delete failed (409)"},
        {"404 empty body", Reply::empty(404), Kind::Api, "Delete failed (404)"},
        {"500 html", Reply::raw(500, "<html>oops</html>", "text/html"), Kind::Api, "Delete failed (500)"},
        {"409 array", Reply::raw(409, "[1,2]", "application/json"), Kind::Api, "Delete failed (409)"},
        {"409 text value", Reply::raw(409, "\"no\"", "application/json"), Kind::Api, "Delete failed (409)"},
        {"401 message, no session expiry", Reply::json({{"message", "Not yours"}}, 401), Kind::Api, "Not yours"},
        {"401 empty", Reply::empty(401), Kind::Api, "Delete failed (401)"},
        {"400 message number", Reply::json({{"message", 3}}, 400), Kind::TypeError, {}},
        {"409 number too large", Reply::raw(409, R"({"message":"In use","n":1e400})", "application/json"), Kind::Api,
         "Delete failed (409)"},
        {"200 number too large is ignored", Reply::raw(200, R"({"n":1e400})", "application/json"), Kind::Ok, {}},
    };
    for (const ReplyCase& c : cases) {
        server.on("DELETE", "/r/1", c.reply);
        const Outcome o = invoke(Op::Delete, "/r/1");
        SCOPED_TRACE(c.name);
        EXPECT_EQ(o.kind, c.kind) << o;
        if (c.kind == Kind::Api) {
            EXPECT_EQ(o.message, c.message);
        }
    }
    EXPECT_EQ(hookCalls, 0) << "delete never runs the session-expiry hook";
}

TEST_F(ApiClientTest, UnauthorizedWithTokenIsSessionExpiry)
{
    server.on("*", "/secure", Reply::json({{"message", "token expired"}}, 401));
    for (Op op : {Op::Get, Op::Post, Op::Put}) {
        hookCalls = 0;
        const Outcome o = invoke(op, "/secure", "tok");
        SCOPED_TRACE(methodOf(op));
        EXPECT_EQ(o.kind, Kind::Api) << o;
        EXPECT_EQ(o.message, "Session expired. Please log in again.");
        EXPECT_EQ(hookCalls, 1);
    }
}

TEST_F(ApiClientTest, UnauthorizedWithoutTokenIsAnOrdinaryError)
{
    struct Case {
        const char* name;
        Reply reply;
        QString message;
    };
    const std::vector<Case> cases{
        {"server message", Reply::json({{"error_message", "Invalid email or password"}}, 401), "Invalid email or password"},
        {"message key", Reply::json({{"message", "Bad credentials"}}, 401), "Bad credentials"},
        {"empty body", Reply::empty(401), "Request failed (401)"},
    };
    for (const Case& c : cases) {
        server.on("POST", "/users/login", c.reply);
        server.on("GET", "/open", c.reply);
        SCOPED_TRACE(c.name);
        const Outcome signIn = outcomeOf(ApiClient::post("/users/login", Json{{"email", "a@b.c"}}));
        EXPECT_EQ(signIn.kind, Kind::Api) << signIn;
        EXPECT_EQ(signIn.message, c.message);
        const Outcome get = outcomeOf(ApiClient::get("/open", QString()));
        EXPECT_EQ(get.message, c.message);
    }
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(ApiClientTest, SessionExpiryWithoutHookStillFails)
{
    ApiClient::onUnauthorized = nullptr;
    server.on("GET", "/secure", Reply::empty(401));
    const Outcome o = invoke(Op::Get, "/secure");
    EXPECT_EQ(o.kind, Kind::Api);
    EXPECT_EQ(o.message, "Session expired. Please log in again.");
}

TEST_F(ApiClientTest, HookRunsBeforeTheCallFailsAndIsNotAwaited)
{
    server.on("GET", "/secure", Reply::empty(401));
    bool failedWhenHookRan = true;
    bool callFailed = false;
    ApiClient::onUnauthorized = [&] { failedWhenHookRan = callFailed; };
    try {
        await(ApiClient::get("/secure", "tok"));
    } catch (const ApiException&) {
        callFailed = true;
    }
    EXPECT_TRUE(callFailed);
    EXPECT_FALSE(failedWhenHookRan);
}

TEST_F(ApiClientTest, ReplyCharsets)
{
    struct Case {
        const char* name;
        std::string contentType; // empty: none sent
        std::string value;       // raw bytes of the "n" text
        Kind kind;
        QString expected = {};
    };
    const QString cafe = QString::fromUtf8("caf\xc3\xa9");
    const std::vector<Case> cases{
        {"no content type is latin-1", "", "caf\xe9", Kind::Ok, cafe},
        {"json without charset is utf-8", "application/json", "caf\xc3\xa9", Kind::Ok, cafe},
        {"json without charset, latin-1 bytes", "application/json", "caf\xe9", Kind::FormatError},
        {"utf-8 named", "application/json; charset=utf-8", "caf\xc3\xa9", Kind::Ok, cafe},
        {"utf-8 upper case, quoted", "application/json; charset=\"UTF-8\"", "caf\xc3\xa9", Kind::Ok, cafe},
        {"utf-8 overlong form", "application/json; charset=utf-8", "\xc0\xaf", Kind::FormatError},
        {"utf-8 surrogate", "application/json; charset=utf-8", "\xed\xa0\x80", Kind::FormatError},
        {"utf-8 truncated", "application/json", "\xe2\x82", Kind::FormatError},
        {"utf-8 four bytes", "application/json", "\xf0\x9f\x98\x80", Kind::Ok, QString::fromUtf8("\xf0\x9f\x98\x80")},
        {"iso-8859-1", "application/json; charset=ISO-8859-1", "caf\xe9", Kind::Ok, cafe},
        {"latin1 alias", "text/plain; charset=latin1", "caf\xe9", Kind::Ok, cafe},
        {"l1 alias", "application/json;charset=l1", "caf\xe9", Kind::Ok, cafe},
        {"cp819 alias", "application/json; charset=CP819", "caf\xe9", Kind::Ok, cafe},
        {"iso_8859-1:1987 alias", "application/json; charset=iso_8859-1:1987", "caf\xe9", Kind::Ok, cafe},
        {"us-ascii", "application/json; charset=us-ascii", "cafe", Kind::Ok, "cafe"},
        {"ascii alias", "application/json; charset=ANSI_X3.4-1968", "cafe", Kind::Ok, "cafe"},
        {"us-ascii high byte", "application/json; charset=US-ASCII", "caf\xe9", Kind::FormatError},
        {"unknown charset is latin-1", "application/json; charset=windows-1252", "caf\xe9", Kind::Ok, cafe},
        {"unknown charset never fails", "application/json; charset=koi8-r", "\xff\xfe", Kind::Ok,
         QString::fromUtf8("\xc3\xbf\xc3\xbe")},
        {"other type without charset is latin-1", "text/plain", "caf\xc3\xa9", Kind::Ok, QString::fromUtf8("caf\xc3\x83\xc2\xa9")},
    };
    for (const Case& c : cases) {
        server.on("GET", "/cs", Reply::raw(200, "{\"n\":\"" + c.value + "\"}", c.contentType));
        const Outcome o = invoke(Op::Get, "/cs");
        SCOPED_TRACE(c.name);
        EXPECT_EQ(o.kind, c.kind) << o;
        if (c.kind == Kind::Ok) {
            EXPECT_EQ(toQString(o.json.value("n", std::string())), c.expected);
        }
    }
}

TEST_F(ApiClientTest, NeverAnsweringServerTimesOut)
{
    ApiClient::setTimeoutForTesting(300ms);
    server.on("*", "/hang", Reply::silence());
    // An answer that starts only after the limit is just as late.
    server.on("*", "/late", Reply::json({{"ok", true}}).after(1500ms));
    for (const char* path : {"/hang", "/late"}) {
        for (Op op : {Op::Get, Op::Post, Op::Put, Op::Delete}) {
            const Outcome o = invoke(op, path);
            SCOPED_TRACE(std::string(path) + " " + methodOf(op));
            EXPECT_EQ(o.kind, Kind::Timeout) << o;
        }
    }
    EXPECT_EQ(hookCalls, 0);
}

// The limit covers reading the body too: a large reply whose last byte arrives just inside it,
// and whose reading would run well past it, ends as a time-out instead of holding the caller.
TEST_F(ApiClientTest, ReplyStillBeingReadAtTheLimitTimesOut)
{
    // 10 MB of four million numbers: reading it takes several times the 150 ms left.
    constexpr int kRows = 1000000;
    std::string rows = "{\"rows\":[";
    for (int i = 0; i < kRows; ++i)
        rows += i ? ",[1,2,3,4]" : "[1,2,3,4]";
    rows += "]}";
    server.on("GET", "/wide", Reply::raw(200, rows, "application/json").lastByteAfter(950ms));
    ApiClient::setTimeoutForTesting(1100ms);
    const Outcome late = invoke(Op::Get, "/wide");
    EXPECT_EQ(late.kind, Kind::Timeout) << late;
    // The same reply read in full when the limit leaves room for it.
    ApiClient::setTimeoutForTesting(30s);
    const Outcome read = invoke(Op::Get, "/wide");
    ASSERT_EQ(read.kind, Kind::Ok) << read;
    EXPECT_EQ(read.json["rows"].size(), std::size_t(kRows));
}

TEST_F(ApiClientTest, AnswerWithinTheLimitIsNotATimeout)
{
    ApiClient::setTimeoutForTesting(2s);
    server.on("GET", "/slowish", Reply::json({{"ok", true}}).after(100ms));
    const Outcome o = invoke(Op::Get, "/slowish");
    EXPECT_EQ(o.kind, Kind::Ok) << o;
    EXPECT_EQ(o.json, (Json{{"ok", true}}));
}

TEST_F(ApiClientTest, RefusedConnectionIsAConnectionError)
{
    int closedPort = 0;
    {
        TestServer gone;
        closedPort = gone.port();
    }
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(closedPort));
    for (Op op : {Op::Get, Op::Post, Op::Put, Op::Delete}) {
        const Outcome o = op == Op::Get
            ? outcomeOf(ApiClient::get("/sales", "secret-token", QueryParams{{"search", "private words"}}))
            : invoke(op, "/sales", "secret-token");
        SCOPED_TRACE(methodOf(op));
        EXPECT_EQ(o.kind, Kind::Connection) << o;
        EXPECT_FALSE(o.message.contains("private")) << o;
        EXPECT_FALSE(o.message.contains("secret-token")) << o;
        EXPECT_FALSE(o.message.contains("search")) << o;
    }
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(ApiClientTest, QueryEncodingAsReceived)
{
    struct Case {
        const char* name;
        std::optional<QueryParams> params;
        std::string target;
    };
    const std::vector<Case> cases{
        {"no params: path unchanged", std::nullopt, "/api/v1/products"},
        {"given but empty: bare question mark", QueryParams{}, "/api/v1/products?"},
        {"order kept, space as plus", QueryParams{{"search", "blue pen"}, {"page", "2"}, {"page_size", "20"}},
         "/api/v1/products?search=blue+pen&page=2&page_size=20"},
        {"empty value is the bare key", QueryParams{{"page", "1"}, {"active", ""}, {"per", "50"}},
         "/api/v1/products?page=1&active&per=50"},
        {"reserved characters encoded", QueryParams{{"q", "a&b=c+d/e?f#g%"}},
         "/api/v1/products?q=a%26b%3Dc%2Bd%2Fe%3Ff%23g%25"},
        {"utf-8 percent-encoded", QueryParams{{"q", QString::fromUtf8("caf\xc3\xa9")}}, "/api/v1/products?q=caf%C3%A9"},
        {"form-safe characters stay", QueryParams{{"q", "A-z_0.9*"}}, "/api/v1/products?q=A-z_0.9*"},
        {"keys encoded too", QueryParams{{"sort by", "name"}}, "/api/v1/products?sort+by=name"},
    };
    server.on("GET", "/products", Reply::json(kEmpty));
    for (const Case& c : cases) {
        server.clearRequests();
        const Outcome o = outcomeOf(ApiClient::get("/products", "tok", c.params));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(o.kind, Kind::Ok) << o;
        ASSERT_EQ(server.requestCount(), 1);
        EXPECT_EQ(server.lastRequest()->target, c.target);
    }
}

TEST_F(ApiClientTest, DecodedQueryItemsKeepOrder)
{
    server.on("GET", "/products", Reply::json(kEmpty));
    await(ApiClient::get("/products", "tok", QueryParams{{"z", "last first"}, {"a", QString::fromUtf8("\xc3\xa9")}, {"m", ""}}));
    const std::vector<std::pair<std::string, std::string>> expected{{"z", "last first"}, {"a", "\xc3\xa9"}, {"m", ""}};
    EXPECT_EQ(server.lastRequest()->queryItems, expected);
}

TEST_F(ApiClientTest, HeadersAsReceived)
{
    struct Case {
        Op op;
        QString token;
        std::string contentType;
    };
    const std::vector<Case> cases{
        {Op::Get, "", "application/json"},
        {Op::Get, "x", "application/json"},
        {Op::Delete, "x", "application/json"},
        {Op::Post, "", "application/json; charset=utf-8"},
        {Op::Post, "x", "application/json; charset=utf-8"},
        {Op::Put, "x", "application/json; charset=utf-8"},
    };
    server.on("*", "/h", Reply::json(kEmpty));
    for (const Case& c : cases) {
        server.clearRequests();
        invoke(c.op, "/h", c.token);
        SCOPED_TRACE(std::string(methodOf(c.op)) + " token=" + c.token.toStdString());
        ASSERT_EQ(server.requestCount(), 1);
        const RecordedRequest r = *server.lastRequest();
        EXPECT_EQ(r.method, methodOf(c.op));
        EXPECT_EQ(r.header("Content-Type"), c.contentType);
        EXPECT_EQ(r.header("Accept"), "application/json");
        EXPECT_EQ(r.header("Connection"), "close");
        if (c.token.isEmpty()) {
            EXPECT_FALSE(r.hasHeader("Authorization"));
            for (const auto& [name, value] : r.headers)
                EXPECT_EQ(value.find("Bearer"), std::string::npos) << name;
        } else {
            EXPECT_EQ(r.header("Authorization"), "Bearer " + c.token.toStdString());
        }
    }
}

TEST_F(ApiClientTest, BodyIsCompactUtf8JsonInKeyOrder)
{
    server.on("*", "/b", Reply::json(kEmpty));
    Json body;
    body["zeta"] = 1;
    body["alpha"] = 1.0;
    body["price"] = 100.0;
    body["ratio"] = 0.1;
    body["items"] = Json::array({Json{{"qty", 2}, {"name", "caf\xc3\xa9 \"x\"\n"}}});
    body["none"] = nullptr;
    body["flag"] = false;
    const std::string expected =
        R"({"zeta":1,"alpha":1.0,"price":100.0,"ratio":0.1,"items":[{"qty":2,"name":"café \"x\"\n"}],"none":null,"flag":false})";

    await(ApiClient::post("/b", body, "tok"));
    EXPECT_EQ(server.lastRequest()->body, expected);
    await(ApiClient::put("/b", body, "tok"));
    EXPECT_EQ(server.lastRequest()->body, expected);
    await(ApiClient::get("/b", "tok"));
    EXPECT_EQ(server.lastRequest()->body, "");
    await(ApiClient::del("/b", "tok"));
    EXPECT_EQ(server.lastRequest()->body, "");
}

TEST_F(ApiClientTest, ResultKeepsKeyOrderAndNumberForms)
{
    server.on("GET", "/n", Reply::raw(200, R"({"b":1,"a":1.0,"c":-3,"d":2.50})", "application/json"));
    const Json j = await(ApiClient::get("/n", "tok"));
    EXPECT_EQ(dumpCompact(j), R"({"b":1,"a":1.0,"c":-3,"d":2.5})");
    EXPECT_TRUE(j["b"].is_number_integer());
    EXPECT_TRUE(j["a"].is_number_float());
}

TEST_F(ApiClientTest, PathIsSentUnchanged)
{
    server.on("GET", "/sales/42", Reply::json({{"id", "42"}}));
    const Json j = await(ApiClient::get("/sales/42", "tok"));
    EXPECT_EQ(j["id"], "42");
    EXPECT_EQ(server.lastRequest()->target, "/api/v1/sales/42");
}

TEST_F(ApiClientTest, ConcurrentCallsEachGetTheirOwnReply)
{
    server.on("GET", "/slow", Reply::json({{"who", "slow"}}).after(300ms));
    server.on("GET", "/fast", Reply::json({{"who", "fast"}}));
    auto slow = ApiClient::get("/slow", "tok");
    auto fast = ApiClient::get("/fast", "tok");
    EXPECT_EQ(await(std::move(fast))["who"], "fast");
    EXPECT_EQ(await(std::move(slow))["who"], "slow");
}

TEST_F(ApiClientTest, SameOriginRedirectIsFollowedOtherOriginsAreNot)
{
    TestServer elsewhere;
    elsewhere.on("*", "/target", Reply::json({{"from", "elsewhere"}}));
    server.on("GET", "/target", Reply::json({{"from", "here"}}));

    Reply local = Reply::empty(302);
    local.headers.emplace_back("Location", (server.baseUrl() + "/target").toStdString());
    server.on("GET", "/moved-here", local);
    EXPECT_EQ(await(ApiClient::get("/moved-here", "tok"))["from"], "here");

    Reply away = Reply::json({{"message", "moved"}}, 302);
    away.headers.emplace_back("Location", (elsewhere.baseUrl() + "/target").toStdString());
    server.on("GET", "/moved-away", away);
    const Outcome o = invoke(Op::Get, "/moved-away", "tok");
    // A refused redirect reads like the error status it is.
    EXPECT_EQ(o.kind, Kind::Api) << o;
    EXPECT_EQ(o.message, "moved");
    EXPECT_EQ(elsewhere.requestCount(), 0) << "the token must never follow a redirect to another origin";
}

// A write answered with a redirect is refused where it stands: following it would replay it as
// a GET and hand that reply back as the write's success.
TEST_F(ApiClientTest, RedirectedWritesFailAndAreNotFollowed)
{
    server.on("*", "/target", Reply::json({{"id", "from-the-redirect"}}));
    for (int status : {301, 302, 303, 307, 308}) {
        Reply moved = Reply::json({{"message", "moved"}}, status);
        moved.headers.emplace_back("Location", (server.baseUrl() + "/target").toStdString());
        server.on("*", "/sales", moved);
        server.on("*", "/sales/7", moved);
        for (Op op : {Op::Post, Op::Put, Op::Delete}) {
            SCOPED_TRACE(std::to_string(status) + " / " + methodOf(op));
            server.clearRequests();
            const Outcome o = invoke(op, op == Op::Post ? "/sales" : "/sales/7");
            EXPECT_EQ(o.kind, Kind::Api) << o;
            EXPECT_EQ(o.message, QStringLiteral("Request failed (%1)").arg(status));
            EXPECT_EQ(server.requestCount(), 1) << "the server sees no second request";
        }
        SCOPED_TRACE(std::to_string(status) + " / GET");
        const Outcome get = invoke(Op::Get, "/sales");
        EXPECT_EQ(get.kind, Kind::Ok) << get;
        EXPECT_EQ(get.json["id"], "from-the-redirect") << "a GET on the same origin still follows";
    }
    EXPECT_EQ(hookCalls, 0);
}

// An answer that came but cannot be read tells its status, so a caller can tell a write the
// server did (2xx) from one it refused; the person sees one plain sentence.
TEST_F(ApiClientTest, UnreadableReplyCarriesItsStatus)
{
    struct Case {
        const char* name;
        Reply reply;
        int status;
    };
    const std::vector<Case> cases{
        {"201 html", Reply::raw(201, "<html>done</html>", "text/html"), 201},
        {"200 number too large", Reply::raw(200, R"({"id":"s1","total":1e400})", "application/json"), 200},
        {"200 invalid utf-8", Reply::raw(200, "{\"a\":\"\xff\"}", "application/json"), 200},
        {"400 message of the wrong type", Reply::json({{"message", 5}}, 400), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", "/sales", c.reply);
        try {
            await(ApiClient::post("/sales", Json{{"k", "v"}}, "tok"));
            ADD_FAILURE() << "no failure";
        } catch (const UnreadableReplyError& e) {
            EXPECT_EQ(e.status(), c.status);
            EXPECT_EQ(e.isSuccessStatus(), c.status < 300);
            EXPECT_STREQ(e.what(), "The server's reply could not be read.");
        }
    }
}

TEST(ApiExceptionText, WhatIsTheMessageAloneInUtf8)
{
    const QString message = QString::fromUtf8("Bidhaa haipo \xe2\x80\x94 caf\xc3\xa9");
    const ApiException e(message);
    EXPECT_EQ(e.message(), message);
    EXPECT_STREQ(e.what(), "Bidhaa haipo \xe2\x80\x94 caf\xc3\xa9");
}

// The loopback test server itself: scripted replies, routing and what it records.
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <thread>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

// Talks to the loopback server over real HTTP with a bare QNetworkAccessManager and checks both
// sides of the exchange: what the client gets back and what the server recorded. Each test builds
// its own TestServer, scripts routes on it and then sends requests, as a rule through fetch, which
// blocks in a local event loop and copies the outcome into a Fetched. When the wait runs out
// first, the Fetched keeps its defaults, status 0 and NoError, so finished has to be checked
// before the other fields mean anything.
struct Fetched {
    bool finished = false;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentType;
    bool hasContentType = false;
    QByteArray extra;
};

// Plain Qt request, independent of the application's client.
Fetched fetch(const QByteArray& method, const QString& url, const QByteArray& body = {},
              const QList<std::pair<QByteArray, QByteArray>>& headers = {}, int waitMs = 5000)
{
    QNetworkAccessManager nam;
    QNetworkRequest req{QUrl(url)};
    for (const auto& [k, v] : headers)
        req.setRawHeader(k, v);
    QNetworkReply* reply = nam.sendCustomRequest(req, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so when the reply comes first the pending timeout is
    // dropped as the loop is destroyed on return.
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
    Fetched f;
    f.finished = reply->isFinished();
    if (f.finished) {
        f.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        f.error = reply->error();
        f.body = reply->readAll();
        // rawHeader gives an empty array both for a missing header and for an empty one, so
        // presence is kept separately.
        f.hasContentType = reply->hasRawHeader("Content-Type");
        f.contentType = reply->rawHeader("Content-Type");
        f.extra = reply->rawHeader("X-Extra");
    } else {
        // Aborting finishes the reply, but f.finished was copied before this and stays false,
        // which is how a caller sees the timeout.
        reply->abort();
    }
    reply->deleteLater();
    return f;
}

} // namespace

TEST(TestServer, ScriptedReplyComesBackAsScripted)
{
    TestServer server;
    // The body is five bytes, with the last letter taking two in UTF-8; comparing bytes below
    // would show any re-encoding on the way.
    Reply r = Reply::raw(201, "caf\xc3\xa9", "text/plain; charset=utf-8");
    r.headers.emplace_back("X-Extra", "yes");
    server.on("POST", "/things", r);

    const Fetched f = fetch("POST", server.baseUrl() + "/things", "{}");
    ASSERT_TRUE(f.finished);
    EXPECT_EQ(f.status, 201);
    EXPECT_EQ(f.body, QByteArray("caf\xc3\xa9"));
    EXPECT_EQ(f.contentType, "text/plain; charset=utf-8");
    EXPECT_EQ(f.extra, "yes");
}

TEST(TestServer, UnscriptedRouteIs404WithJsonMessage)
{
    TestServer server;
    server.on("GET", "/a", Reply::json({{"ok", true}}));
    // Two ways to miss: a path with no route at all, and a scripted path asked for with another
    // method.
    for (const auto& [method, path] : std::vector<std::pair<QByteArray, QString>>{{"GET", "/b"}, {"POST", "/a"}}) {
        const Fetched f = fetch(method, server.baseUrl() + path);
        ASSERT_TRUE(f.finished);
        EXPECT_EQ(f.status, 404) << method.constData();
        const Json body = parseJson(f.body.toStdString());
        EXPECT_TRUE(body.contains("message"));
    }
}

TEST(TestServer, RecordsWhatItReceives)
{
    TestServer server;
    server.on("PUT", "/x/a%2Fb", Reply::json(Json::object()));
    fetch("PUT", server.baseUrl() + "/x/a%2Fb?q=two+words&bare&k=%C3%A9%26", R"({"b":1})",
          {{"Authorization", "Bearer t"}, {"Content-Type", "application/json"}});

    ASSERT_EQ(server.requestCount(), 1);
    // lastRequest is dereferenced unchecked, so the count is asserted first.
    const RecordedRequest r = *server.lastRequest();
    EXPECT_EQ(r.method, "PUT");
    // The slash inside the segment stays escaped; decoded, the path would read as /x/a/b, one
    // segment more.
    EXPECT_EQ(r.path, "/x/a%2Fb");
    // The base URL already carries /api/v1, which path leaves out and fullPath keeps.
    EXPECT_EQ(r.fullPath, "/api/v1/x/a%2Fb");
    EXPECT_TRUE(r.hasQuery);
    EXPECT_EQ(r.query, "q=two+words&bare&k=%C3%A9%26");
    // The decoded pairs, in the order sent: the plus becomes a space, a name without an equals
    // sign gets an empty value, and %26 becomes an ampersand inside the value of k, so the query
    // must be split before it is decoded.
    const std::vector<std::pair<std::string, std::string>> items{{"q", "two words"}, {"bare", ""}, {"k", "\xc3\xa9&"}};
    EXPECT_EQ(r.queryItems, items);
    EXPECT_EQ(r.header("authorization"), "Bearer t");
    EXPECT_FALSE(r.hasHeader("X-Missing"));
    EXPECT_EQ(r.body, R"({"b":1})");
    EXPECT_EQ(r.json()["b"], 1);
    EXPECT_EQ(server.requestCount("PUT", "/x/a%2Fb"), 1);
    EXPECT_EQ(server.requestCount("GET", "/x/a%2Fb"), 0);

    server.clearRequests();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(TestServer, PrefixRegexCallbackAndNewestRouteWins)
{
    TestServer server;
    server.onPrefix("GET", "/sales/", Reply::json({{"from", "prefix"}}));
    // The star takes any method, and the pattern has to cover the whole path: /items/12 matches,
    // /items/12x below gets a 404.
    server.onRegex("*", "/items/[0-9]+", [](const RecordedRequest& r) {
        return Reply::json({{"from", "regex"}, {"method", r.method}});
    });
    // The prefix route covers /sales/7 as well; this later route takes that one path over and
    // leaves /sales/1 to the prefix.
    server.on("GET", "/sales/7", Reply::json({{"from", "exact"}}));

    struct Case {
        QByteArray method;
        QString path;
        int status;
        std::string from;
    };
    const std::vector<Case> cases{
        {"GET", "/sales/1", 200, "prefix"},
        {"GET", "/sales/7", 200, "exact"},
        {"DELETE", "/items/12", 200, "regex"},
        {"GET", "/items/12x", 404, ""},
    };
    for (const Case& c : cases) {
        const Fetched f = fetch(c.method, server.baseUrl() + c.path);
        ASSERT_TRUE(f.finished) << c.path.toStdString();
        EXPECT_EQ(f.status, c.status) << c.path.toStdString();
        // An empty from marks the case without a route, where only the status counts.
        if (!c.from.empty()) {
            EXPECT_EQ(parseJson(f.body.toStdString())["from"], c.from) << c.path.toStdString();
        }
    }

    server.on("GET", "/sales/7", Reply::json({{"from", "rescripted"}}));
    EXPECT_EQ(parseJson(fetch("GET", server.baseUrl() + "/sales/7").body.toStdString())["from"], "rescripted");
}

TEST(TestServer, EmptyContentTypeSendsNoContentTypeHeader)
{
    TestServer server;
    server.on("GET", "/plain", Reply::raw(200, "abc", ""));
    server.on("GET", "/none", Reply::empty(204));
    const Fetched plain = fetch("GET", server.baseUrl() + "/plain");
    EXPECT_EQ(plain.body, "abc");
    EXPECT_FALSE(plain.hasContentType) << plain.contentType.constData();
    const Fetched none = fetch("GET", server.baseUrl() + "/none");
    EXPECT_EQ(none.status, 204);
    EXPECT_FALSE(none.hasContentType);
}

TEST(TestServer, SilentRouteNeverAnswersUntilStopped)
{
    TestServer server;
    server.on("GET", "/hang", Reply::silence());
    // Waits just 300 ms, since no answer is going to come.
    const Fetched early = fetch("GET", server.baseUrl() + "/hang", {}, {}, 300);
    EXPECT_FALSE(early.finished);
    // A request is recorded on arrival, even when its route stays silent.
    EXPECT_TRUE(server.waitForRequests(1, 1s));

    // A second silent request is pending while the server stops: stop must end it, not hang.
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server.baseUrl() + "/hang")));
    // The request leaves only while this thread's event loop turns, so it is turned in up to 500
    // steps of 10 ms. The target is 2 because the first request to /hang is still in the record.
    for (int i = 0; i < 500 && server.requestCount() < 2; ++i) {
        QEventLoop l;
        QTimer::singleShot(10, &l, &QEventLoop::quit);
        l.exec();
    }
    ASSERT_EQ(server.requestCount(), 2);
    // The reply learns that its connection ended through this thread's event loop, so stop runs on
    // another thread while the loop below turns.
    std::thread stopper([&] { server.stop(); });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // If the reply had already finished, its signal would be gone and the loop would sit out the
    // full five seconds.
    if (!reply->isFinished())
        loop.exec();
    // Returns only once stop has returned; destroying a thread that was never joined would
    // terminate the program.
    stopper.join();
    EXPECT_TRUE(reply->isFinished());
    delete reply;
}

TEST(TestServer, DelayedReplyStillArrives)
{
    TestServer server;
    // The delay is far shorter than fetch's default wait of 5000 ms, so a late reply still counts
    // as finished.
    server.on("GET", "/slow", Reply::json({{"late", true}}).after(150ms));
    const Fetched f = fetch("GET", server.baseUrl() + "/slow");
    ASSERT_TRUE(f.finished);
    EXPECT_EQ(parseJson(f.body.toStdString())["late"], true);
}

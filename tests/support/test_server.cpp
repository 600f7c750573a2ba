// The installed library is built with these features; its Request layout depends on them.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include "support/test_server.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

namespace orv::test {

namespace {

// Cut from request paths before routes are matched and appended by baseUrl(), so tests name their
// routes without it.
const std::string kApiPrefix = "/api/v1";
// Marks a reply that must go out without Content-Type (the library would add text/plain).
const char* const kNoContentType = "X-Test-Server-No-Content-Type";

// The casts are needed because std::tolower is undefined for negative values, which a plain char
// can hold.
bool equalsIgnoreCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns + into a space and %XX into a byte, so "a+b%2Fc" becomes "a b/c". A % without two hex
// digits after it is kept, as in "100%" or "%zz".
std::string formDecode(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0
                   && hexValue(s[i + 2]) >= 0) {
            // For %2F this is 2 * 16 + 15 = 47, the slash; the two digits are then skipped.
            out += char(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Keeps order and duplicates: "a=1&a=2&&b" gives (a, 1), (a, 2) and (b, empty). Splitting comes
// before decoding, so an encoded & or = stays part of its name or value. Only the first = splits,
// so "x=1=2" has the value "1=2".
std::vector<std::pair<std::string, std::string>> decodeQuery(const std::string& query)
{
    std::vector<std::pair<std::string, std::string>> items;
    if (query.empty())
        return items;
    size_t start = 0;
    // The last piece sets start to query.size() + 1, which ends the loop. A trailing & leads to
    // one more round with an empty piece, which is skipped.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            if (eq == std::string::npos)
                items.emplace_back(formDecode(pair), std::string());
            else
                items.emplace_back(formDecode(pair.substr(0, eq)), formDecode(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return items;
}

enum class MatchKind { Exact, Prefix, Regex };

// path holds the exact path, the prefix or the regex source, depending on kind; pattern is
// compiled only for Regex.
struct Route {
    std::string method;
    MatchKind kind;
    std::string path;
    std::regex pattern;
    TestServer::Handler handler;

    // Works on r.path, which has neither the API prefix nor the query. A prefix is compared as
    // plain text, so "/jobs" also matches "/jobs-old"; a regex has to match the whole path. The
    // method "*" fits any request.
    bool matches(const RecordedRequest& r) const
    {
        if (method != "*" && method != r.method)
            return false;
        switch (kind) {
        case MatchKind::Exact:
            return r.path == path;
        case MatchKind::Prefix:
            return r.path.compare(0, path.size(), path) == 0;
        case MatchKind::Regex:
            return std::regex_match(r.path, pattern);
        }
        return false;
    }
};

// Returns a fresh copy of the reply for each request, so one route can answer many times.
TestServer::Handler constant(Reply reply)
{
    return [reply = std::move(reply)](const RecordedRequest&) { return reply; };
}

} // namespace

bool RecordedRequest::hasHeader(const std::string& name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return equalsIgnoreCase(h.first, name); });
}

// The first match wins when a header is repeated. A missing header and an empty one both give an
// empty string; hasHeader() tells them apart.
std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& h : headers)
        if (equalsIgnoreCase(h.first, name))
            return h.second;
    return {};
}

Json RecordedRequest::json() const { return parseJson(body); }

Reply Reply::json(const Json& value, int status)
{
    Reply r;
    r.status = status;
    r.body = dumpCompact(value);
    return r;
}

Reply Reply::raw(int status, std::string body, std::string contentType)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

// The cleared contentType makes handle() send the reply without a Content-Type header.
Reply Reply::empty(int status)
{
    Reply r;
    r.status = status;
    r.contentType.clear();
    return r;
}

// handle() holds such a request open until stop(), so a client normally has to rely on its own
// timeout.
Reply Reply::silence()
{
    Reply r;
    r.silent = true;
    return r;
}

// Requests are handled on the server's pool threads while the test calls in from its own, so mutex
// guards routes, received and stopping.
struct TestServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed; // new request recorded, or stopping
    std::vector<Route> routes;
    std::vector<RecordedRequest> received;
    bool stopping = false;

    void handle(const httplib::Request& req, httplib::Response& res);
    void addRoute(const std::string& method, MatchKind kind, const std::string& path, Handler handler)
    {
        Route r{method, kind, path, {}, std::move(handler)};
        // A malformed pattern throws std::regex_error here, in the test that adds it, before the
        // route list is touched.
        if (kind == MatchKind::Regex)
            r.pattern = std::regex(path, std::regex::ECMAScript);
        std::lock_guard lock(mutex);
        routes.push_back(std::move(r));
    }
};

// Runs on a pool thread for each request. It records the request before calling the handler, so
// one whose reply is late or withheld still shows up in requests().
void TestServer::Impl::handle(const httplib::Request& req, httplib::Response& res)
{
    RecordedRequest rec;
    rec.method = req.method;
    rec.target = req.target;
    const size_t q = req.target.find('?');
    // Without a query q is npos and substr() takes the whole target. hasQuery separates "/a?" from
    // "/a", as both have an empty query.
    rec.fullPath = req.target.substr(0, q);
    rec.hasQuery = q != std::string::npos;
    if (rec.hasQuery)
        rec.query = req.target.substr(q + 1);
    rec.queryItems = decodeQuery(rec.query);
    rec.path = rec.fullPath;
    // Cuts the prefix only at the end of a path segment: "/api/v1/jobs" becomes "/jobs", but
    // "/api/v10/jobs" stays whole. "/api/v1" alone becomes an empty path.
    if (rec.path.compare(0, kApiPrefix.size(), kApiPrefix) == 0
        && (rec.path.size() == kApiPrefix.size() || rec.path[kApiPrefix.size()] == '/'))
        rec.path = rec.path.substr(kApiPrefix.size());
    for (const auto& [name, value] : req.headers) {
        // The library adds these itself; they are not what the client sent.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
            continue;
        rec.headers.emplace_back(name, value);
    }
    rec.body = req.body;

    Handler handler;
    {
        std::lock_guard lock(mutex);
        // The newest route wins, so a test can override an earlier one by adding another. The
        // handler is copied out and runs without the lock, so it can itself call on() or
        // requests() without a deadlock.
        for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
            if (it->matches(rec)) {
                handler = it->handler;
                break;
            }
        }
        received.push_back(rec);
    }
    // Wakes waitForRequests(). Withheld and delayed replies wait on the same condition variable,
    // but their predicate looks only at stopping, so they go on waiting.
    changed.notify_all();

    Reply reply;
    if (handler) {
        // An exception must not escape into the library; its text goes to the client as a 500
        // instead.
        try {
            reply = handler(rec);
        } catch (const std::exception& e) {
            reply = Reply::json(Json{{"message", std::string("test handler threw: ") + e.what()}}, 500);
        }
    } else {
        reply = Reply::json(Json{{"message", "No route for " + rec.method + " " + rec.path}}, 404);
    }

    // Waiting on the condition variable instead of sleeping lets stop() end the wait early. The
    // lock is released meanwhile, so other requests carry on. Once stopping, a 503 replaces the
    // prepared reply.
    if (reply.silent || reply.delay.count() > 0) {
        std::unique_lock lock(mutex);
        if (reply.silent)
            changed.wait(lock, [&] { return stopping; });
        else
            changed.wait_for(lock, reply.delay, [&] { return stopping; });
        if (stopping) {
            res.status = 503;
            res.set_header("Connection", "close");
            return;
        }
    }

    res.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        res.set_header(name, value);
    if (!reply.contentType.empty())
        res.set_header("Content-Type", reply.contentType);
    else
        res.set_header(kNoContentType, "1");
    // Holds back the last byte: a 10-byte body goes out as 9 bytes, a pause, then 1 byte. The body
    // is shared with the lambda because the library calls it after handle() has returned.
    if (reply.lastByteDelay.count() > 0 && !reply.body.empty()) {
        const auto body = std::make_shared<std::string>(std::move(reply.body));
        const auto wait = reply.lastByteDelay;
        res.set_content_provider(body->size(), reply.contentType,
                                 [body, wait](size_t offset, size_t, httplib::DataSink& sink) {
                                     // Called again with the offset reached so far until the body
                                     // is complete. A one-byte body has last = 0 and goes straight
                                     // to the pause.
                                     const size_t last = body->size() - 1;
                                     if (offset < last)
                                         return sink.write(body->data() + offset, last - offset);
                                     std::this_thread::sleep_for(wait);
                                     return sink.write(body->data() + last, 1);
                                 });
        return;
    }
    res.body = reply.body;
}

TestServer::TestServer() : d(std::make_unique<Impl>())
{
    // The callbacks and the thread keep this raw pointer; the destructor joins the thread through
    // stop() before d is released.
    Impl* impl = d.get();
    // A withheld or delayed reply occupies its pool thread while it waits, so up to 16 requests
    // can be in progress at once.
    d->server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    // One request per connection, as an idle keep-alive connection would hold a pool thread.
    d->server.set_keep_alive_max_count(1);
    d->server.set_payload_max_length(64u * 1024u * 1024u);
    const auto h = [impl](const httplib::Request& req, httplib::Response& res) { impl->handle(req, res); };
    // One catch-all per method sends requests to handle(), so routes can be added or cleared while
    // the server runs.
    d->server.Get(".*", h);
    d->server.Post(".*", h);
    d->server.Put(".*", h);
    d->server.Patch(".*", h);
    d->server.Delete(".*", h);
    d->server.Options(".*", h);
    // Runs after the library has completed the headers, so the Content-Type it added can be
    // removed along with the marker.
    d->server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.has_header(kNoContentType)) {
            res.headers.erase(kNoContentType);
            res.headers.erase("Content-Type");
        }
    });
    // Binding before the thread starts lets the system choose a free port and makes it known to
    // origin() once the constructor returns.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0)
        throw std::runtime_error("test server: cannot bind a port on 127.0.0.1");
    d->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // A stop() that came before the accept loop runs would be lost and the join would hang.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() { stop(); }

// stopping is set and announced first, because handlers waiting in handle() must return before the
// server can finish and the join succeed. A later call, such as the destructor's, finds the thread
// already joined.
void TestServer::stop()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

int TestServer::port() const { return d->port; }

QString TestServer::origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(d->port); }

QString TestServer::baseUrl() const { return origin() + QString::fromStdString(kApiPrefix); }

void TestServer::on(const std::string& method, const std::string& path, Reply reply)
{
    d->addRoute(method, MatchKind::Exact, path, constant(std::move(reply)));
}

// The handler runs on a server thread, possibly several times at once, so data it shares with the
// test needs its own locking.
void TestServer::on(const std::string& method, const std::string& path, Handler handler)
{
    d->addRoute(method, MatchKind::Exact, path, std::move(handler));
}

void TestServer::onPrefix(const std::string& method, const std::string& prefix, Reply reply)
{
    d->addRoute(method, MatchKind::Prefix, prefix, constant(std::move(reply)));
}

void TestServer::onPrefix(const std::string& method, const std::string& prefix, Handler handler)
{
    d->addRoute(method, MatchKind::Prefix, prefix, std::move(handler));
}

void TestServer::onRegex(const std::string& method, const std::string& pattern, Reply reply)
{
    d->addRoute(method, MatchKind::Regex, pattern, constant(std::move(reply)));
}

// With the pattern "/jobs/[0-9]+", "/jobs/42" matches but "/jobs/42/files" does not.
void TestServer::onRegex(const std::string& method, const std::string& pattern, Handler handler)
{
    d->addRoute(method, MatchKind::Regex, pattern, std::move(handler));
}

// Requests get a 404 until new routes are added. One that has already copied its handler still
// finishes with it, and recorded requests are kept.
void TestServer::clearRoutes()
{
    std::lock_guard lock(d->mutex);
    d->routes.clear();
}

// Returns a copy made under the lock, as server threads may append at any moment.
std::vector<RecordedRequest> TestServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->received;
}

std::optional<RecordedRequest> TestServer::lastRequest() const
{
    std::lock_guard lock(d->mutex);
    if (d->received.empty())
        return std::nullopt;
    return d->received.back();
}

int TestServer::requestCount() const
{
    std::lock_guard lock(d->mutex);
    return int(d->received.size());
}

// Compares path without the API prefix and the query; the method is case-sensitive, and "*" has no
// special meaning here.
int TestServer::requestCount(const std::string& method, const std::string& path) const
{
    std::lock_guard lock(d->mutex);
    return int(std::count_if(d->received.begin(), d->received.end(),
                             [&](const RecordedRequest& r) { return r.method == method && r.path == path; }));
}

void TestServer::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->received.clear();
}

// Counts requests already recorded since construction or the last clearRequests(), so it returns
// at once when n have arrived. True means they were received; their replies may still be on the
// way.
bool TestServer::waitForRequests(int n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d->mutex);
    return d->changed.wait_for(lock, timeout, [&] { return int(d->received.size()) >= n; });
}

} // namespace orv::test

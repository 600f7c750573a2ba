#pragma once
// A scriptable HTTP server on 127.0.0.1 for network tests. It runs on its own thread; a test
// scripts replies per method and path, makes its calls, then reads back what the server got.
//
// Paths are compared as they arrive on the wire (percent-encoding kept, query removed), with the
// API base prefix "/api/v1" taken off, so a test scripts "/sales/42" for ApiClient::get("/sales/42").
// The newest matching route wins, so a test can re-script a route midway.
#include "core/json.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;
    std::string path;        // as sent, without the "/api/v1" prefix and without the query
    std::string fullPath;    // as sent, with the prefix, without the query
    std::string target;      // the request line's target, exactly as sent (path and query)
    bool hasQuery = false;   // a "?" was present, even with nothing after it
    std::string query;       // raw query text after "?", still encoded
    std::vector<std::pair<std::string, std::string>> queryItems; // form-decoded, in order
    HeaderList headers;      // in arrival order
    std::string body;

    bool hasHeader(const std::string& name) const;           // case-insensitive
    std::string header(const std::string& name) const;       // first value, or empty
    Json json() const;                                       // body parsed as JSON (throws if not)
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json"; // empty: no Content-Type header at all
    HeaderList headers;                            // extra headers
    std::chrono::milliseconds delay{0};            // wait before answering
    bool silent = false;                           // never answer; stopping the server ends it with 503
    std::chrono::milliseconds lastByteDelay{0};    // send all of the body but its last byte, wait, then that

    static Reply json(const Json& value, int status = 200);
    static Reply raw(int status, std::string body, std::string contentType);
    static Reply empty(int status);                // no body, no Content-Type
    static Reply silence();

    Reply after(std::chrono::milliseconds wait) &&
    {
        delay = wait;
        return std::move(*this);
    }
    Reply lastByteAfter(std::chrono::milliseconds wait) &&
    {
        lastByteDelay = wait;
        return std::move(*this);
    }
};

class TestServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    TestServer();                       // binds a free port and starts serving
    ~TestServer();                      // stops
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const;
    QString origin() const;             // "http://127.0.0.1:PORT"
    QString baseUrl() const;            // origin() + "/api/v1"

    // Method "*" matches any method. Exact path, path prefix, or ECMAScript regex over the path.
    void on(const std::string& method, const std::string& path, Reply reply);
    void on(const std::string& method, const std::string& path, Handler handler);
    void onPrefix(const std::string& method, const std::string& prefix, Reply reply);
    void onPrefix(const std::string& method, const std::string& prefix, Handler handler);
    void onRegex(const std::string& method, const std::string& pattern, Reply reply);
    void onRegex(const std::string& method, const std::string& pattern, Handler handler);
    void clearRoutes();

    std::vector<RecordedRequest> requests() const;
    std::optional<RecordedRequest> lastRequest() const;
    int requestCount() const;
    int requestCount(const std::string& method, const std::string& path) const;
    void clearRequests();
    // Waits (without an event loop) until at least n requests have arrived in total.
    bool waitForRequests(int n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Stops serving; silent and delayed replies end at once. Idempotent.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace orv::test

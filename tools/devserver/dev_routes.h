#pragma once
// What a file of stand-in routes needs: the shared reply helpers and a way to add itself.
// Each module's routes live in their own routes_<module>.cpp and register themselves with
// DEV_ROUTE_MODULE, so modules never edit one another's files.
#include "dev_data.h"

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace devserver {

extern const std::string kBase; // "/api/v1"

std::string nowIso();
std::string lower(std::string s);
void reply(httplib::Response& res, int status, const Json& body);
long long intParam(const httplib::Request& req, const char* key, long long def);
// The rows of one page (1-based; a size below 1 counts as 20).
Json page(const Json& all, long long pageNo, long long size);
// True when `needle` (lower case) is empty or found in one of the text `keys` of `item`.
bool matches(const Json& item, const std::string& needle, std::initializer_list<const char*> keys);
// Today's and this month's date prefixes ("yyyy-MM-dd", "yyyy-MM") in UTC.
std::pair<std::string, std::string> todayAndMonth();
// The request body as JSON; a value that is not an object when it does not parse.
Json parseBody(const httplib::Request& req);
// A fresh id with the given prefix ("sup_7") for a record joining `all`: one that no record of
// `all` holds and that was never seeded or given before in this process, so a new record never
// takes the id of another, not even of one deleted since.
std::string newId(const std::string& prefix, const Json& all);
// Marks every "id" found in `records`, at any depth, as taken.
void reserveIds(const Json& records);
// The index of the record whose "id" is `id` in the array `all`, or -1.
long long indexOfId(const Json& all, const std::string& id);

// Sales documents. The largest `numberKey` in `all` plus one; `floor` + 1 when there is none higher.
long long nextNumber(const Json& all, const char* numberKey, long long floor);
// Replies with `all` newest first in the pagination envelope under `listKey`; with `byStatus`
// only the records whose "status" is the request's "status", when it names one.
void replyNewestFirst(const httplib::Request& req, httplib::Response& res, const Json& all, const char* listKey,
                      bool byStatus);
// True when the body is an object with a non-empty "items" array.
bool hasItems(const Json& body);
// A new document's lines, each given the id "<prefix>_<number>_<n>" (n from 1).
Json numberedItems(const Json& lines, const std::string& prefix, long long number);
// The record of the id in the path (`matches[1]`), or null after a 404 "<noun> not found".
Json* recordOrNotFound(const httplib::Request& req, httplib::Response& res, Json& all, const std::string& noun);
// Removes the record of the id in the path: 200 "<noun> deleted", or 404 "<noun> not found".
void deleteOrNotFound(const httplib::Request& req, httplib::Response& res, Json& all, const std::string& noun);
// Copies those of `keys` the body (an object) holds into `record`.
void copyKeys(Json& record, const Json& body, std::initializer_list<const char*> keys);

// Everything a module's routes may touch. Handlers lock `mutex` before using `data`.
struct RouteContext {
    httplib::Server& server;
    DevData& data;
    std::mutex& mutex;
};

struct RouteModule {
    const char* name;
    void (*seed)(DevData&);             // adds the module's records to a new data set; may be null
    void (*routes)(RouteContext&);      // registers the module's routes
};

std::vector<RouteModule>& routeModules();

struct RouteModuleRegistrar {
    explicit RouteModuleRegistrar(RouteModule m) { routeModules().push_back(m); }
};

} // namespace devserver

#define DEV_ROUTE_MODULE(NAME, SEED, ROUTES)                                                                 \
    static const ::devserver::RouteModuleRegistrar devRouteModule_##NAME{{#NAME, SEED, ROUTES}}

#pragma once
// The small, realistic data set of the stand-in service: one shop in Nairobi.
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace devserver {

using Json = nlohmann::ordered_json;

struct DevData {
    std::string email;
    std::string password;
    std::string token;
    Json user;
    Json organization;
    Json products = Json::array();
    Json categories = Json::array();
    Json customers = Json::array();
    Json paymentMethods = Json::array();
    Json orgSettings = Json::array();
    Json sales = Json::array();
    Json activities = Json::array();
    long long nextSaleNumber = 1001;
    int unreadMessages = 3;
    // The records of the modules that add their own routes, by resource name ("quotations").
    std::map<std::string, Json> collections;

    // The named collection, created as an empty array on first use.
    Json& collection(const std::string& name)
    {
        auto [it, added] = collections.try_emplace(name, Json::array());
        return it->second;
    }
    // The same for reading: an empty array when nothing was stored under the name.
    const Json& collection(const std::string& name) const
    {
        static const Json kNone = Json::array();
        const auto it = collections.find(name);
        return it == collections.end() ? kNone : it->second;
    }
};

// Builds the data set; `nowIso` is the current UTC time as ISO 8601 text.
DevData makeDevData(const std::string& email, const std::string& password, const std::string& token);

} // namespace devserver

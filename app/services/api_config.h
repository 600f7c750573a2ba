#pragma once
// Where the service lives. A built-in default, overridden by the preferences file and, above
// that, by the environment. Only https is accepted, except plain http to this machine's own
// loopback addresses (local runs and tests). Resolved once and fixed for the process.
#include <QString>

#include <stdexcept>

namespace orv {

// A configured base URL that is refused; start-up reports the message.
class ApiConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ApiConfig {
public:
    static constexpr const char* kDefaultBaseUrl = "https://api.orvanta.co.ke/api/v1";
    static constexpr const char* kSettingsKey = "api/base_url";
    static constexpr const char* kEnvironmentVariable = "ORVANTA_API_BASE_URL";

    // The base URL in force, without a trailing "/". The first call resolves it; an invalid
    // configured value throws ApiConfigError (on every call, so nothing is ever sent to it).
    static QString baseUrl();
    // Resolves now, for start-up to report a bad setting before any window opens.
    static void load();

    // Environment over preferences over default, validated; not cached.
    static QString resolve();
    // The normalised form of `url`, or ApiConfigError naming `source` and the reason.
    static QString validate(const QString& url, const QString& source);
    static bool isLoopbackHost(const QString& host);

    // Pins the base URL (validated). An empty value drops the pin and the cached value.
    static void setBaseUrlForTesting(const QString& url);
};

} // namespace orv

#pragma once
// The stand-in service's routes over its in-memory data set. Test tooling only: the client never
// depends on it. Failures can be switched on per path to exercise the client's error views.
#include "dev_data.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace devserver {

class DevService {
public:
    explicit DevService(DevData data);

    // Registers every route under "/api/v1" and the control routes under "/__dev".
    void registerRoutes(httplib::Server& server);

    // Makes every request to `path` (e.g. "/dashboard-analytics") answer `status` with `message`;
    // status 0 switches it off again.
    void setFailure(const std::string& path, int status, const std::string& message);

    const DevData& data() const { return m_data; }
    // Changes the data set in place, between requests (a test's own data).
    void shapeData(const std::function<void(DevData&)>& shape)
    {
        std::lock_guard lock(m_mutex);
        shape(m_data);
    }

private:
    struct Failure {
        int status;
        std::string message;
    };

    DevData m_data;
    std::map<std::string, Failure> m_failures;
    std::mutex m_mutex;
};

} // namespace devserver

// The local stand-in of the hosted service: serves the demo shop on 127.0.0.1.
#include "dev_service.h"

#include <httplib.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// The generator is seeded afresh on each start, so clients have to sign in again after a restart.
std::string randomToken()
{
    std::random_device rd;
    std::mt19937_64 gen(rd());
    char buf[40];
    std::snprintf(buf, sizeof buf, "dev-%016llx", static_cast<unsigned long long>(gen()));
    return buf;
}

} // namespace

int main(int argc, char** argv)
{
    int port = 8765;
    std::string email = "demo@orvanta.test";
    std::string password = "demo-till-2026";
    // Options are read in pairs: an unknown name is skipped with its value, and a last option
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--port"))
            port = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--email"))
            email = argv[i + 1];
        else if (!std::strcmp(argv[i], "--password"))
            password = argv[i + 1];
    }

    // Declared before the server so that it is destroyed after it, since the server's handlers
    // point to it.
    devserver::DevService service(devserver::makeDevData(email, password, randomToken()));
    httplib::Server server;
    service.registerRoutes(server);
    if (!server.bind_to_port("127.0.0.1", port)) {
        std::fprintf(stderr, "orvanta_devserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("Stand-in service on http://127.0.0.1:%d/api/v1\n", port);
    std::printf("Demo account: %s  password: %s\n", email.c_str(), password.c_str());
    // The next call blocks while serving, and piped output would otherwise stay in the buffer.
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}

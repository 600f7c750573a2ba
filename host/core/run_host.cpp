#include "run_host.h"

namespace orv::host {

int runHost(HostPlatform& platform, const WindowFactory& makeWindow)
{
    platform.prepareConsole();
    const bool comInitialized = platform.initializeCom();

    HostProject project{kDataFolder, platform.entryArguments()};
    // Declared first so it is destroyed last, after COM is uninitialised.
    std::unique_ptr<HostWindow> window = makeWindow(project);
    if (!window || !window->create(platform.windowTitle(), kWindowOrigin, kWindowSize))
        return 1;

    window->setQuitWhenClosed(true);
    const int code = platform.runEventLoop();
    if (comInitialized)
        platform.uninitializeCom();
    return code;
}

} // namespace orv::host

// The test host: the Windows entry, start-up sequence and main window around a stand-in view.
// "--close-after-first-frame" makes it close itself once its first frame is drawn.
#include "stand_in_view.h"
#include "view_host_window.h"
#include "win32_host_platform.h"

#include <algorithm>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    using namespace orv::host;
    Win32HostPlatform platform;
    return runHost(platform, [](const HostProject& project) {
        StandInOptions options;
        const auto& arguments = project.entryArguments;
        options.closeAfterFirstFrame =
            std::find(arguments.begin(), arguments.end(), "--close-after-first-frame") != arguments.end();
        return std::make_unique<Win32HostWindow>(project, standInViewFactory(options));
    });
}

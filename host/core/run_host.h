#pragma once
// The host's start-up and run sequence, the same on every platform: prepare the process, make
// the main window hidden, run the event loop until the window is gone, and give the exit code.
#include "window_geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::host {

// What the window hands to the application when it starts it.
struct HostProject {
    std::string dataFolder;                 // relative to the executable's folder
    std::vector<std::string> entryArguments; // UTF-8, after the program name
};

inline constexpr const char* kDataFolder = "data";

class HostWindow {
public:
    virtual ~HostWindow() = default;
    // Makes the native window, hidden, and starts what it hosts; false when either fails.
    virtual bool create(const std::string& title, Point origin, Size size) = 0;
    virtual void setQuitWhenClosed(bool quit) = 0;
};

class HostPlatform {
public:
    virtual ~HostPlatform() = default;
    // A console for diagnostics where the platform needs one.
    virtual void prepareConsole() = 0;
    // True when the apartment was initialised (and so must be uninitialised).
    virtual bool initializeCom() = 0;
    virtual void uninitializeCom() = 0;
    virtual std::vector<std::string> entryArguments() = 0;
    virtual std::string windowTitle() const = 0;
    // Runs until the quit request; gives the code it carried.
    virtual int runEventLoop() = 0;
};

using WindowFactory = std::function<std::unique_ptr<HostWindow>(const HostProject&)>;

// 1 when the window cannot be made (no loop, COM left as it is); otherwise the loop's code,
// 0 after a normal close. The window object goes last, after COM is uninitialised.
int runHost(HostPlatform& platform, const WindowFactory& makeWindow);

} // namespace orv::host

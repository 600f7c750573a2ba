#pragma once
// What the main window needs of the view it hosts (the UI engine's view controller): the
// operations in the order the window uses them.
#ifdef _WIN32
#include "native_services.h"
#include "run_host.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

namespace orv::host {

class HostedView {
public:
    // Destroying the view ends what runs behind it.
    virtual ~HostedView() = default;

    // Where the platform services are registered, once, before the view is embedded.
    virtual NativeServiceRegistrar& serviceRegistrar() = 0;
    // The view's own window, a child of the main window once embedded.
    virtual HWND nativeWindow() const = 0;
    // Called once, after the next frame has been drawn.
    virtual void setNextFrameCallback(std::function<void()> callback) = 0;
    virtual void forceRedraw() = 0;
    // Sees each top-level message first; a value means it was handled with that result.
    virtual std::optional<LRESULT> handleTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) = 0;
    virtual void reloadSystemFonts() = 0;
};

// Makes a view of width × height physical pixels for the project; null when it cannot.
using HostedViewFactory =
    std::function<std::unique_ptr<HostedView>(int width, int height, const HostProject& project)>;

} // namespace orv::host
#endif

#pragma once
// The main window: hosts one view, registers the platform services, shows itself on the view's
// first frame and offers every message to the view before handling it.
#ifdef _WIN32
#include "hosted_view.h"
#include "win32_window.h"

namespace orv::host {

class ViewHostWindow : public Win32Window {
public:
    ViewHostWindow(HostProject project, HostedViewFactory makeView);
    ~ViewHostWindow() override;

    HostedView* view() const { return m_view.get(); }

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    HostProject m_project;
    HostedViewFactory m_makeView;
    std::unique_ptr<HostedView> m_view;
};

// The window as the shared start-up sequence sees it.
class Win32HostWindow final : public HostWindow {
public:
    Win32HostWindow(const HostProject& project, HostedViewFactory makeView);

    bool create(const std::string& title, Point origin, Size size) override;
    void setQuitWhenClosed(bool quit) override;

    ViewHostWindow& window() { return m_window; }

private:
    ViewHostWindow m_window;
};

} // namespace orv::host
#endif

/*
 * Ties a hosted view's lifetime and first frame to a native window. Creation makes the view,
 * registers services, embeds it and requests a frame; that frame's callback shows the window.
 * Messages go to the view first while it exists, and the view is destroyed ahead of the native
 * window.
 */
#ifdef _WIN32
#include "view_host_window.h"

#include "win32_host_platform.h"

namespace orv::host {

ViewHostWindow::ViewHostWindow(HostProject project, HostedViewFactory makeView)
    : m_project(std::move(project)), m_makeView(std::move(makeView))
{
}

// By the time the base destructor calls Destroy, this class's OnWindowDestroyed is no longer
// reachable, so the view goes here.
ViewHostWindow::~ViewHostWindow() { m_view.reset(); }

LRESULT ViewHostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_view) {
        // The services (the frameless title bar, size limits, window events) rest on this.
        if (const std::optional<LRESULT> handled = m_view->handleTopLevelMessage(window, message, wparam, lparam))
            return *handled;
        if (message == WM_FONTCHANGE)
            m_view->reloadSystemFonts();
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

bool ViewHostWindow::OnWindowCreated()
{
    if (!Win32Window::OnWindowCreated())
        return false;
    const RECT client = ClientArea();
    m_view.reset();
    if (m_makeView)
        m_view = m_makeView(client.right - client.left, client.bottom - client.top, m_project);
    if (!m_view || !m_view->nativeWindow())
        return false;
    try {
        registerNativeServices(m_view->serviceRegistrar());
    } catch (const std::exception&) {
        return false; // the hidden window goes with the object and never shows
    }
    EmbedChild(m_view->nativeWindow());
    // Set before the redraw is requested, so the requested frame finds it. Until then the window
    // stays hidden.
    m_view->setNextFrameCallback([this] { Show(); });
    m_view->forceRedraw();
    return true;
}

void ViewHostWindow::OnWindowDestroyed()
{
    if (m_view) {
        // m_view is already null while the view shuts down, so messages arriving meanwhile skip
        // it. A second call finds nothing to do.
        std::unique_ptr<HostedView> view = std::move(m_view);
        view.reset();
    }
    Win32Window::OnWindowDestroyed();
}

Win32HostWindow::Win32HostWindow(const HostProject& project, HostedViewFactory makeView)
    : m_window(project, std::move(makeView))
{
}

bool Win32HostWindow::create(const std::string& title, Point origin, Size size)
{
    // A title that is not valid UTF-8 becomes empty; the window is still created.
    return m_window.Create(Utf8ToWide(title), origin, size);
}

void Win32HostWindow::setQuitWhenClosed(bool quit) { m_window.SetQuitWhenClosed(quit); }

} // namespace orv::host
#endif

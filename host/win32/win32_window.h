#pragma once
// A plain top-level window: one window class for the process, DPI-scaled creation, a title bar
// that follows the user's light or dark setting, and window messages routed to the object.
#ifdef _WIN32
#include "window_geometry.h"

#include <windows.h>

#include <string>

namespace orv::host {

// The DPI of a monitor; 96 when Windows cannot say.
UINT monitorDpi(HMONITOR monitor);

class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // origin and size in pixels at 96 DPI, scaled by the DPI of the monitor at origin. The
    // window is made hidden. True when it exists and OnWindowCreated accepted it.
    bool Create(const std::wstring& title, Point origin, Size size);
    bool Show();
    // Ends the native window (if any); with no window object left, unregisters the class.
    void Destroy();
    void EmbedChild(HWND content);
    RECT ClientArea() const;
    void SetQuitWhenClosed(bool quit) { m_quitWhenClosed = quit; }

    HWND windowHandle() const { return m_window; }
    HWND childContent() const { return m_child; }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static void ApplyTitleBarTheme(HWND window);
    static const wchar_t* className();

    // Where the title-bar attribute goes; tests record it (the window manager under wine
    // draws no title bar of its own).
    using SetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    static SetWindowAttribute setWindowAttribute;

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnWindowCreated() { return true; }
    virtual void OnWindowDestroyed() {}

private:
    bool m_quitWhenClosed = false;
    HWND m_window = nullptr;
    HWND m_child = nullptr;
};

} // namespace orv::host
#endif

/*
 * Wraps one native window in an object and keeps the two in step. Create passes the object to
 * Windows, WindowProcedure stores it in the window on WM_NCCREATE, and later messages go to the
 * virtual HandleMessage. Destruction can start from the object or from Windows, and both ways meet
 * in Destroy. A process-wide count of objects decides when the shared window class is
 * unregistered.
 */
#ifdef _WIN32
#include "win32_window.h"

#include "title_bar_theme.h"

#include <dwmapi.h>
#include <shellscalingapi.h>

namespace orv::host {

namespace {

constexpr wchar_t kClassName[] = L"OrvantaErpDesktopWindow";
constexpr DWORD kUseImmersiveDarkMode = 20;
constexpr int kIconResource = 101;

// Counts Win32Window objects, not native windows: an object whose window is closed still counts.
int g_liveWindows = 0;

bool& classRegistered()
{
    static bool registered = false;
    return registered;
}

Win32Window* objectOf(HWND window)
{
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Looked up at run time because older Windows lacks this function; the window then goes without
// the scaling. It has to be called while WM_NCCREATE is handled.
void enableNonClientDpiScaling(HWND window)
{
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using Enable = BOOL(WINAPI*)(HWND);
    if (auto enable = reinterpret_cast<Enable>(reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
        enable(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::SetWindowAttribute Win32Window::setWindowAttribute = &DwmSetWindowAttribute;

UINT monitorDpi(HMONITOR monitor)
{
    UINT dpiX = 0;
    UINT dpiY = 0;
    // A null monitor, a failed query and a DPI of zero all fall back to the base, so callers never
    // scale by zero.
    if (!monitor || FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0)
        return kBaseDpi;
    return dpiX;
}

const wchar_t* Win32Window::className() { return kClassName; }

Win32Window::Win32Window() { ++g_liveWindows; }

Win32Window::~Win32Window()
{
    // Lowered before Destroy, so the last object sees a count of zero there and unregisters the
    // class.
    --g_liveWindows;
    Destroy();
}

bool Win32Window::Create(const std::wstring& title, Point origin, Size size)
{
    // Ends an earlier window of this object. The object itself is counted, so the class stays
    // registered here.
    Destroy();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!classRegistered()) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &Win32Window::WindowProcedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        RegisterClassW(&windowClass); // a failure shows as CreateWindowExW failing
        classRegistered() = true;
    }

    const HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    // The monitor is picked with the unscaled origin. At 144 DPI, a width of 1280 becomes 1920.
    const PhysicalRect rect = scaleToPhysical(origin, size, monitorDpi(monitor));
    HWND window = CreateWindowExW(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, rect.origin.x, rect.origin.y,
                                  rect.size.width, rect.size.height, nullptr, nullptr, instance, this);
    if (!window)
        return false;
    ApplyTitleBarTheme(window);
    return OnWindowCreated();
}

// ShowWindow tells whether the window was visible before, so the first call on a hidden window
// gives false even though it works.
bool Win32Window::Show() { return ShowWindow(m_window, SW_SHOWNORMAL) != 0; }

void Win32Window::Destroy()
{
    // Runs while the native window still exists, so a derived class can release its content first.
    // It may run twice in one teardown, so overrides must allow that.
    OnWindowDestroyed();
    if (m_window) {
        // Sends WM_DESTROY before returning, which enters Destroy again with m_window already
        // null, so the window is not destroyed twice.
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (g_liveWindows == 0) {
        UnregisterClassW(kClassName, nullptr);
        classRegistered() = false;
    }
}

void Win32Window::EmbedChild(HWND content)
{
    m_child = content;
    // SetParent does not change window styles, so the content should already be a child window.
    SetParent(content, m_window);
    const RECT client = ClientArea();
    MoveWindow(content, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
    SetFocus(content);
}

RECT Win32Window::ClientArea() const
{
    RECT client{};
    GetClientRect(m_window, &client);
    return client;
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        // Set before CreateWindowExW returns, because messages handled during creation, such as
        // WM_SIZE, already use m_window.
        if (self)
            self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Null for messages that come before WM_NCCREATE, such as the first WM_GETMINMAXINFO; these
    // get default handling.
    if (Win32Window* self = objectOf(window))
        return self->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        // Windows is already destroying the window, so the handle is dropped first and Destroy
        // does only the remaining clean-up.
        m_window = nullptr;
        Destroy();
        if (m_quitWhenClosed)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        // Takes the rectangle Windows suggests for the new DPI. The resulting WM_SIZE refits the
        // child.
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE: {
        const RECT client = ClientArea();
        if (m_child)
            MoveWindow(m_child, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
        return 0;
    }
    case WM_ACTIVATE:
        // Keyboard input goes to the content, not to the frame around it.
        if (m_child)
            SetFocus(m_child);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTitleBarTheme(window);
        return 0;
    default:
        // The handle Windows passed, not m_window: that one is null from WM_DESTROY on.
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

void Win32Window::ApplyTitleBarTheme(HWND window)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    std::optional<std::uint32_t> setting;
    // A missing value or one that is not a DWORD leaves the setting unset. When titleBarDark then
    // gives no answer, the title bar stays as it is.
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS)
        setting = value;
    const std::optional<bool> dark = titleBarDark(setting);
    if (!dark)
        return;
    const BOOL useDark = *dark ? TRUE : FALSE;
    setWindowAttribute(window, kUseImmersiveDarkMode, &useDark, sizeof(useDark));
}

} // namespace orv::host
#endif

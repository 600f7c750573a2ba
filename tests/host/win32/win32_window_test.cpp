// The main window under wine and Xvfb: DPI-scaled creation, showing on the first frame,
// message routing, the title-bar setting and the life of the window class.
#include "stand_in_view.h"
#include "view_host_window.h"
#include "win32_host_platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

using namespace orv::host;

namespace {

// Runs the message loop until done() holds, at most timeoutMs.
template <typename Done>
bool pumpUntil(Done done, DWORD timeoutMs = 10000)
{
    // The elapsed time is an unsigned difference, so it stays right when the tick counter wraps:
    // from 0xFFFFFFF0 to 0x10 it gives 32 ms.
    const DWORD start = GetTickCount();
    MSG message;
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Sleeps until input arrives but for at most 10 ms, so a condition that changes without a
        // message is still noticed and the timeout is still checked.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

bool classIsRegistered()
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(GetModuleHandleW(nullptr), Win32Window::className(), &info) != FALSE;
}

// Builds only the C++ object; the tests call Create() themselves, which lets them set options
// before any native window exists.
std::unique_ptr<ViewHostWindow> makeWindow(StandInOptions options = {})
{
    return std::make_unique<ViewHostWindow>(HostProject{kDataFolder, {}}, standInViewFactory(options));
}

RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Passing the rectangle as two points converts both corners from screen to client coordinates of
// the parent, so the result can be compared directly with GetClientRect(), whose origin is 0, 0.
RECT childRectInParent(HWND child, HWND parent)
{
    RECT rect = windowRect(child);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// ---- DPI: Windows reads LogPixels when a process starts, so each value is measured in a
// child process of this test.

constexpr wchar_t kMeasureFlag[] = L"--measure-window";
const wchar_t* const kDesktopKey = L"Control Panel\\Desktop";

// This is the child's half of the measurement. The printed order is left, top, width, height and
// DPI, and it must match the strings in the DPI test. When creation fails nothing is printed, so
// the parent's comparison fails on an empty text.
int measureWindowInThisProcess()
{
    auto window = makeWindow();
    if (!window->Create(L"measure", kWindowOrigin, kWindowSize))
        return 2;
    const RECT rect = windowRect(window->windowHandle());
    std::printf("%ld %ld %ld %ld %u\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                monitorDpi(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST)));
    std::fflush(stdout);
    return 0;
}

std::wstring selfPath()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Runs this program with the flag and gives what it printed.
std::string measureInChild()
{
    // The TRUE makes the pipe handles inheritable, without which the child could not write to its
    // end.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return "no pipe";
    // Only the write end is meant for the child, so the read end is taken out of inheritance
    // again.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring line = L"\"" + selfPath() + L"\" " + kMeasureFlag;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return "no process";
    }
    // The parent must give up its own copy of the write end. ReadFile() reports the end of the
    // pipe only when no writer is left, so the loop below would otherwise never finish.
    CloseHandle(writeEnd);
    std::string out;
    char buffer[256];
    DWORD got = 0;
    // Reading comes before waiting for the process, because a child that filled the pipe would
    // block until someone read from it.
    while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        out.append(buffer, got);
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    // Text mode turns the final newline into a carriage return and a newline, and the expected
    // strings contain neither.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

void setLogPixels(DWORD dpi)
{
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof(dpi)), ERROR_SUCCESS);
}

TEST(Win32Window, CreatesTheWindowScaledByTheMonitorDpi)
{
    // Position and size are both scaled by dpi / 96 and fractions are cut off. At 120 the width is
    // 1280 * 1.25 = 1600 and the origin 10 * 1.25 = 12.5 becomes 12; at 144 the origin is exactly
    // 15.
    const std::pair<DWORD, const char*> cases[] = {
        {96, "10 10 1280 720 96"}, {120, "12 12 1600 900 120"}, {144, "15 15 1920 1080 144"}};
    for (const auto& [dpi, expected] : cases) {
        setLogPixels(dpi);
        EXPECT_EQ(measureInChild(), expected) << dpi;
    }
    // The value lives in the user's registry and outlasts this process, so it is put back to 96
    // for whatever starts next. The loop uses non-fatal checks, so a wrong measurement does not
    // skip this.
    setLogPixels(96);
}

// ---- The first frame.

TEST(Win32Window, StaysHiddenUntilTheFirstFrameThenShows)
{
    auto window = makeWindow();
    ASSERT_TRUE(window->Create(L"orvanta_erp_desktop", kWindowOrigin, kWindowSize));
    auto* view = static_cast<StandInView*>(window->view());
    ASSERT_NE(view, nullptr);
    HWND main = window->windowHandle();
    // No messages have been pumped since Create(), so the window must still be hidden and no frame
    // drawn.
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(view->frames, 0);

    ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(main) != FALSE; }));
    EXPECT_GE(view->frames, 1);
    // The view noted the visibility itself during its first frame, which proves the order: drawing
    // came first and showing followed.
    EXPECT_FALSE(view->mainWindowVisibleAtFirstFrame);
    // The services were registered once each, in order, before the view was embedded.
    EXPECT_EQ(view->registered(), std::vector<NativeService>(kNativeServiceOrder.begin(), kNativeServiceOrder.end()));
    EXPECT_EQ(GetParent(view->nativeWindow()), main);
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_TRUE(sameRect(childRectInParent(view->nativeWindow(), main), client));
}

TEST(Win32Window, NoViewMeansNoWindow)
{
    ViewHostWindow window(HostProject{kDataFolder, {}},
                          [](int, int, const HostProject&) -> std::unique_ptr<HostedView> { return nullptr; });
    EXPECT_FALSE(window.Create(L"orvanta_erp_desktop", kWindowOrigin, kWindowSize));
    // Either outcome is accepted after the failed Create(): no handle at all, or a window that was
    // never shown.
    EXPECT_FALSE(window.windowHandle() && IsWindowVisible(window.windowHandle()));
}

// ---- Messages.

TEST(Win32Window, AConsumedMessageNeverReachesTheWindowsOwnHandling)
{
    StandInOptions options;
    options.consumedMessage = WM_CLOSE;
    // A result other than 0 shows that the view's own answer travels back through the window
    // procedure to the sender.
    options.consumedResult = 42;
    auto window = makeWindow(options);
    ASSERT_TRUE(window->Create(L"orvanta_erp_desktop", kWindowOrigin, kWindowSize));
    HWND main = window->windowHandle();
    // Left to the default handling, WM_CLOSE would destroy the window.
    EXPECT_EQ(SendMessageW(main, WM_CLOSE, 0, 0), 42);
    EXPECT_TRUE(IsWindow(main));
    EXPECT_EQ(static_cast<StandInView*>(window->view())->consumedCount, 1);

    // Without the view's say, the same message closes it.
    auto plain = makeWindow();
    ASSERT_TRUE(plain->Create(L"orvanta_erp_desktop", kWindowOrigin, kWindowSize));
    HWND plainHandle = plain->windowHandle();
    // SendMessageW() returns only after the message has been handled, so the destruction is
    // complete here and the object must already have let go of both its handle and its view.
    SendMessageW(plainHandle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(plainHandle));
    EXPECT_EQ(plain->windowHandle(), nullptr);
    EXPECT_EQ(plain->view(), nullptr);
}

TEST(Win32Window, ResizingKeepsTheViewFillingTheClientArea)
{
    auto window = makeWindow();
    ASSERT_TRUE(window->Create(L"orvanta_erp_desktop", kWindowOrigin, kWindowSize));
    HWND main = window->windowHandle();
    HWND view = window->view()->nativeWindow();
    // The new size reaches the window within this call, so the view's rectangle can be read
    // without running the message loop.
    ASSERT_TRUE(SetWindowPos(main, nullptr, 0, 0, 900, 600, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE));
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_TRUE(sameRect(childRectInParent(view, main), client));
    // Guards against a hollow success in which both rectangles are empty and therefore equal.
    EXPECT_GT(client.right, 0);
}

TEST(Win32Window, ADpiChangeTakesTheSuggestedRectangle)
{
    auto window = makeWindow();
    ASSERT_TRUE(window->Create(L"orvanta_erp_desktop", kWindowOrigin, kWindowSize));
    HWND main = window->windowHandle();
    // The size is deliberately not the scaled one: 1280 * 144 / 96 would be 1920, not 1500. Only a
    // window that takes the rectangle from the message passes.
    RECT suggested{40, 30, 40 + 1500, 30 + 800};
    EXPECT_EQ(SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested)), 0);
    EXPECT_TRUE(sameRect(windowRect(main), suggested));
}

TEST(Win32Window, AFontChangeReloadsTheViewsFonts)
{
    auto window = makeWindow();
    ASSERT_TRUE(window->Create(L"orvanta_erp_desktop", kWindowOrigin, kWindowSize));
    SendMessageW(window->windowHandle(), WM_FONTCHANGE, 0, 0);
    EXPECT_EQ(static_cast<StandInView*>(window->view())->fontReloads, 1);
}

// ---- The title bar.

struct AttributeCall {
    // The starting value -1 means that no call was recorded, and recordAttribute() stores -2 for a
    // value of the wrong size. Neither can be mistaken for TRUE or FALSE.
    HWND window = nullptr;
    DWORD attribute = 0;
    BOOL value = -1;
    int count = 0;
};
// Global because the replaced function is a plain function pointer and has no other place to leave
// its record.
AttributeCall g_lastAttribute;

HRESULT WINAPI recordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    g_lastAttribute.window = window;
    g_lastAttribute.attribute = attribute;
    g_lastAttribute.value = size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -2;
    ++g_lastAttribute.count;
    return S_OK;
}

const wchar_t* const kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

TEST(Win32Window, TitleBarFollowsAppsUseLightTheme)
{
    enum class Stored { Dword0, Dword1, Missing, Text0 };
    struct Case {
        const char* name;
        Stored stored;
        int calls;
        BOOL dark;
    };
    const Case cases[] = {
        {"0: dark", Stored::Dword0, 1, TRUE},
        {"1: light", Stored::Dword1, 1, FALSE},
        {"missing: left alone", Stored::Missing, 0, -1},
        {"text: left alone", Stored::Text0, 0, -1},
    };
    const auto original = Win32Window::setWindowAttribute;
    // Replaced before the window is created, so that attribute calls made during creation also go
    // to the recorder rather than to the system.
    Win32Window::setWindowAttribute = &recordAttribute;
    auto window = makeWindow();
    ASSERT_TRUE(window->Create(L"orvanta_erp_desktop", kWindowOrigin, kWindowSize));
    HWND main = window->windowHandle();
    for (const Case& c : cases) {
        // Each case starts from a missing value, so neither the type nor the number of the
        // previous case can carry over.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
        if (c.stored == Stored::Dword0 || c.stored == Stored::Dword1) {
            const DWORD value = c.stored == Stored::Dword0 ? 0 : 1;
            RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &value, sizeof(value));
        } else if (c.stored == Stored::Text0) {
            const wchar_t text[] = L"0";
            RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_SZ, text, sizeof(text));
        }
        // Cleared right before the message, so count covers only the calls that this one message
        // causes.
        g_lastAttribute = {};
        // A change of the colour setting while running applies at once.
        EXPECT_EQ(SendMessageW(main, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), 0) << c.name;
        EXPECT_EQ(g_lastAttribute.count, c.calls) << c.name;
        // Without a call there is nothing recorded to compare; the count of 0 above is then the
        // whole check.
        if (c.calls) {
            EXPECT_EQ(g_lastAttribute.window, main) << c.name;
            EXPECT_EQ(g_lastAttribute.attribute, 20u) << c.name;
            EXPECT_EQ(g_lastAttribute.value, c.dark) << c.name;
        }
    }
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
    Win32Window::setWindowAttribute = original;
}

// ---- The window class and the end of the loop.

TEST(Win32Window, TheClassOutlivesWmDestroyAndGoesWithTheLastObject)
{
    {
        // Empties the thread's queue first, so that a quit message left over from earlier cannot
        // satisfy the check for WM_QUIT below.
        MSG stale;
        while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    auto window = makeWindow();
    window->SetQuitWhenClosed(true);
    ASSERT_TRUE(window->Create(L"orvanta_erp_desktop", kWindowOrigin, kWindowSize));
    EXPECT_TRUE(classIsRegistered());
    HWND main = window->windowHandle();
    // WM_DESTROY is handled before this returns, so the object has already dropped its handle and
    // view when the next lines look.
    DestroyWindow(main);
    EXPECT_EQ(window->windowHandle(), nullptr);
    EXPECT_EQ(window->view(), nullptr);
    // The class belongs to the life of the C++ objects, not of the native window: it stays
    // registered until window.reset() below. That last check holds only while no other window
    // object is alive.
    EXPECT_TRUE(classIsRegistered());
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    window.reset();
    EXPECT_FALSE(classIsRegistered());
}

TEST(Win32Window, ARepeatedCreateReplacesTheWindow)
{
    auto window = makeWindow();
    ASSERT_TRUE(window->Create(L"first", kWindowOrigin, kWindowSize));
    HWND first = window->windowHandle();
    // The second Create() on the same object must destroy the first native window instead of
    // leaving it behind without an owner.
    ASSERT_TRUE(window->Create(L"second", kWindowOrigin, kWindowSize));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(window->windowHandle()));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // The flag is checked before googletest starts, because its own output would end up in the
    // pipe that measureInChild() compares word for word. The tests therefore need this entry point
    // rather than the stock one.
    if (argc > 1 && std::wcscmp(argv[1], kMeasureFlag) == 0)
        return measureWindowInThisProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

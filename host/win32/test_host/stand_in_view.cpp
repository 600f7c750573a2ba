/*
 * Gives the main window a child window that fills itself green, so hosting runs without a UI
 * engine. The constructor puts the child under a hidden holder until the main window adopts it. A
 * posted WM_PAINT then goes through viewProcedure to paint, whose first run records whether the
 * main window was visible, runs the stored callback and may ask that window to close.
 */
#ifdef _WIN32
#include "stand_in_view.h"

namespace orv::host {

namespace {
constexpr wchar_t kViewClass[] = L"OrvantaStandInView";

void registerViewClass(WNDPROC procedure)
{
    WNDCLASSW viewClass{};
    viewClass.lpfnWndProc = procedure;
    viewClass.hInstance = GetModuleHandleW(nullptr);
    viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    viewClass.lpszClassName = kViewClass;
    RegisterClassW(&viewClass); // fails harmlessly when already registered
}
} // namespace

// With two instances alive, destroying the older leaves this at the newer; destroying the newer
// makes it null, not the older again.
StandInView* StandInView::latest = nullptr;

StandInView::StandInView(int width, int height, StandInOptions options) : m_options(options)
{
    registerViewClass(&StandInView::viewProcedure);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    m_holder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, instance, nullptr);
    m_view = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, m_holder, nullptr,
                             instance, nullptr);
    // Set only after creation, so messages sent during CreateWindowExW find no object and get
    // default handling.
    if (m_view)
        SetWindowLongPtrW(m_view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    latest = this;
}

StandInView::~StandInView()
{
    if (m_view) {
        // Cleared first, so messages sent by DestroyWindow cannot reach an object that is being
        // destroyed.
        SetWindowLongPtrW(m_view, GWLP_USERDATA, 0);
        DestroyWindow(m_view);
    }
    if (m_holder)
        DestroyWindow(m_holder);
    if (latest == this)
        latest = nullptr;
}

void StandInView::forceRedraw()
{
    // An engine draws its frame whether or not the window shows; Windows paints no hidden
    // window, so the stand-in asks for its paint itself.
    PostMessageW(m_view, WM_PAINT, 0, 0);
}

std::optional<LRESULT> StandInView::handleTopLevelMessage(HWND, UINT message, WPARAM, LPARAM)
{
    if (m_options.consumedMessage && *m_options.consumedMessage == message) {
        ++consumedCount;
        return m_options.consumedResult;
    }
    return std::nullopt;
}

void StandInView::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_view, &ps);
    if (dc) {
        RECT client;
        GetClientRect(m_view, &client);
        HBRUSH green = CreateSolidBrush(RGB(0x15, 0x80, 0x3D));
        FillRect(dc, &client, green);
        DeleteObject(green);
    }
    EndPaint(m_view, &ps);
    ++frames;
    if (frames == 1) {
        HWND main = GetAncestor(m_view, GA_ROOT);
        // Read before the callback runs, because the callback is what shows the main window.
        mainWindowVisibleAtFirstFrame = IsWindowVisible(main) != FALSE;
        if (auto next = std::move(m_nextFrame)) {
            m_nextFrame = nullptr;
            next();
        }
        // Posted, not sent: the close waits in the queue until this paint has returned, so the
        // view is not destroyed inside its own paint.
        if (m_options.closeAfterFirstFrame)
            PostMessageW(main, WM_CLOSE, 0, 0);
    }
}

LRESULT CALLBACK StandInView::viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = reinterpret_cast<StandInView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_PAINT) {
        self->paint();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HostedViewFactory standInViewFactory(StandInOptions options)
{
    // The options are captured by value, so the factory outlives the caller's copy and gives each
    // view the same settings.
    return [options](int width, int height, const HostProject&) -> std::unique_ptr<HostedView> {
        auto view = std::make_unique<StandInView>(width, height, options);
        if (!view->nativeWindow())
            return nullptr;
        return view;
    };
}

} // namespace orv::host
#endif

#pragma once
// A stand-in for the UI engine's view: a child window whose first WM_PAINT is its first frame.
// It records what the main window asks of it and can consume one chosen message.
#ifdef _WIN32
#include "hosted_view.h"

#include <vector>

namespace orv::host {

struct StandInOptions {
    // A top-level message the view reports as handled, with this result.
    std::optional<UINT> consumedMessage;
    LRESULT consumedResult = 0;
    // Closes the main window once the first frame is drawn.
    bool closeAfterFirstFrame = false;
};

class StandInView final : public HostedView {
public:
    StandInView(int width, int height, StandInOptions options);
    ~StandInView() override;

    NativeServiceRegistrar& serviceRegistrar() override { return m_registrar; }
    HWND nativeWindow() const override { return m_view; }
    void setNextFrameCallback(std::function<void()> callback) override { m_nextFrame = std::move(callback); }
    void forceRedraw() override;
    std::optional<LRESULT> handleTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void reloadSystemFonts() override { ++fontReloads; }

    // What the tests read.
    std::vector<NativeService> registered() const { return m_registrar.seen; }
    int frames = 0;
    bool mainWindowVisibleAtFirstFrame = false;
    int fontReloads = 0;
    int consumedCount = 0;
    // Set by each instance as it is made and cleared as it goes.
    static StandInView* latest;

private:
    static LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void paint();

    class Registrar final : public NativeServiceRegistrar {
    public:
        void registerService(NativeService service) override { seen.push_back(service); }
        std::vector<NativeService> seen;
    };

    StandInOptions m_options;
    Registrar m_registrar;
    HWND m_holder = nullptr; // hidden parent until the main window takes the view
    HWND m_view = nullptr;
    std::function<void()> m_nextFrame;
};

// A view factory over StandInView.
HostedViewFactory standInViewFactory(StandInOptions options);

} // namespace orv::host
#endif

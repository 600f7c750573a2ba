#pragma once
// The window controller over a frameless Qt top-level widget. It owns the main window; the
// host creates it before start-up and destroys it before the QApplication goes.
#include "platform/window_controller.h"

#include <QPointer>

#include <memory>

class QScreen;

namespace orv {

class QtWindowController final : public WindowController {
public:
    QtWindowController();
    ~QtWindowController() override;

    QtWindowController(const QtWindowController&) = delete;
    QtWindowController& operator=(const QtWindowController&) = delete;

    // The main window (hidden until show()).
    QWidget* window() const;

    QCoro::Task<void> ensureInitialized() override;
    QCoro::Task<void> waitUntilReadyToShow(WindowOptions options, ReadyCallback onReady) override;
    void setContent(QWidget* root) override;
    QWidget* contentParent() const override;

    void show() override;
    void focus() override;
    void setSize(QSize size) override;
    void center() override;
    void maximize() override;
    void unmaximize() override;
    void minimize() override;
    void close() override;
    bool isMaximized() const override;
    void startDragging() override;
    void setResizeGripsEnabled(bool enabled) override;

    bool resizeGripsActive() const;
    // Width of the band along each edge that resizes the window.
    static constexpr int kGripWidth = 6;

private:
    class MainWindow;
    class Grips;

    QScreen* currentScreen() const;
    void onWindowStateChanged();

    std::unique_ptr<MainWindow> m_window;
    Grips* m_grips = nullptr; // child of the window
    bool m_gripsWanted = true;
    bool m_lastMaximized = false;
};

} // namespace orv

#pragma once
// The frameless main window as the application drives it: its options at start-up, size and
// position, the window buttons of the custom title bar, dragging, resizing from the edges and
// the maximised state. The host registers the implementation; tests use a recording one.
//
// Sizes are logical pixels; the implementation scales them by the screen's pixel ratio.
#include <QtGui/QColor>
#include <QCoroTask>
#include <QSize>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace orv {

struct WindowOptions {
    std::optional<QSize> size; // absent: the window keeps the size it has
    bool center = false;
    QSize minimumSize;
    QColor backgroundColor = Qt::transparent;
    QString title;
    bool systemTitleBarHidden = false;
    bool windowButtonsVisible = true;

    bool operator==(const WindowOptions&) const = default;
};

class WindowController {
public:
    using ReadyCallback = std::function<QCoro::Task<void>()>;
    using MaximizedListener = std::function<void(bool maximized)>;
    // Keeps a listener registered for as long as it is held.
    using ListenerHandle = std::shared_ptr<const MaximizedListener>;

    virtual ~WindowController() = default;

    // Connects to the native window. Throws PlatformError when there is none to drive.
    virtual QCoro::Task<void> ensureInitialized() = 0;
    // Waits until the window can be shown, applies the options, then runs onReady to its end.
    virtual QCoro::Task<void> waitUntilReadyToShow(WindowOptions options, ReadyCallback onReady) = 0;

    // The window's content: the application root. The window takes ownership.
    virtual void setContent(QWidget* root) = 0;
    // Where a root can be made before it is set as the content, so that it is not moved into
    // the window afterwards (a move styles a styled tree again); null when there is none.
    virtual QWidget* contentParent() const { return nullptr; }

    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void setSize(QSize size) = 0;
    // Centres the window within the available area of the screen it is on, at its current size.
    virtual void center() = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual void minimize() = 0;
    // Closes the window, which ends the application.
    virtual void close() = 0;
    virtual bool isMaximized() const = 0;
    // Starts moving the window with the pointer; called on a press in a drag area.
    virtual void startDragging() = 0;
    // Whether the edges of the frameless window resize it.
    virtual void setResizeGripsEnabled(bool enabled) = 0;

    // Told after every change between maximised and not maximised.
    [[nodiscard]] ListenerHandle subscribeMaximized(MaximizedListener listener)
    {
        auto handle = std::make_shared<const MaximizedListener>(std::move(listener));
        m_listeners.push_back(handle);
        return handle;
    }

protected:
    void notifyMaximized(bool maximized)
    {
        std::erase_if(m_listeners, [](const auto& weak) { return weak.expired(); });
        const auto listeners = m_listeners; // a listener may subscribe or drop others
        for (const auto& weak : listeners)
            if (auto listener = weak.lock())
                (*listener)(maximized);
    }

private:
    std::vector<std::weak_ptr<const MaximizedListener>> m_listeners;
};

} // namespace orv

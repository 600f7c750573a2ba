/*
 * Drives the application's main window: native creation, size and position, state, content, and
 * eight invisible grips that let a window without a system frame be resized. waitUntilReadyToShow
 * applies the options in a fixed order, since centring depends on the flags and the size set
 * before it. State changes travel from MainWindow's changeEvent to onWindowStateChanged, which
 * refreshes the grips and reports a change of the maximised state. The caller's wish for grips is
 * stored apart from whether they are active, so they return when a maximised window is restored.
 */
#include "platform/qt_window_controller.h"

#include "platform/platform_error.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>

namespace orv {

// The top-level widget; reports its state changes to the controller.
class QtWindowController::MainWindow final : public QWidget {
public:
    explicit MainWindow(std::function<void()> onStateChange)
        : QWidget(nullptr, Qt::Window), m_onStateChange(std::move(onStateChange))
    {
        setObjectName(QStringLiteral("orvantaMainWindow"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // The window already holds its new state when this event arrives, so the callback can
        // query it directly.
        if (event->type() == QEvent::WindowStateChange && m_onStateChange)
            m_onStateChange();
    }

private:
    std::function<void()> m_onStateChange;
};

namespace {

// One invisible band along an edge or corner; a press starts the system's resize from there.
class ResizeGrip final : public QWidget {
public:
    ResizeGrip(Qt::Edges edges, QWidget* window) : QWidget(window), m_edges(edges)
    {
        // Nothing is painted, so the content beneath stays visible while the band still receives
        // the mouse.
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(cursorFor(edges));
    }

    Qt::Edges edges() const { return m_edges; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // The grip is a child widget, so the resize is asked of the top-level window's handle.
        // That is null until the native window exists, and the press then starts nothing.
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemResize(m_edges);
        event->accept();
    }

private:
    static Qt::CursorShape cursorFor(Qt::Edges edges)
    {
        const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
        const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
        if (horizontal && vertical) {
            // Top-left and bottom-right share the falling diagonal cursor; top-right and
            // bottom-left get the rising one.
            const bool falling = edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
            return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
        }
        return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    }

    Qt::Edges m_edges;
};

} // namespace

// The eight grips, kept along the window's edges and above its content.
class QtWindowController::Grips final : public QObject {
public:
    explicit Grips(QWidget* window) : QObject(window), m_window(window)
    {
        // Corners come after edges on purpose. The edge strips run the full length and overlap the
        // corners, and later grips are stacked higher, so a press in a corner resizes both ways.
        const std::array<Qt::Edges, 8> edges{
            Qt::Edges(Qt::LeftEdge),
            Qt::Edges(Qt::RightEdge),
            Qt::Edges(Qt::TopEdge),
            Qt::Edges(Qt::BottomEdge),
            Qt::TopEdge | Qt::LeftEdge,
            Qt::TopEdge | Qt::RightEdge,
            Qt::BottomEdge | Qt::LeftEdge,
            Qt::BottomEdge | Qt::RightEdge,
        };
        for (std::size_t i = 0; i < edges.size(); ++i)
            m_grips[i] = new ResizeGrip(edges[i], window);
        // Installed once the grips exist, so their own ChildAdded events do not pass through the
        // filter. place() also needs the whole array filled, as it uses each entry.
        window->installEventFilter(this);
        place();
    }

    void setActive(bool active)
    {
        m_active = active;
        // A hidden grip takes no mouse input, so the content gets its edges back.
        for (ResizeGrip* grip : m_grips)
            grip->setVisible(active);
        if (active)
            raise();
    }
    bool isActive() const { return m_active; }

    void raise()
    {
        for (ResizeGrip* grip : m_grips)
            grip->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            // A new child lands above the grips and would cover them. ChildAdded can arrive while
            // that child is still being constructed, so raising waits for the next turn of the
            // loop; with this object as context, the call is dropped if the grips are gone by
            // then.
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
                place();
            else if (event->type() == QEvent::ChildAdded && m_active)
                QTimer::singleShot(0, this, [this] { raise(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const int w = m_window->width();
        const int h = m_window->height();
        const int g = kGripWidth;
        for (ResizeGrip* grip : m_grips) {
            const Qt::Edges e = grip->edges();
            const bool left = e & Qt::LeftEdge;
            const bool right = e & Qt::RightEdge;
            const bool top = e & Qt::TopEdge;
            const bool bottom = e & Qt::BottomEdge;
            // For an 800 by 600 window and a width g of 6, the right edge is at (794, 0) sized 6
            // by 600, and the bottom-right corner at (794, 594) sized 6 by 6.
            const int x = right ? w - g : 0;
            const int y = bottom ? h - g : 0;
            const int gw = (left || right) ? g : w;
            const int gh = (top || bottom) ? g : h;
            grip->setGeometry(x, y, gw, gh);
        }
    }

    QWidget* m_window;
    std::array<ResizeGrip*, 8> m_grips{};
    bool m_active = true;
};

QtWindowController::QtWindowController()
    : m_window(std::make_unique<MainWindow>([this] { onWindowStateChanged(); }))
{
    // The window owns this object as its QObject parent and deletes it, so the controller must
    // not.
    m_grips = new Grips(m_window.get());
}

// Defaulted here, where MainWindow is a complete type, as deleting it through the smart pointer
// requires.
QtWindowController::~QtWindowController() = default;

QWidget* QtWindowController::window() const
{
    return m_window.get();
}

QCoro::Task<void> QtWindowController::ensureInitialized()
{
    if (!QGuiApplication::primaryScreen())
        throw PlatformError(QStringLiteral("there is no screen to show the window on"));
    // Asking for the id forces the native window into being without showing it; windowHandle() is
    // null before that.
    m_window->winId(); // creates the native window
    if (!m_window->windowHandle())
        throw PlatformError(QStringLiteral("the native window could not be created"));
    co_return;
}

QCoro::Task<void> QtWindowController::waitUntilReadyToShow(WindowOptions options, ReadyCallback onReady)
{
    if (options.systemTitleBarHidden) {
        // Keeps the system's minimise and maximise so the window manager still offers them.
        Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
        if (options.windowButtonsVisible)
            flags |= Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        // Changing the flags hides a window that is already visible, so this belongs before
        // show().
        m_window->setWindowFlags(flags);
    }
    if (!options.title.isEmpty())
        m_window->setWindowTitle(options.title);
    // Set ahead of the size, because setSize clamps to the minimum.
    if (options.minimumSize.isValid())
        m_window->setMinimumSize(options.minimumSize);
    // The content paints the whole window; an opaque colour fills what it leaves.
    if (options.backgroundColor.alpha() == 255) {
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, options.backgroundColor);
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
    } else {
        m_window->setAutoFillBackground(false);
    }
    if (options.size)
        setSize(*options.size);
    if (options.center)
        center();
    m_window->winId(); // ready once the native window exists
    // Passes the stored wish back in, so a choice made before this call still holds.
    setResizeGripsEnabled(m_gripsWanted);
    if (onReady) {
        // Awaited, so this task completes only after the callback's own work has, and a failure
        // there reaches the caller.
        auto ready = onReady();
        co_await std::move(ready);
    }
}

void QtWindowController::setContent(QWidget* root)
{
    auto* layout = m_window->layout();
    // takeAt hands over the layout item but not its widget, so each is disposed of separately. The
    // widget goes through deleteLater because its own code may still be on the call stack. A null
    // root simply leaves the window empty.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->deleteLater();
        delete item;
    }
    if (root) {
        if (root->parentWidget() != m_window.get())
            root->setParent(m_window.get());
        layout->addWidget(root);
        // A child added to a window already on screen stays hidden until it is shown explicitly.
        root->show();
    }
    // A root built with contentParent() as its parent triggers no ChildAdded event here, so the
    // grips are raised directly.
    if (m_grips->isActive())
        m_grips->raise();
}

QWidget* QtWindowController::contentParent() const
{
    return m_window.get();
}

void QtWindowController::show()
{
    m_window->show();
}

void QtWindowController::focus()
{
    m_window->raise();
    m_window->activateWindow();
}

void QtWindowController::setSize(QSize size)
{
    // With a minimum of 800 by 600, a request for 1024 by 500 becomes 1024 by 600.
    m_window->resize(size.expandedTo(m_window->minimumSize()));
}

QScreen* QtWindowController::currentScreen() const
{
    QScreen* screen = m_window->screen();
    // Can still be null when no screen is attached; center() then leaves the window where it is.
    return screen ? screen : QGuiApplication::primaryScreen();
}

void QtWindowController::center()
{
    QScreen* screen = currentScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Without a system frame the client area is the whole window; Qt's frame estimate for a
    // window not yet shown would be off by its guessed border.
    const bool frameless = m_window->windowFlags().testFlag(Qt::FramelessWindowHint);
    const QSize size = frameless ? m_window->size() : m_window->frameGeometry().size();
    // A window larger than the area starts at its top-left corner rather than off screen.
    const int x = area.left() + std::max(0, (area.width() - size.width()) / 2);
    // In an area 1040 high starting at 0, a window 800 high gets y = 120; one 1100 high would get
    // -30 and is held at 0.
    const int y = area.top() + std::max(0, (area.height() - size.height()) / 2);
    if (frameless)
        m_window->setGeometry(QRect(QPoint(x, y), m_window->size()));
    else
        m_window->move(x, y);
}

void QtWindowController::maximize()
{
    // The minimised flag is cleared as well, otherwise the window would stay down in the task bar.
    // Other state flags are kept.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void QtWindowController::unmaximize()
{
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
}

void QtWindowController::minimize()
{
    // Keeps the maximised flag, so the window comes back maximised and isMaximized() does not
    // change meanwhile.
    m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
}

void QtWindowController::close()
{
    m_window->close();
}

bool QtWindowController::isMaximized() const
{
    return m_window->windowState() & Qt::WindowMaximized;
}

void QtWindowController::startDragging()
{
    // Does nothing until the native window exists; after that the window system carries out the
    // move.
    if (QWindow* handle = m_window->windowHandle())
        handle->startSystemMove();
}

void QtWindowController::setResizeGripsEnabled(bool enabled)
{
    m_gripsWanted = enabled;
    // A maximised window has no edges to drag.
    m_grips->setActive(enabled && !isMaximized());
}

bool QtWindowController::resizeGripsActive() const
{
    return m_grips->isActive();
}

void QtWindowController::onWindowStateChanged()
{
    // Runs on each state change, ahead of the early return, so the grips follow the window even
    // when there is nothing to announce.
    setResizeGripsEnabled(m_gripsWanted);
    const bool maximized = isMaximized();
    // Minimising also arrives here; only a real flip of the maximised state is passed on.
    if (maximized == m_lastMaximized)
        return;
    // Stored before notifying, so a listener that changes the state again is compared with the
    // current value.
    m_lastMaximized = maximized;
    notifyMaximized(maximized);
}

} // namespace orv

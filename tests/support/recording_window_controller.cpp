/*
 * Stands in for a window by appending a line to m_calls for the actions asked of it and updating
 * the few fields that tests read back. Both ways of setting a size end in resize(), which also
 * drops the maximised flag. The options kept by waitUntilReadyToShow() supply the minimum size for
 * later setSize() calls.
 */
#include "support/recording_window_controller.h"

#include "platform/platform_error.h"

#include <QtWidgets/QWidget>

namespace orv::test {

namespace {
QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}
} // namespace

RecordingWindowController::RecordingWindowController() = default;
RecordingWindowController::~RecordingWindowController() = default;

// The call is recorded even when it fails; the PlatformError reaches the caller when it awaits the
// task.
QCoro::Task<void> RecordingWindowController::ensureInitialized()
{
    m_calls << QStringLiteral("ensureInitialized");
    if (!m_initFailure.isEmpty())
        throw PlatformError(m_initFailure);
    co_return;
}

// Options are in place before onReady runs. The "ready" and "readyDone" lines enclose the
// callback, so a test can tell which calls were made during it.
QCoro::Task<void> RecordingWindowController::waitUntilReadyToShow(WindowOptions options, ReadyCallback onReady)
{
    m_calls << QStringLiteral("waitUntilReadyToShow");
    m_options = options;
    m_optionsApplied = true;
    // expandedTo() takes the larger value per side: 1200x500 with a minimum of 1000x600 gives
    // 1200x600. Without a size, m_size stays as it was.
    if (options.size)
        resize(options.size->expandedTo(options.minimumSize));
    m_calls << QStringLiteral("ready");
    if (onReady) {
        auto ready = onReady();
        co_await std::move(ready);
    }
    m_calls << QStringLiteral("readyDone");
}

// Takes ownership of root and deletes the previous content, so the same widget must not be passed
// twice.
void RecordingWindowController::setContent(QWidget* root)
{
    m_calls << QStringLiteral("setContent");
    m_content.reset(root);
}

void RecordingWindowController::show()
{
    m_calls << QStringLiteral("show");
    m_shown = true;
}

void RecordingWindowController::focus()
{
    m_calls << QStringLiteral("focus");
}

void RecordingWindowController::setSize(QSize size)
{
    // The line holds the size asked for, while m_size may end up larger.
    m_calls << QStringLiteral("setSize ") + sizeText(size);
    resize(size.expandedTo(m_options.minimumSize));
}

void RecordingWindowController::resize(QSize size)
{
    // As a real window does: a new size silently ends the maximised state, with no event.
    m_maximized = false;
    m_size = size;
}

void RecordingWindowController::center()
{
    m_calls << QStringLiteral("center");
}

void RecordingWindowController::maximize()
{
    m_calls << QStringLiteral("maximize");
    // A repeated call is recorded but notifies nobody. The flag changes first, so a listener that
    // asks isMaximized() gets the new value.
    if (!m_maximized) {
        m_maximized = true;
        notifyMaximized(true);
    }
}

void RecordingWindowController::unmaximize()
{
    m_calls << QStringLiteral("unmaximize");
    if (m_maximized) {
        m_maximized = false;
        notifyMaximized(false);
    }
}

void RecordingWindowController::minimize()
{
    m_calls << QStringLiteral("minimize");
}

void RecordingWindowController::close()
{
    m_calls << QStringLiteral("close");
    m_shown = false;
}

void RecordingWindowController::startDragging()
{
    m_calls << QStringLiteral("startDragging");
}

void RecordingWindowController::setResizeGripsEnabled(bool enabled)
{
    m_calls << (enabled ? QStringLiteral("resizeGrips on") : QStringLiteral("resizeGrips off"));
}

} // namespace orv::test

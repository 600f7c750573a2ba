#pragma once
// A window controller for tests: applies nothing to a real window, records every call in
// order as a readable line ("setSize 1100x680", "maximize", ...) and keeps the state that
// later calls ask for (maximised, size, options). Like the real window, it forgets being
// maximised when it is resized, without telling its listeners.
#include "platform/window_controller.h"

#include <QStringList>

#include <memory>

namespace orv::test {

class RecordingWindowController final : public WindowController {
public:
    RecordingWindowController();
    ~RecordingWindowController() override;

    QCoro::Task<void> ensureInitialized() override;
    QCoro::Task<void> waitUntilReadyToShow(WindowOptions options, ReadyCallback onReady) override;
    void setContent(QWidget* root) override;

    void show() override;
    void focus() override;
    void setSize(QSize size) override;
    void center() override;
    void maximize() override;
    void unmaximize() override;
    void minimize() override;
    void close() override;
    bool isMaximized() const override { return m_maximized; }
    void startDragging() override;
    void setResizeGripsEnabled(bool enabled) override;

    // Every call in order.
    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    bool called(const QString& call) const { return m_calls.contains(call); }

    // The options of the last waitUntilReadyToShow, and whether one came at all.
    const WindowOptions& options() const { return m_options; }
    bool optionsApplied() const { return m_optionsApplied; }
    QSize size() const { return m_size; }
    bool isShown() const { return m_shown; }
    QWidget* content() const { return m_content.get(); }

    // Makes ensureInitialized throw a PlatformError with this reason.
    void failInitialization(QString reason) { m_initFailure = std::move(reason); }

private:
    void resize(QSize size);

    QStringList m_calls;
    WindowOptions m_options;
    bool m_optionsApplied = false;
    QSize m_size{1280, 720};
    bool m_maximized = false;
    bool m_shown = false;
    QString m_initFailure;
    std::unique_ptr<QWidget> m_content;
};

} // namespace orv::test

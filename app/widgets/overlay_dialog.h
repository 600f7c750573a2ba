#pragma once
// A modal dialog drawn inside its window: a child widget that covers the whole window, dims the
// page and centres a white panel. It is never a separate top-level window, so it needs no
// compositor. Its DialogCover keeps Tab and the focus inside it and keys away from the page;
// Escape or a click beside the panel answers no. The dialog deletes itself once answered.
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace orv {

class OverlayDialog : public QWidget {
    Q_OBJECT
public:
    // Covers context's window; call open() once the panel is filled. Closes, answering no, once
    // context is destroyed.
    explicit OverlayDialog(QWidget* context);
    ~OverlayDialog() override;

    QWidget* panel() const { return m_panel; }
    QVBoxLayout* panelLayout() const { return m_panelLayout; }
    void setPanelWidth(int width);
    // The colour laid over the page (kDim unless set).
    void setDim(const QColor& dim);
    QColor dim() const { return m_dim; }

    // Called once with the answer; a dialog destroyed unanswered (its window closed) answers no.
    void setOnFinished(std::function<void(bool accepted)> onFinished) { m_onFinished = std::move(onFinished); }

    // A click beside the panel answers no unless turned off (forms that would lose what was typed).
    void setClosesOnOutsideClick(bool closes) { m_closesOnOutsideClick = closes; }
    // While held (a save runs), Escape does not answer: a stray key never drops the dialog whose
    // save is on its way, and the save's result lands in it. A click beside the panel still does
    // where it would.
    void setHeld(bool held) { m_held = held; }
    bool isHeld() const { return m_held; }

    void open();
    void accept() { finish(true); }
    void reject() { finish(false); }
    bool isAnswered() const { return m_answered; }

    // True while an open overlay covers window: key presses then belong to the dialog.
    // (DialogCover::covers answers the same for any in-window dialog or modal window.)
    static bool isOpenOver(const QWidget* window);
    // The open overlay over window, or null.
    static OverlayDialog* openOver(const QWidget* window);

    static inline const QColor kDim{0, 0, 0, 0x8A};
    static constexpr int kPanelRadius = 16;

signals:
    void finished(bool accepted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finish(bool accepted);
    void centrePanel();

    QWidget* m_panel;
    QVBoxLayout* m_panelLayout;
    std::function<void(bool)> m_onFinished;
    QPointer<QWidget> m_previousFocus; // given back its focus when the dialog closes
    bool m_answered = false;
    bool m_closesOnOutsideClick = true;
    bool m_held = false;
    QColor m_dim = kDim;
};

} // namespace orv

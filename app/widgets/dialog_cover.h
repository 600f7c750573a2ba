#pragma once
// Dialogs laid inside a window (a dimmed layer and a card over part of it) rather than opened as
// windows of their own. While one is shown it covers its parent: keys meant for the controls
// beneath must not act on them (a scan must not reach the cart), Tab and Backtab keep to the
// dialog's own controls, and focus that slips beneath it comes back.
#include <QObject>

class QWidget;

namespace orv {

class DialogCover : public QObject {
    Q_OBJECT
public:
    // Makes `dialog`, a child widget laid over its parent, cover that parent while it is shown.
    // The cover belongs to the dialog and ends with it; a second call returns the first cover.
    static DialogCover* install(QWidget* dialog);

    // Whether a dialog covers `widget`: a modal window is open that `widget` is not part of, or
    // an in-window dialog is shown over `widget` or one of its ancestors.
    static bool covers(const QWidget* widget);

    // The topmost in-window dialog shown over `widget`, or null.
    static QWidget* dialogOver(const QWidget* widget);

    // The next control to take the focus inside `dialog` after `from` (forward or back); the
    // dialog itself when it has no other.
    static QWidget* nextInside(QWidget* dialog, QWidget* from, bool forward);

    ~DialogCover() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DialogCover(QWidget* dialog);
    bool isTopmostOver(const QWidget* widget) const;
    void pullFocusBack(QWidget* now);

    QWidget* m_dialog;
};

} // namespace orv

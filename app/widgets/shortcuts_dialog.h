#pragma once
// The read-only overview of keyboard shortcuts, shown modal over the current window with the
// page behind it dimmed. Escape, a click outside the panel or the close button closes it.
#include <QDialog>

namespace orv {

class ShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShortcutsDialog(QWidget* parent = nullptr);

    // Opens the dialog over context's window and returns at once.
    static void show(QWidget* context);
    using QDialog::show;

    QWidget* panel() const { return m_panel; }

    static constexpr int kPanelWidth = 520;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_panel;
};

} // namespace orv

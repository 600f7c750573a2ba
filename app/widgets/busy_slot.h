#pragma once
// Where a form's submit button sits: while busy the button is replaced by a small green spinner,
// so it cannot be pressed twice. begin() is the guard every submit handler starts with.
#include <QWidget>

class QStackedLayout;

namespace orv {

class Spinner;

class BusySlot : public QWidget {
    Q_OBJECT
public:
    // Takes button into the slot (reparented).
    explicit BusySlot(QWidget* button, QWidget* parent = nullptr);

    // False, and nothing changes, when already busy; else marks the slot busy.
    bool begin();
    void end();
    bool isBusy() const { return m_busy; }
    QWidget* button() const { return m_button; }

private:
    void setBusy(bool busy);

    QWidget* m_button;
    Spinner* m_spinner;
    QStackedLayout* m_stack;
    bool m_busy = false;
};

} // namespace orv

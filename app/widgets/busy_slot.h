#pragma once
// Where a form's submit button sits: while busy the button is replaced by a small green spinner,
// or, for a green button that keeps its face, shows a small white spinner in place of its label
// or its icon; either way it cannot be pressed twice. begin() is the guard every submit handler
// starts with.
#include "widgets/primary_button.h"

#include <QWidget>

class QStackedLayout;

namespace orv {

class Spinner;

class BusySlot : public QWidget {
    Q_OBJECT
public:
    // Takes button into the slot (reparented).
    explicit BusySlot(QWidget* button, QWidget* parent = nullptr);
    // Takes a green button that stays in place while busy, its spinner where `busy` puts it.
    BusySlot(PrimaryButton* button, PrimaryButton::Busy busy, QWidget* parent = nullptr);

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
    PrimaryButton::Busy m_onButton = PrimaryButton::Busy::No; // No: the green spinner takes its place
    bool m_busy = false;
};

} // namespace orv

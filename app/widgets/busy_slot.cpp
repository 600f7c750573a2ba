/*
 * Guards a button against a second submit and shows that work is under way. begin() and end() both
 * go through setBusy(), which either swaps the stacked page to the spinner or hands the busy state
 * to the button itself. Each successful begin() needs an end(), or later calls to begin() keep
 * returning false.
 */
#include "widgets/busy_slot.h"

#include "widgets/spinner.h"

#include <QStackedLayout>

namespace orv {

BusySlot::BusySlot(QWidget* button, QWidget* parent) : QWidget(parent), m_button(button)
{
    setObjectName(QStringLiteral("busySlot"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(button);
    m_spinner = new Spinner(Spinner::kSmallDiameter, this);
    m_spinner->setObjectName(QStringLiteral("busySpinner"));
    m_stack->addWidget(m_spinner);
    m_stack->setCurrentWidget(button);
}

BusySlot::BusySlot(PrimaryButton* button, PrimaryButton::Busy busy, QWidget* parent) : BusySlot(button, parent)
{
    m_onButton = busy;
    m_spinner->setObjectName(QString()); // the spinner that shows is the button's
}

bool BusySlot::begin()
{
    if (m_busy)
        return false;
    setBusy(true);
    return true;
}

void BusySlot::end() { setBusy(false); }

void BusySlot::setBusy(bool busy)
{
    m_busy = busy;
    // In this mode the stack stays on the button, which shows the busy state itself.
    if (m_onButton != PrimaryButton::Busy::No) {
        static_cast<PrimaryButton*>(m_button)->setBusy(busy ? m_onButton : PrimaryButton::Busy::No);
        return;
    }
    m_stack->setCurrentWidget(busy ? static_cast<QWidget*>(m_spinner) : m_button);
}

} // namespace orv

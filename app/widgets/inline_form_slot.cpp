/*
 * Swaps forms in and out of one place, keeping the add button and the session in step.
 */
#include "widgets/inline_form_slot.h"

#include <QVBoxLayout>

namespace orv {

InlineFormSlot::InlineFormSlot(QWidget* addButton, QWidget* parent) : QWidget(parent), m_addButton(addButton)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hide();
}

void InlineFormSlot::open(QWidget* form)
{
    // Closing first retires the old form's session: with session 1 open, close() moves to 2 and
    // the new form gets 3.
    close();
    m_session.open();
    m_form = form;
    layout()->addWidget(form);
    show();
    if (m_addButton)
        m_addButton->hide();
}

bool InlineFormSlot::close()
{
    if (!m_form)
        return false;
    m_session.close(); // a reply still on its way belongs to a closed form
    m_form->hide();
    m_form->deleteLater();
    m_form = nullptr;
    hide();
    if (m_addButton)
        m_addButton->show();
    return true;
}

} // namespace orv

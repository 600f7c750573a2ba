#pragma once
// The place above a list where one inline form opens at a time, while the tool row's add button
// (if any) gives way to it. Each opening and closing starts a new session: a reply sent from a form is
// still that form's only while isCurrent(the session it was sent in).
#include "widgets/form_session.h"

#include <QWidget>

#include <cstdint>

namespace orv {

class InlineFormSlot : public QWidget {
    Q_OBJECT
public:
    InlineFormSlot(QWidget* addButton, QWidget* parent = nullptr);

    // Shows form (made with this slot as its parent) and hides the add button.
    void open(QWidget* form);
    // Hides and deletes the form and brings the add button back; false when none is open.
    bool close();

    QWidget* form() const { return m_form; }
    std::uint64_t session() const { return m_session.current(); }
    bool isCurrent(std::uint64_t session) const { return m_session.isCurrent(session); }

private:
    QWidget* m_addButton = nullptr;
    QWidget* m_form = nullptr;
    FormSession m_session;
};

} // namespace orv

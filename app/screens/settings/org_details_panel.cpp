/*
 * Lays out the organisation profile as a two-column card and ties its fields to the shared form.
 * The base class decides when to load, check and save; it calls back here to fill the fields, to
 * ask for a refusal and to send. Reading, filling, checking and sending go through the free
 * functions and the field struct of the form rules.
 */
#include "screens/settings/org_details_panel.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orv::settings {

OrgDetailsPanel::OrgDetailsPanel(QWidget* parent)
    : OrgFormPanel(kTitle, kLine, QStringLiteral("Save Changes"), true, parent)
{
    setObjectName(QStringLiteral("orgDetailsPanel"));
    QGridLayout* grid = addCard(formColumn(), QStringLiteral("orgDetailsCard"));
    m_name = lineField(grid, 0, 0, 1, QStringLiteral("Organization Name *"), QStringLiteral("orgName"));
    m_contactPerson = lineField(grid, 0, 1, 1, QStringLiteral("Contact Person"), QStringLiteral("orgContactPerson"));
    m_email = lineField(grid, 1, 0, 1, QStringLiteral("Email"), QStringLiteral("orgEmail"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_phone = lineField(grid, 1, 1, 1, QStringLiteral("Phone Number"), QStringLiteral("orgPhone"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_address = textField(grid, 2, 0, 2, QStringLiteral("Address"), QStringLiteral("orgAddress"), 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Comes last: if the organisation is already loaded, this fills the form at once, which needs
    // all five field pointers set.
    start();
}

settings::OrgFormFields OrgDetailsPanel::fields() const
{
    // Filled by position, and each member is a QString, so a swapped pair would compile and save
    // under the wrong key. The order follows the struct, not the screen.
    return settings::OrgFormFields{m_name->text(), m_email->text(), m_phone->text(), m_address->toPlainText(),
                                   m_contactPerson->text()};
}

void OrgDetailsPanel::populate(const ApiOrgDetail& org)
{
    const settings::OrgFormFields filled = settings::orgFormFill(org);
    fill(m_name, filled.name);
    fill(m_email, filled.email);
    fill(m_phone, filled.phoneNumber);
    m_address->setPlainText(filled.address);
    fill(m_contactPerson, filled.contactPerson);
}

std::optional<QString> OrgDetailsPanel::refusal() const { return settings::orgFormRefusal(fields()); }

// The field texts are copied when the save starts, so typing during the request does not change
// what is sent.
QCoro::Task<settings::SaveOutcome> OrgDetailsPanel::send() { return settings::saveOrgDetails(fields()); }

} // namespace orv::settings

#pragma once
// "Organization": the organisation's profile (name, contact person, e-mail, phone number,
// address), saved with PUT "/organizations/me". A name is required; nothing else is checked.
#include "screens/settings/org_form_panel.h"

namespace orv::settings {

class OrgDetailsPanel : public OrgFormPanel {
    Q_OBJECT
public:
    explicit OrgDetailsPanel(QWidget* parent = nullptr);

    // What the fields hold now.
    settings::OrgFormFields fields() const;

    static inline const QString kTitle = QStringLiteral("Organization Details");
    static inline const QString kLine = QStringLiteral("Update your organization's profile information.");

protected:
    void populate(const ApiOrgDetail& org) override;
    std::optional<QString> refusal() const override;
    QCoro::Task<settings::SaveOutcome> send() override;

private:
    QLineEdit* m_name;
    QLineEdit* m_contactPerson;
    QLineEdit* m_email;
    QLineEdit* m_phone;
    QPlainTextEdit* m_address;
};

} // namespace orv::settings

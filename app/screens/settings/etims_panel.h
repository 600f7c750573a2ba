#pragma once
// "ETIMS Settings": the three identifiers the service needs for eTIMS e-invoicing (KRA PIN,
// branch id, device serial number), saved with PUT "/organizations/me/etims" unchecked.
#include "screens/settings/org_form_panel.h"

namespace orv::settings {

class EtimsPanel : public OrgFormPanel {
    Q_OBJECT
public:
    explicit EtimsPanel(QWidget* parent = nullptr);

    settings::EtimsFormFields fields() const;

    static inline const QString kTitle = QStringLiteral("eTIMS / KRA Settings");
    static inline const QString kLine = QStringLiteral("Configure your Kenya Revenue Authority eTIMS integration.");
    static inline const QString kNotice =
        QStringLiteral("These settings are required for eTIMS invoice integration with KRA. "
                       "Contact your KRA liaison officer for credentials.");

protected:
    void populate(const ApiOrgDetail& org) override;
    QCoro::Task<settings::SaveOutcome> send() override;

private:
    QLineEdit* m_pin;
    QLineEdit* m_branchId;
    QLineEdit* m_deviceSerial;
};

} // namespace orv::settings

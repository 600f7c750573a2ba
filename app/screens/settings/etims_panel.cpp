/*
 * Builds a form of three text fields below an information notice and plugs it into the base panel
 * through two overrides. populate copies an organisation record into the fields, and send passes
 * their current text to saveEtims. Both depend on the line edits that the constructor creates.
 */
#include "screens/settings/etims_panel.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/labels.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::settings {

namespace {
const QColor kNoticeInk{0x1D, 0x4E, 0xD8};
} // namespace

EtimsPanel::EtimsPanel(QWidget* parent)
    : OrgFormPanel(kTitle, kLine, QStringLiteral("Save eTIMS Settings"), false, parent)
{
    setObjectName(QStringLiteral("etimsPanel"));
    auto* notice = new QFrame;
    notice->setObjectName(QStringLiteral("infoNotice"));
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(new IconLabel(Icon::Info, 20, kNoticeInk, notice), 0, Qt::AlignTop);
    QLabel* text = plainLabel(kNotice, theme::font(theme::fontSizeCaption), kNoticeInk, notice);
    text->setObjectName(QStringLiteral("noticeText"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    formColumn()->addWidget(notice);

    QGridLayout* grid = addCard(formColumn(), QStringLiteral("etimsCard"));
    m_pin = lineField(grid, 0, 0, 1, QStringLiteral("KRA PIN"), QStringLiteral("etimsPin"), QStringLiteral("e.g. P000000000X"));
    m_branchId = lineField(grid, 1, 0, 1, QStringLiteral("eTIMS Branch ID"), QStringLiteral("etimsBranchId"),
                           QStringLiteral("Branch identifier"));
    m_deviceSerial = lineField(grid, 2, 0, 1, QStringLiteral("eTIMS Device Serial Number"),
                               QStringLiteral("etimsDeviceSerial"), QStringLiteral("Device serial number"));
    // Comes last because populate and fields use the three line-edit pointers, which have no value
    // until the lines above have run.
    start();
}

settings::EtimsFormFields EtimsPanel::fields() const
{
    // The initialiser is positional, so the texts must follow the member order of EtimsFormFields;
    // a swap would send one identifier in place of another. The text is taken as typed, without
    // trimming.
    return settings::EtimsFormFields{m_pin->text(), m_branchId->text(), m_deviceSerial->text()};
}

void EtimsPanel::populate(const ApiOrgDetail& org)
{
    const settings::EtimsFormFields filled = settings::etimsFormFill(org);
    fill(m_pin, filled.pin);
    fill(m_branchId, filled.branchId);
    fill(m_deviceSerial, filled.deviceSerialNumber);
}

// fields returns copies, so typing during the request does not alter what is being saved.
QCoro::Task<settings::SaveOutcome> EtimsPanel::send() { return settings::saveEtims(fields()); }

} // namespace orv::settings

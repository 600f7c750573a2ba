/*
 * Builds the band over a report and keeps its menu in step with the app-wide report period. A
 * choice in the menu is written to the provider, and a change of the provider comes back through
 * the subscription to showPeriod, which selects the matching entry. The provider thus holds the
 * period and the menu only mirrors it.
 */
#include "screens/reports/period_bar.h"

#include "providers/app_state.h"
#include "screens/reports/report_rules.h"
#include "theme/app_theme.h"
#include "widgets/labels.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace orv::reports {

PeriodBar::PeriodBar(bool withPeriod, std::function<void()> onRefresh, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("reportPeriodBar"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::surface);
    setPalette(palette);
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(28, 0, 20, 0);
    row->setSpacing(10);
    // Without a period there is no menu and no subscription, so showPeriod, which uses m_menu
    // unchecked, is not reached.
    if (withPeriod) {
        QLabel* caption = plainLabel(QStringLiteral("Period:"), theme::font(theme::fontSizeCaption, QFont::DemiBold),
                                     theme::textDarkGrey, this);
        row->addWidget(caption);
        m_menu = new QComboBox(this);
        caption->setBuddy(m_menu);
        m_menu->setObjectName(QStringLiteral("reportPeriodMenu"));
        AppTheme::setFieldLook(m_menu, FieldLook::Compact);
        for (const PeriodOption& o : periodOptions())
            m_menu->addItem(o.label, o.value);
        m_menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Only a choice of the user's writes the period; showing the stored one does not.
        connect(m_menu, &QComboBox::activated, this, [this](int index) {
            // Reads the option's stored value, not its label, so the wording of the menu can
            // change without touching what is written.
            appState().reportPeriodProvider.set(m_menu->itemData(index).toString());
        });
        row->addWidget(m_menu);
        m_watch = appState().reportPeriodProvider.subscribe([this] { showPeriod(); });
        // Selects the stored period at once, after the menu has been filled; before that there
        // would be no entry to select.
        showPeriod();
    }
    row->addStretch(1);
    m_refresh = new RowIconButton(Icon::Refresh, theme::textMuted, QStringLiteral("Refresh"), std::move(onRefresh), this);
    m_refresh->setObjectName(QStringLiteral("reportRefresh"));
    m_refresh->setIconPx(18);
    row->addWidget(m_refresh);
}

void PeriodBar::showPeriod()
{
    const int index = periodIndex(appState().reportPeriodProvider.get());
    // Keeps the combo box from announcing this change as currentIndexChanged while the stored
    // period is being shown.
    const QSignalBlocker quiet(m_menu);
    m_menu->setCurrentIndex(index);
}

} // namespace orv::reports

/*
 * Shows a strip of tabs above a body that is replaced whenever the tab changes. The Business tab's
 * body has a side menu and a panel beside it; choosing an entry replaces just that panel. m_tab
 * and m_entry hold the current choice, and showTab and showEntry check and set them before
 * rebuildBody or rebuildPanel creates the widgets. Pages are not kept: going back to one builds it
 * afresh.
 */
#include "screens/settings/settings_screen.h"

#include "screens/placeholder_page.h"
#include "screens/settings/default_settings_panel.h"
#include "screens/settings/etims_panel.h"
#include "screens/settings/hardware_panel.h"
#include "screens/settings/org_details_panel.h"
#include "screens/settings/payments_panel.h"
#include "screens/settings/printers_panel.h"
#include "screens/settings/settings_nav_button.h"
#include "screens/settings/tax_panel.h"
#include "shell/top_bar.h"
#include "theme/app_theme.h"
#include "widgets/labels.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv::settings {

// The position in this list is the tab's button id and the number showTab takes, so Payments is 3
// and Tax is 4. The constants used in tabBody must follow the same order.
const std::vector<QString>& SettingsScreen::tabLabels()
{
    static const std::vector<QString> labels{
        QStringLiteral("Business"), QStringLiteral("Receipts"), QStringLiteral("Invoices"),
        QStringLiteral("Payments"), QStringLiteral("Tax"),      QStringLiteral("KRA / eTIMS"),
    };
    return labels;
}

// Here too the position is the id, from Organization at 0 to Printers at 4, and businessContent
// must agree with it. The last field turns on the "Desktop" badge.
const std::vector<SettingsScreen::MenuEntry>& SettingsScreen::businessMenu()
{
    static const std::vector<MenuEntry> entries{
        {QStringLiteral("Organization"), Icon::Business, false},
        {QStringLiteral("ETIMS Settings"), Icon::Receipt, false},
        {QStringLiteral("Hardware"), Icon::Devices, true},
        {QStringLiteral("Default Settings"), Icon::Tune, false},
        {QStringLiteral("Printers"), Icon::Print, true},
    };
    return entries;
}

SettingsScreen::SettingsScreen(QWidget* parent) : QWidget(parent), m_tabs(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("settingsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new AppTopBar(kTitle, this));

    // The white strip of tabs, its bottom edge the divider above the body.
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("settingsTabStrip"));
    auto* tabs = new QHBoxLayout(strip);
    // Narrow enough that all six fit the content area of a 900 px window.
    tabs->setContentsMargins(16, 10, 16, 10);
    tabs->setSpacing(2);
    const auto& labels = tabLabels();
    for (int i = 0; i < int(labels.size()); ++i) {
        auto* tab = new SettingsNavButton(labels[std::size_t(i)], Icon::Blank, false, strip);
        tab->setObjectName(QStringLiteral("settingsTab"));
        m_tabs->addButton(tab, i);
        tabs->addWidget(tab);
    }
    tabs->addStretch(1);
    m_tabs->setExclusive(true);
    // Checking a button from code does not emit idClicked, so the first body is built by the
    // explicit rebuildBody below.
    m_tabs->button(m_tab)->setChecked(true);
    layout->addWidget(strip);

    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    layout->addLayout(m_bodyLayout, 1);

    connect(m_tabs, &QButtonGroup::idClicked, this, &SettingsScreen::showTab);
    rebuildBody();
}

// With Printers open, a click on Business builds the body again at Organization. A click on
// another tab that is already current does nothing, as m_entry stays at Organization outside
// Business.
void SettingsScreen::showTab(int tab)
{
    if (tab < 0 || tab >= int(tabLabels().size()))
        return;
    // Any tab click also brings the side menu back to its first entry.
    if (tab == m_tab && m_entry == Organization)
        return;
    m_tab = tab;
    m_entry = Organization;
    // Matters when the call comes from code; after a click the tab is checked already. It does not
    // lead back into showTab.
    m_tabs->button(tab)->setChecked(true);
    rebuildBody();
}

// Ignored outside the Business tab, where m_menu and m_panelLayout are null and would be
// dereferenced below.
void SettingsScreen::showEntry(int entry)
{
    if (entry < 0 || entry >= int(businessMenu().size()) || m_tab != Business)
        return;
    if (entry == m_entry)
        return;
    m_entry = entry;
    m_menu->button(entry)->setChecked(true);
    rebuildPanel();
}

void SettingsScreen::rebuildBody()
{
    // Dropped at once: nothing of the old tab may outlive the switch (its queries, its input).
    delete m_body;
    // These pointed into the deleted body. They must be cleared before tabBody runs, since
    // businessLayout sets two of them again, and a stale m_panel would be deleted a second time in
    // rebuildPanel.
    m_panel = nullptr;
    m_menu = nullptr;
    m_panelLayout = nullptr;
    m_body = tabBody(m_tab);
    m_bodyLayout->addWidget(m_body, 1);
    // On the other tabs m_panel and m_body are the same widget. It is deleted once, through
    // m_body, because rebuildPanel runs only for Business.
    if (m_tab != Business)
        m_panel = m_body;
    else
        rebuildPanel();
}

// Needs the layout made by businessLayout. It leaves the side menu alone, so the entry whose click
// led here survives its own signal.
void SettingsScreen::rebuildPanel()
{
    delete m_panel;
    m_panel = businessContent(m_entry);
    // A panel that named itself keeps its name; the others get a common one.
    m_panel->setObjectName(m_panel->objectName().isEmpty() ? QStringLiteral("settingsPanel") : m_panel->objectName());
    // The panel was made without a parent; adding it to the layout gives it to the Business body,
    // which deletes it on a tab switch.
    m_panelLayout->addWidget(m_panel, 1);
}

QWidget* SettingsScreen::tabBody(int tab)
{
    switch (tab) {
    case Business:
        return businessLayout();
    case Payments:
        return new PaymentsPanel(this);
    case Tax:
        return new TaxPanel(this);
    // Receipts, Invoices and KRA / eTIMS end here. showTab has checked the range, so the label
    // lookup stays within the list.
    default:
        return comingSoon(tabLabels()[std::size_t(tab)]);
    }
}

QWidget* SettingsScreen::businessLayout()
{
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("settingsBusiness"));
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    auto* menu = new QFrame(body);
    menu->setObjectName(QStringLiteral("settingsSideMenu"));
    // The side margins of 8 px leave 204 px for the entries.
    menu->setFixedWidth(220);
    auto* entries = new QVBoxLayout(menu);
    entries->setContentsMargins(8, 20, 8, 12);
    entries->setSpacing(2);
    QLabel* caption = plainLabel(QStringLiteral("BUSINESS"), theme::font(11, QFont::Bold), theme::textMuted, menu);
    caption->setObjectName(QStringLiteral("settingsMenuCaption"));
    // 12 px on top of the menu's 8 px puts the caption at 20 px, in line with the entries' icons.
    caption->setContentsMargins(12, 0, 0, 8);
    entries->addWidget(caption);

    // Owned by the body, so it goes with the menu's buttons when the tab changes.
    m_menu = new QButtonGroup(body);
    m_menu->setExclusive(true);
    const auto& items = businessMenu();
    for (int i = 0; i < int(items.size()); ++i) {
        const MenuEntry& item = items[std::size_t(i)];
        auto* entry = new SettingsNavButton(item.label, item.icon, item.desktop, menu);
        entry->setObjectName(QStringLiteral("settingsMenuEntry"));
        m_menu->addButton(entry, i);
        entries->addWidget(entry);
    }
    entries->addStretch(1);
    m_menu->button(m_entry)->setChecked(true);
    connect(m_menu, &QButtonGroup::idClicked, this, &SettingsScreen::showEntry);
    columns->addWidget(menu);

    m_panelLayout = new QVBoxLayout;
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    m_panelLayout->setSpacing(0);
    columns->addLayout(m_panelLayout, 1);
    return body;
}

QWidget* SettingsScreen::businessContent(int entry)
{
    switch (entry) {
    case Organization:
        return new OrgDetailsPanel;
    case EtimsSettings:
        return new EtimsPanel;
    case Hardware:
        return new HardwarePanel;
    case DefaultSettings:
        return new DefaultSettingsPanel;
    case Printers:
        return new PrintersPanel;
    // An entry added to the menu without a case here still opens, as a placeholder with its label.
    default:
        return new PlaceholderPage(businessMenu()[std::size_t(entry)].label);
    }
}

QWidget* SettingsScreen::comingSoon(const QString& label)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("comingSoon"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    // This stretch and the one at the end share the spare height, which centres the block
    // vertically.
    column->addStretch(1);
    column->addWidget(new IconLabel(Icon::Construction, 56, theme::textMuted, page), 0, Qt::AlignHCenter);
    QLabel* heading = plainLabel(label + QStringLiteral(" coming soon"), theme::font(theme::fontSizeTitle, QFont::DemiBold),
                                 theme::onSurface, page);
    heading->setObjectName(QStringLiteral("comingSoonHeading"));
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    QLabel* line = plainLabel(kUnderDevelopment, theme::font(theme::fontSizeBody), theme::textMuted, page);
    line->setObjectName(QStringLiteral("comingSoonText"));
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    column->addStretch(1);
    return page;
}

} // namespace orv::settings

/*
 * Builds a settings page from a fixed side menu and a stack of pages filled on demand. The
 * position of an entry in businessMenu() is also its button id, its slot in m_built and the
 * argument of showEntry(), so the order of that list ties them together. Clicks and the
 * constructor both go through showEntry(), which builds a page at its first visit and shows the
 * same widget afterwards, so a page keeps its state when the user switches entries.
 */
#include "screens/settings_screen.h"

#include "screens/placeholder_page.h"
#include "shell/top_bar.h"
#include "theme/app_theme.h"

#if __has_include("screens/settings/hardware_panel.h")
#include "screens/settings/hardware_panel.h"
// Defined only when the header can be found, so buildPage() names the panel class only in builds
// that have it and gives a placeholder otherwise.
#define ORV_HAVE_HARDWARE_PANEL 1
#endif
#if __has_include("screens/settings/printers_panel.h")
#include "screens/settings/printers_panel.h"
#define ORV_HAVE_PRINTERS_PANEL 1
#endif

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orv {

namespace {

// One side-menu row: its label and, for entries about this machine, the "Desktop" mark.
QPushButton* menuButton(const SettingsScreen::MenuEntry& entry, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("settingsMenuEntry"));
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, as child labels draw the row, so a screen reader gets the
    // name from here.
    button->setAccessibleName(entry.label);
    // QPushButton works out its size hint from its own text and icon, not from a layout inside it,
    // so the row height is set here.
    button->setMinimumHeight(40);
    // The first arg() call fills %1 with the number; the second, given two strings, fills the
    // lowest markers left, %2 and %3.
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: %1px;"
                                         " background: transparent; padding: 0 12px; }"
                                         "QPushButton:hover { background: %2; }"
                                         "QPushButton:checked { background: %3; }")
                              .arg(theme::radiusButtonCompact)
                              .arg(theme::css(theme::hoverFill), theme::css(QColor(0xDC, 0xFC, 0xE7))));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    auto* label = new QLabel(entry.label, button);
    label->setObjectName(QStringLiteral("settingsMenuLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(theme::font(theme::fontSizeBody, QFont::Medium));
    // Mouse events pass through to the button underneath, so a click on the words counts as a
    // click on the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    row->addStretch(1);
    if (entry.desktop) {
        auto* mark = new QLabel(QStringLiteral("Desktop"), button);
        mark->setObjectName(QStringLiteral("desktopMark"));
        mark->setFont(theme::font(10, QFont::DemiBold));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; padding: 1px 6px; }")
                                .arg(theme::css(theme::primary), theme::css(QColor(0xDC, 0xFC, 0xE7))));
        row->addWidget(mark);
    }
    return button;
}

} // namespace

const std::vector<SettingsScreen::MenuEntry>& SettingsScreen::businessMenu()
{
    static const std::vector<MenuEntry> entries{
        {QStringLiteral("Organization"), false},     {QStringLiteral("ETIMS Settings"), false},
        {QStringLiteral("Hardware"), true},          {QStringLiteral("Default Settings"), false},
        {QStringLiteral("Printers"), true},
    };
    return entries;
}

SettingsScreen::SettingsScreen(QWidget* parent)
    : QWidget(parent), m_menu(new QButtonGroup(this)), m_pages(new QStackedWidget(this)),
      m_built(businessMenu().size(), nullptr)
{
    setObjectName(QStringLiteral("settingsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new AppTopBar(kTitle, this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 16, 24, 24);
    body->setSpacing(16);
    layout->addLayout(body, 1);

    // The screen's tabs; "Business" is the first and the one it opens on.
    auto* tab = new QLabel(QStringLiteral("Business"), this);
    tab->setObjectName(QStringLiteral("settingsTab"));
    tab->setFont(theme::font(theme::fontSizeBody, QFont::DemiBold));
    tab->setStyleSheet(QStringLiteral("QLabel { color: %1; border-bottom: 2px solid %1; padding: 6px 2px; }")
                           .arg(theme::css(theme::primary)));
    auto* tabs = new QHBoxLayout;
    tabs->addWidget(tab);
    tabs->addStretch(1);
    body->addLayout(tabs);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    body->addLayout(columns, 1);

    auto* menu = new QVBoxLayout;
    menu->setSpacing(4);
    const auto& entries = businessMenu();
    for (int i = 0; i < int(entries.size()); ++i) {
        QPushButton* button = menuButton(entries[std::size_t(i)], this);
        m_menu->addButton(button, i);
        menu->addWidget(button);
    }
    menu->addStretch(1);
    auto* menuHolder = new QWidget(this);
    menuHolder->setObjectName(QStringLiteral("settingsMenu"));
    menuHolder->setFixedWidth(240);
    menuHolder->setLayout(menu);
    columns->addWidget(menuHolder);
    columns->addWidget(m_pages, 1);

    connect(m_menu, &QButtonGroup::idClicked, this, &SettingsScreen::showEntry);
    // Runs after the loop, so that button 0 exists to be checked.
    showEntry(0);
}

void SettingsScreen::showEntry(int index)
{
    if (index < 0 || index >= int(m_built.size()))
        return;
    // A reference to the slot, so storing the new page below also records it for the next visit.
    QWidget*& page = m_built[std::size_t(index)];
    if (!page) {
        page = buildPage(index);
        m_pages->addWidget(page);
    }
    m_current = index;
    m_pages->setCurrentWidget(page);
    // setChecked() does not emit idClicked, so this cannot call back into showEntry(); the group
    // is exclusive by default and unchecks the previous entry.
    if (QAbstractButton* button = m_menu->button(index))
        button->setChecked(true);
}

// Null for an index out of range and also for an entry not opened yet; asking does not build the
// page.
QWidget* SettingsScreen::entryPage(int index) const
{
    return index >= 0 && index < int(m_built.size()) ? m_built[std::size_t(index)] : nullptr;
}

QWidget* SettingsScreen::buildPage(int index)
{
    // Panels are chosen by label text, so an entry renamed in businessMenu() but not here would
    // fall through to the placeholder.
    const QString& label = businessMenu()[std::size_t(index)].label;
#ifdef ORV_HAVE_HARDWARE_PANEL
    if (label == QLatin1String("Hardware"))
        return new HardwarePanel;
#endif
#ifdef ORV_HAVE_PRINTERS_PANEL
    if (label == QLatin1String("Printers"))
        return new PrintersPanel;
#endif
    return new PlaceholderPage(label);
}

} // namespace orv

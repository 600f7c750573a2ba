#pragma once
// The settings screen: six tabs under the top bar. "Business" has a side menu whose entries
// show the organisation and eTIMS forms, the default settings and this machine's hardware and
// printer panels; "Payments" and "Tax" list what the organisation has configured; the rest are
// placeholders. A panel exists only while it is shown: every switch of tab or entry builds the
// new one afresh and drops the old one with its unsaved input.
#include "theme/icons.h"

#include <QString>
#include <QWidget>

#include <vector>

class QButtonGroup;
class QVBoxLayout;

namespace orv::settings {

class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Settings");

    enum Tab { Business, Receipts, Invoices, Payments, Tax, Etims };
    enum Entry { Organization, EtimsSettings, Hardware, DefaultSettings, Printers };

    struct MenuEntry {
        QString label;
        Icon icon;
        bool desktop; // carries the "Desktop" badge
    };
    static const std::vector<QString>& tabLabels();
    static const std::vector<MenuEntry>& businessMenu();

    static inline const QString kUnderDevelopment = QStringLiteral("This section is under development.");

    explicit SettingsScreen(QWidget* parent = nullptr);

    QString title() const { return kTitle; }
    int currentTab() const { return m_tab; }
    // The side entry chosen; 0 ("Organization") again after every tab click.
    int currentEntry() const { return m_entry; }
    // The panel shown: the chosen side entry's on "Business", the tab's body elsewhere.
    QWidget* currentPanel() const { return m_panel; }

    // What a click on a tab or a side entry does.
    void showTab(int tab);
    void showEntry(int entry);

private:
    void rebuildBody();
    void rebuildPanel();
    QWidget* tabBody(int tab);
    QWidget* businessLayout();
    QWidget* businessContent(int entry);
    QWidget* comingSoon(const QString& label);

    QButtonGroup* m_tabs;
    QButtonGroup* m_menu = nullptr;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_panelLayout = nullptr; // the area beside the side menu
    QWidget* m_panel = nullptr;
    int m_tab = Business;
    int m_entry = Organization;
};

} // namespace orv::settings

#pragma once
// The settings screen. Its first tab, "Business", has a side menu of five entries; the two
// that configure this machine ("Hardware" and "Printers") carry a "Desktop" mark.
#include <QWidget>

#include <vector>

class QButtonGroup;
class QStackedWidget;

namespace orv {

class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Settings");

    struct MenuEntry {
        QString label;
        bool desktop; // carries the "Desktop" mark
    };
    static const std::vector<MenuEntry>& businessMenu();

    explicit SettingsScreen(QWidget* parent = nullptr);

    QString title() const { return kTitle; }
    // The side-menu entry shown, by index into businessMenu().
    int currentEntry() const { return m_current; }
    void showEntry(int index);
    QWidget* entryPage(int index) const;

private:
    QWidget* buildPage(int index);

    QButtonGroup* m_menu;
    QStackedWidget* m_pages;
    std::vector<QWidget*> m_built;
    int m_current = -1;
};

} // namespace orv

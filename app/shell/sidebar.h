#pragma once
// The dark navigation column at the left of the shell: the eleven modules in branch order. Six
// are groups whose sub-items choose the module's tab by writing its section state before going
// to the module. The row of the current location is highlighted, the Inbox row shows the unread
// count, and the footer opens the shortcuts overview.
#include "state/state_cell.h"
#include "state/subscription.h"
#include "theme/icons.h"

#include <QAbstractButton>
#include <QWidget>

#include <cstdint>
#include <vector>

class QVBoxLayout;

namespace orv {

class HoverFill;
class Navigation;

struct NavSubItem {
    QString label;
    Icon icon;
    QString slug;
};

struct NavItem {
    QString label;
    Icon icon;
    QString path;
    QString shortcutHint; // empty for every item
    std::vector<NavSubItem> subItems;
};

// Base of the sidebar's rows: hover tracking and an animated background.
class SidebarButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SidebarButton(QWidget* parent);
    bool isHovered() const { return m_hovered; }
    // Hovered exactly when the pointer is over the row now: for a row moved under a resting
    // pointer, which Qt does not tell of an enter or a leave.
    void followPointer();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    // The background this row should move to now.
    virtual QColor targetFill() const = 0;
    void refreshFill(bool animate = true);
    QColor fill() const;

private:
    void setHovered(bool hovered, bool animate);

    HoverFill* m_fill;
    bool m_hovered = false;
};

// A module without sub-items.
class SidebarRow : public SidebarButton {
    Q_OBJECT
public:
    SidebarRow(const NavItem& item, QWidget* parent);

    const NavItem& item() const { return m_item; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Empty: no badge.
    QString badgeText() const { return m_badge; }
    void setBadge(const QString& text);

    QSize sizeHint() const override { return {224, 40}; }

protected:
    void paintEvent(QPaintEvent*) override;
    QColor targetFill() const override;

private:
    NavItem m_item;
    bool m_active = false;
    QString m_badge;
};

class SidebarSubRow : public SidebarButton {
    Q_OBJECT
public:
    SidebarSubRow(const NavSubItem& sub, QWidget* parent);

    const NavSubItem& subItem() const { return m_sub; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return {200, 34}; }

protected:
    void paintEvent(QPaintEvent*) override;
    QColor targetFill() const override;

private:
    NavSubItem m_sub;
    bool m_selected = false;
};

class SidebarGroupHeader : public SidebarButton {
    Q_OBJECT
public:
    SidebarGroupHeader(const NavItem& item, QWidget* parent);
    void setState(bool active, bool expanded);
    QSize sizeHint() const override { return {224, 40}; }

protected:
    void paintEvent(QPaintEvent*) override;
    QColor targetFill() const override;

private:
    NavItem m_item;
    bool m_active = false;
    bool m_expanded = false;
};

// A module with sub-items: its header and, while expanded, the sub-rows.
class SidebarGroup : public QWidget {
    Q_OBJECT
public:
    SidebarGroup(const NavItem& item, StateCell<QString>& section, Navigation& navigation, bool active,
                 QWidget* parent);

    const NavItem& item() const { return m_item; }
    bool isActive() const { return m_active; }
    bool isExpanded() const { return m_expanded; }
    // A new active flag: becoming active opens the group, becoming inactive shuts it.
    void setActive(bool active);

    SidebarSubRow* subRow(const QString& label) const;
    const std::vector<SidebarSubRow*>& subRows() const { return m_subRows; }

private:
    void headerTapped();
    void applySection();
    void applyExpanded();

    NavItem m_item;
    StateCell<QString>& m_section;
    Navigation& m_navigation;
    SidebarGroupHeader* m_header;
    QWidget* m_subBox;
    std::vector<SidebarSubRow*> m_subRows;
    bool m_active;
    bool m_expanded;
    Subscription m_sectionSubscription;
};

class AppSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 256;

    explicit AppSidebar(Navigation& navigation, QWidget* parent = nullptr);

    // The modules, in branch order.
    static const std::vector<NavItem>& items();
    // The section state a group writes, chosen by its path.
    static StateCell<QString>& sectionFor(const QString& path);
    // Whether the item at itemPath is the current one at currentPath ("/" compares exactly).
    static bool isActive(const QString& itemPath, const QString& currentPath);
    // The Inbox badge for an unread count: empty at 0 and below, "99+" from 100.
    static QString badgeText(std::int64_t unread);

    // The plain row or group of a module label; null when it is the other kind.
    SidebarRow* row(const QString& label) const;
    SidebarGroup* group(const QString& label) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void applyLocation();
    void applyUnread();
    void rowTapped(const NavItem& item);

    Navigation& m_navigation;
    std::vector<SidebarRow*> m_rows;
    std::vector<SidebarGroup*> m_groups;
    Subscription m_unread;
};

} // namespace orv

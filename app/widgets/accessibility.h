#pragma once
// What a screen reader or an automation tool (through the desktop's accessibility bus) reads of
// the controls Qt cannot describe by itself: widgets that paint themselves, a line edit's icons
// and the rows of a list table. The names come from setAccessibleName or a label's buddy; this
// adds the role, the state and the press action. Nothing here paints.
#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace orv::accessibility {

// Installs the factory behind the helpers below, once; each helper does it before it is needed.
void install();

// A widget that paints itself reports itself in role; press, when given, is its press action (what
// a click does). A checkable button reports whether it is checked.
void describe(QWidget* widget, QAccessible::Role role, std::function<void()> press = {});

// The controls a widget paints side by side in one (filter chips, the segments of a toggle): each
// reports itself in role, with its name, its place in the widget, whether it is checked, and a
// press action that does what a click on it does.
struct PaintedParts {
    QAccessible::Role role = QAccessible::CheckBox;
    std::function<int()> count;
    std::function<QString(int)> name;
    std::function<QRect(int)> rect;
    std::function<bool(int)> checked;
    std::function<void(int)> press;
};
void describeParts(QWidget* widget, QAccessible::Role role, PaintedParts parts);

// A line edit's icon that only decorates (the envelope before an e-mail address): a picture, not a
// button. Every other icon of a line edit is a button named by its action's text or tooltip.
void setDecorative(QAction* icon);

} // namespace orv::accessibility

#pragma once
// The accessible tree as a screen reader or an automation tool reads it through QAccessible:
// walking it for controls without a name, finding a control by role and name, pressing it.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QComboBox>
#include <QMetaEnum>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace orv::test {

// Controls a user acts on: they must say what they are.
inline bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::HotkeyField:
        return true;
    default:
        return false;
    }
}

// A control by its role, or anything else that offers an action besides taking the focus (a list
// item that can be chosen, a row that opens its record).
inline bool isInteractive(QAccessibleInterface* iface)
{
    if (isControlRole(iface->role()))
        return true;
    // A widget that takes the keyboard, holds nothing and says nothing of what it is paints a
    // control of its own (a container that takes the focus, a scroll area, holds what it shows).
    if (iface->role() == QAccessible::Client && iface->state().focusable && iface->childCount() == 0)
        return true;
    if (QAccessibleActionInterface* actions = iface->actionInterface())
        for (const QString& name : actions->actionNames())
            if (name != QAccessibleActionInterface::setFocusAction())
                return true;
    return false;
}

// The name a screen reader says for the control. A combo box's name on this desktop is its
// value; what it is for comes from its label (a buddy) or its own accessible name.
inline bool hasName(QAccessibleInterface* iface)
{
    if (iface->role() == QAccessible::ComboBox) {
        auto* combo = qobject_cast<QComboBox*>(iface->object());
        return (combo && !combo->accessibleName().trimmed().isEmpty()) ||
               !iface->relations(QAccessible::Label).isEmpty();
    }
    return !iface->text(QAccessible::Name).trimmed().isEmpty();
}

// Where a node sits: the object names and classes from the root down to it.
inline QString whereIs(QAccessibleInterface* iface)
{
    QStringList path;
    for (QAccessibleInterface* at = iface; at; at = at->parent()) {
        QObject* o = at->object();
        QString step = o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("(item)");
        if (o && !o->objectName().isEmpty())
            step += QLatin1Char('#') + o->objectName();
        const QString name = at->text(QAccessible::Name);
        if (at != iface && !name.isEmpty())
            step += QStringLiteral(" \"") + name.left(40) + QLatin1Char('"');
        path.prepend(step);
        if (o && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            break;
    }
    return path.join(QStringLiteral(" > "));
}

// Visits every node that shows (not invisible), depth first; visit returns false to skip a subtree.
inline void walkShowing(QAccessibleInterface* iface, const std::function<bool(QAccessibleInterface*)>& visit,
                        int depth = 0)
{
    if (!iface || !iface->isValid() || iface->state().invisible || depth > 200)
        return;
    if (!visit(iface))
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walkShowing(iface->child(i), visit, depth + 1);
}

// Every showing interactive control under root without a name: its role and where it is.
inline QStringList namelessControls(QWidget* root)
{
    QStringList out;
    walkShowing(QAccessible::queryAccessibleInterface(root), [&](QAccessibleInterface* iface) {
        if (isInteractive(iface) && !hasName(iface))
            out << QStringLiteral("%1 at %2")
                       .arg(QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role())),
                            whereIs(iface));
        return true;
    });
    return out;
}

// The first showing node under root in role whose name is name (or starts with it, when prefix).
inline QAccessibleInterface* findAccessible(QWidget* root, QAccessible::Role role, const QString& name,
                                            bool prefix = false)
{
    QAccessibleInterface* found = nullptr;
    walkShowing(QAccessible::queryAccessibleInterface(root), [&](QAccessibleInterface* iface) {
        if (found)
            return false;
        const QString n = iface->text(QAccessible::Name);
        if (iface->role() == role && (prefix ? n.startsWith(name) : n == name))
            found = iface;
        return !found;
    });
    return found;
}

// Runs a node's press action (or the named one); false when it has none.
inline bool pressAccessible(QAccessibleInterface* iface,
                            const QString& action = QAccessibleActionInterface::pressAction())
{
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

// Types text into an editable node as an input method would: replaces what it holds.
inline bool typeAccessible(QAccessibleInterface* iface, const QString& text)
{
    QAccessibleEditableTextInterface* edit = iface ? iface->editableTextInterface() : nullptr;
    QAccessibleTextInterface* shown = iface ? iface->textInterface() : nullptr;
    if (!edit || !shown)
        return false;
    edit->replaceText(0, shown->characterCount(), text);
    return true;
}

} // namespace orv::test

/*
 * Answers Qt's accessibility queries through a factory that picks an interface by what it finds on
 * the widget. describe hangs a Traits child on the widget and records it in a dynamic property;
 * the factory finds it there and builds a DescribedWidget, which reads the press action and the
 * parts from it at each question. Parts given to describeParts appear as PartItem children ahead
 * of the real child widgets. Line edit icons and table views are recognised by class name, so for
 * them it is enough that install has run.
 */
#include "widgets/accessibility.h"

#include "widgets/doc_table_accessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QToolButton>
#include <QVariant>

#include <optional>
#include <vector>

namespace orv::accessibility {

namespace {

constexpr const char* kTraitsProperty = "orvAccessibleTraits";
// Set on the QAction, not on the tool button the line edit makes for it.
constexpr const char* kDecorativeProperty = "orvDecorative";

// The role and press action of a described widget, kept as its child so they go with it.
class Traits : public QObject {
public:
    Traits(QAccessible::Role role, std::function<void()> press, QObject* parent)
        : QObject(parent), role(role), press(std::move(press))
    {
    }
    QAccessible::Role role;
    std::function<void()> press;
    // Empty unless describeParts fills it. PartItem objects point into it, so it is filled in
    // place.
    std::optional<PaintedParts> parts;
};

class DescribedWidget;

// One painted part of a described widget; it reads the part afresh each time it is asked.
class PartItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PartItem(QWidget* widget, const PaintedParts* parts, int index)
        : m_widget(widget), m_parts(parts), m_index(index)
    {
    }

    // The widget is tested first because the parts are deleted with it. An item whose index is
    // past the count, such as 4 when 3 parts remain, is invalid until the count grows again.
    bool isValid() const override { return m_widget && m_index < m_parts->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_widget.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_parts->name(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_parts->rect(m_index);
        // The part's rect is in widget coordinates and the answer in screen ones: a part at (10,
        // 4) in a widget whose corner is at (200, 100) reports (210, 104), its size unchanged.
        return QRect(m_widget->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return m_parts->role; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid() || !m_widget->isVisible()) {
            s.invisible = true;
            return s;
        }
        s.disabled = !m_widget->isEnabled();
        // Without a checked function the parts are plain controls and report no check state.
        if (m_parts->checked) {
            s.checkable = true;
            s.checked = m_parts->checked(m_index);
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        return isValid() && m_parts->press && m_widget->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && !actionNames().isEmpty()) {
            // Called through a copy, since the press may delete the widget, and with it the
            // function stored in its traits.
            const auto press = m_parts->press;
            press(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    int index() const { return m_index; }

private:
    QPointer<QWidget> m_widget;
    const PaintedParts* m_parts;
    int m_index;
};

Traits* traitsOf(const QObject* object)
{
    // An unset property yields a null pointer, which means not described. The static_cast holds
    // because describe stores only Traits there.
    return static_cast<Traits*>(object->property(kTraitsProperty).value<QObject*>());
}

class DescribedWidget : public QAccessibleWidget {
public:
    DescribedWidget(QWidget* widget, Traits* traits) : QAccessibleWidget(widget, traits->role), m_traits(traits) {}
    // The parts have no QObject whose end would remove their interfaces from Qt's cache, so they
    // are removed here by id.
    ~DescribedWidget() override
    {
        for (const QAccessible::Id id : m_partIds)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The parts first, then the child widgets (a widget placed over a row, the scroll bars).
    int partCount() const { return m_traits->parts ? m_traits->parts->count() : 0; }
    int childCount() const override { return partCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        // With 3 parts and 2 child widgets, indexes 0 to 2 are parts and 3 is child widget 0;
        // indexOfChild adds the same 3 back.
        const int parts = partCount();
        if (index >= parts)
            return QAccessibleWidget::child(index - parts);
        if (index < 0)
            return nullptr;
        // One interface per part, kept for the widget's life.
        while (int(m_partIds.size()) <= index)
            m_partIds.push_back(QAccessible::registerAccessibleInterface(
                new PartItem(widget(), &*m_traits->parts, int(m_partIds.size()))));
        return QAccessible::accessibleInterface(m_partIds[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (const auto* part = dynamic_cast<const PartItem*>(child))
            return part->parent() == this && part->index() < partCount() ? part->index() : -1;
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? -1 : index + partCount();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < partCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return QAccessibleWidget::childAt(x, y);
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            if (auto* button = qobject_cast<QAbstractButton*>(widget()))
                s = button->text();
        return s;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (auto* button = qobject_cast<QAbstractButton*>(widget()); button && button->isCheckable()) {
            s.checkable = true;
            s.checked = button->isChecked();
            s.selected = role() == QAccessible::PageTab && button->isChecked();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (m_traits->press && widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction() && m_traits->press && widget()->isEnabled()) {
            // A copy: pressing may replace the widget and its traits.
            const auto press = m_traits->press;
            // Nothing of this object may be touched after the call, because the interface can go
            // with the widget.
            press();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    Traits* m_traits;
    // Position i holds the id of part i: child fills every gap up to the index asked for, so
    // asking for part 2 first registers 0, 1 and 2. Mutable because that happens in a const
    // method.
    mutable std::vector<QAccessible::Id> m_partIds;
};

// An icon at the side of a line edit: Qt makes it a tool button without a name.
class FieldIcon : public QAccessibleWidget {
public:
    // The role is settled when the interface is made, so setDecorative has to come before the
    // first question about the icon.
    explicit FieldIcon(QToolButton* button)
        : QAccessibleWidget(button, isDecorative(button) ? QAccessible::Graphic : QAccessible::Button)
    {
    }

    static bool isDecorative(const QToolButton* button)
    {
        return button->defaultAction() && button->defaultAction()->property(kDecorativeProperty).toBool();
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) {
            const QAction* action = tool()->defaultAction();
            s = action && !action->text().isEmpty() ? action->text() : tool()->toolTip();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        // A decorative icon offers no action at all, not even the ones QAccessibleWidget would
        // give.
        if (role() == QAccessible::Button && widget()->isEnabled())
            return {pressAction()};
        return {};
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction() && role() == QAccessible::Button && widget()->isEnabled())
            tool()->click();
    }

private:
    QToolButton* tool() const { return static_cast<QToolButton*>(widget()); }
};

// Qt calls this with the object's class name and then, while the answer is null, with those of its
// base classes, so a subclass of QTableView reaches the last branch too. Traits are looked up
// first, so a described widget gets its own interface whatever its class.
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (Traits* traits = traitsOf(widget))
        return new DescribedWidget(widget, traits);
    if (className == QLatin1String("QLineEditIconButton"))
        if (auto* tool = qobject_cast<QToolButton*>(widget); tool && qobject_cast<QLineEdit*>(widget->parentWidget()))
            return new FieldIcon(tool);
    if (className == QLatin1String("QTableView"))
        return docTableAccessible(static_cast<QTableView*>(widget));
    return nullptr;
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void describe(QWidget* widget, QAccessible::Role role, std::function<void()> press)
{
    install();
    if (Traits* old = traitsOf(widget))
        delete old;
    auto* traits = new Traits(role, std::move(press), widget);
    // Set before the query below, which runs the factory when no interface exists yet, and the
    // factory looks for this property. Stored as QObject* because traitsOf reads that type back.
    widget->setProperty(kTraitsProperty, QVariant::fromValue(static_cast<QObject*>(traits)));
    // A face Qt made for the widget before (a name set earlier makes one) goes, so the next
    // question gets this one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        made && !dynamic_cast<DescribedWidget*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void describeParts(QWidget* widget, QAccessible::Role role, PaintedParts parts)
{
    // describe goes first because it makes the Traits that take the parts. An interface it may
    // have created on the way still sees them, since the part count is read at each question.
    describe(widget, role);
    traitsOf(widget)->parts = std::move(parts);
}

void setDecorative(QAction* icon)
{
    install();
    icon->setProperty(kDecorativeProperty, true);
}

} // namespace orv::accessibility

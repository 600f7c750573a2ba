/*
 * Presents a DocTable's view to assistive tools as a tree: the table face holds rows, a row holds
 * its shown cells, and a cell holds its icons. A node stores just its row, column and icon
 * numbers, with -1 for a level it doesn't reach, and reads the table again at each query. Nodes
 * come from DocTableFace::item(), which registers one per place and returns the same one
 * afterwards. They can therefore outlive the row or icon they point at, so the text, geometry,
 * state, action and child queries check isValid() before they index into cells.
 */
#include "widgets/doc_table_accessible.h"

#include "widgets/doc_table.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTableView>

#include <map>
#include <tuple>

namespace orv {

namespace {

class DocTableFace;

// A row (column and icon -1), a cell (icon -1) or an icon of an actions cell.
class TableItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TableItem(DocTableFace* face, QTableView* view, int row, int column, int icon)
        : m_face(face), m_view(view), m_row(row), m_column(column), m_icon(icon)
    {
    }

    bool isValid() const override;
    // No QObject stands behind a row, cell or icon, so QAccessible can't find one by object; the
    // face keeps their registered ids instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Child rectangles are in screen coordinates, like x and y. The search goes one level
        // down: a row answers with a cell, and that cell has to be asked for the icon.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        // For example (2, -1, -1) is a row, (2, 3, -1) a cell of it and (2, 3, 0) the first button
        // in that cell.
        return m_column < 0 ? QAccessible::Row : m_icon < 0 ? QAccessible::Cell : QAccessible::Button;
    }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to void*: the action interface is the second
        // base, so its address differs from that of this.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        // Icons can be pressed whatever rowsClickable() says, rows only if it is true, and a cell
        // itself offers nothing.
        if (m_icon >= 0 || (m_column < 0 && table()->rowsClickable()))
            return {pressAction()};
        return {};
    }
    void doAction(const QString& name) override
    {
        // actionNames() is empty for a stale item, so this test also keeps outdated row and icon
        // numbers out of the signals below.
        if (name != pressAction() || actionNames().isEmpty())
            return;
        // The same signals a click sends.
        if (m_icon >= 0)
            emit table()->iconClicked(m_row, m_column, m_icon);
        else
            emit table()->rowClicked(m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int row() const { return m_row; }
    int column() const { return m_column; }
    int icon() const { return m_icon; }

private:
    // Unchecked cast: it relies on docTableAccessible() having tested the parent's type, and on
    // m_view not being null.
    DocTable* table() const { return static_cast<DocTable*>(m_view->parentWidget()); }
    QString cellName(int column) const;
    // The columns that show on their own (a folded one shows inside another).
    std::vector<int> shownColumns() const;

    // Not owned; the face that made this item also deletes it.
    DocTableFace* m_face;
    // Becomes null when the view is destroyed, which isValid() and window() test for.
    QPointer<QTableView> m_view;
    int m_row, m_column, m_icon;
};

class DocTableFace : public QAccessibleWidget {
public:
    explicit DocTableFace(QTableView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~DocTableFace() override
    {
        // Registered interfaces belong to QAccessible, and this call unregisters and deletes them.
        // Items hold a plain pointer to this face, so they must not outlive it.
        for (const auto& [key, id] : m_items)
            QAccessible::deleteAccessibleInterface(id);
    }

    DocTable* table() const { return static_cast<DocTable*>(widget()->parentWidget()); }
    QTableView* view() const { return static_cast<QTableView*>(widget()); }

    // One interface per place, kept for the table's life: it reads its row afresh each time.
    QAccessibleInterface* item(int row, int column, int icon) const
    {
        // Entries stay when the table shrinks; such an item turns invalid and works again once its
        // row is back.
        const auto key = std::make_tuple(row, column, icon);
        if (const auto found = m_items.find(key); found != m_items.end())
            return QAccessible::accessibleInterface(found->second);
        auto* made = new TableItem(const_cast<DocTableFace*>(this), view(), row, column, icon);
        m_items.emplace(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    QString text(QAccessible::Text t) const override
    {
        // A name set on the view itself wins over the DocTable's.
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = table()->accessibleName();
        return s;
    }
    int childCount() const override { return table()->rowCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < childCount() ? item(index, -1, -1) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* row = dynamic_cast<const TableItem*>(child);
        // Cells, icons, other interface types and rows past the end all give -1.
        return row && row->column() < 0 && row->row() < childCount() ? row->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // indexAt() expects viewport coordinates. The answer is the whole row, whose own childAt()
        // then finds the cell.
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? item(index.row(), -1, -1) : nullptr;
    }

private:
    // Mutable because the const queries of QAccessibleInterface create items on demand.
    mutable std::map<std::tuple<int, int, int>, QAccessible::Id> m_items;
};

bool TableItem::isValid() const
{
    // The null test comes first, as table() goes through m_view. With 5 rows left, an item kept
    // for row 5 is invalid.
    if (!m_view || m_row >= table()->rowCount())
        return false;
    if (m_column < 0)
        return true;
    if (m_column >= table()->model()->columnCount())
        return false;
    // Row and column are known to be in range here, so cell() can be read. In a cell with 2 icons,
    // icon 1 is valid and icon 2 is not.
    return m_icon < 0 || std::size_t(m_icon) < table()->cell(m_row, m_column).icons.size();
}

QAccessibleInterface* TableItem::parent() const
{
    if (m_column < 0)
        return QAccessible::queryAccessibleInterface(m_view.data());
    // Drops the last level in use: icon (3, 5, 1) gives cell (3, 5, -1), and cell (3, 5, -1) gives
    // row (3, -1, -1).
    return m_face->item(m_row, m_icon < 0 ? -1 : m_column, -1);
}

std::vector<int> TableItem::shownColumns() const
{
    std::vector<int> out;
    // In model order: of 4 columns with column 1 hidden, the result is 0, 2, 3.
    for (int c = 0; c < table()->model()->columnCount(); ++c)
        if (!m_view->isColumnHidden(c))
            out.push_back(c);
    return out;
}

int TableItem::childCount() const
{
    // Zero for a stale item also makes child() return null for it, since child() takes its bounds
    // from here.
    if (!isValid() || m_icon >= 0)
        return 0;
    if (m_column < 0)
        return int(shownColumns().size());
    return int(table()->cell(m_row, m_column).icons.size());
}

QAccessibleInterface* TableItem::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // A child index counts shown columns only, so with column 1 hidden, child 1 is column 2.
    if (m_column < 0)
        return m_face->item(m_row, shownColumns()[std::size_t(index)], -1);
    return m_face->item(m_row, m_column, index);
}

int TableItem::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const TableItem*>(child);
    if (!item || item->row() != m_row || !isValid())
        return -1;
    // The reverse of child(): a cell's position among the shown columns. A hidden column's cell,
    // or a row, isn't found and gives -1.
    if (m_column < 0 && item->icon() < 0) {
        const auto columns = shownColumns();
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == item->column())
                return int(i);
        return -1;
    }
    // For a cell, the icon number is the child index; passing the cell itself gives -1, as its
    // icon number is -1.
    return m_icon < 0 && item->column() == m_column ? item->icon() : -1;
}

QString TableItem::cellName(int column) const
{
    const DocCell& c = table()->cell(m_row, column);
    if (c.kind == CellKind::Icons) {
        QStringList names;
        for (const RowIcon& icon : c.icons)
            names << icon.name;
        return names.join(QStringLiteral(", "));
    }
    return table()->model()->data(table()->model()->index(m_row, column), Qt::AccessibleTextRole).toString();
}

QString TableItem::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    if (t == QAccessible::Name) {
        if (m_icon >= 0)
            return table()->cell(m_row, m_column).icons[std::size_t(m_icon)].name;
        if (m_column >= 0)
            return cellName(m_column);
        QStringList parts;
        // Icon cells and empty texts are left out, so "A-12", "" and "Paid" read as "A-12, Paid".
        for (int c : shownColumns())
            if (table()->cell(m_row, c).kind != CellKind::Icons)
                if (const QString part = cellName(c); !part.isEmpty())
                    parts << part;
        return parts.join(QStringLiteral(", "));
    }
    if (t == QAccessible::Description) {
        // A cell says which column it is in; an action, which row it acts on.
        if (m_icon >= 0)
            return m_face->item(m_row, -1, -1)->text(QAccessible::Name);
        if (m_column >= 0)
            return table()->model()->columns()[std::size_t(m_column)].title;
    }
    return {};
}

QRect TableItem::rect() const
{
    if (!isValid())
        return {};
    QRect r;
    if (m_icon >= 0) {
        // The last line maps the result from the viewport to the screen, so each branch has to
        // yield viewport coordinates.
        r = table()->iconRect(m_row, m_column, m_icon);
    } else if (m_column >= 0) {
        r = m_view->visualRect(table()->model()->index(m_row, m_column));
    } else {
        // Column 0 supplies just the top and height; the row spans the full viewport width, even
        // beyond its last column.
        const QRect first = m_view->visualRect(table()->model()->index(m_row, 0));
        r = QRect(0, first.top(), m_view->viewport()->width(), first.height());
    }
    return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State TableItem::state() const
{
    QAccessible::State s;
    if (!isValid() || !m_view->isVisible()) {
        s.invisible = true;
        return s;
    }
    const QRect shown(m_view->viewport()->mapToGlobal(QPoint(0, 0)), m_view->viewport()->size());
    // A row scrolled out of the viewport still exists, so it is reported as offscreen and not as
    // invisible.
    if (!shown.intersects(rect()))
        s.offscreen = true;
    return s;
}

} // namespace

QAccessibleInterface* docTableAccessible(QTableView* view)
{
    // This test is what makes the static casts in both table() methods valid. The view itself must
    // not be null.
    if (!qobject_cast<DocTable*>(view->parentWidget()))
        return nullptr;
    return new DocTableFace(view);
}

} // namespace orv

#include "widgets/row_list_view.h"

#include "widgets/accessibility.h"
#include "widgets/labels.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace orv {

RowListView::RowListView(QWidget* parent) : QListView(parent)
{
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    // Each row an item named by its text, and pressed through the accessibility bus it activates
    // as a click does (Qt's own list items only select, and these rows have no selection). Rows
    // at the end that hold a widget (a pager) are that widget's, which reports itself.
    const auto at = [this](int row) { return model()->index(row, modelColumn(), rootIndex()); };
    const auto rows = [this, at] {
        int count = model() ? model()->rowCount(rootIndex()) : 0;
        while (count > 0 && indexWidget(at(count - 1)))
            --count;
        return count;
    };
    accessibility::describeParts(
        this, QAccessible::List,
        {QAccessible::ListItem, rows,
         [this, at](int row) {
             const QString said = model()->data(at(row), Qt::AccessibleTextRole).toString();
             return said.isEmpty() ? model()->data(at(row), Qt::DisplayRole).toString() : said;
         },
         [this, at](int row) { return visualRect(at(row)).translated(viewport()->pos()); }, {},
         [this](int row) { emit rowActivated(row); }});
}

void RowListView::setFitToRows(bool fit)
{
    m_fit = fit;
    setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setSizePolicy(sizePolicy().horizontalPolicy(), fit ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    setResizeMode(fit ? QListView::Adjust : QListView::Fixed);
    updateGeometries();
}

void RowListView::updateGeometries()
{
    QListView::updateGeometries();
    if (!m_fit || !model())
        return;
    // The layout has just measured every row (the first only, for uniform rows): its extent is
    // the height, where asking each row again would measure a long list twice.
    const int rows = model()->rowCount(rootIndex());
    // Before its first layout the extent is unknown (-1): nothing yet, the layout calls again.
    const int height = (rows > 0 ? std::max(0, contentsSize().height()) : 0) + 2 * frameWidth();
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void RowListView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? QPersistentModelIndex(indexAt(event->position().toPoint()))
                                                  : QPersistentModelIndex();
    QListView::mousePressEvent(event);
}

void RowListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool activates = event->button() == Qt::LeftButton && index.isValid() && index == m_pressed;
    m_pressed = QPersistentModelIndex();
    QListView::mouseReleaseEvent(event);
    // Last: the owner may replace the rows or close the list.
    if (activates)
        emit rowActivated(index.row());
}

void RowListView::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = event->position().toPoint();
    QListView::mouseMoveEvent(event);
}

void RowListView::leaveEvent(QEvent* event)
{
    m_pointer.reset();
    viewport()->update();
    QListView::leaveEvent(event);
}

void RowListView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && currentIndex().isValid()) {
        event->accept();
        emit rowActivated(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

RowDelegate::RowDelegate(int gap, QObject* parent) : QStyledItemDelegate(parent), m_gap(gap) {}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return {0, rowHeight(index) + m_gap};
}

QString RowDelegate::cutText(const QRect&, const QModelIndex&, const QPoint&) const { return {}; }

bool RowDelegate::isFocusRow(const QStyleOptionViewItem& option)
{
    return option.state & QStyle::State_HasFocus;
}

bool RowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                            const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString whole = cutText(rowRect(option.rect), index, event->pos());
    if (whole.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), plainToolTip(whole), view->viewport(), option.rect);
    return true;
}

} // namespace orv

#pragma once
// A list whose rows a delegate paints: one widget however many rows the server sends. A left
// click released on the row it was pressed on, or Return, Enter or Space on the current row,
// activates that row. RowDelegate is the base of the painting delegates: a gap under each row,
// and the whole of a text the row had to cut as its tooltip.
#include <QListView>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <optional>

namespace orv {

class RowListView : public QListView {
    Q_OBJECT
public:
    explicit RowListView(QWidget* parent = nullptr);

    // Grow to show every row instead of scrolling (a list inside a scrolling page).
    void setFitToRows(bool fit);
    // Where the pointer is over the rows, in viewport coordinates; none while it is elsewhere.
    std::optional<QPoint> pointer() const { return m_pointer; }

signals:
    void rowActivated(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<QPoint> m_pointer;
    QPersistentModelIndex m_pressed;
    bool m_fit = false;
};

class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(int gap, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const final;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The part of an item's rectangle the row paints in: the gap under it stays clear.
    QRect rowRect(const QRect& itemRect) const { return itemRect.adjusted(0, 0, 0, -m_gap); }
    // The whole text the row painted in rowRect had to cut at the point at (viewport
    // coordinates), or empty when nothing there was cut.
    virtual QString cutText(const QRect& rowRect, const QModelIndex& index, const QPoint& at) const;

protected:
    virtual int rowHeight(const QModelIndex& index) const = 0;
    // True for the row the keyboard is on while the list has the focus.
    static bool isFocusRow(const QStyleOptionViewItem& option);

private:
    int m_gap;
};

} // namespace orv

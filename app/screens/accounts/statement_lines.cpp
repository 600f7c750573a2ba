/*
 * Paints read-only table rows whose columns come from a heading widget instead of from the view.
 * LinesModel owns the cells and gives out their texts, LineDelegate draws them, and StatementLines
 * joins the two and tells where a cell stands. Painting and the text for the tooltip both go
 * through cellRect(), so they agree on the columns. The lines are fixed at construction, which
 * lets the row height and the widget's total height be worked out once.
 */
#include "screens/accounts/statement_lines.h"

#include "theme/app_theme.h"

#include <QAbstractListModel>
#include <QLayout>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace orv::accounts {

LineCell LineCell::plain(QString text, QFont font, QColor color, Qt::Alignment align)
{
    return LineCell{std::move(text), std::move(font), std::move(color), align, std::nullopt};
}

LineCell LineCell::pilled(PillLook look)
{
    // Braces evaluate from left to right, so the font and colour are read from look before the
    // last element moves it away.
    return LineCell{QString(), theme::font(look.fontPx, look.weight), look.text, Qt::AlignLeft, std::move(look)};
}

namespace {

int cellHeight(const LineCell& cell)
{
    return cell.pill ? TintedPill::sizeFor(*cell.pill).height() : QFontMetrics(cell.font).height() + 2;
}

class LinesModel : public QAbstractListModel {
public:
    LinesModel(std::vector<LineCells> lines, QObject* parent) : QAbstractListModel(parent), m_lines(std::move(lines)) {}

    const LineCells& cells(int row) const { return m_lines[std::size_t(row)]; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        QStringList texts;
        for (const LineCell& cell : cells(index.row()))
            texts << (cell.pill ? cell.pill->label : cell.text);
        if (role == StatementLines::CellTextsRole)
            return texts;
        if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole) {
            // Blank cells would leave stray commas: "1000", an empty text and "50.00" read as
            // "1000, 50.00".
            texts.removeAll(QString());
            return texts.join(QStringLiteral(", "));
        }
        return {};
    }

private:
    std::vector<LineCells> m_lines;
};

class LineDelegate : public RowDelegate {
public:
    LineDelegate(const StatementLines* view, const LinesModel* model)
        : RowDelegate(0, const_cast<StatementLines*>(view)), m_view(view), m_model(model)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const LineCells& cells = m_model->cells(index.row());
        p->save();
        for (int column = 0; column < int(cells.size()); ++column) {
            const LineCell& cell = cells[std::size_t(column)];
            const QRect r = m_view->cellRect(index.row(), column);
            if (cell.pill) {
                TintedPill::paint(*p, r, *cell.pill, Qt::AlignLeft | Qt::AlignVCenter);
                continue;
            }
            p->setFont(cell.font);
            p->setPen(cell.color);
            p->drawText(r, int(cell.align | Qt::AlignVCenter), theme::fitText(cell.font, cell.text, r.width()));
        }
        p->restore();
    }

    QString cutText(const QRect&, const QModelIndex& index, const QPoint& at) const override
    {
        const LineCells& cells = m_model->cells(index.row());
        for (int column = 0; column < int(cells.size()); ++column) {
            const LineCell& cell = cells[std::size_t(column)];
            const QRect r = m_view->cellRect(index.row(), column);
            // A text that fits its column gives no tooltip text, and neither does a pill, whatever
            // its width.
            if (!cell.pill && r.contains(at) && theme::textWidth(cell.font, cell.text) > r.width())
                return cell.text;
        }
        return {};
    }

protected:
    int rowHeight(const QModelIndex&) const override { return m_view->lineHeight(); }

private:
    const StatementLines* m_view;
    const LinesModel* m_model;
};

} // namespace

StatementLines::StatementLines(QWidget* heading, std::vector<LineCells> lines, QWidget* parent)
    : RowListView(parent), m_heading(heading), m_lineHeight(0)
{
    setObjectName(QStringLiteral("statementLines"));
    int tallest = 0;
    for (const LineCells& cells : lines)
        for (const LineCell& cell : cells)
            tallest = std::max(tallest, cellHeight(cell));
    // The tallest cell of the whole list sets the height of every line, as setUniformItemSizes()
    // requires: a tallest cell of 20 gives lines of 40, and five of them a widget 200 high.
    m_lineHeight = 2 * kPadY + tallest;
    // Counted before the lines are moved into the model, after which the vector's size can no
    // longer be relied on.
    const int count = int(lines.size());
    auto* model = new LinesModel(std::move(lines), this);
    setItemDelegate(new LineDelegate(this, model));
    setModel(model);
    setUniformItemSizes(true);
    // Read-only lines: no hand, no stop for the keyboard, the page does the scrolling.
    unsetCursor();
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(count * m_lineHeight);
}

QRect StatementLines::cellRect(int row, int column) const
{
    const QRect line = visualRect(model()->index(row, 0));
    QLayout* columns = m_heading->layout();
    // A line with more cells than the heading has columns gets an empty rectangle for the extra
    // ones.
    if (!columns || column >= columns->count())
        return {};
    const QRect head = columns->itemAt(column)->geometry();
    // The heading's position reaches the viewport by way of the window both sit in. Only the left
    // edge and width come from the heading; a row at 40 with a height of 40 gives a cell that
    // starts at 50 and is 20 high.
    const int left = viewport()->mapFrom(window(), m_heading->mapTo(window(), head.topLeft())).x();
    return QRect(left, line.top() + kPadY, head.width(), line.height() - 2 * kPadY);
}

void StatementLines::resizeEvent(QResizeEvent* event)
{
    RowListView::resizeEvent(event);
    // The columns move with the heading's layout, so the whole viewport is repainted, not just a
    // newly uncovered part.
    viewport()->update();
}

} // namespace orv::accounts

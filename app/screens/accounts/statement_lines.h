#pragma once
// The lines of a statement card under its heading band: rows painted from a model, whose cells
// stand in the columns the heading's row lays out, every row shown (the page scrolls, not the
// lines). A text cut to its column shows whole in its tooltip.
#include "widgets/row_list_view.h"
#include "widgets/tinted_pill.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <vector>

namespace orv::accounts {

struct LineCell {
    QString text;
    QFont font;
    QColor color;
    Qt::Alignment align = Qt::AlignLeft;
    std::optional<PillLook> pill; // a pill at the cell's left instead of the text

    static LineCell plain(QString text, QFont font, QColor color, Qt::Alignment align = Qt::AlignLeft);
    static LineCell pilled(PillLook look);
};
using LineCells = std::vector<LineCell>;

class StatementLines : public RowListView {
    Q_OBJECT
public:
    // What the model gives besides the accessible text: the cells' texts (a pill's label).
    enum Role { CellTextsRole = Qt::UserRole };

    // heading: the band whose layout holds one item per column, as wide as the lines.
    StatementLines(QWidget* heading, std::vector<LineCells> lines, QWidget* parent = nullptr);

    // Where a cell is painted, in viewport coordinates.
    QRect cellRect(int row, int column) const;
    int lineHeight() const { return m_lineHeight; }

    static constexpr int kPadY = 10;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_heading;
    int m_lineHeight;
};

} // namespace orv::accounts

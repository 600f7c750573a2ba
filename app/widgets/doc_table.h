#pragma once
// The list table of the module screens: a white card with a pale header row, columns sized by
// relative widths, and rows that scroll inside the card. Rows are painted from a model by one
// delegate, so a thousand rows cost no more than the ones on screen.
#include "theme/icons.h"
#include "widgets/badge_chip.h"
#include "widgets/cell_types.h"
#include "widgets/text_button.h"
#include "widgets/tinted_pill.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>

class QVariantAnimation;

#include <optional>
#include <vector>

class QTableView;

namespace orv {

class DocTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DocTableModel(std::vector<DocColumn> columns, QObject* parent = nullptr);

    void setRows(std::vector<DocRow> rows);
    const DocCell& cell(int row, int column) const;
    const std::vector<DocColumn>& columns() const { return m_columns; }
    // A row without a cell of its own in the column shows this one: a cell alike in every row
    // (the row actions) is kept once rather than in each row.
    void setSharedCell(int column, DocCell cell);
    // Whether row (one of the rows) holds a cell of its own in the column, else it shows the shared one.
    bool hasOwnCell(int row, int column) const;
    // The cell as painted: with the cell of a column folded under it as its second line.
    DocCell shownCell(int row, int column) const;
    // Per column, the column folded under it, or -1.
    void setFolds(std::vector<int> foldOf);
    // The headings as drawn: a title wider than its column ends in "…" (the full title stays
    // its tooltip). Empty: the titles as they are.
    void setShownTitles(std::vector<QString> titles);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<DocColumn> m_columns;
    std::vector<QString> m_shownTitles;
    std::vector<int> m_foldOf;
    std::vector<DocRow> m_rows;
    std::vector<std::optional<DocCell>> m_shared;
};

class DocTable : public QFrame {
    Q_OBJECT
public:
    explicit DocTable(std::vector<DocColumn> columns, QWidget* parent = nullptr);

    void setRows(std::vector<DocRow> rows);
    // See DocTableModel::setSharedCell.
    void setSharedCell(int column, DocCell cell);
    int rowCount() const;
    const DocCell& cell(int row, int column) const;
    QString cellText(int row, int column) const { return cell(row, column).text; }

    // Grow to show every row instead of scrolling (tables inside a scrolling page).
    void setFitToRows(bool fit);
    // Below this width the columns keep it and the rows scroll sideways. Without it the rows
    // scroll sideways only when the whole columns and the least text widths do not fit.
    void setMinimumContentWidth(int width);
    // Inside a card of its own (a CardBox): no edge of its own, and the header band and rows cut
    // to the card's inner corners of radius. 0: the table is its own card.
    void setCardCorners(int radius);
    // Rows that answer a click outside their icons with rowClicked, under a pointing hand.
    void setRowsClickable(bool clickable);
    bool rowsClickable() const { return m_rowsClickable; }
    // Tints the row under the pointer.
    void setRowHover(bool on);
    bool rowHover() const { return m_rowHover; }
    // Badge text size in this table.
    void setBadgeFontPx(int pixelSize);
    int badgeFontPx() const { return m_badgeFontPx; }
    // The gap between the icons of an actions cell (kIconGap unless set).
    void setIconGap(int gap);
    int iconGap() const { return m_iconGap; }
    // The headings' look, a style sheet name ("finance", "report", "customers"); the style sheet
    // owns the heading font, as a font set on the header is replaced when it polishes.
    void setHeadingLook(const QString& look);
    // How the pointer tints an icon of an actions cell (the row buttons' look unless set).
    void setIconHoverLook(IconHoverLook look);
    const IconHoverLook& iconHoverLook() const { return m_iconHoverLook; }

    QTableView* view() const { return m_view; }
    DocTableModel* model() const { return m_model; }
    // The width cell (row, column) needs to be shown whole, its padding included (as a second
    // line, for a column folded under another).
    int naturalWidth(int row, int column) const;
    // The column a column's cells show in: its own, or the one it is folded under.
    int shownColumn(int column) const;
    // The cells' side padding: smaller while the table is short of width.
    int padX() const { return m_compact ? kCompactPadX : kCellPadX; }
    // A column heading's side padding: the cells', or less where the column asks.
    int headingPadX(int column) const;
    // Where icon i of a cell is drawn, in viewport coordinates.
    QRect iconRect(int row, int column, int icon) const;

    // The least width of a column whose cells must show sample, or a pill of look, whole.
    static int widthFor(const QString& sample, bool bold = false);
    static int widthFor(const PillLook& look);

    static constexpr int kRowHeight = 52;
    static constexpr int kHeaderHeight = 42;
    static constexpr int kCellPadX = 12;
    static constexpr int kIconGap = 2;
    static constexpr int kAvatarSize = 32;
    static constexpr int kAvatarRadius = 8;
    static constexpr int kSwatchSize = 28;
    static constexpr int kLeastTextPx = 60; // a text column gives way down to this
    static constexpr int kCompactPadX = 6;
    static constexpr int kCompactLeastTextPx = 52;
    static inline const QColor kHoverRow{0xF8, 0xFA, 0xFC};
    static constexpr int kHoverFadeMs = 100;

signals:
    void iconClicked(int row, int column, int icon);
    void rowClicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The least widths of one way of fitting: its padding, and which columns fold.
    struct Fit {
        bool compact = false;
        std::vector<int> least, pinned, foldOf;
        int total = 0;
    };
    Fit fitFor(bool compact, bool fold) const;
    void measureWholeColumns();
    void fitColumns();
    void setCompact(bool compact);
    void elideHeadings(const std::vector<int>& foldOf);
    void fitHeight();
    void updateCorners();
    void hoverRow(int row);
    void updateRow(int row);
    void hoverIcon(int row, int column, int icon);

    DocTableModel* m_model;
    QTableView* m_view;
    bool m_fitToRows = false;
    int m_cardCorners = 0;
    bool m_rowsClickable = false;
    int m_minContentWidth = 0;
    // Per look (roomy, compact) and column: the width its whole cells need (0 for a text
    // column), and the width its cells need folded under another column.
    std::vector<int> m_wholePx[2];
    std::vector<int> m_foldPx[2];
    bool m_compact = false;
    // What the columns were last fitted to: a fit asked for again with all of it unchanged has
    // nothing to do (a reply and a resize each ask several times).
    struct Fitted {
        int viewport = -1;
        bool visible = false;
        int minContentWidth = 0;
        int measured = 0;
        QFont heading;
        bool operator==(const Fitted&) const = default;
    };
    std::optional<Fitted> m_fitted;
    int m_measured = 0; // counts the measurings of the cells
    bool m_rowHover = false;
    QVariantAnimation* m_hoverFade = nullptr;
    QVariantAnimation* m_iconFade = nullptr;
    IconHoverLook m_iconHoverLook;
    int m_badgeFontPx = BadgeChip::kFontPx;
    int m_iconGap = kIconGap;
};

} // namespace orv

#pragma once
// The list table of the module screens: a white card with a pale header row, columns sized by
// relative widths, and rows that scroll inside the card. Rows are painted from a model by one
// delegate, so a thousand rows cost no more than the ones on screen.
#include "theme/icons.h"
#include "widgets/badge_chip.h"
#include "widgets/tinted_pill.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFrame>
#include <QString>

#include <optional>
#include <vector>

class QTableView;

namespace orv {

enum class CellKind { Text, Mono, Badge, Icons, Avatar, Pill, Swatch };

// One icon of an actions cell.
struct RowIcon {
    Icon icon;
    QColor color;
    QString name; // tooltip and accessible name
};

struct DocCell {
    QString text;
    CellKind kind = CellKind::Text;
    bool bold = false;
    std::optional<QColor> color;
    BadgeVariant variant = BadgeVariant::neutral;
    std::vector<RowIcon> icons;
    QString subtitle; // a text cell: one grey line under the text, cut with an ellipsis
    bool monoSubtitle = false; // that line is a code (a SKU), in the monospaced face
    QString pill;     // a text cell: a small green pill after the text ("+2")
    PillLook look;    // a tinted pill cell
    int maxLines = 1; // a text cell: wraps onto this many lines, the last cut with an ellipsis
    std::optional<QColor> ground; // the cell's ground (a marked row sets it on each of its cells)
    // An avatar cell with a look of its own: the initials shown (else the text's first letter),
    // the square's size, corner radius and text size (0: the table's), and a pill after the name.
    QString initials;
    int avatarPx = 0;
    int avatarRadius = 0;
    int avatarFontPx = 0;
    std::optional<PillLook> tag;

    static DocCell plain(QString text, bool bold = false);
    static DocCell muted(QString text);
    static DocCell mono(QString text, bool bold = false);
    // The amount in the screens' money format.
    static DocCell money(double amount, bool bold = false);
    static DocCell badge(QString label, BadgeVariant variant);
    static DocCell actions(std::vector<RowIcon> icons);
    // The text in semi-bold over a small grey line (none when subtitle is empty).
    static DocCell titled(QString text, QString subtitle);
    // The text, cut where needed, followed by a small green pill.
    static DocCell withPill(QString text, QString pill);
    // A pill in colours of the caller's choosing.
    static DocCell tinted(PillLook look);
    // A 28 px circle filled with fill, with a thin light border.
    static DocCell swatch(QColor fill);
    // Text wrapped onto at most lines lines (explicit line breaks kept), the last cut with "…".
    static DocCell wrapped(QString text, int lines, bool bold = false);
    // A name in bold after its initials avatar (a 32 px gradient square with its first letter).
    static DocCell avatar(QString name);
    // A name in semi-bold after an avatar of size px showing initials, then the tag when given.
    static DocCell avatar(QString name, QString initials, int size, int radius, int fontPx,
                          std::optional<PillLook> tag = std::nullopt);
};

struct DocColumn {
    QString title;
    double ratio = 1.0; // share of the width left by the fixed columns
    Qt::Alignment align = Qt::AlignLeft;
    int fixedPx = 0;    // above 0: this many pixels whatever the table's width
    int minPx = 0;      // a relative column never gets fewer pixels than this
};

using DocRow = std::vector<DocCell>;

class DocTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DocTableModel(std::vector<DocColumn> columns, QObject* parent = nullptr);

    void setRows(std::vector<DocRow> rows);
    const DocCell& cell(int row, int column) const;
    const std::vector<DocColumn>& columns() const { return m_columns; }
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
    std::vector<DocRow> m_rows;
};

class DocTable : public QFrame {
    Q_OBJECT
public:
    explicit DocTable(std::vector<DocColumn> columns, QWidget* parent = nullptr);

    void setRows(std::vector<DocRow> rows);
    int rowCount() const;
    const DocCell& cell(int row, int column) const;
    QString cellText(int row, int column) const { return cell(row, column).text; }

    // Grow to show every row instead of scrolling (tables inside a scrolling page).
    void setFitToRows(bool fit);
    // Below this width the columns keep it and the rows scroll sideways, so no amount is cut.
    void setMinimumContentWidth(int width);
    // Rows that answer a click outside their icons with rowClicked, under a pointing hand.
    void setRowsClickable(bool clickable);
    bool rowsClickable() const { return m_rowsClickable; }
    // Tints the row under the pointer.
    void setRowHover(bool on);
    bool rowHover() const { return m_rowHover; }
    // Badge text size in this table.
    void setBadgeFontPx(int pixelSize);
    int badgeFontPx() const { return m_badgeFontPx; }

    QTableView* view() const { return m_view; }
    DocTableModel* model() const { return m_model; }
    // Where icon i of a cell is drawn, in viewport coordinates.
    QRect iconRect(int row, int column, int icon) const;

    // The least width of a column whose cells must show sample, or a pill of look, whole.
    static int widthFor(const QString& sample, bool bold = false);
    static int widthFor(const PillLook& look);

    static constexpr int kRowHeight = 52;
    static constexpr int kHeaderHeight = 42;
    static constexpr int kCellPadX = 12;
    static constexpr int kAvatarSize = 32;
    static constexpr int kAvatarRadius = 8;
    static constexpr int kSwatchSize = 28;
    static inline const QColor kHoverRow{0xF8, 0xFA, 0xFC};

signals:
    void iconClicked(int row, int column, int icon);
    void rowClicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();
    void elideHeadings();
    void fitHeight();

    DocTableModel* m_model;
    QTableView* m_view;
    bool m_fitToRows = false;
    bool m_rowsClickable = false;
    int m_minContentWidth = 0;
    bool m_rowHover = false;
    int m_badgeFontPx = BadgeChip::kFontPx;
};

} // namespace orv

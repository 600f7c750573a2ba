#pragma once
// What a table row is made of: cells, columns and their looks, without a widget, so the rules
// that build rows can be used and tested on their own. DocTable paints them.
#include "theme/icon_codes.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace orv {

enum class BadgeVariant { green, blue, red, warn, neutral };

struct PillLook {
    QString label;
    QColor background;
    QColor text;
    int radius = 6;
    int fontPx = 12;
    QFont::Weight weight = QFont::DemiBold;
    std::optional<QColor> edge; // a 1 px border, when given

    // The look with a 1 px border in the text colour at alpha of 255.
    PillLook edged(int alpha) const;

    bool operator==(const PillLook&) const = default;
};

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
    // A tinted pill cell's look. Held once for all the copies of a cell, as is the tag: a cell is
    // moved and copied many times on its way into a table, and few cells have a pill.
    std::shared_ptr<const PillLook> look;
    int maxLines = 1; // a text cell: wraps onto this many lines, the last cut with an ellipsis
    std::optional<QColor> ground; // the cell's ground (a marked row sets it on each of its cells)
    // An avatar cell with a look of its own: the initials shown (else the text's first letter),
    // the square's size, corner radius and text size (0: the table's), and a pill after the name.
    QString initials;
    int avatarPx = 0;
    int avatarRadius = 0;
    int avatarFontPx = 0;
    std::shared_ptr<const PillLook> tag;
    // Shown whole: the column takes the width its widest such cell needs, and the text columns
    // give way instead (amounts, dates, references, status pills, row actions).
    bool whole = false;

    static DocCell plain(QString text, bool bold = false);
    static DocCell muted(QString text);
    static DocCell mono(QString text, bool bold = false);
    // A date, a number or a short reference: never cut.
    static DocCell figure(QString text, bool bold = false);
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
    int minPx = 0;      // a relative column never gets fewer pixels than this (a whole one: than its cells need either)
    bool whole = false; // every cell of the column is shown whole, as a whole cell is
    // Short of width, the column's cells show as the grey second line of this column (a date
    // under a document number) instead of the rows scrolling sideways; -1: never.
    int foldInto = -1;
    // Above -1: the heading's side padding, when it is less than the cells' (a narrow column's
    // heading that would be cut by the cells' padding).
    int headingPadX = -1;
};

// A row's cells. Cells given in braces are moved in: a braced list of a plain vector would copy
// each one, and a list page makes thousands of rows at a time.
struct DocRow : std::vector<DocCell> {
    DocRow() = default;
    DocRow(std::vector<DocCell> cells) : std::vector<DocCell>(std::move(cells)) {}
    template <class... Cells>
        requires(sizeof...(Cells) > 0 && (std::is_same_v<std::remove_cvref_t<Cells>, DocCell> && ...))
    DocRow(Cells&&... cells)
    {
        reserve(sizeof...(Cells));
        (emplace_back(std::forward<Cells>(cells)), ...);
    }
};

// A line of a totals or payment block.
struct TotalsRow {
    QString label;
    QString value;
    std::optional<QColor> valueColor = std::nullopt;
    bool dividerBefore = false;
    bool emphasised = false; // the grand total: larger and bold
};

// One segment of a status toggle: the value sent and the label shown.
struct StatusSegment {
    QString value;
    QString label;
};

} // namespace orv

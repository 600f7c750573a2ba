/*
 * Shows rows of typed cells that a delegate paints directly, and shares the table's width among
 * the columns. Rows enter the model, their contents are measured, and the fit then sets widths,
 * padding and folding, so measuring must come before fitting. When painting, the delegate asks the
 * model for each cell in its folded form. Mouse events on the viewport update hover state held in
 * the delegate, which two animations advance, and become click signals or tooltips.
 */
#include "widgets/doc_table.h"

#include "core/formatting.h"
#include "theme/app_theme.h"
#include "widgets/accessibility.h"
#include "widgets/initials_avatar.h"
#include "widgets/labels.h"
#include "widgets/text_button.h"

#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>
#include <unordered_map>

namespace orv {

// The starting point of the text-like factories below: it leaves the kind at its default, and they
// then change only what sets them apart.
DocCell DocCell::plain(QString text, bool bold)
{
    DocCell c;
    c.text = std::move(text);
    c.bold = bold;
    return c;
}

DocCell DocCell::muted(QString text)
{
    DocCell c = plain(std::move(text));
    c.color = theme::textMuted;
    return c;
}

DocCell DocCell::mono(QString text, bool bold)
{
    DocCell c = plain(std::move(text), bold);
    c.kind = CellKind::Mono;
    return c;
}

// Marks the cell whole, so measureWholeColumns reserves its full width and the column is not
// squeezed below it. A cut figure could be read as a different number.
DocCell DocCell::figure(QString text, bool bold)
{
    DocCell c = plain(std::move(text), bold);
    c.whole = true;
    return c;
}

DocCell DocCell::money(double amount, bool bold) { return figure(format::money(amount), bold); }

DocCell DocCell::badge(QString label, BadgeVariant variant)
{
    DocCell c = plain(std::move(label));
    c.kind = CellKind::Badge;
    c.variant = variant;
    c.whole = true;
    return c;
}

DocCell DocCell::actions(std::vector<RowIcon> icons)
{
    DocCell c;
    c.kind = CellKind::Icons;
    c.icons = std::move(icons);
    c.whole = true;
    return c;
}

// The bold first line and the subtitle are painted as two lines by paintTitled. Because this cell
// has a subtitle of its own, shownCell will not put a folded column's text under it.
DocCell DocCell::titled(QString text, QString subtitle)
{
    DocCell c = plain(std::move(text), true);
    c.subtitle = std::move(subtitle);
    return c;
}

DocCell DocCell::withPill(QString text, QString pill)
{
    DocCell c = plain(std::move(text));
    c.pill = std::move(pill);
    return c;
}

DocCell DocCell::tinted(PillLook look)
{
    // The label is copied into the cell's text before look is moved from below; the other order
    // would read a moved-from string.
    DocCell c = plain(look.label);
    c.kind = CellKind::Pill;
    // The look is held through a shared pointer to const, so the cell copies made by shownCell
    // share it instead of duplicating it.
    c.look = std::make_shared<const PillLook>(std::move(look));
    c.whole = true;
    return c;
}

DocCell DocCell::swatch(QColor fill)
{
    DocCell c;
    c.kind = CellKind::Swatch;
    // The colour field serves as the fill of the dot here, not as a text colour as in the text
    // kinds.
    c.color = fill;
    c.whole = true;
    return c;
}

DocCell DocCell::wrapped(QString text, int lines, bool bold)
{
    DocCell c = plain(std::move(text), bold);
    // Zero or negative counts become 1, and a cell with one line takes the ordinary single-line
    // path in paint.
    c.maxLines = std::max(1, lines);
    return c;
}

DocCell DocCell::avatar(QString name)
{
    DocCell c = plain(std::move(name), true);
    c.kind = CellKind::Avatar;
    return c;
}

// A size of 0 or less makes paint ignore both size and radius and use the table's defaults. The
// font size is judged on its own, and empty initials are derived from the name.
DocCell DocCell::avatar(QString name, QString initials, int size, int radius, int fontPx, std::optional<PillLook> tag)
{
    DocCell c = avatar(std::move(name));
    c.initials = std::move(initials);
    c.avatarPx = size;
    c.avatarRadius = radius;
    c.avatarFontPx = fontPx;
    if (tag)
        c.tag = std::make_shared<const PillLook>(std::move(*tag));
    return c;
}

DocTableModel::DocTableModel(std::vector<DocColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

// Replaces the rows under a model reset, so indexes and cell references taken earlier must not be
// used afterwards. Cells beyond the last column are dropped, which lets other code treat a row's
// size as at most the column count.
void DocTableModel::setRows(std::vector<DocRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // A short row shows the shared cells or blanks for the columns it lacks.
    for (DocRow& row : m_rows)
        if (row.size() > m_columns.size())
            row.resize(m_columns.size());
    endResetModel();
}

// Looks first in the row's own cells, then at the column's shared cell, then falls back to a
// blank. With four columns and a row of two cells, column 3 comes from the shared cell if one is
// set. The reference lasts only until the rows or shared cells change.
const DocCell& DocTableModel::cell(int row, int column) const
{
    // The checked access throws for a row out of range, and the at() on the columns below does the
    // same for a column, so a bad index is not answered with a blank.
    const DocRow& cells = m_rows.at(std::size_t(row));
    if (std::size_t(column) < cells.size())
        return cells[std::size_t(column)];
    // A static blank gives the returned reference something that outlives the call.
    static const DocCell blank;
    (void)m_columns.at(std::size_t(column));
    return std::size_t(column) < m_shared.size() && m_shared[std::size_t(column)] ? *m_shared[std::size_t(column)]
                                                                                   : blank;
}

void DocTableModel::setSharedCell(int column, DocCell cell)
{
    if (column < 0 || std::size_t(column) >= m_columns.size())
        return;
    // The shared list stays empty until the first shared cell is set, then gets one slot per
    // column; slots not yet filled still lead to the blank.
    m_shared.resize(m_columns.size());
    m_shared[std::size_t(column)] = std::move(cell);
    // An empty table has no valid index to report, so the signal is sent only when there are rows.
    if (!m_rows.empty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

bool DocTableModel::hasOwnCell(int row, int column) const
{
    return std::size_t(column) < m_rows[std::size_t(row)].size();
}

// Returns a copy because the folded text is added to it; the stored cell stays as the owner gave
// it. Painting, tooltips and accessible text use this form, while measuring uses the raw cell.
DocCell DocTableModel::shownCell(int row, int column) const
{
    DocCell c = cell(row, column);
    // The list is indexed by the column that receives a fold and holds the column folded into it,
    // or -1. It is empty before the first fit, hence the size test.
    const int folded = std::size_t(column) < m_foldOf.size() ? m_foldOf[std::size_t(column)] : -1;
    // Only a text cell without its own subtitle takes the folded text. If column 1 shows a name
    // and column 2 a number folded into it, the name gets the number as its second line, in the
    // mono face if that cell was mono.
    if (folded >= 0 && (c.kind == CellKind::Text || c.kind == CellKind::Mono) && c.subtitle.isEmpty()) {
        const DocCell& under = cell(row, folded);
        c.subtitle = under.text;
        c.monoSubtitle = under.kind == CellKind::Mono;
    }
    return c;
}

void DocTableModel::setFolds(std::vector<int> foldOf)
{
    // Fits run often with an unchanged result, and returning here spares the view a full repaint.
    if (foldOf == m_foldOf)
        return;
    m_foldOf = std::move(foldOf);
    if (!m_rows.empty() && !m_columns.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// The table is flat: a valid parent means the children of a cell are asked for, and there are
// none.
int DocTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int DocTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DocTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column()).text;
    if (role == Qt::AccessibleTextRole) {
        // Reads the folded form, so a hidden column's text is still spoken with the cell it was
        // folded into. A name "Ann" with tag "New" and subtitle "12" gives "Ann, New, 12".
        const DocCell c = shownCell(index.row(), index.column());
        // A tinted pill's words are in its look; an avatar's tag follows the name.
        QString said = c.kind == CellKind::Pill && c.text.isEmpty() && c.look ? c.look->label : c.text;
        if (c.kind == CellKind::Avatar && c.tag)
            said += QStringLiteral(", ") + c.tag->label;
        if (!c.pill.isEmpty())
            said += QStringLiteral(" ") + c.pill;
        return c.subtitle.isEmpty() ? said : said + QStringLiteral(", ") + c.subtitle;
    }
    return {};
}

QVariant DocTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    const std::size_t i = std::size_t(section);
    // The display role gives the title as cut to its column, or the full one before any fit; the
    // tooltip and accessible roles below keep the full title.
    if (role == Qt::DisplayRole)
        return i < m_shownTitles.size() ? m_shownTitles[i] : m_columns[i].title;
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return m_columns[i].title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[std::size_t(section)].align | Qt::AlignVCenter);
    return {};
}

void DocTableModel::setShownTitles(std::vector<QString> titles)
{
    // Without this test each fit would announce new headings even when the cut titles came out the
    // same.
    if (titles == m_shownTitles)
        return;
    m_shownTitles = std::move(titles);
    if (!m_columns.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

namespace {

// Where the icons of an actions cell sit inside the cell, gap apart.
QRect iconRectIn(const QRect& cell, Qt::Alignment align, int count, int i, int padX, int gap)
{
    const int size = RowIconButton::kSize;
    // There is one gap fewer than icons: three icons take three sizes and two gaps. The max keeps
    // an empty cell at 0 instead of a negative gap.
    const int total = count * size + std::max(0, count - 1) * gap;
    // Icons start 6 pixels nearer the cell's edge than text does: a padding of 16 leaves 10, and a
    // padding below 6 leaves 0.
    const int edge = std::max(0, padX - 6);
    const QRect inner = cell.adjusted(edge, 0, -edge, 0);
    // Left is the default alignment. For the right one, QRect::right() is the last pixel inside
    // the rectangle, so 1 is added before taking off the total width.
    int x = inner.left();
    if (align & Qt::AlignRight)
        x = inner.right() + 1 - total;
    else if (align & Qt::AlignHCenter)
        x = inner.left() + (inner.width() - total) / 2;
    return QRect(x + i * (size + gap), cell.top() + (cell.height() - size) / 2, size, size);
}

// The headings as the style draws them; a column whose heading keeps a smaller padding of its own
// has its section drawn that much wider on each side, clipped to its place.
class DocHeader : public QHeaderView {
public:
    DocHeader(const DocTable* table, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_table(table) {}

    // The header's height is fixed, so its hint is too: the base measures every heading through
    // the style sheet each time the rows or titles change, and the view only bounds it by that height.
    QSize sizeHint() const override
    {
        if (minimumHeight() == maximumHeight())
            return {length(), maximumHeight()};
        return QHeaderView::sizeHint();
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override
    {
        // The style applies the table's padding, so a smaller one is reached by widening the
        // section: with 16 for the table and 10 for this heading, 6 pixels on each side bring the
        // title to 10 from the real edge.
        const int spare = m_table->padX() - m_table->headingPadX(logicalIndex);
        if (spare <= 0) {
            QHeaderView::paintSection(p, rect, logicalIndex);
            return;
        }
        p->save();
        // The widened section would otherwise paint over the headings beside it.
        p->setClipRect(rect, Qt::IntersectClip);
        QHeaderView::paintSection(p, rect.adjusted(-spare, 0, spare, 0), logicalIndex);
        p->restore();
    }

private:
    const DocTable* m_table;
};

// Paints and measures the cells, and holds the hover state that DocTable sets and animates. The
// measuring methods mirror the branches of paint, so a change to a cell's fonts, gaps or padding
// has to be made in both, and in cutText, or columns come out too narrow and tooltips miss cut
// text.
class DocCellDelegate : public QStyledItemDelegate {
public:
    // The const_cast only serves to make the table the QObject parent, which takes a non-const
    // pointer.
    DocCellDelegate(const DocTable* table, const DocTableModel* model)
        : QStyledItemDelegate(const_cast<DocTable*>(table)), m_table(table), m_model(model),
          m_font(theme::font(theme::fontSizeCaption + 1)), m_bold(theme::font(theme::fontSizeCaption + 1, QFont::DemiBold)),
          m_mono(theme::monoFont(theme::fontSizeCaption)), m_monoBold(theme::monoFont(theme::fontSizeCaption))
    {
        // The weight is set before anything is measured, which matters because metricsOf keeps the
        // metrics it first made for a font.
        m_monoBold.setWeight(QFont::DemiBold);
    }

    // Paints in layers: the cell's own ground, the hover tint over it, the rule along the bottom,
    // then the content. Drawing the tint later would cover the rule and the text.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const DocCell c = m_model->shownCell(index.row(), index.column());
        const Qt::Alignment align = m_model->columns()[std::size_t(index.column())].align;
        const int padX = m_table->padX();
        const QRect r = option.rect;
        if (c.ground)
            p->fillRect(r, *c.ground);
        if (m_table->rowHover()) {
            const qreal level = hoverLevel(index.row());
            if (level > 0) {
                QColor tint = DocTable::kHoverRow;
                // This replaces the alpha of the hover colour, so at level 1 the tint is opaque
                // and hides the cell's own ground.
                tint.setAlphaF(float(level));
                p->fillRect(r, tint);
            }
        }
        // Row rule along the bottom.
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), theme::border);
        // The bottom pixel is left out because the row rule lies there.
        const QRect inner = r.adjusted(padX, 0, -padX, -1);
        switch (c.kind) {
        case CellKind::Text:
        case CellKind::Mono: {
            const QFont& f = c.kind == CellKind::Mono ? (c.bold ? m_monoBold : m_mono) : (c.bold ? m_bold : m_font);
            p->setFont(f);
            p->setPen(c.color.value_or(theme::onSurface));
            // These three forms exclude each other in this order: a cell with a subtitle is
            // painted without its pill, and a cell with either is not wrapped.
            if (!c.subtitle.isEmpty()) {
                paintTitled(p, inner, align, f, c);
                break;
            }
            if (!c.pill.isEmpty()) {
                paintWithPill(p, inner, f, c);
                break;
            }
            if (c.maxLines > 1) {
                paintWrapped(p, inner, align, f, c);
                break;
            }
            // A text a little too wide for the padded cell uses the padding on its open side
            // before it is cut; its aligned edge stays in line with the rows above and below.
            // Measured once: a text that fits is drawn as it is, only a longer one is cut.
            QRect area = inner;
            const qreal advance = c.text.isEmpty() ? 0 : metricsOf(f).horizontalAdvance(c.text);
            if (qRound(advance) > inner.width()) {
                // Text may run up to 4 pixels from the cell's edge. With a padding of 16 and 100
                // pixels inside it, a left-aligned text gets 112: one of 110 is drawn whole and
                // one of 115 is cut.
                const int spare = padX - 4;
                if (align & Qt::AlignRight)
                    area.adjust(-spare, 0, 0, 0);
                else if (align & Qt::AlignHCenter)
                    area.adjust(-spare, 0, spare, 0);
                else
                    area.adjust(0, 0, spare, 0);
            }
            if (qCeil(advance) > area.width()) {
                p->drawText(area, int(align | Qt::AlignVCenter),
                            QFontMetrics(f).elidedText(c.text, Qt::ElideRight, std::max(0, area.width())));
                break;
            }
            // One line placed as a centred rect would place it, without laying the text out again.
            const QFontMetricsF& fm = metricsOf(f);
            // From here the text is known to fit, so its measured advance places it for each
            // alignment.
            qreal x = area.left();
            if (align & Qt::AlignRight)
                x += area.width() - advance;
            else if (align & Qt::AlignHCenter)
                x += (area.width() - advance) / 2;
            // drawText with a point expects the baseline, not the top. In an area 40 high with
            // ascent 12 and descent 4, the line starts 12 down and its baseline is at 24.
            p->drawText(QPointF(x, area.top() + (area.height() - fm.ascent() - fm.descent()) / 2 + fm.ascent()), c.text);
            break;
        }
        case CellKind::Avatar: {
            // The radius follows the size setting: unless a size was given, the cell's own radius
            // is ignored as well.
            const int size = c.avatarPx > 0 ? c.avatarPx : DocTable::kAvatarSize;
            const int radius = c.avatarPx > 0 ? c.avatarRadius : DocTable::kAvatarRadius;
            const QRect square(inner.left(), inner.top() + (inner.height() - size) / 2, size, size);
            const QString initials = c.initials.isEmpty() ? InitialsAvatar::letterOf(c.text) : c.initials;
            const std::optional<QFont> avatarFont =
                c.avatarFontPx > 0 ? std::optional<QFont>(theme::font(c.avatarFontPx, QFont::Bold)) : std::nullopt;
            InitialsAvatar::paint(*p, square, initials, radius, avatarFont);
            const QRect text = inner.adjusted(size + 10, 0, 0, 0);
            const int tagW = c.tag ? TintedPill::sizeFor(*c.tag).width() : 0;
            // The tag's room is taken off first, so the name is what gets cut. With 200 pixels for
            // the text and a tag of 50, the name has 144 after the gap of 6.
            const QString shown = theme::fitText(m_bold, c.text, std::max(0, text.width() - (c.tag ? tagW + kPillGap : 0)));
            p->setFont(m_bold);
            p->setPen(c.color.value_or(theme::onSurface));
            p->drawText(text, int(Qt::AlignLeft | Qt::AlignVCenter), shown);
            if (c.tag) {
                // The tag is placed after the name as shown, cut or not, so it stays beside the
                // text and not at the column's edge.
                const int x = text.left() + theme::textWidth(m_bold, shown) + kPillGap;
                TintedPill::paint(*p, QRect(x, text.top(), std::max(0, text.right() + 1 - x), text.height()), *c.tag);
            }
            break;
        }
        case CellKind::Badge: {
            // A chip too wide for the padded cell may use the padding before it is cut.
            const int fontPx = m_table->badgeFontPx();
            // The chip size comes from the cache because this runs for each badge on each repaint.
            const QRect area = badgeSize(c.text, fontPx).width() > inner.width() ? r.adjusted(4, 0, -4, -1) : inner;
            BadgeChip::paint(*p, area, c.text, c.variant, fontPx, align | Qt::AlignVCenter);
            break;
        }
        case CellKind::Pill:
            // A pill cell without a look draws nothing here, though its width is still counted
            // from the padding alone.
            if (c.look)
                TintedPill::paint(*p, inner, *c.look, align | Qt::AlignVCenter);
            break;
        case CellKind::Swatch: {
            const int size = DocTable::kSwatchSize;
            const QRect box = QStyle::alignedRect(Qt::LeftToRight, align | Qt::AlignVCenter, QSize(size, size), inner);
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(QPen(theme::border, 1));
            p->setBrush(c.color.value_or(theme::border));
            // The half-pixel inset puts the middle of the 1-pixel pen on pixel centres, so the
            // outline stays inside the box.
            p->drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
            p->restore();
            break;
        }
        case CellKind::Icons:
            for (int i = 0; i < int(c.icons.size()); ++i) {
                const RowIcon& icon = c.icons[std::size_t(i)];
                // The full cell rectangle is passed, not inner, since iconRectIn takes off its own
                // padding. DocTable::iconRect uses the same helper, so the clickable places match
                // the painted ones.
                const QRect box = iconRectIn(r, align, int(c.icons.size()), i, padX, m_table->iconGap());
                RowIconButton::paintLook(*p, box, icon.icon, icon.color, iconLevel({index.row(), index.column(), i}),
                                         RowIconButton::kIconPx, m_table->iconHoverLook());
            }
            break;
        }
    }

    // The hint is a constant: heights are fixed by the vertical header, and widths come from
    // fitColumns, not from the view's own sizing.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {80, DocTable::kRowHeight}; }

    // The width the cell needs to show whole, its padding included.
    int naturalWidth(const DocCell& c, int padX) const
    {
        const int padded = 2 * padX + 4; // as widthFor: the painted width may round up
        switch (c.kind) {
        case CellKind::Text:
        case CellKind::Mono: {
            const QFont& f = c.kind == CellKind::Mono ? (c.bold ? m_monoBold : m_mono) : (c.bold ? m_bold : m_font);
            int w = measured(f, c.text);
            // The two lines lie over each other, so the wider one counts: 80 above and 95 below
            // need 95.
            if (!c.subtitle.isEmpty())
                w = std::max(w, measured(c.monoSubtitle ? m_smallMono : m_small, c.subtitle));
            // A pill stands beside the text, so its width is added: a text of 80 and pill words of
            // 20 give 80 + 20 + 12 + 6 = 118 before the padding.
            if (!c.pill.isEmpty())
                w += measured(m_pillFont, c.pill) + 2 * kPillPadX + kPillGap;
            return w + padded;
        }
        case CellKind::Avatar: {
            const int size = c.avatarPx > 0 ? c.avatarPx : DocTable::kAvatarSize;
            const int tag = c.tag ? TintedPill::sizeFor(*c.tag).width() + kPillGap : 0;
            return size + 10 + measured(m_bold, c.text) + tag + padded;
        }
        case CellKind::Badge:
            // A chip's size comes from the code that paints it, so the few extra pixels for text
            // rounding are not added.
            return BadgeChip::sizeFor(c.text, m_table->badgeFontPx()).width() + 2 * padX;
        case CellKind::Pill:
            return (c.look ? TintedPill::sizeFor(*c.look).width() : 0) + 2 * padX;
        case CellKind::Swatch:
            return DocTable::kSwatchSize + 2 * padX;
        case CellKind::Icons: {
            const int count = int(c.icons.size());
            // The reduced padding repeats the one in iconRectIn; with the full padding, columns of
            // icons would be wider than they need to be.
            return count * RowIconButton::kSize + std::max(0, count - 1) * m_table->iconGap() + 2 * std::max(0, padX - 6);
        }
        }
        return padded;
    }

    // The width a cell folded under another one needs, as that cell's grey second line.
    int foldedWidth(const DocCell& c, int padX) const
    {
        // The folded text is measured in the small font that paintTitled uses for the second line,
        // not in the cell's usual one.
        return measured(c.kind == CellKind::Mono ? m_smallMono : m_small, c.text) + 2 * padX + 4;
    }

    // A text's width in font, as theme::textWidth gives it, with the font's metrics made once:
    // measuring a thousand rows should not build a thousand metrics objects.
    int measured(const QFont& font, const QString& text) const
    {
        // Rounds up, since a width even a fraction too small would cut the last letter.
        return text.isEmpty() ? 0 : qCeil(metricsOf(font).horizontalAdvance(text));
    }

    // A status repeats down a column: its chip is measured once.
    QSize badgeSize(const QString& text, int fontPx) const
    {
        // The cached sizes hold for one font size only, so a different size empties the cache
        // first.
        if (fontPx != m_badgePx) {
            m_badgeSizes.clear();
            m_badgePx = fontPx;
        }
        auto it = m_badgeSizes.find(text);
        if (it == m_badgeSizes.end()) {
            // Keeps the cache bounded when a column holds many different labels: past 256 entries
            // it starts again from empty.
            if (m_badgeSizes.size() > 256)
                m_badgeSizes.clear();
            it = m_badgeSizes.insert(text, BadgeChip::sizeFor(text, fontPx));
        }
        return *it;
    }

    // The metrics are kept by the font's address, so callers must pass font members of this
    // delegate that no longer change. A temporary font's address could be reused by another font
    // and return the wrong metrics. References stay valid as the map grows.
    const QFontMetricsF& metricsOf(const QFont& font) const
    {
        auto it = m_metrics.find(&font);
        if (it == m_metrics.end())
            it = m_metrics.emplace(&font, QFontMetricsF(font)).first;
        return it->second;
    }

    // The cell's whole text when painting it in rect cuts it, else an empty text.
    QString cutText(const QRect& r, const QModelIndex& index) const
    {
        const DocCell c = m_model->shownCell(index.row(), index.column());
        const int padX = m_table->padX();
        // The same rectangle as paint's inner one, so both judge a text by the same width.
        const QRect inner = r.adjusted(padX, 0, -padX, -1);
        const auto cut = [](const QFont& f, const QString& text, int width) {
            return !text.isEmpty() && theme::fitText(f, text, std::max(0, width)) != text;
        };
        switch (c.kind) {
        case CellKind::Text:
        case CellKind::Mono: {
            const QFont& f = c.kind == CellKind::Mono ? (c.bold ? m_monoBold : m_mono) : (c.bold ? m_bold : m_font);
            if (!c.subtitle.isEmpty()) {
                const QFont& under = c.monoSubtitle ? m_smallMono : m_small;
                // If either line is cut the tooltip gives both, as one alone might not make sense.
                return cut(f, c.text, inner.width()) || cut(under, c.subtitle, inner.width())
                           ? c.text + QLatin1Char('\n') + c.subtitle
                           : QString();
            }
            if (!c.pill.isEmpty()) {
                const int pillW = theme::textWidth(m_pillFont, c.pill) + 2 * kPillPadX;
                // The pill keeps its room when painted, so only the text is checked, against what
                // the pill and the gap leave over.
                return cut(f, c.text, inner.width() - pillW - kPillGap) ? c.text : QString();
            }
            if (c.maxLines > 1)
                return {};
            // The added padX - 4 is the open-side padding that paint lets a left- or right-aligned
            // text use; without it a text drawn whole there would get a needless tooltip.
            return cut(f, c.text, inner.width() + padX - 4) ? c.text : QString();
        }
        case CellKind::Avatar: {
            const int size = c.avatarPx > 0 ? c.avatarPx : DocTable::kAvatarSize;
            const int tagW = c.tag ? TintedPill::sizeFor(*c.tag).width() + kPillGap : 0;
            return cut(m_bold, c.text, inner.width() - size - 10 - tagW) ? c.text : QString();
        }
        default:
            return {};
        }
    }

    // How far the tint of a row has come in: the row under the pointer rises to 1 as the
    // fade runs, the row it left falls from where it was to 0.
    qreal hoverLevel(int row) const
    {
        // The current row is tested before the left one, so a row that is both follows the rising
        // fade.
        if (row == m_hoverRow)
            return m_fade;
        // The fall starts from the level the row had reached: left at 0.6, it stands at 0.45 when
        // the new fade is at 0.25. Starting from 1 would make a row crossed quickly flash.
        if (row == m_leftRow)
            return m_leftFrom * (1 - m_fade);
        return 0;
    }

    // One icon of an actions cell: its row, column and place in the cell.
    struct IconKey {
        // All three at -1 mean no icon, and the defaulted comparison treats two such keys as
        // equal.
        int row = -1, column = -1, icon = -1;
        bool operator==(const IconKey&) const = default;
    };
    // As hoverLevel, for the icon under the pointer and the one it left.
    qreal iconLevel(const IconKey& key) const
    {
        if (key == m_iconHover)
            return m_iconFade;
        if (key == m_iconLeft)
            return m_iconLeftFrom * (1 - m_iconFade);
        return 0;
    }

    // The last pointer position in viewport coordinates; (-1, -1) stands for outside, where no
    // cell is found.
    QPoint m_hover{-1, -1};
    IconKey m_iconHover;
    IconKey m_iconLeft;
    qreal m_iconLeftFrom = 0;
    qreal m_iconFade = 1;
    // Either row can be -1 for none. They are plain row numbers and do not follow the model, so
    // code that uses them has to check them against the current row count.
    int m_hoverRow = -1;
    int m_leftRow = -1;
    qreal m_leftFrom = 0;
    // One fade drives both rows: the hovered one rises with it while the left one falls. 1 means
    // that nothing is moving.
    qreal m_fade = 1;

private:
    // Two lines centred together: the text above, the subtitle in small grey below.
    void paintTitled(QPainter* p, const QRect& inner, Qt::Alignment align, const QFont& f, const DocCell& c) const
    {
        const int top = QFontMetrics(f).height();
        const QFont& under = c.monoSubtitle ? m_smallMono : m_small;
        const int bottom = QFontMetrics(under).height();
        // Centres both lines and the 2-pixel gap as one block: in a height of 47 with lines of 16
        // and 13, the first starts at 8 and the second at 26.
        const int y = inner.top() + (inner.height() - top - bottom - 2) / 2;
        const QRect first(inner.left(), y, inner.width(), top);
        const QRect second(inner.left(), y + top + 2, inner.width(), bottom);
        p->drawText(first, int(align | Qt::AlignVCenter), theme::fitText(f, c.text, inner.width()));
        // The second line needs its own font and pen, set only after the first is drawn, since
        // paint prepared the painter for the first.
        p->setFont(under);
        p->setPen(theme::textMuted);
        p->drawText(second, int(align | Qt::AlignVCenter), theme::fitText(under, c.subtitle, inner.width()));
    }

    // Up to maxLines lines, wrapped at word breaks and at the text's own line breaks, centred
    // together; the last line takes the rest of the text, cut with an ellipsis.
    void paintWrapped(QPainter* p, const QRect& inner, Qt::Alignment align, const QFont& f, const DocCell& c) const
    {
        const QFontMetrics fm(f);
        QStringList lines;
        QString rest = c.text;
        while (!rest.isEmpty() && int(lines.size()) < c.maxLines) {
            // The last allowed line gets everything left. Line breaks in it become spaces, so text
            // beyond them still appears until the ellipsis.
            if (int(lines.size()) == c.maxLines - 1) {
                lines << fm.elidedText(QString(rest).replace(QLatin1Char('\n'), QLatin1Char(' ')), Qt::ElideRight, inner.width());
                break;
            }
            const int nl = rest.indexOf(QLatin1Char('\n'));
            QString first = nl >= 0 ? rest.left(nl) : rest;
            int cut = int(first.size());
            // Shortens the line until it fits, going back to the previous space each time, or by
            // one character when no space is left. In "alpha beta gamma", if the whole is too wide
            // but "alpha beta" fits, cut goes from 16 to 10.
            while (cut > 0 && fm.horizontalAdvance(first.left(cut)) > inner.width()) {
                const int space = first.lastIndexOf(QLatin1Char(' '), cut - 1);
                cut = space > 0 ? space : cut - 1;
            }
            // At least one character is taken, so the loop advances even in a cell narrower than a
            // letter. An empty line, from a break at the start, then counts as fully taken and
            // leaves a blank line.
            if (cut <= 0)
                cut = 1;
            lines << first.left(cut);
            // After a cut within the line, trimming drops the space at the break so the next line
            // does not start with it. When the whole line fitted, the text resumes just past its
            // line break.
            rest = cut < int(first.size()) ? rest.mid(cut).trimmed() : (nl >= 0 ? rest.mid(nl + 1) : QString());
        }
        const int h = fm.height();
        // Centres by the lines actually made, so a short text in a cell that allows three lines
        // still sits in the middle.
        int y = inner.top() + (inner.height() - h * int(lines.size())) / 2;
        for (const QString& line : lines) {
            p->drawText(QRect(inner.left(), y, inner.width(), h), int(align | Qt::AlignVCenter), line);
            y += h;
        }
    }

    // The text, cut so the pill still fits, then the pill.
    void paintWithPill(QPainter* p, const QRect& inner, const QFont& f, const DocCell& c) const
    {
        const int pillW = theme::textWidth(m_pillFont, c.pill) + 2 * kPillPadX;
        const int pillH = QFontMetrics(m_pillFont).height() + 4;
        // The pill is not shortened; in a narrow cell the text gives way, down to a width of 0.
        const QString text = theme::fitText(f, c.text, std::max(0, inner.width() - pillW - kPillGap));
        p->drawText(inner, int(Qt::AlignLeft | Qt::AlignVCenter), text);
        // Placed from the drawn text's width, so the pill follows the words closely. This form
        // starts at the left whatever the column's alignment.
        const int x = inner.left() + theme::textWidth(f, text) + kPillGap;
        const QRect pill(x, inner.top() + (inner.height() - pillH) / 2, pillW, pillH);
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(badgeColors(BadgeVariant::green).background);
        // A radius of half the height turns the short sides into half circles.
        p->drawRoundedRect(QRectF(pill), pillH / 2.0, pillH / 2.0);
        p->setFont(m_pillFont);
        p->setPen(badgeColors(BadgeVariant::green).text);
        p->drawText(pill, Qt::AlignCenter, c.pill);
    }

    static constexpr int kPillPadX = 6;
    static constexpr int kPillGap = 6;
    QFont m_small = theme::font(theme::fontSizeSmall);
    QFont m_smallMono = theme::monoFont(theme::fontSizeSmall);
    QFont m_pillFont = theme::font(11, QFont::DemiBold);
    // The caches are mutable because painting and measuring are const methods, and filling a cache
    // changes only speed, not results.
    mutable std::unordered_map<const QFont*, QFontMetricsF> m_metrics;
    mutable QHash<QString, QSize> m_badgeSizes;
    mutable int m_badgePx = 0;

    const DocTable* m_table;
    const DocTableModel* m_model;
    QFont m_font, m_bold, m_mono, m_monoBold;
};

} // namespace

// Sets up the model, view, header and delegate, then the two fades. The header must be installed
// before it is configured, as the settings below belong to the header object. The delegate is
// fetched back later with a static cast, so the view must keep this delegate type.
DocTable::DocTable(std::vector<DocColumn> columns, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("docTable"));
    setProperty("orvRole", QStringLiteral("card"));
    accessibility::install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_model = new DocTableModel(std::move(columns), this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("docTableView"));
    m_view->setHorizontalHeader(new DocHeader(this, m_view));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new DocCellDelegate(this, m_model));
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    // Without tracking, the viewport would get move events only while a button is held, and
    // hovering would go unnoticed.
    m_view->setMouseTracking(true);
    // The sideways bar starts switched off; fitColumns turns it on when the columns cannot fit.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = m_view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setFixedHeight(kHeaderHeight);
    header->setFont(theme::font(theme::fontSizeSmall, QFont::DemiBold));
    // A scroll area gets its mouse, tooltip and resize events on the viewport, so the filter
    // belongs there and not on the view.
    m_view->viewport()->installEventFilter(this);
    m_hoverFade = new QVariantAnimation(this);
    m_hoverFade->setObjectName(QStringLiteral("rowHoverFade"));
    m_hoverFade->setStartValue(0.0);
    m_hoverFade->setEndValue(1.0);
    m_hoverFade->setDuration(kHoverFadeMs);
    connect(m_hoverFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        auto* delegate = static_cast<DocCellDelegate*>(m_view->itemDelegate());
        delegate->m_fade = value.toReal();
        // Both rows change at every step, one brightening and one fading. updateRow skips -1 and
        // rows that no longer exist.
        for (const int row : {delegate->m_hoverRow, delegate->m_leftRow})
            updateRow(row);
    });
    m_iconFade = new QVariantAnimation(this);
    m_iconFade->setObjectName(QStringLiteral("iconHoverFade"));
    m_iconFade->setStartValue(0.0);
    m_iconFade->setEndValue(1.0);
    m_iconFade->setDuration(RowIconButton::kHoverFadeMs);
    connect(m_iconFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        auto* delegate = static_cast<DocCellDelegate*>(m_view->itemDelegate());
        delegate->m_iconFade = value.toReal();
        // The keys may be empty or point at rows replaced since the pointer was there, so they are
        // checked before iconRect uses them to read the model.
        for (const auto& key : {delegate->m_iconHover, delegate->m_iconLeft})
            if (key.row >= 0 && key.row < m_model->rowCount() && key.column >= 0 &&
                key.column < m_model->columnCount())
                m_view->viewport()->update(iconRect(key.row, key.column, key.icon));
    });
    // The sideways bar comes and goes with the width; a table grown to its rows makes room for it.
    connect(m_view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fitHeight(); });
    layout->addWidget(m_view);
    // The headings alone already ask for some width, so a first measure is made before any rows
    // arrive.
    measureWholeColumns();
    fitColumns();
}

void DocTable::setRows(std::vector<DocRow> rows)
{
    // The new rows must be in place before measuring, and the height comes last because it depends
    // on the row count.
    m_model->setRows(std::move(rows));
    measureWholeColumns();
    // A hidden table whose view has yet to take its size (rows arriving behind a loading state)
    // fits when that size comes; a fit now would share out a width it no longer has.
    if (isVisible() || !m_view->viewport()->testAttribute(Qt::WA_PendingResizeEvent))
        fitColumns();
    fitHeight();
}

void DocTable::setSharedCell(int column, DocCell cell)
{
    m_model->setSharedCell(column, std::move(cell));
    measureWholeColumns();
    fitColumns();
}

int DocTable::rowCount() const { return m_model->rowCount(); }

const DocCell& DocTable::cell(int row, int column) const { return m_model->cell(row, column); }

void DocTable::setFitToRows(bool fit)
{
    m_fitToRows = fit;
    // A table as tall as its rows has nothing to scroll vertically, and a bar would only take
    // width from the columns.
    m_view->setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitHeight();
}

void DocTable::setRowHover(bool on)
{
    m_rowHover = on;
    m_view->viewport()->update();
}

void DocTable::hoverRow(int row)
{
    auto* delegate = static_cast<DocCellDelegate*>(m_view->itemDelegate());
    // Moves within one row end here, so the fade is not restarted at each pixel.
    if (row == delegate->m_hoverRow)
        return;
    delegate->m_leftRow = delegate->m_hoverRow;
    // The level reached so far is saved before m_fade goes back to 0, giving the left row its
    // starting point. Coming from no row there is nothing to fade out.
    delegate->m_leftFrom = delegate->m_hoverRow >= 0 ? delegate->m_fade : 0;
    delegate->m_hoverRow = row;
    // With the tint switched off no animation runs; the fade is set to its end, so switching the
    // tint on later shows the hovered row at full strength.
    if (!m_rowHover) {
        delegate->m_fade = 1;
        return;
    }
    delegate->m_fade = 0;
    // start() does nothing on a running animation, so it is stopped first to begin again from 0.
    m_hoverFade->stop();
    m_hoverFade->start();
}

int DocTable::headingPadX(int column) const
{
    const auto& columns = m_model->columns();
    const int own = column >= 0 && column < int(columns.size()) ? columns[std::size_t(column)].headingPadX : -1;
    // A negative or missing value means the table's padding. The heading's own value is capped by
    // it: 12 stays 12 beside a padding of 16 but becomes 10 beside a padding of 10.
    return own >= 0 ? std::min(own, padX()) : padX();
}

void DocTable::setHeadingLook(const QString& look)
{
    // A style sheet rule can depend on this property, but changing it does not restyle a widget
    // that is already polished.
    m_view->setProperty("headingLook", look);
    // Polished now, so the headings are measured and cut by the font they are drawn in.
    QHeaderView* header = m_view->horizontalHeader();
    header->style()->unpolish(header);
    header->style()->polish(header);
    measureWholeColumns();
    fitColumns();
}

void DocTable::setIconHoverLook(IconHoverLook look)
{
    m_iconHoverLook = look;
    m_view->viewport()->update();
}

// The icon under the pointer fades its tint in while the one it left fades out from where it was.
void DocTable::hoverIcon(int row, int column, int icon)
{
    auto* delegate = static_cast<DocCellDelegate*>(m_view->itemDelegate());
    // Without an icon the row and column are dropped, so moves between places without icons
    // compare equal and start no fade.
    const DocCellDelegate::IconKey key = icon >= 0 ? DocCellDelegate::IconKey{row, column, icon} : DocCellDelegate::IconKey{};
    if (key == delegate->m_iconHover)
        return;
    delegate->m_iconLeft = delegate->m_iconHover;
    delegate->m_iconLeftFrom = delegate->m_iconHover.icon >= 0 ? delegate->m_iconFade : 0;
    delegate->m_iconHover = key;
    delegate->m_iconFade = 0;
    m_iconFade->stop();
    m_iconFade->start();
}

void DocTable::updateRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The first cell supplies the row's top and height; the strip runs across the whole viewport
    // because the tint covers each column.
    const QRect cell = m_view->visualRect(m_model->index(row, 0));
    m_view->viewport()->update(QRect(0, cell.top(), m_view->viewport()->width(), cell.height()));
}

void DocTable::setMinimumContentWidth(int width)
{
    // Becomes the lower bound of the width being shared out. In a viewport narrower than this, the
    // rows scroll sideways instead of shrinking further.
    m_minContentWidth = width;
    fitColumns();
}

void DocTable::setBadgeFontPx(int pixelSize)
{
    m_badgeFontPx = pixelSize;
    m_view->viewport()->update();
}

void DocTable::setIconGap(int gap)
{
    m_iconGap = gap;
    // The gap is part of an actions cell's natural width, so the stored widths are stale until
    // measured again.
    measureWholeColumns();
    fitColumns();
    m_view->viewport()->update();
}

// The rectangle is in viewport coordinates, the same that mouse and tooltip positions use. The row
// and column must be valid, since the column is used unchecked.
QRect DocTable::iconRect(int row, int column, int icon) const
{
    const QModelIndex index = m_model->index(row, column);
    const Qt::Alignment align = m_model->columns()[std::size_t(column)].align;
    return iconRectIn(m_view->visualRect(index), align, int(cell(row, column).icons.size()), icon, padX(), m_iconGap);
}

int DocTable::naturalWidth(int row, int column) const
{
    const auto* delegate = static_cast<const DocCellDelegate*>(m_view->itemDelegate());
    // A column hidden by folding shows as a second line elsewhere, so its need is measured in that
    // small font.
    if (m_view->isColumnHidden(column))
        return delegate->foldedWidth(cell(row, column), padX());
    return delegate->naturalWidth(cell(row, column), padX());
}

int DocTable::shownColumn(int column) const
{
    const int host = m_model->columns()[std::size_t(column)].foldInto;
    // Answers where a column's text is found on screen: in its host while it is folded, otherwise
    // in the column itself.
    return m_view->isColumnHidden(column) && host >= 0 ? host : column;
}

void DocTable::fitHeight()
{
    if (!m_fitToRows) {
        // setFixedHeight sets both limits, so both must be released for the layout to size the
        // table freely again.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // The bar's height counts only when it is allowed and there is something to scroll; otherwise
    // an empty strip would remain under the last row.
    const int sideways = m_view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                                 m_view->horizontalScrollBar()->maximum() > 0
                             ? m_view->horizontalScrollBar()->sizeHint().height()
                             : 0;
    const QMargins edge = layout()->contentsMargins();
    setFixedHeight(kHeaderHeight + rowCount() * kRowHeight + edge.top() + edge.bottom() + 2 + sideways);
}

void DocTable::measureWholeColumns()
{
    // The counter is part of the key that fitColumns compares, so a new measure makes the next fit
    // run even at the same width.
    ++m_measured;
    const auto& columns = m_model->columns();
    const auto* delegate = static_cast<const DocCellDelegate*>(m_view->itemDelegate());
    const QFontMetrics heading(m_view->horizontalHeader()->font());
    for (int look = 0; look < 2; ++look) {
        m_wholePx[look].assign(columns.size(), 0);
        m_foldPx[look].assign(columns.size(), 0);
    }
    // Every width is its content and twice the side padding, so the compact look is measured
    // once, with the roomy one.
    const int saved = 2 * (kCellPadX - kCompactPadX);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // -1 means that no cell asked to be shown whole, which differs from a whole cell that
        // needs little; only then, in a column not marked whole, does the width stay 0.
        int widest = -1;
        int folded = 0;
        // A value repeats down a column (a status, a day): a cell whose width is its text's in
        // one face is measured once per text. Per face: badge, text, bold, mono, bold mono.
        QHash<QString, int> seen[5];
        QHash<QString, int> seenFolded[2]; // as a second line: plain, mono
        bool sharedSeen = false; // the column's shared cell, measured once
        const int rows = rowCount();
        for (int row = 0; row < rows; ++row) {
            // Rows too short for this column all show the same shared or blank cell, so the first
            // of them stands for the rest.
            if (!m_model->hasOwnCell(row, int(i))) {
                if (sharedSeen)
                    continue;
                sharedSeen = true;
            }
            const DocCell& c = cell(row, int(i));
            // One whole cell is enough to count: a single badge in a text column reserves the
            // badge's width, while the plain texts around it can still be cut.
            if (columns[i].whole || c.whole) {
                // A subtitle or a pill adds width that the text alone does not tell, so such cells
                // bypass the cache by text.
                const bool plainText = (c.kind == CellKind::Text || c.kind == CellKind::Mono) && c.subtitle.isEmpty() &&
                                       c.pill.isEmpty();
                int need = 0;
                if (c.kind == CellKind::Badge || plainText) {
                    // The face picks the slot: plain text 1, bold 2, mono 3, bold mono 1 + 1 + 2 =
                    // 4. The same text in two faces has two widths and must not share an entry.
                    QHash<QString, int>& widths =
                        seen[c.kind == CellKind::Badge ? 0 : 1 + (c.bold ? 1 : 0) + (c.kind == CellKind::Mono ? 2 : 0)];
                    auto it = widths.find(c.text);
                    if (it == widths.end())
                        it = widths.insert(c.text, delegate->naturalWidth(c, kCellPadX));
                    need = *it;
                } else {
                    need = delegate->naturalWidth(c, kCellPadX);
                }
                widest = std::max(widest, need);
            }
            if (columns[i].foldInto >= 0) {
                QHash<QString, int>& widths = seenFolded[c.kind == CellKind::Mono ? 1 : 0];
                auto it = widths.find(c.text);
                if (it == widths.end())
                    it = widths.insert(c.text, delegate->foldedWidth(c, kCellPadX));
                folded = std::max(folded, *it);
            }
        }
        // A whole column keeps its heading whole too.
        if (widest >= 0 || columns[i].whole) {
            // Repeats the cap of headingPadX against the roomy padding, because the widths are
            // measured for that look whatever look is current.
            const int pad = columns[i].headingPadX >= 0 ? std::min(columns[i].headingPadX, kCellPadX) : kCellPadX;
            m_wholePx[0][i] = std::max(widest, heading.horizontalAdvance(columns[i].title) + 2 * pad + 8);
            // Stays at least 1 because fitFor reads 0 as a column without whole content. If the
            // roomy padding were 16 and the compact one 10, saved would be 12 and a need of 120
            // would become 108.
            m_wholePx[1][i] = std::max(1, m_wholePx[0][i] - saved);
        }
        m_foldPx[0][i] = folded;
        m_foldPx[1][i] = std::max(0, folded - saved);
    }
}

// Works out least widths for one look without touching the view, so fitColumns can try several and
// apply only the one it settles on. The result also holds the pinned widths, the folds and the
// total that must fit.
DocTable::Fit DocTable::fitFor(bool compact, bool fold) const
{
    const auto& columns = m_model->columns();
    const int look = compact ? 1 : 0;
    Fit fit;
    fit.compact = compact;
    fit.least.assign(columns.size(), 0);
    fit.pinned.assign(columns.size(), 0);
    fit.foldOf.assign(columns.size(), -1);
    // The folds are settled first, since the second loop needs to know each host's guest. When two
    // columns name the same host, the later one wins and the earlier stays visible.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int host = columns[i].foldInto;
        if (fold && host >= 0 && std::size_t(host) < columns.size() && host != int(i))
            fit.foldOf[std::size_t(host)] = int(i);
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool folded = fold && columns[i].foldInto >= 0 && fit.foldOf[std::size_t(columns[i].foldInto)] == int(i);
        if (folded)
            continue; // hidden: its cells show under the column it folds into
        const int whole = i < m_wholePx[look].size() ? m_wholePx[look][i] : 0;
        // A column with whole content needs that width; one without falls back to the short text
        // minimum of the look. The column's own minimum can raise either.
        int least = std::max(columns[i].minPx, whole > 0 ? whole : compact ? kCompactLeastTextPx : kLeastTextPx);
        // The host must also hold its second line: with a need of 60 for itself and 90 for the
        // folded text, its least width is 90.
        if (const int under = fit.foldOf[i]; under >= 0)
            least = std::max(least, m_foldPx[look][std::size_t(under)]);
        fit.least[i] = least;
        // A fixed width is a request that whole content can exceed: 80 asked with 95 needed gives
        // 95. A value of 0 marks the column as one that shares by ratio.
        if (columns[i].fixedPx > 0)
            fit.pinned[i] = std::max(columns[i].fixedPx, whole);
        fit.total += fit.pinned[i] > 0 ? fit.pinned[i] : least;
    }
    return fit;
}

void DocTable::fitColumns()
{
    const auto& columns = m_model->columns();
    const int viewport = m_view->viewport()->width();
    if (viewport <= 0)
        return;
    // Gathers what the result depends on. If nothing has changed since the last fit, the work is
    // skipped, which also cuts off repeated resize events.
    Fitted now{viewport, isVisible(), m_minContentWidth, m_measured, m_view->horizontalHeader()->font()};
    if (m_fitted == now)
        return;
    // Stored before any width is applied, so a nested call set off by the changes below finds the
    // same key and returns.
    m_fitted = std::move(now);
    // Each column has a least width: a whole one what its widest cell needs, a text one a few
    // characters. Fixed columns take their pixels and the others share the rest by their ratios;
    // a share below a column's least width is raised to it and the rest shared again, so the text
    // columns give way first. When even the least widths do not fit, the cells draw closer, then
    // the columns that may fold show as second lines of others; only then do the rows scroll.
    const int room = std::max(viewport, m_minContentWidth);
    Fit fit = fitFor(false, false);
    // The steps run from mild to strong and stop at the first that fits. A table not on screen
    // keeps the roomy look, as its width may not be final yet.
    for (const auto [compact, fold] : {std::pair{true, false}, std::pair{true, true}}) {
        if (fit.total <= room || !isVisible())
            break;
        fit = fitFor(compact, fold);
    }
    // True only when even the compact, folded form is too wide.
    const bool sideways = isVisible() && fit.total > room;
    setCompact(fit.compact);
    for (int i = 0; i < int(columns.size()); ++i) {
        const int host = columns[std::size_t(i)].foldInto;
        // Checks the fold from both ends: the column must name a host, and that host must have
        // accepted this column.
        const bool hidden = host >= 0 && fit.foldOf[std::size_t(host)] == i;
        if (m_view->isColumnHidden(i) != hidden)
            m_view->setColumnHidden(i, hidden);
    }
    // Hiding a column and telling the model belong together; otherwise the column's text would
    // vanish or appear twice.
    m_model->setFolds(fit.foldOf);
    const Qt::ScrollBarPolicy policy =
        sideways || (m_minContentWidth > viewport && isVisible()) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (m_view->horizontalScrollBarPolicy() != policy) {
        m_view->setHorizontalScrollBarPolicy(policy);
        // The bar's policy is part of the height of a table grown to its rows.
        fitHeight();
    }
    // When scrolling, the columns take their full least widths and no more, so the shares below
    // come out at or near their minimum.
    const int width = std::max(room, sideways ? fit.total : 0);
    std::vector<int>& pinned = fit.pinned;
    const std::vector<int>& least = fit.least;
    const auto shown = [&](std::size_t i) { return !m_view->isColumnHidden(int(i)); };
    // Each round either raises at least one column or applies the widths and returns. With n
    // columns at most n rounds can raise, so one more is allowed for applying.
    for (std::size_t round = 0; round <= columns.size(); ++round) {
        double sum = 0;
        int fixed = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!shown(i))
                continue;
            if (pinned[i] > 0)
                fixed += pinned[i];
            else
                sum += columns[i].ratio;
        }
        const int flexible = std::max(0, width - fixed);
        bool raised = false;
        // Take a width of 600, ratios 1, 1, 2 and least widths 180, 100, 100: the shares are 150,
        // 150, 300, so the first is raised to 180. The next round shares 420 as 140 and 280, and
        // both pass.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (shown(i) && pinned[i] == 0 && sum > 0 && columns[i].ratio / sum * flexible < least[i]) {
                pinned[i] = least[i];
                raised = true;
            }
        // A raised column leaves less for the others, so their shares are worked out again before
        // any width is set.
        if (raised)
            continue;
        int used = 0;
        double acc = 0;
        for (int i = 0; i < int(columns.size()); ++i) {
            const DocColumn& c = columns[std::size_t(i)];
            if (!shown(std::size_t(i)))
                continue;
            if (pinned[std::size_t(i)] > 0) {
                m_view->setColumnWidth(i, pinned[std::size_t(i)]);
                continue;
            }
            // If the remaining ratios add up to 0 there is nothing to divide by, and such columns
            // keep the width they have.
            if (sum <= 0)
                continue;
            acc += c.ratio;
            // Rounds the running edge, not each width, so errors do not add up: 100 pixels over
            // three equal ratios give edges 33, 67, 100 and widths 33, 34, 33.
            const int edge = int(std::lround(acc / sum * flexible));
            m_view->setColumnWidth(i, edge - used);
            used = edge;
        }
        // The titles are cut to the final column widths, so this must follow the loop that sets
        // them.
        elideHeadings(fit.foldOf);
        return;
    }
}

void DocTable::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // The headings draw closer with the cells.
    m_view->setProperty("cellLook", compact ? QStringLiteral("compact") : QString());
    // Unpolishing and polishing makes the style read the changed property again.
    m_view->horizontalHeader()->style()->unpolish(m_view->horizontalHeader());
    m_view->horizontalHeader()->style()->polish(m_view->horizontalHeader());
    m_view->viewport()->update();
}

void DocTable::elideHeadings(const std::vector<int>& foldOf)
{
    // The header's style clips a title at the section's padding; cut it there with "…" instead.
    // A column holding another folded under it names both.
    const QFontMetrics heading(m_view->horizontalHeader()->font());
    const auto& columns = m_model->columns();
    std::vector<QString> shown;
    shown.reserve(columns.size());
    for (int i = 0; i < int(columns.size()); ++i) {
        QString title = columns[std::size_t(i)].title;
        // The host's title is joined before cutting, so "Name" with "Number" folded under it is
        // measured and shortened as "Name · Number".
        if (const int under = foldOf[std::size_t(i)]; under >= 0)
            title += QStringLiteral(" · ") + columns[std::size_t(under)].title;
        shown.push_back(heading.elidedText(title, Qt::ElideRight, m_view->columnWidth(i) - 2 * headingPadX(i) - 2));
    }
    m_model->setShownTitles(std::move(shown));
}

void DocTable::setCardCorners(int radius)
{
    m_cardCorners = radius;
    setProperty("orvRole", radius > 0 ? QString() : QStringLiteral("card"));
    // The role was changed just above, and the style applies its rules for it only after a new
    // polish.
    style()->unpolish(this);
    style()->polish(this);
    // The card's border is the edge; without one of its own the table needs no room for it.
    const int edge = radius > 0 ? 0 : 1;
    layout()->setContentsMargins(edge, edge, edge, edge);
    if (radius <= 0)
        clearMask();
    else
        updateCorners();
}

void DocTable::updateCorners()
{
    if (m_cardCorners <= 0)
        return;
    // Builds the rounded outline at the current size and clips the table with its children to it.
    // The mask does not follow the widget, so each resize has to build it again.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_cardCorners, m_cardCorners);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void DocTable::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateCorners();
    // Until the view has its own new size, a fit would share out the width it had before; its
    // resize comes next and fits.
    if (!m_view->testAttribute(Qt::WA_PendingResizeEvent) && !m_view->viewport()->testAttribute(Qt::WA_PendingResizeEvent))
        fitColumns();
}

void DocTable::setRowsClickable(bool clickable) { m_rowsClickable = clickable; }

// Handles the viewport's events ahead of the view. Only clicks that were used and tooltips that
// were shown are consumed; everything else goes on to the view, which still needs it for layout
// and scrolling.
bool DocTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view->viewport())
        return QFrame::eventFilter(watched, event);
    auto* delegate = static_cast<DocCellDelegate*>(m_view->itemDelegate());
    const auto iconAt = [this](const QPoint& pos, int* row, int* column) -> int {
        // Returns the icon's place in its cell or -1, and writes the row and column only on a hit;
        // callers set them to -1 beforehand.
        const QModelIndex index = m_view->indexAt(pos);
        if (!index.isValid() || cell(index.row(), index.column()).kind != CellKind::Icons)
            return -1;
        const int count = int(cell(index.row(), index.column()).icons.size());
        for (int i = 0; i < count; ++i) {
            if (iconRect(index.row(), index.column(), i).contains(pos)) {
                *row = index.row();
                *column = index.column();
                return i;
            }
        }
        return -1;
    };
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show: // the sideways bar is only decided for a table on screen
        // The viewport already has its new width when the resize event arrives, so the fit uses
        // the right value.
        fitColumns();
        break;
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        int row = -1, column = -1;
        const int icon = iconAt(pos, &row, &column);
        // Rows show the hand cursor only when clicking them has an effect; icons show it in either
        // case.
        const bool onRow = m_rowsClickable && m_view->indexAt(pos).isValid();
        m_view->viewport()->setCursor(icon >= 0 || onRow ? Qt::PointingHandCursor : Qt::ArrowCursor);
        hoverIcon(row, column, icon);
        if (delegate->m_hover != pos) {
            // The cell under the old position has to be looked up before m_hover is overwritten,
            // or its repaint would be lost.
            const QModelIndex before = m_view->indexAt(delegate->m_hover);
            delegate->m_hover = pos;
            const QModelIndex now = m_view->indexAt(pos);
            hoverRow(now.isValid() ? now.row() : -1);
            // A tinted row repaints whole; otherwise only the cells under the pointer change.
            const auto area = [this](const QModelIndex& i) {
                const QRect cell = m_view->visualRect(i);
                return m_rowHover ? QRect(0, cell.top(), m_view->viewport()->width(), cell.height()) : cell;
            };
            if (before.isValid())
                m_view->viewport()->update(area(before));
            if (now.isValid())
                m_view->viewport()->update(area(now));
        }
        break;
    }
    // No further move event comes once the pointer is gone, so the row and icon are released here
    // and fade out.
    case QEvent::Leave:
        delegate->m_hover = {-1, -1};
        hoverRow(-1);
        hoverIcon(-1, -1, -1);
        m_view->viewport()->update();
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        int row = -1, column = -1;
        const int icon = iconAt(mouse->position().toPoint(), &row, &column);
        // Icons are tried before the row, and the return keeps one click from sending both
        // signals.
        if (icon >= 0) {
            emit iconClicked(row, column, icon);
            return true;
        }
        const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
        if (m_rowsClickable && index.isValid()) {
            emit rowClicked(index.row());
            return true;
        }
        break;
    }
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        int row = -1, column = -1;
        // An icon's name comes first, then the whole text of a cut cell; where neither applies,
        // the tip is hidden.
        const int icon = iconAt(help->pos(), &row, &column);
        if (icon >= 0) {
            QToolTip::showText(help->globalPos(), cell(row, column).icons[std::size_t(icon)].name, m_view);
            return true;
        }
        // A text cut to its column shows whole while the pointer rests on it.
        const QModelIndex index = m_view->indexAt(help->pos());
        // Tests the cut against the cell's current rectangle, so the same text has a tooltip in a
        // narrow column and none in a wide one.
        const QString whole = index.isValid() ? delegate->cutText(m_view->visualRect(index), index) : QString();
        if (!whole.isEmpty()) {
            // Passing the cell's rectangle makes the tip disappear as soon as the pointer leaves
            // that cell.
            QToolTip::showText(help->globalPos(), plainToolTip(whole), m_view, m_view->visualRect(index));
            return true;
        }
        // A tip from a neighbouring cell could otherwise stay up over this one.
        QToolTip::hideText();
        break;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// Lets an owner work out a fixed or minimum column width from a sample text. The font size and
// roomy padding match those of the cells, so a text no wider than the sample fits while the table
// is not compact.
int DocTable::widthFor(const QString& sample, bool bold)
{
    const QFont f = theme::font(theme::fontSizeCaption + 1, bold ? QFont::DemiBold : QFont::Normal);
    // A few pixels over the text, as the painted width can round up.
    return theme::textWidth(f, sample) + 2 * kCellPadX + 4;
}

int DocTable::widthFor(const PillLook& look) { return TintedPill::sizeFor(look).width() + 2 * kCellPadX; }

} // namespace orv

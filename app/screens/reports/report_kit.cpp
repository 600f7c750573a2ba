/*
 * Holds the widgets and helpers from which the report pages are put together. Figure cards sit in
 * a StatGrid that measures them and chooses its number of columns again on a resize. Tables and
 * share lines are painted from data that makes a row's texts on request, so the work follows the
 * rows asked for. For share lines, ShareList owns the data and the geometry, while its model and
 * delegate read both from it. Sizes used for measuring and for painting have to agree throughout.
 */
#include "screens/reports/report_kit.h"

#include "theme/app_theme.h"
#include "widgets/card_box.h"
#include "widgets/doc_table.h"
#include "widgets/elided_text.h"
#include "widgets/labels.h"

#include <QAbstractListModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QTableView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace orv::reports {

namespace {

// The rounded square behind a figure card's icon, in the accent colour at a low alpha.
class IconTile : public QWidget {
public:
    IconTile(Icon icon, const QColor& accent, int box, int iconPx, QWidget* parent)
        : QWidget(parent), m_icon(icon), m_accent(accent), m_iconPx(iconPx)
    {
        setFixedSize(box, box);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor ground = m_accent;
        // An alpha of 30 out of 255 leaves about 12 percent of the accent, so the icon in the full
        // colour stands out on it.
        ground.setAlpha(30);
        p.setBrush(ground);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        icons::paint(p, rect(), m_icon, m_accent, m_iconPx);
    }

private:
    Icon m_icon;
    QColor m_accent;
    int m_iconPx;
};

} // namespace

// A figure on one line at the largest size from its normal one down to its smallest that fits
// the width, cut with an ellipsis only below that.
class FigureText : public QWidget {
public:
    FigureText(const QString& text, int largestPx, int smallestPx, QWidget* parent)
        : QWidget(parent), m_text(text), m_largest(largestPx), m_smallest(smallestPx)
    {
        setAccessibleName(text);
        // The width is left to the layout, since the text adapts to it. The height is taken from
        // the largest font, so a figure that shrinks does not change the height of its card.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(QFontMetrics(fontAt(largestPx)).height() + 2);
    }

    QString text() const { return m_text; }
    int smallestWidth() const { return theme::textWidth(fontAt(m_smallest), m_text); }
    QSize sizeHint() const override { return {theme::textWidth(fontAt(m_largest), m_text), height()}; }
    QSize minimumSizeHint() const override { return {0, height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        int px = m_largest;
        // Steps down one pixel at a time and stops at the first size that fits. A 20 to 15 px
        // figure that fits at 17 is drawn at 17; one still too wide at 15 is left for fitText to
        // cut.
        while (px > m_smallest && theme::textWidth(fontAt(px), m_text) > width())
            --px;
        const QFont f = fontAt(px);
        QPainter p(this);
        p.setPen(theme::onSurface);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(f, m_text, width()));
    }

private:
    static QFont fontAt(int px) { return theme::font(px, QFont::ExtraBold); }

    QString m_text;
    int m_largest;
    int m_smallest;
};

namespace {

QFont spaced(QFont f, qreal spacing)
{
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

} // namespace

// The padding, icon box and spacing chosen here are repeated as numbers in neededWidth. Change
// them in both places, or the grid will pick its columns from a wrong width.
ReportStatCard::ReportStatCard(const QString& label, const QString& value, Icon icon, const QColor& accent, bool compact,
                               QWidget* parent)
    : QWidget(parent), m_compact(compact)
{
    setObjectName(QStringLiteral("reportStatCard"));
    const int pad = compact ? 14 : 18;
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(compact ? 12 : 14);
    row->addWidget(new IconTile(icon, accent, compact ? 38 : 44, compact ? 18 : 20, inner), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_label = new ElidedText(label, theme::font(compact ? 11 : 12, QFont::Medium), theme::textMuted, inner);
    m_label->setObjectName(QStringLiteral("statLabel"));
    m_value = new FigureText(value, compact ? 16 : 20, compact ? 13 : 15, inner);
    m_value->setObjectName(QStringLiteral("statValue"));
    // The tooltip carries the whole value, which matters when the figure is cut even at its
    // smallest size.
    m_value->setToolTip(plainToolTip(value));
    texts->addWidget(m_label);
    texts->addWidget(m_value);
    row->addLayout(texts, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new CardBox(inner, pad));
}

QString ReportStatCard::label() const { return m_label->text(); }
QString ReportStatCard::value() const { return m_value->text(); }

// Adds up the fixed parts and the narrowest acceptable text. For a compact card with a 90 px label
// and a figure 70 px wide at its smallest, the text counts as max(min(90, 60), 70) = 70, giving 30
// + 38 + 12 + 70 + 4 = 154 px plus the shadow room.
int ReportStatCard::neededWidth() const
{
    const int pad = m_compact ? 14 : 18;
    const int box = m_compact ? 38 : 44;
    const int gap = m_compact ? 12 : 14;
    // The label may be cut before the figure is; the figure may shrink to its smallest size.
    const int text = std::max(std::min(m_label->sizeHint().width(), 60), m_value->smallestWidth());
    return 2 * (pad + 1) + CardBox::kShadowRoom + box + gap + text + 4;
}

StatGrid::StatGrid(const std::vector<StatSpec>& cards, bool compact, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("reportStatGrid"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kGap);
    grid->setVerticalSpacing(kGap);
    for (const StatSpec& c : cards) {
        auto* card = new ReportStatCard(c.label, c.value, c.icon, c.accent, compact, this);
        // Ignoring the cards' own width hints lets the column stretches alone divide the row,
        // which keeps the cards equally wide.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_cards.push_back(card);
    }
    // Starts with all cards in one row; resizeEvent corrects this once the real width is known.
    arrange(int(m_cards.size()));
}

// Tries one full row, then half as many columns rounded up, then falls back to one. Four cards
// needing 200 px take 4 * 200 + 3 * 16 = 848 px in one row and 416 px in pairs, so a width of 700
// gives 2 columns and 400 gives 1. The widest card decides for all, because the columns are equal.
// Without cards both candidates are 0 and the answer is 1.
int StatGrid::columnsFor(int width) const
{
    const int n = int(m_cards.size());
    int needed = 0;
    for (const ReportStatCard* c : m_cards)
        needed = std::max(needed, c->neededWidth());
    for (int columns : {n, (n + 1) / 2}) {
        if (columns >= 1 && columns * needed + (columns - 1) * kGap <= width)
            return columns;
    }
    return 1;
}

void StatGrid::arrange(int columns)
{
    // Most steps of a resize keep the same number of columns, and returning here spares the layout
    // a rebuild. It also keeps zero out of the divisions below.
    if (columns == m_columns || columns < 1)
        return;
    m_columns = columns;
    auto* grid = static_cast<QGridLayout*>(layout());
    for (ReportStatCard* c : m_cards)
        grid->removeWidget(c);
    // A grid layout does not forget columns it once had. Going from 4 columns to 2 without this
    // reset would leave two empty columns still claiming half the width.
    for (int i = 0; i < grid->columnCount(); ++i)
        grid->setColumnStretch(i, 0);
    // Fills row by row: with 2 columns, card 3 lands in row 1, column 1.
    for (int i = 0; i < int(m_cards.size()); ++i)
        grid->addWidget(m_cards[std::size_t(i)], i / columns, i % columns);
    for (int i = 0; i < columns; ++i)
        grid->setColumnStretch(i, 1);
}

void StatGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(columnsFor(width()));
}

QWidget* statRow(const std::vector<StatSpec>& cards, bool compact) { return new StatGrid(cards, compact); }

QLabel* sectionTitle(const QString& text)
{
    QLabel* l = plainLabel(text, theme::font(16, QFont::ExtraBold), theme::onSurface);
    l->setObjectName(QStringLiteral("reportSectionTitle"));
    return l;
}

CardBox* plainCard(QWidget* content) { return new CardBox(content, 0); }

TextTable::TextTable(TextTableData data, QWidget* parent)
    : QWidget(parent), m_data(std::move(data)), m_head(spaced(theme::font(10, QFont::Bold), 0.06)),
      m_body(theme::font(theme::fontSizeCaption))
{
    setObjectName(QStringLiteral("reportTable"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The row must exist, but a column beyond the row's texts gives an empty string.
QString TextTable::cellText(int row, int column) const { return m_data.row(std::size_t(row)).value(column); }

// Three rows ask for 40 + 3 * 44 = 172 px. With the fixed vertical policy this is the height the
// table gets, so the rows have their full height without scrolling inside it.
QSize TextTable::sizeHint() const { return {320, kHeaderHeight + rowCount() * kRowHeight}; }
QSize TextTable::minimumSizeHint() const { return {0, sizeHint().height()}; }

// Paints only the rows that meet the exposed rectangle, so scrolling a long table does not make
// the texts of rows out of sight.
void TextTable::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The card's rounded corners cut the band and the last rule.
    QPainterPath shape;
    const qreal r = CardBox::kDefaultRadius - 1;
    shape.addRoundedRect(QRectF(rect()), r, r);
    p.setClipPath(shape);
    // At least one column, so that cellX never divides by zero when there are no headers.
    const int columns = std::max<int>(1, int(m_data.headers.size()));
    // Multiplying before dividing keeps rounding from adding up, and neighbouring cells share
    // their edge: 3 columns in 100 px start at 0, 33 and 66, and the last ends at 100.
    const auto cellX = [&](int c) { return width() * c / columns; };
    const QRect exposed = event->rect();
    if (exposed.top() < kHeaderHeight) {
        p.fillRect(QRect(0, 0, width(), kHeaderHeight), kBand);
        p.fillRect(QRect(0, kHeaderHeight - 1, width(), 1), theme::border);
        p.setFont(m_head);
        p.setPen(kHeadingGrey);
        for (int c = 0; c < int(m_data.headers.size()); ++c) {
            const QRect cell(cellX(c) + kPadX, 0, cellX(c + 1) - cellX(c) - 2 * kPadX, kHeaderHeight - 1);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, theme::fitText(m_head, m_data.headers[c], cell.width()));
        }
    }
    // An exposed strip from y 200 to 300 gives rows (200 - 40) / 44 = 3 to (300 - 40) / 44 = 5.
    // The lower bound covers a strip that starts in the heading band.
    const int first = std::max(0, (exposed.top() - kHeaderHeight) / kRowHeight);
    // With no rows this is at most -1 and the loop does not run.
    const int last = std::min(rowCount() - 1, (exposed.bottom() - kHeaderHeight) / kRowHeight);
    p.setFont(m_body);
    for (int i = first; i <= last; ++i) {
        const int y = kHeaderHeight + i * kRowHeight;
        p.fillRect(QRect(0, y + kRowHeight - 1, width(), 1), theme::border);
        p.setPen(theme::onSurface);
        // The row's texts are made once here and then shared by its cells, rather than made again
        // for each column.
        const QStringList row = m_data.row(std::size_t(i));
        for (int c = 0; c < int(m_data.headers.size()); ++c) {
            const QRect cell(cellX(c) + kPadX, y, cellX(c + 1) - cellX(c) - 2 * kPadX, kRowHeight - 1);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, theme::fitText(m_body, row.value(c), cell.width()));
        }
    }
}

CardBox* tableCard(TextTableData data) { return plainCard(new TextTable(std::move(data))); }

BarLook shareBarLook() { return BarLook{QColor(0xF1, 0xF5, 0xF9), QColor(0x22, 0xC5, 0x5E), kDeepGreen, 8, 4}; }

ProportionBar* shareBar(double fraction)
{
    auto* bar = new ProportionBar(shareBarLook());
    bar->setFraction(fraction);
    return bar;
}

namespace {

// These three fonts serve both the measuring in ShareList and the painting in the delegate. Using
// another font in one of them would make texts overrun their rectangles.
QFont shareNameFont() { return theme::font(theme::fontSizeCaption, QFont::DemiBold); }
QFont shareDetailFont() { return theme::font(theme::fontSizeSmall); }
QFont shareAmountFont() { return theme::font(theme::fontSizeCaption, QFont::Bold); }
constexpr int kShareSpacing = 10;
constexpr int kBarGap = 6;

// The lines' texts, made for the row asked about.
class ShareModel : public QAbstractListModel {
public:
    ShareModel(const ShareLines& lines, QObject* parent) : QAbstractListModel(parent), m_lines(lines) {}

    // A flat list: a valid parent is a line, and lines have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.count); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        // Views ask for many roles per row, and making a line builds all its texts, so roles
        // without an answer are turned away first.
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != ShareList::DetailRole &&
            role != ShareList::AmountRole && role != ShareList::FractionRole)
            return {};
        const ShareLine l = m_lines.line(std::size_t(index.row()));
        switch (role) {
        case Qt::DisplayRole:
            return l.name;
        case Qt::AccessibleTextRole: {
            QStringList parts{l.name, l.detail, l.amount};
            // Empty parts are dropped so that no stray comma is read out: a name "Cash" without
            // detail and an amount "40.00" gives "Cash, 40.00".
            parts.removeAll(QString());
            return parts.join(QStringLiteral(", "));
        }
        case ShareList::DetailRole:
            return l.detail;
        case ShareList::AmountRole:
            return l.amount;
        case ShareList::FractionRole:
            return l.fraction;
        default:
            return {};
        }
    }

private:
    // A reference to the lines owned by the ShareList that creates this model, so the model is of
    // use only together with that list.
    const ShareLines& m_lines;
};

class ShareDelegate : public RowDelegate {
public:
    explicit ShareDelegate(const ShareList* list) : RowDelegate(0, const_cast<ShareList*>(list)), m_list(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ShareLine line = m_list->line(index.row());
        const ShareList::Parts parts = m_list->partsOf(option.rect, line);
        // The view uses one painter for many rows, so the font and pen set here must not leak out.
        p->save();
        p->setFont(shareNameFont());
        p->setPen(theme::onSurface);
        p->drawText(parts.name, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(shareNameFont(), line.name, parts.name.width()));
        p->setFont(shareDetailFont());
        p->setPen(theme::textMuted);
        // Detail and amount are drawn uncut because partsOf gives them exactly their measured
        // width; only the name gives way.
        p->drawText(parts.detail, Qt::AlignVCenter | Qt::AlignLeft, line.detail);
        p->setFont(shareAmountFont());
        p->setPen(theme::onSurface);
        p->drawText(parts.amount, Qt::AlignVCenter | Qt::AlignLeft, line.amount);
        ProportionBar::paint(*p, parts.bar, shareBarLook(), line.fraction);
        p->restore();
    }

    // Returns the full name when it is wider than the space paint gives it, and an empty string
    // when it is shown whole. It goes through the same partsOf as paint, so the two agree on what
    // is cut.
    QString cutText(const QRect& rowRect, const QModelIndex& index, const QPoint&) const override
    {
        const ShareLine line = m_list->line(index.row());
        const ShareList::Parts parts = m_list->partsOf(rowRect, line);
        return theme::textWidth(shareNameFont(), line.name) > parts.name.width() ? line.name : QString();
    }

protected:
    int rowHeight(const QModelIndex&) const override { return m_list->lineHeight(); }

private:
    const ShareList* m_list;
};

} // namespace

ShareList::ShareList(ShareLines lines, QMargins padding, int gapAfter, QWidget* parent)
    : RowListView(parent), m_lines(std::move(lines)), m_padding(padding), m_gapAfter(gapAfter)
{
    setObjectName(QStringLiteral("shareList"));
    setItemDelegate(new ShareDelegate(this));
    // The model must be given the member: the parameter has already been moved from and ends with
    // the constructor.
    setModel(new ShareModel(m_lines, this));
    // Holds because lineHeight depends on the fonts and spacings, not on the line.
    setUniformItemSizes(true);
    // Read-only lines: no hand, no stop for the keyboard, the page does the scrolling.
    unsetCursor();
    setFocusPolicy(Qt::NoFocus);
    setFitToRows(true);
}

// The tallest of the three fonts sets the text height. With 14 px above, none below and a gap of
// 14, a line is the text height plus the bar height plus 14 + 6 + 14 = 34 px.
int ShareList::lineHeight() const
{
    const int text = std::max({QFontMetrics(shareNameFont()).height() + 2, QFontMetrics(shareDetailFont()).height(),
                               QFontMetrics(shareAmountFont()).height()});
    return m_padding.top() + text + kBarGap + shareBarLook().height + m_padding.bottom() + m_gapAfter;
}

// Places detail and amount from the right edge inwards and leaves the rest to the name. With left
// 20, right 480, an amount of 60 px and a detail of 80 px before it, the amount starts at 420, the
// detail at 324, and the name gets 295 px.
ShareList::Parts ShareList::partsOf(const QRect& item, const ShareLine& line) const
{
    Parts parts;
    const int left = item.left() + m_padding.left();
    // QRect's right() is the last pixel inside, so 1 is added to get the edge.
    const int right = item.right() + 1 - m_padding.right();
    const int top = item.top() + m_padding.top();
    // Undoes the sum in lineHeight to get the text height back, so a term added there must be
    // subtracted here too.
    const int text = lineHeight() - m_padding.top() - kBarGap - shareBarLook().height - m_padding.bottom() - m_gapAfter;
    const int detailWidth = theme::textWidth(shareDetailFont(), line.detail);
    const int amountWidth = theme::textWidth(shareAmountFont(), line.amount);
    int x = right;
    // Cuts a rectangle off the right end and moves x past it and the gap. The gap is taken even
    // for an empty text.
    const auto take = [&](int width, int gap) {
        x -= width;
        const QRect r(x, top, width, text);
        x -= gap;
        return r;
    };
    if (line.detailAfterAmount) {
        parts.detail = take(detailWidth, kShareSpacing);
        parts.amount = take(amountWidth, kShareSpacing);
    } else {
        parts.amount = take(amountWidth, kShareSpacing + 6);
        parts.detail = take(detailWidth, kShareSpacing);
    }
    // When detail and amount use up the whole line, the name gets width 0 rather than a negative
    // one.
    parts.name = QRect(left, top, std::max(0, x + 1 - left), text);
    parts.bar = QRect(left, top + text + kBarGap, std::max(0, right - left), shareBarLook().height);
    return parts;
}

QRect ShareList::nameRect(int row) const
{
    return partsOf(visualRect(model()->index(row, 0)), line(row)).name;
}

QRect ShareList::barRect(int row) const { return partsOf(visualRect(model()->index(row, 0)), line(row)).bar; }

int ShareList::fillWidth(int row) const { return ProportionBar::fillWidthFor(barRect(row).width(), line(row).fraction); }

CardBox* shareCard(ShareLines lines, QMargins padding, int gapAfter)
{
    return plainCard(new ShareList(std::move(lines), padding, gapAfter));
}

void useReportHeadings(DocTable* table) { table->setHeadingLook(QStringLiteral("report")); }

// The label and both colours come from stockStatus, so the wording or colour of a status is
// changed there and not here.
PillLook statusBadgeLook(const QString& status)
{
    const StockStatus s = stockStatus(status);
    PillLook look{s.label, s.background, s.text, 5, 10};
    look.weight = QFont::Bold;
    return look.edged(60);
}

} // namespace orv::reports

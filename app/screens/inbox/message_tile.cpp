/*
 * Shows inbox messages as painted tiles in one list view, and draws the tabs that filter them.
 * MessageTiles hands its rows to the TileRows model; TileDelegate reads them back to measure and
 * paint, and an activated tile comes out as messageTapped. tileGeometry is the one source of
 * positions for row height, painting and the cut-text test, so a layout change made there reaches
 * all three. The pager occupies a model row but has no TileRow behind it, so code that goes from a
 * row number to a message must ask isPagerRow first. Selection is a flag in each TileRow.
 */
#include "screens/inbox/message_tile.h"

#include "models/sent_times.h"
#include "screens/inbox/inbox_rules.h"
#include "screens/inbox/message_list.h"
#include "shell/hover_fill.h"
#include "theme/app_theme.h"

#include <QAbstractListModel>
#include <QPainter>

#include <algorithm>

namespace orv::inbox {

namespace {

constexpr int kDotPx = 7;
// The 7 px dot plus 8 px of air. Read tiles keep the column too, so texts start at the same x with
// or without a dot.
constexpr int kDotColumn = 15;
constexpr int kPadX = 14;
constexpr int kPadY = 12;
constexpr int kRule = 1;
const QColor kTimeGrey{0x9C, 0xA3, 0xAF};

// A message without a read time counts as unread; this drives the dot, the heavier fonts and the
// ground.
bool isUnread(const ApiMessage& m) { return !m.readAt.has_value(); }
QFont senderFont(bool unread) { return theme::font(13, unread ? QFont::Bold : QFont::DemiBold); }
QFont subjectFont(bool unread) { return theme::font(12, unread ? QFont::DemiBold : QFont::Normal); }
QFont timeFont() { return theme::font(11); }

// Where a tile's parts go inside its rectangle (below the rule over it).
struct TileGeometry {
    QRectF dot;
    QRect sender;
    QRect time;
    QRect subject;
    QRect topic;
};

// Works from the right edge inwards: the time takes its full text width and the sender gets what
// is left, less an 8 px gap. For a tile from x = 0 to 319 and a 40 px time, inner.right() is 305,
// the time starts at 266, the texts start at 29 and the sender is 229 px wide. QRect::right() and
// bottom() name the last pixel inside, hence the + 1 corrections.
TileGeometry tileGeometry(const QRect& tile, const TileRow& row)
{
    TileGeometry g;
    const bool unread = isUnread(row.message);
    const QRect inner = tile.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    // In line with the middle of the sender's line.
    g.dot = QRectF(inner.left(), inner.top() + (kDotPx + 12 - kDotPx) / 2.0, kDotPx, kDotPx);
    const int left = inner.left() + kDotColumn;
    const int senderHeight = QFontMetrics(senderFont(unread)).height() + 2;
    const int timeHeight = QFontMetrics(timeFont()).height();
    // The taller of sender and time sets the first line's height, and each is centred in it, so
    // neither can run into the subject 3 px below.
    const int firstHeight = std::max(senderHeight, timeHeight);
    const int timeWidth = theme::textWidth(timeFont(), row.time);
    g.time = QRect(inner.right() - timeWidth + 1, inner.top() + (firstHeight - timeHeight) / 2, timeWidth, timeHeight);
    // On a very narrow tile the width stops at 0 instead of going negative.
    g.sender = QRect(left, inner.top() + (firstHeight - senderHeight) / 2, std::max(0, g.time.left() - 8 - left), senderHeight);
    const int subjectHeight = QFontMetrics(subjectFont(unread)).height() + 2;
    g.subject = QRect(left, inner.top() + firstHeight + 3, std::max(0, inner.right() + 1 - left), subjectHeight);
    // Without a topic g.topic stays a default, empty rectangle; tileHeight relies on that to end
    // the tile at the subject.
    if (row.message.topic) {
        const QSize pill = TintedPill::sizeFor(topicBadgeLook(*row.message.topic));
        g.topic = QRect(QPoint(left, g.subject.bottom() + 1 + 6), pill);
    }
    return g;
}

// Lays the row out in a roomy dummy rectangle at the origin and reads off where the last part
// ends. The width there is irrelevant, since every line is a single one and never wraps. The
// measured bottom already contains the upper padding, so it is taken off before both paddings are
// added; the smallest result is 19 + 24 = 43 px.
int tileHeight(const TileRow& row)
{
    const TileGeometry g = tileGeometry(QRect(0, 0, 1000, 1000), row);
    const int bottom = (g.topic.isEmpty() ? g.subject : g.topic).bottom() + 1;
    return std::max(kDotPx + 12, bottom - kPadY) + 2 * kPadY;
}

} // namespace

class TileRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces everything at once, the selected flags included, so the caller's rows must already
    // carry the current selection. The reset also makes the view drop its index widgets, which is
    // why the pager is set anew after this call.
    void setRows(std::vector<TileRow> rows, bool pagerRow)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_pagerRow = pagerRow;
        endResetModel();
    }
    // Announces just the rows whose flag flips, normally the old and the new selection, so the
    // view keeps its scroll position and its pager. An empty id, or one that is not on this page,
    // clears the selection.
    void setSelectedId(const std::optional<QString>& id)
    {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const bool selected = id && *id == m_rows[i].message.id;
            if (selected != m_rows[i].selected) {
                m_rows[i].selected = selected;
                emit dataChanged(index(int(i)), index(int(i)));
            }
        }
    }
    const std::vector<TileRow>& rows() const { return m_rows; }
    // The pager comes directly after the last message: with 20 messages it is row 20.
    bool isPagerRow(int row) const { return row >= int(m_rows.size()); }
    // Unchecked access; i must be a message row, not the pager's.
    const TileRow& row(int i) const { return m_rows[std::size_t(i)]; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size()) + (m_pagerRow ? 1 : 0);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The pager row answers every role with nothing, since it has no message to read from.
        if (!index.isValid() || index.row() >= rowCount() || isPagerRow(index.row()))
            return {};
        const TileRow& r = row(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return r.message.subject;
        case Qt::AccessibleTextRole: {
            QStringList parts{r.message.sender, r.message.subject, r.time};
            if (r.message.topic)
                parts << topicBadgeLook(*r.message.topic).label;
            if (isUnread(r.message))
                parts << QStringLiteral("unread");
            // Drops empty parts so that no stray commas are read out: sender "Ann", no subject,
            // "10:42" and unread give "Ann, 10:42, unread".
            parts.removeAll(QString());
            return parts.join(QStringLiteral(", "));
        }
        case MessageTiles::IdRole:
            return r.message.id;
        case MessageTiles::SelectedRole:
            return r.selected;
        case MessageTiles::TimeRole:
            return r.time;
        default:
            return {};
        }
    }

private:
    std::vector<TileRow> m_rows;
    bool m_pagerRow = false;
};

namespace {

class TileDelegate : public RowDelegate {
public:
    TileDelegate(const MessageTiles* list, const TileRows* model)
        : RowDelegate(0, const_cast<MessageTiles*>(list)), m_list(list), m_model(model)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        QRect r = option.rect;
        // The rule belongs to the lower of two tiles, so the first row has none. rowHeight and
        // cutText make the same distinction and must stay in step with this.
        if (index.row() > 0) {
            p->fillRect(QRect(r.left(), r.top(), r.width(), kRule), MessageList::kRule);
            r.setTop(r.top() + kRule);
        }
        if (m_model->isPagerRow(index.row())) {
            p->restore();
            return; // the pager stands there
        }
        const TileRow& row = m_model->row(index.row());
        // The row with keyboard focus gets the same ground as a hovered one.
        const bool hovered = (option.state & QStyle::State_MouseOver) || isFocusRow(option);
        p->fillRect(r, MessageTiles::groundOf(row, hovered));
        const bool unread = isUnread(row.message);
        const TileGeometry g = tileGeometry(r, row);
        if (unread) {
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(Qt::NoPen);
            p->setBrush(theme::primary);
            p->drawEllipse(g.dot);
        }
        p->setPen(theme::onSurface);
        p->setFont(senderFont(unread));
        p->drawText(g.sender, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(senderFont(unread), row.message.sender, g.sender.width()));
        p->setFont(subjectFont(unread));
        p->drawText(g.subject, Qt::AlignVCenter | Qt::AlignLeft,
                    theme::fitText(subjectFont(unread), row.message.subject, g.subject.width()));
        p->setPen(kTimeGrey);
        p->setFont(timeFont());
        p->drawText(g.time, Qt::AlignVCenter | Qt::AlignLeft, row.time);
        if (row.message.topic)
            TintedPill::paint(*p, g.topic, topicBadgeLook(*row.message.topic));
        p->restore();
    }

    // Starts the pager widget below the top pixel, leaving visible the rule that paint() draws
    // there.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect.adjusted(0, kRule, 0, 0));
    }

    // Repeats the geometry and fonts of paint(), so a text is reported exactly when it is wider
    // than its painted space. Sender and subject can both be cut and then stand on two lines; if
    // both fit, the result is empty.
    QString cutText(const QRect& rowRect, const QModelIndex& index, const QPoint&) const override
    {
        if (m_model->isPagerRow(index.row()))
            return {};
        const TileRow& row = m_model->row(index.row());
        QRect r = rowRect;
        if (index.row() > 0)
            r.setTop(r.top() + kRule);
        const TileGeometry g = tileGeometry(r, row);
        const bool unread = isUnread(row.message);
        QStringList cut;
        if (theme::textWidth(senderFont(unread), row.message.sender) > g.sender.width())
            cut << row.message.sender;
        if (theme::textWidth(subjectFont(unread), row.message.subject) > g.subject.width())
            cut << row.message.subject;
        return cut.join(QLatin1Char('\n'));
    }

protected:
    int rowHeight(const QModelIndex& index) const override
    {
        const int rule = index.row() > 0 ? kRule : 0;
        if (m_model->isPagerRow(index.row())) {
            // Between setRows and setIndexWidget the pager row exists without its widget, so its
            // height must cope with null; setIndexWidget then has the row measured again.
            QWidget* pager = m_list->indexWidget(index);
            return rule + (pager ? pager->sizeHint().height() : 0);
        }
        return rule + tileHeight(m_model->row(index.row()));
    }

private:
    const MessageTiles* m_list;
    const TileRows* m_model;
};

} // namespace

// Measuring, painting and the accessible text all take the look from here, so the pill's reserved
// size and its label agree.
PillLook topicBadgeLook(const QString& topic)
{
    const TopicStyle style = topicStyle(topic);
    PillLook look{style.label, style.ground, style.text, 5, 10, QFont::Bold};
    return look.edged(60);
}

MessageTiles::MessageTiles(QWidget* parent) : RowListView(parent), m_model(new TileRows(this))
{
    setObjectName(QStringLiteral("messageTiles"));
    setAccessibleName(QStringLiteral("Messages"));
    setItemDelegate(new TileDelegate(this, m_model));
    setModel(m_model);
    setResizeMode(QListView::Adjust);
    // Activating the pager row is ignored. The signal's reference points into the model's rows, so
    // a slot that calls setTiles must copy the message first.
    connect(this, &RowListView::rowActivated, this, [this](int row) {
        if (row >= 0 && !m_model->isPagerRow(row))
            emit messageTapped(m_model->row(row).message);
    });
}

void MessageTiles::setTiles(std::vector<TileRow> rows, QWidget* pagerItem)
{
    // Counted before the move, which leaves rows unusable; the number is also the pager's row
    // index.
    const int count = int(rows.size());
    m_model->setRows(std::move(rows), pagerItem != nullptr);
    if (pagerItem)
        setIndexWidget(m_model->index(count), pagerItem);
}

void MessageTiles::setSelectedId(const std::optional<QString>& id) { m_model->setSelectedId(id); }

const std::vector<TileRow>& MessageTiles::rows() const { return m_model->rows(); }

// The order decides: a selected tile keeps its ground under the pointer, and an unread one gives
// up its tint while hovered but still shows its dot.
QColor MessageTiles::groundOf(const TileRow& row, bool hovered)
{
    if (row.selected)
        return kSelected;
    if (hovered)
        return kHovered;
    if (isUnread(row.message))
        return kUnread;
    return Qt::white;
}

FilterTab::FilterTab(const QString& label, Callback onTap, QWidget* parent)
    : TapButton(label, Icon::Blank, std::move(onTap), parent), m_fill(new HoverFill(this, [this] { update(); }))
{
    setObjectName(QStringLiteral("inboxFilterTab"));
    setFont(theme::font(12, QFont::DemiBold));
    // The width hint is ignored so that the layout shares out the width whatever the label's
    // length; the height stays fixed at the hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void FilterTab::setSelected(bool selected)
{
    // Setting the same state again leaves the fill alone.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_fill->setTarget(selected ? theme::primary : QColor(Qt::transparent), isVisible());
}

// 8 px on either side of the label and 7 px above and below it.
QSize FilterTab::sizeHint() const { return {theme::textWidth(font(), text()) + 16, QFontMetrics(font()).height() + 14}; }

void FilterTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The ground follows the fill's current colour, while the text colour below switches with
    // m_selected at once.
    p.setBrush(m_fill->current());
    p.drawRoundedRect(QRectF(rect()), 7, 7);
    p.setPen(m_selected ? QColor(Qt::white) : theme::textMuted);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace orv::inbox

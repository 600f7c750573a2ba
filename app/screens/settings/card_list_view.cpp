/*
 * Shows a settings list as cards beside a details pane, inside a state view that switches between
 * loading, failure and content. showCards() hands the rows to the model; the delegate reads them
 * through the index pointers, works out where a card's parts go and paints them. Clicks on a card,
 * the close icon and retry leave as signals. The owner decides what is selected and passes it back
 * through the rows' selected flags and showDetails().
 */
#include "screens/settings/card_list_view.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/row_list_view.h"
#include "widgets/text_button.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orv::settings {

namespace {

constexpr int kColumnRightMargin = 4; // between the cards and the scroll bar
constexpr int kSquare = 40;
constexpr int kChevron = 20;
constexpr int kSpacing = 10;

QFont nameFont() { return theme::font(theme::fontSizeBody, QFont::DemiBold); }
QFont lineFont() { return theme::font(theme::fontSizeSmall); }

// Where a card's parts go in its rectangle: the square at the left, the chevron and the chip
// at the right, the name and its line in what is left between them.
struct CardGeometry {
    QRect card;
    QRect square;
    QRect chip;
    QRect chevron;
    QRect name;
    QRect line;
};

// Lays out from both edges inward, giving the name whatever is left. Painting and cutText() share
// it, so a name is judged cut against the same width it is drawn in. For a row 400 wide at x = 0
// without a chip, the card ends at 395, the square covers 13 to 52 and the chevron 365 to 384; the
// name then starts at 63 and is 355 - 63 = 292 wide.
CardGeometry cardGeometry(const QRect& rowRect, const QString& chip, bool hasLine)
{
    CardGeometry g;
    g.card = rowRect.adjusted(0, 0, -kColumnRightMargin, 0);
    // The card's 1-pixel edge, then its row margins.
    const QRect inner = g.card.adjusted(13, 13, -11, -13);
    // QRect::center() rounds down, which the + 1 in the lines below makes up for. In a card 80
    // high at y = 0, cy is 39 and the square's top is 39 - 20 + 1 = 20, leaving 20 pixels above
    // and below.
    const int cy = g.card.center().y();
    g.square = QRect(inner.left(), cy - kSquare / 2 + 1, kSquare, kSquare);
    g.chevron = QRect(inner.right() - kChevron + 1, cy - kChevron / 2 + 1, kChevron, kChevron);
    int right = g.chevron.left() - kSpacing;
    if (!chip.isEmpty()) {
        const QSize size = BadgeChip::sizeFor(chip, BadgeChip::kFontPx);
        g.chip = QRect(QPoint(right - size.width(), cy - size.height() / 2 + 1), size);
        right = g.chip.left() - kSpacing;
    }
    // QRect::right() is the last pixel inside the rectangle, so + 1 steps past it before the gap
    // is added.
    const int left = g.square.right() + 1 + kSpacing;
    // A narrow row or a wide chip can leave less than nothing, and the width must not go negative.
    const int width = std::max(0, right - left);
    const int nameHeight = QFontMetrics(nameFont()).height() + 2;
    const int lineHeight = hasLine ? QFontMetrics(lineFont()).height() : 0;
    // Name and line are centred as one block with 2 pixels between them; without a line the name
    // is centred alone.
    const int block = nameHeight + (hasLine ? 2 + lineHeight : 0);
    const int top = cy - block / 2 + 1;
    g.name = QRect(left, top, width, nameHeight);
    if (hasLine)
        g.line = QRect(left, top + nameHeight + 2, width, lineHeight);
    return g;
}

void paintSquare(QPainter& p, const QRect& r, const QString& text, Icon icon, const QColor& ground, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(r), 10, 10);
    // The icon is the fallback for a row without square text.
    if (text.isEmpty()) {
        icons::paint(p, r, icon, ink, 22);
        return;
    }
    const QFont font = theme::font(theme::fontSizeBody, QFont::Bold);
    p.setPen(ink);
    p.setFont(font);
    // The 3 pixels taken off each side match the 6 taken off the fitting width, so the shortened
    // text fits the rectangle it is drawn in.
    p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignCenter, theme::fitText(font, text, r.width() - 6));
}

class SettingsCardDelegate : public RowDelegate {
public:
    explicit SettingsCardDelegate(QObject* parent) : RowDelegate(CardListView::kCardGap, parent) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The pointer is the row's address, put there by SettingsCardModel::index(). The delegate
        // therefore works with that model alone, and a model with another kind of pointer would
        // break this cast.
        const SettingsCardRow& row = *static_cast<const SettingsCardRow*>(index.internalPointer());
        const CardGeometry g = cardGeometry(rowRect(option.rect), row.chip, !row.line.isEmpty());
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Focus wins over selection for the edge. A focused, selected card still shows its
        // selection through the fill.
        const QColor edge = isFocusRow(option) ? theme::primary : row.selected ? theme::selectedEdge : theme::border;
        p->setPen(QPen(edge, 1));
        p->setBrush(row.selected ? theme::selectedFill : theme::surface);
        // The half-pixel inset puts the 1-pixel pen on whole pixels; on the bare rectangle
        // antialiasing would smear it over two.
        p->drawRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), theme::radiusCard, theme::radiusCard);
        paintSquare(*p, g.square, row.squareText, row.squareIcon, row.squareGround, row.squareInk);
        p->setFont(nameFont());
        p->setPen(theme::onSurface);
        p->drawText(g.name, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(nameFont(), row.name, g.name.width()));
        if (!row.line.isEmpty()) {
            p->setFont(lineFont());
            p->setPen(theme::textMuted);
            p->drawText(g.line, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(lineFont(), row.line, g.line.width()));
        }
        if (!row.chip.isEmpty())
            BadgeChip::paint(*p, g.chip, row.chip, row.chipVariant, BadgeChip::kFontPx);
        icons::paint(*p, g.chevron, Icon::ChevronRight, theme::textMuted, kChevron);
        p->restore();
    }

    // Returns the full name when paint() has to shorten it, and an empty string when it fits.
    QString cutText(const QRect& rowRect, const QModelIndex& index, const QPoint&) const override
    {
        const SettingsCardRow& row = *static_cast<const SettingsCardRow*>(index.internalPointer());
        const CardGeometry g = cardGeometry(rowRect, row.chip, !row.line.isEmpty());
        return theme::textWidth(nameFont(), row.name) > g.name.width() ? row.name : QString();
    }

protected:
    int rowHeight(const QModelIndex&) const override { return CardListView::kCardHeight; }
};

} // namespace

// The cards of one list; a refresh with as many records changes the rows in place.
class SettingsCardModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const std::vector<SettingsCardRow>& rows)
    {
        // An equal count fits the vector's present storage, so row addresses held by existing
        // indexes stay good and the view is told of changed data without a reset. Empty lists take
        // the reset path, since index(0) would be invalid for them.
        if (rows.size() == m_rows.size() && !rows.empty()) {
            m_rows = rows;
            emit dataChanged(index(0), index(rowCount() - 1));
            return;
        }
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    // Overridden to carry the row's address for the delegate. The range check comes first, so no
    // address is taken outside the vector. The const is cast away just to store the pointer; the
    // delegate reads it as const again.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || column != 0 || row < 0 || row >= rowCount())
            return {};
        return createIndex(row, 0, const_cast<SettingsCardRow*>(&m_rows[std::size_t(row)]));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const SettingsCardRow& row = m_rows[std::size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return row.name;
        // Joins the parts that are present: name "A", line "B", no chip and selected give "A, B,
        // selected".
        case Qt::AccessibleTextRole: {
            QStringList parts{row.name};
            for (const QString& part : {row.line, row.chip})
                if (!part.isEmpty())
                    parts << part;
            if (row.selected)
                parts << QStringLiteral("selected");
            return parts.join(QStringLiteral(", "));
        }
        case CardListView::IdRole:
            return row.id;
        case CardListView::LineRole:
            return row.line;
        case CardListView::ChipRole:
            return row.chip;
        case CardListView::ChipVariantRole:
            // Stored as a plain int, so a reader of this role has to cast it back to BadgeVariant.
            return int(row.chipVariant);
        case CardListView::SquareTextRole:
            return row.squareText;
        case CardListView::SquareGroundRole:
            return row.squareGround;
        case CardListView::SelectedRole:
            return row.selected;
        default:
            return {};
        }
    }

private:
    std::vector<SettingsCardRow> m_rows;
};

QWidget* detailRow(const QString& caption, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("detailRow"));
    row->setProperty("caption", caption);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    QLabel* head = plainLabel(caption, theme::font(11, QFont::Bold), theme::primary, row);
    head->setObjectName(QStringLiteral("detailCaption"));
    column->addWidget(head);
    QLabel* shown = plainLabel(value, theme::font(theme::fontSizeBody, QFont::Medium), theme::onSurface, row);
    shown->setObjectName(QStringLiteral("detailValue"));
    // The pane has a fixed width, so a long value has to grow downwards.
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(shown);
    return row;
}

CardListView::CardListView(const QString& title, const QString& line, QWidget* parent) : QWidget(parent)
{
    // Created without a parent; it is handed to the ListStateView at the end of the constructor,
    // once filled.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("cardListContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(4);
    QLabel* heading = plainLabel(title, theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, content);
    heading->setObjectName(QStringLiteral("listTitle"));
    column->addWidget(heading);
    QLabel* sub = plainLabel(line, theme::font(theme::fontSizeCaption), theme::textMuted, content);
    sub->setObjectName(QStringLiteral("listLine"));
    sub->setWordWrap(true);
    column->addWidget(sub);
    column->addSpacing(16);

    m_empty = plainLabel(QString(), theme::font(theme::fontSizeBody), theme::textMuted, content);
    m_empty->setObjectName(QStringLiteral("listEmptySentence"));
    m_empty->hide();
    column->addWidget(m_empty);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_list = new RowListView(content);
    m_list->setObjectName(QStringLiteral("cardList"));
    m_list->setAccessibleName(title);
    // Holds because the delegate gives every card the same height; cards of differing heights
    // would need this off.
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new SettingsCardDelegate(m_list));
    m_model = new SettingsCardModel(m_list);
    m_list->setModel(m_model);
    // Passes on the row number alone. The owner looks the record up in its own copy of the list,
    // which must be in the order given to showCards().
    connect(m_list, &RowListView::rowActivated, this, &CardListView::cardActivated);
    row->addWidget(m_list, 1);

    m_details = new QFrame(content);
    m_details->setObjectName(QStringLiteral("detailsPane"));
    m_details->setProperty("orvRole", QStringLiteral("card"));
    m_details->setFixedWidth(kDetailsWidth);
    auto* pane = new QVBoxLayout(m_details);
    pane->setContentsMargins(20, 16, 12, 20);
    pane->setSpacing(16);
    auto* head = new QHBoxLayout;
    head->addWidget(plainLabel(QStringLiteral("Details"), theme::font(theme::fontSizeBody, QFont::Bold), theme::onSurface,
                               m_details));
    head->addStretch(1);
    // Closing just emits the signal. The pane disappears when the owner answers with showDetails()
    // and no rows.
    auto* close = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Close details"),
                                    [this] { emit detailsClosed(); }, m_details);
    close->setObjectName(QStringLiteral("detailsClose"));
    head->addWidget(close);
    pane->addLayout(head);
    m_detailRows = new QVBoxLayout;
    m_detailRows->setSpacing(14);
    pane->addLayout(m_detailRows);
    // Takes up the spare height, so that a few rows stay at the top of the pane.
    pane->addStretch(1);
    m_details->hide();
    row->addWidget(m_details, 0);
    column->addLayout(row, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_states = new ListStateView(content, this);
    m_states->setFailureIcon(Icon::CloudOff);
    outer->addWidget(m_states);
    connect(m_states, &ListStateView::retryRequested, this, &CardListView::retryRequested);
}

void CardListView::showLoading() { m_states->showLoading(); }

void CardListView::showError(const QString& text) { m_states->showError(text); }

// takeAt() hands over the layout item but not its widget, so the two are disposed of separately.
// Suits a column that holds widgets directly; widgets in a nested layout would be left behind.
void CardListView::clearColumn(QVBoxLayout* column)
{
    while (column->count() > 0) {
        QLayoutItem* item = column->takeAt(0);
        if (QWidget* w = item->widget()) {
            // Later, not now: the close icon may be in the middle of handling its own click.
            w->hide();
            // Until the deferred deletion runs, the old row is still a child of the pane. Without
            // its name, a lookup of detail rows by object name finds the new ones.
            w->setObjectName({});
            w->deleteLater();
        }
        delete item;
    }
}

// An empty list counts as content, not as a state of its own: the title stays and the sentence
// appears below it.
void CardListView::showCards(const std::vector<SettingsCardRow>& cards, const QString& emptySentence)
{
    m_model->setRows(cards);
    m_empty->setText(emptySentence);
    m_empty->setVisible(cards.empty());
    m_states->showContent();
}

// Rebuilds the rows from nothing on each call. An empty vector both clears and hides the pane,
// which is how a selection is ended.
void CardListView::showDetails(const std::vector<DetailRow>& rows)
{
    clearColumn(m_detailRows);
    for (const DetailRow& r : rows)
        m_detailRows->addWidget(detailRow(r.caption, r.value, m_details));
    m_details->setVisible(!rows.empty());
}

// isHidden() tells whether the label itself was hidden. isVisible() would also be false while a
// parent is not on screen, and the sentence would be lost.
QString CardListView::emptySentence() const { return m_empty->isHidden() ? QString() : m_empty->text(); }

} // namespace orv::settings

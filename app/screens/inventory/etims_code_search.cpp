/*
 * A debounced field drives a query, and the query's codes fill a list box under it. Typing ends in
 * setQuery(), which subscribes to the codes for that text; refresh() copies what the query holds
 * into m_results, and fillBox() rebuilds the rows from m_results and m_picked. A row in the box
 * therefore has the same index as its code in m_results, which pickRow() relies on. Text set by
 * the code itself goes in silently, because a normal text change would clear the pick.
 */
#include "screens/inventory/etims_code_search.h"

#include "providers/app_state.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/debounced_search_field.h"
#include "widgets/labels.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace orv::inventory {

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kPickedRole = Qt::UserRole + 1;
constexpr int kPadX = 12;
constexpr int kCheckPx = 18;

// One line per code, a thin line between rows; the picked code green and semi-bold with a check.
class CodeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // fillBox() multiplies the same constant to size the box, so the drawn rows and the box's
        // height agree.
        return {0, EtimsCodeSearch::kRowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        const QRect r = option.rect;
        const bool picked = index.data(kPickedRole).toBool();
        const bool hovered = option.state & QStyle::State_MouseOver;
        // The keyboard's row is marked only while the list has the focus; otherwise a selected row
        // looks like the others.
        const bool current = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Selected);
        if (picked)
            p->fillRect(r, theme::selectedFill);
        else if (hovered || current)
            p->fillRect(r, theme::hoverFill);
        if (index.row() + 1 < index.model()->rowCount()) {
            p->setPen(theme::border);
            p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        // With a row from 0 to 299, right starts at 287. A check then covers 270 to 287 and moves
        // right to 261, leaving 249 pixels for the text from 12; without a check the text gets
        // 275.
        int right = r.right() - kPadX;
        if (picked) {
            icons::paint(*p, QRect(right - kCheckPx + 1, r.center().y() - kCheckPx / 2, kCheckPx, kCheckPx),
                         Icon::CheckCircle, theme::primary, kCheckPx);
            right -= kCheckPx + 8;
        }
        const QFont font = theme::font(theme::fontSizeCaption, picked ? QFont::DemiBold : QFont::Normal);
        p->setFont(font);
        p->setPen(picked ? theme::primary : theme::onSurface);
        // A very narrow row would give a negative width, so it stops at zero.
        const QRect text(r.left() + kPadX, r.top(), std::max(0, right - r.left() - kPadX), r.height());
        p->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                    QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
        p->restore();
    }
};

} // namespace

EtimsCodeSearch::EtimsCodeSearch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("etimsCodeSearch"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_field = new DebouncedSearchField(kDelayMs, QStringLiteral("Search eTIMS code\u2026"), this);
    m_field->setObjectName(QStringLiteral("etimsSearchField"));
    AppTheme::setFieldLook(m_field, FieldLook::Inline);
    column->addWidget(m_field);
    // Any edit by the user clears the pick at once; the filled-in label of a pick is set silently.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        // Without a pick there is nothing to clear, so ordinary typing emits no pickChanged.
        if (!m_picked)
            return;
        // Cleared before the signal, so a listener that reads pickedId() already finds none.
        m_picked.reset();
        fillBox();
        emit pickChanged();
    });
    connect(m_field, &DebouncedSearchField::searchRequested, this, [this](const QString& text) { setQuery(text); });

    m_box = new QListWidget(this);
    m_box->setObjectName(QStringLiteral("etimsResults"));
    m_box->setItemDelegate(new CodeRowDelegate(m_box));
    m_box->setMouseTracking(true);
    m_box->setUniformItemSizes(true);
    m_box->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel); // the last row ends at the bottom edge
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->setSelectionMode(QAbstractItemView::SingleSelection);
    m_box->setCursor(Qt::PointingHandCursor);
    m_box->hide();
    column->addWidget(m_box);
    connect(m_box, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pickRow(m_box->row(item)); });
    // Activation brings in the keyboard, such as Return on the current row.
    connect(m_box, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { pickRow(m_box->row(item)); });

    m_searching = plainLabel(QStringLiteral("Searching\u2026"), theme::font(theme::fontSizeCaption), theme::textMuted, this);
    m_searching->setObjectName(QStringLiteral("etimsSearching"));
    m_searching->hide();
    column->addWidget(m_searching);

    // Fetches the codes of the empty query at once and gives m_codes its first value, which
    // refresh() dereferences.
    setQuery(QString());
}

EtimsCodeSearch::~EtimsCodeSearch() = default;

// Leaves the query alone: the given text is only displayed, and the rows already fetched are drawn
// again so that the pick gets its check.
void EtimsCodeSearch::start(const std::optional<QString>& pickedId, const QString& text)
{
    m_field->setTextSilently(text);
    m_picked = pickedId;
    fillBox();
}

// isHidden() reports the label's own state, so the answer holds even while the form around it is
// not on screen.
bool EtimsCodeSearch::isSearchingShown() const { return !m_searching->isHidden(); }

bool EtimsCodeSearch::isResultBoxShown() const { return !m_box->isHidden(); }

void EtimsCodeSearch::setQuery(const QString& query)
{
    // The first call passes although both queries are empty, because m_codes is still unset.
    if (m_codes && query == m_query)
        return;
    m_query = query;
    Query<std::vector<ApiEtimsClassificationCode>> codes = appState().etimsClassificationCodesFamily(query);
    // The new query first, so one shared with the old is not dropped in between.
    Subscription next = codes.subscribe([this] { refresh(); });
    m_codes = codes;
    m_subscription = std::move(next);
    // Shows what the query already holds, without waiting for its next change.
    refresh();
}

void EtimsCodeSearch::refresh()
{
    const auto& value = m_codes->get();
    // A failed or loading list is an empty one.
    const auto* codes = value.hasError() ? nullptr : value.valueOrNull();
    m_results = codes ? *codes : std::vector<ApiEtimsClassificationCode>();
    fillBox();
    // The note appears only for a typed query with nothing to show yet; loading the empty query
    // stays silent.
    m_searching->setVisible(m_results.empty() && !m_query.isEmpty() && value.isLoading());
}

void EtimsCodeSearch::fillBox()
{
    // Clearing the list loses the scroll position, so it is kept here and put back at the end,
    // where the scroll bar limits it to the new range.
    const int scrolled = m_box->verticalScrollBar() ? m_box->verticalScrollBar()->value() : 0;
    m_box->clear();
    for (const auto& code : m_results) {
        auto* item = new QListWidgetItem(code.label(), m_box);
        item->setData(kIdRole, code.id);
        item->setData(kPickedRole, m_picked && *m_picked == code.id);
        item->setToolTip(plainToolTip(code.label()));
    }
    const int rows = int(m_results.size());
    // With a frame of 1, three rows give 3 * 38 + 2 = 116 pixels; five would need 192 and are held
    // at 180, where the list scrolls.
    m_box->setFixedHeight(std::min(kMaxBoxHeight, rows * kRowHeight + 2 * m_box->frameWidth()));
    m_box->setVisible(rows > 0);
    m_box->verticalScrollBar()->setValue(scrolled);
}

void EtimsCodeSearch::pickRow(int row)
{
    if (row < 0 || row >= int(m_results.size()))
        return;
    // A copy, because setQuery() below can replace m_results while the code is still in use.
    const ApiEtimsClassificationCode code = m_results[std::size_t(row)];
    m_picked = code.id;
    // Not typing: the pick stays, and the pending search of earlier typing is dropped.
    m_field->setTextSilently(code.label());
    emit pickChanged();
    // A pick made under a typed query goes back to the empty one, which refills the box through
    // refresh(). Under the empty query setQuery() would return early, so the rows are redrawn
    // directly to move the check.
    if (!m_codes || !m_query.isEmpty())
        setQuery(QString());
    else
        fillBox();
}

} // namespace orv::inventory

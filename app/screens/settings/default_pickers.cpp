/*
 * Two modal pickers, for customers and for payment methods, share one list: a row model behind a
 * proxy filter, painted by a delegate. The concrete dialog keeps its records in a vector and
 * builds one row for each in the same order, with the none entry in front, so source row n stands
 * for record n - 1. A query reaches apply(), which refilters by asking the dialog's matches(). A
 * chosen row goes through pick(), which maps it back past the filter to a record number, hands
 * that to picked() for the callback and then closes. The field and the selected card are plain
 * painted widgets that know nothing of the dialogs.
 */
#include "screens/settings/default_pickers.h"

#include "screens/settings/default_settings_rules.h"
#include "theme/app_theme.h"
#include "widgets/accessibility.h"
#include "widgets/debounced_search_field.h"
#include "widgets/initials_avatar.h"
#include "widgets/labels.h"
#include "widgets/row_list_view.h"
#include "widgets/text_button.h"

#include <QAbstractListModel>
#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace orv::settings {

namespace {

// The field's fixed height; the corner radius below serves both the field and the selected card.
constexpr int kFieldHeight = 44;
constexpr int kRadius = 10;

// Sizes that paint(), cutText() and rowHeight() all lay out with, so a change here moves all three
// together.
constexpr int kRowGap = 2;
constexpr int kAvatar = 32;
constexpr int kIcon = 22;
constexpr int kTick = 20;

// A ticked title is set bolder and so runs wider. Whoever measures or cuts a title must ask for
// the font with the row's own tick, or the measured width won't be the painted one.
QFont titleFont(bool ticked) { return theme::font(theme::fontSizeBody, ticked ? QFont::DemiBold : QFont::Medium); }
QFont subtitleFont() { return theme::font(theme::fontSizeCaption); }

using PickerRow = DefaultPickerDialog::Row;

// Declared ahead for the delegate. The reference points into the model's own vector, so it must
// not be kept past the next setRows().
const PickerRow& rowAt(const QModelIndex& index);

// One entry of a picker list: badge or icon, two lines, a tick on the current one; the row
// light grey under the pointer or the keyboard, light green with a green edge when current.
class PickerRowDelegate : public RowDelegate {
public:
    explicit PickerRowDelegate(QObject* parent) : RowDelegate(kRowGap, parent) {}

    // Works from the outside in: the ground first, then the badge or icon pushes left inward, the
    // tick pulls right inward, and the texts get what remains. For a row rectangle 400 wide
    // starting at 0, the inner one runs from 10 to 389; a badge moves left to 54 and a tick moves
    // right to 357, which leaves 304 pixels of text.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const PickerRow& row = rowAt(index);
        const QRect r = rowRect(option.rect);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Lit matters only for a row that isn't ticked: the ticked fill wins over the hover fill
        // below.
        const bool lit = (option.state & QStyle::State_MouseOver) || isFocusRow(option);
        p->setPen(row.ticked ? QPen(theme::selectedEdge, 1) : Qt::NoPen);
        p->setBrush(row.ticked ? theme::selectedFill : (lit ? theme::hoverFill : Qt::transparent));
        // The half-pixel inset puts the one-pixel edge on whole pixels, so antialiasing doesn't
        // smear it over two.
        p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

        const QRect inner = r.adjusted(10, 8, -10, -8);
        // QRect's centre rounds down, hence the + 1 wherever something is centred on cy. For an
        // inner rectangle from y 8 to 45 the centre is 26, and a 32-pixel badge starts at 26 - 16
        // + 1 = 11, with three free pixels above and three below.
        const int cy = inner.center().y();
        int left = inner.left();
        // A row without an icon takes the badge way even if its letter is empty, so the text
        // column stays in line with the other rows.
        if (!row.badge.isEmpty() || row.icon == Icon::Blank) {
            InitialsAvatar::paint(*p, QRect(left, cy - kAvatar / 2 + 1, kAvatar, kAvatar), row.badge, 16);
            left += kAvatar + 12;
        } else {
            icons::paint(*p, QRect(left, cy - kIcon / 2 + 1, kIcon, kIcon), row.icon,
                         row.ticked ? theme::primary : theme::textMuted, kIcon);
            left += kIcon + 12;
        }
        int right = inner.right();
        if (row.ticked) {
            icons::paint(*p, QRect(right - kTick + 1, cy - kTick / 2 + 1, kTick, kTick), Icon::CheckCircle,
                         theme::primary, kTick);
            right -= kTick + 12;
        }
        const auto [title, subtitle] = textRects(left, right, cy, row);
        p->setFont(titleFont(row.ticked));
        p->setPen(row.ticked ? theme::primary : theme::onSurface);
        p->drawText(title, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(titleFont(row.ticked), row.title, title.width()));
        if (!row.subtitle.isEmpty()) {
            p->setFont(subtitleFont());
            p->setPen(theme::textMuted);
            p->drawText(subtitle, Qt::AlignVCenter | Qt::AlignLeft,
                        theme::fitText(subtitleFont(), row.subtitle, subtitle.width()));
        }
        p->restore();
    }

    // Gives the texts that paint() has to shorten, one per line, or an empty string if both fit.
    // It repeats paint()'s arithmetic for left and right, so the margins, the badge test and the
    // tick's space must stay equal in the two methods.
    QString cutText(const QRect& rowRect, const QModelIndex& index, const QPoint&) const override
    {
        const PickerRow& row = rowAt(index);
        const QRect inner = rowRect.adjusted(10, 8, -10, -8);
        const bool avatar = !row.badge.isEmpty() || row.icon == Icon::Blank;
        const int left = inner.left() + (avatar ? kAvatar : kIcon) + 12;
        const int right = inner.right() - (row.ticked ? kTick + 12 : 0);
        const auto [title, subtitle] = textRects(left, right, inner.center().y(), row);
        QStringList cut;
        if (theme::textWidth(titleFont(row.ticked), row.title) > title.width())
            cut << row.title;
        if (!row.subtitle.isEmpty() && theme::textWidth(subtitleFont(), row.subtitle) > subtitle.width())
            cut << row.subtitle;
        return cut.join(QLatin1Char('\n'));
    }

protected:
    // The 16 is the 8-pixel margin above and below that paint() takes off again. With a title 20
    // high and a subtitle 16 high the text needs 20 + 2 + 16 = 38, more than the badge's 32, so
    // the row is 54 high.
    int rowHeight(const QModelIndex& index) const override
    {
        const PickerRow& row = rowAt(index);
        const bool avatar = !row.badge.isEmpty() || row.icon == Icon::Blank;
        return 16 + std::max(avatar ? kAvatar : kIcon, textHeight(row));
    }

private:
    static int textHeight(const PickerRow& row)
    {
        const int title = QFontMetrics(titleFont(row.ticked)).height();
        return row.subtitle.isEmpty() ? title : title + 2 + QFontMetrics(subtitleFont()).height();
    }
    // Places the title and, two pixels under it, the subtitle as one block centred on cy. A row
    // without a subtitle counts only its title in textHeight(), so the title alone is centred; the
    // second rectangle is still returned and the callers skip it. The width stops at 0 when the
    // row is too narrow for its badge and tick.
    static std::pair<QRect, QRect> textRects(int left, int right, int cy, const PickerRow& row)
    {
        const int width = std::max(0, right - left + 1);
        const int titleHeight = QFontMetrics(titleFont(row.ticked)).height();
        const int top = cy - textHeight(row) / 2 + 1;
        const QRect title(left, top, width, titleHeight);
        const QRect subtitle(left, top + titleHeight + 2, width, QFontMetrics(subtitleFont()).height());
        return {title, subtitle};
    }
};

} // namespace

// The rows of a picker, made once when it opens.
class PickerRowModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The reset makes the filter drop its mapping and test the new rows. It is also needed because
    // index() hands out pointers into m_rows, which the move replaces.
    void setRows(std::vector<PickerRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    // Each index carries the address of its row, which rowAt() reads back. The list model's
    // default index() would leave that pointer empty.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || column != 0 || row < 0 || row >= rowCount())
            return {};
        return createIndex(row, 0, const_cast<PickerRow*>(&m_rows[std::size_t(row)]));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const PickerRow& row = m_rows[std::size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return row.title;
        // One sentence for screen readers, as the delegate's tick and second line are only
        // painted: a ticked row reads "title, subtitle, current", and an absent part leaves no
        // stray comma.
        case Qt::AccessibleTextRole: {
            QStringList parts{row.title};
            if (!row.subtitle.isEmpty())
                parts << row.subtitle;
            if (row.ticked)
                parts << QStringLiteral("current");
            return parts.join(QStringLiteral(", "));
        }
        case DefaultPickerDialog::SubtitleRole:
            return row.subtitle;
        case DefaultPickerDialog::TickedRole:
            return row.ticked;
        default:
            return {};
        }
    }

private:
    std::vector<PickerRow> m_rows;
};

namespace {

// Needs a valid index. A proxy's index has an internal pointer of the proxy's own, so it must be
// mapped down to the PickerRowModel before the cast; the loop would also pass through several
// stacked proxies.
const PickerRow& rowAt(const QModelIndex& index)
{
    // Through the filter to the row it shows.
    QModelIndex source = index;
    while (auto* proxy = qobject_cast<const QSortFilterProxyModel*>(source.model()))
        source = proxy->mapToSource(source);
    return *static_cast<const PickerRow*>(source.internalPointer());
}

// Keeps the none entry and the records the dialog says match.
class PickerFilter : public QSortFilterProxyModel {
public:
    PickerFilter(std::function<bool(int)> accepts, QObject* parent)
        : QSortFilterProxyModel(parent), m_accepts(std::move(accepts))
    {
    }
    // Makes the proxy ask filterAcceptsRow() again for its rows, since it can't notice that the
    // query behind m_accepts has changed.
    void refilter() { invalidateRowsFilter(); }

protected:
    // Source row 0 is the none entry and passes whatever the query is. The others are shifted down
    // by one, so m_accepts gets a record number starting at 0.
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override
    {
        return sourceRow == 0 || m_accepts(sourceRow - 1);
    }

private:
    std::function<bool(int)> m_accepts;
};

} // namespace

PickerField::PickerField(const QString& hint, QWidget* parent) : QAbstractButton(parent), m_hint(hint)
{
    setObjectName(QStringLiteral("pickerField"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(hint);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// An empty text brings back the hint, and leaving out the code clears an earlier one. The button's
// own text is kept equal to what paintEvent() shows.
void PickerField::setChoice(const QString& text, const QString& code)
{
    m_text = text;
    m_code = code;
    setText(shownText());
    update();
}

QSize PickerField::sizeHint() const { return {320, kFieldHeight}; }

QSize PickerField::minimumSizeHint() const { return {160, kFieldHeight}; }

void PickerField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hasFocus() ? theme::primary : theme::border, hasFocus() ? 1.5 : 1));
    p.setBrush(theme::fieldFill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);

    const int pad = 14;
    const int chevron = 20;
    // Space for the chevron is taken off first, then that of the code. In a field 320 wide the
    // area runs from 14 to 277 and the chevron starts at 286; a code 60 wide is drawn from 217,
    // and the area then ends at 205.
    QRect area = rect().adjusted(pad, 0, -(pad + chevron + 8), 0);
    icons::paint(p, QRect(width() - pad - chevron, (height() - chevron) / 2, chevron, chevron), Icon::ExpandMore,
                 theme::textMuted, chevron);
    if (!m_code.isEmpty()) {
        p.setFont(theme::font(theme::fontSizeCaption, QFont::DemiBold));
        p.setPen(theme::textMuted);
        const int w = QFontMetrics(p.font()).horizontalAdvance(m_code);
        p.drawText(QRect(area.right() - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight, m_code);
        area.setRight(area.right() - w - 12);
    }
    p.setFont(theme::font(theme::fontSizeBody, showsHint() ? QFont::Normal : QFont::Medium));
    p.setPen(showsHint() ? theme::textMuted : theme::onSurface);
    // Elided only now, when the area has its final width and the painter its final font.
    const QString shown = QFontMetrics(p.font()).elidedText(shownText(), Qt::ElideRight, area.width());
    p.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

SelectedCard::SelectedCard(const QString& title, const QString& subtitle, const QString& note,
                           std::function<void()> onClear, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("selectedCard"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(14, 12, 8, 12);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* head = wrappingLabel(title, theme::font(theme::fontSizeBody, QFont::DemiBold), theme::onSurface, this);
    head->setObjectName(QStringLiteral("selectedCardTitle"));
    texts->addWidget(head);
    // An empty subtitle gets no label at all, so the card closes up instead of keeping a blank
    // line.
    if (!subtitle.isEmpty()) {
        QLabel* sub = wrappingLabel(subtitle, theme::font(theme::fontSizeCaption), theme::textMuted, this);
        sub->setObjectName(QStringLiteral("selectedCardSubtitle"));
        texts->addWidget(sub);
    }
    QLabel* noteLabel = plainLabel(note, theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::primary, this);
    noteLabel->setObjectName(QStringLiteral("selectedCardNote"));
    texts->addWidget(noteLabel);
    line->addLayout(texts, 1);
    m_clear = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Clear"), std::move(onClear), this);
    m_clear->setObjectName(QStringLiteral("selectedCardClear"));
    line->addWidget(m_clear, 0, Qt::AlignTop);
}

void SelectedCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::selectedEdge, 1));
    p.setBrush(theme::selectedFill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

// Runs before the concrete dialog's members exist, so nothing here may call matches() or the other
// pure virtuals. The filter is attached to a model that is still empty and therefore tests no row
// yet; the concrete constructor calls setRows() once its records are in place.
DefaultPickerDialog::DefaultPickerDialog(QWidget* context, const QString& title, QLineEdit* search, int width,
                                         int listMaxHeight)
    : OverlayDialog(context), m_search(search)
{
    setPanelWidth(width);
    QVBoxLayout* column = panelLayout();
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    QLabel* heading = plainLabel(title, theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, panel());
    heading->setObjectName(QStringLiteral("pickerTitle"));
    head->addWidget(heading, 1);
    auto* close = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Close"), [this] { reject(); }, panel());
    close->setObjectName(QStringLiteral("pickerClose"));
    head->addWidget(close);
    column->addLayout(head);

    // The concrete dialog makes the search field without a parent; from here the panel owns it.
    search->setParent(panel());
    search->setObjectName(QStringLiteral("pickerSearch"));
    column->addWidget(search);

    m_model = new PickerRowModel(this);
    // Reads m_applied at the moment of each test, so one filter object serves every query.
    auto* filter = new PickerFilter([this](int record) { return matches(record, m_applied.toLower()); }, this);
    filter->setSourceModel(m_model);
    m_filter = filter;
    m_list = new RowListView(panel());
    m_list->setObjectName(QStringLiteral("pickerList"));
    m_list->setAccessibleName(title);
    m_list->setMaximumHeight(listMaxHeight);
    // The minimum never exceeds the maximum: a limit of 500 or 300 gives 200, a limit of 150 would
    // give 150.
    m_list->setMinimumHeight(std::min(listMaxHeight, 200));
    m_list->setItemDelegate(new PickerRowDelegate(m_list));
    m_list->setModel(m_filter);
    // The list counts the none entry as row 0, whereas pick() calls it -1.
    connect(m_list, &RowListView::rowActivated, this, [this](int row) { pick(row - 1); });
    column->addWidget(m_list, 1);

    m_empty = plainLabel(QString(), theme::font(theme::fontSizeBody), theme::textMuted, panel());
    m_empty->setObjectName(QStringLiteral("pickerEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    column->addWidget(m_empty);
}

// Putting the none entry at the front creates the shift by one that the filter, showMatches() and
// pick() count on.
void DefaultPickerDialog::setRows(Row none, std::vector<Row> records)
{
    records.insert(records.begin(), std::move(none));
    m_model->setRows(std::move(records));
    showMatches();
}

void DefaultPickerDialog::apply(const QString& query)
{
    // Must be stored before refiltering, because the filter's test reads m_applied rather than an
    // argument.
    m_applied = query;
    static_cast<PickerFilter*>(m_filter)->refilter();
    showMatches();
}

void DefaultPickerDialog::showMatches()
{
    // The none entry always passes the filter, so a count of 1 means that no record matched, or
    // that there are no records at all.
    const bool none = m_filter->rowCount() <= 1;
    m_empty->setText(none ? noRows() : QString());
    m_empty->setVisible(none);
}

QStringList DefaultPickerDialog::rowTitles() const
{
    QStringList titles;
    for (int row = 1; row < m_filter->rowCount(); ++row)
        titles << m_filter->index(row, 0).data(Qt::DisplayRole).toString();
    return titles;
}

// Looks at the text as well as the visibility, since the label doesn't count as visible while the
// dialog itself is not shown.
QString DefaultPickerDialog::emptyText() const { return m_empty->isVisible() || !m_empty->text().isEmpty() ? m_empty->text() : QString(); }

// Ignores a dialog already answered and rows outside the filtered list. If only the third of three
// records matches, pick(0) takes filtered row 1, which maps to source row 3 and so to record 2.
// For -1 it takes row 0, which maps back to -1.
void DefaultPickerDialog::pick(int row)
{
    if (isAnswered() || row < -1 || row + 1 >= m_filter->rowCount())
        return;
    // The callback runs before the dialog closes, so it must not count on the dialog being gone.
    picked(m_filter->mapToSource(m_filter->index(row + 1, 0)).row() - 1);
    accept();
}

CustomerPickerDialog* CustomerPickerDialog::open(QWidget* context, std::vector<ApiCustomer> customers,
                                                 std::optional<ApiCustomer> current, Callback onPick)
{
    auto* dialog = new CustomerPickerDialog(context, std::move(customers), std::move(current), std::move(onPick));
    // Qualified because the static open() of this class hides the base's method; the payment
    // dialog does the same.
    dialog->OverlayDialog::open();
    dialog->m_search->setFocus(Qt::OtherFocusReason);
    return dialog;
}

CustomerPickerDialog::CustomerPickerDialog(QWidget* context, std::vector<ApiCustomer> customers,
                                           std::optional<ApiCustomer> current, Callback onPick)
    : DefaultPickerDialog(context, kTitle,
                          new DebouncedSearchField(kDelayMs, QStringLiteral("Search by name, email or phone\u2026")), 440, 500),
      m_customers(std::move(customers)), m_current(std::move(current)), m_onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("customerPickerDialog"));
    panel()->setFixedHeight(500);
    m_clear = m_search->addAction(icons::icon(Icon::Close, theme::textMuted, 18), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("pickerSearchClear"));
    m_clear->setVisible(false);
    // The clear icon acts at once: no pending search survives it.
    connect(m_clear, &QAction::triggered, this, [this] {
        // The text is changed without going through the search signal, so the empty query has to
        // be applied by hand here.
        debouncedField()->setTextSilently(QString());
        apply(QString());
        updateClearIcon();
    });
    connect(debouncedField(), &DebouncedSearchField::searchRequested, this, [this](const QString& text) {
        apply(text);
        updateClearIcon();
    });
    std::vector<Row> records;
    records.reserve(m_customers.size());
    // Ticked by id, not by name, so customers with equal names stay apart. If the current customer
    // is not in the list, nothing is ticked: the none entry is ticked only when there is no
    // current one.
    for (const ApiCustomer& c : m_customers)
        records.push_back(Row{c.name, settings::customerSubtitle(c), InitialsAvatar::letterOf(c.name), Icon::Blank,
                              m_current && m_current->id == c.id});
    setRows(Row{QStringLiteral("Walk-in Customer"), QStringLiteral("No default customer"), QString(), Icon::Person, !m_current},
            std::move(records));
}

// The cast holds because this class's constructor passes a DebouncedSearchField to the base.
DebouncedSearchField* CustomerPickerDialog::debouncedField() const { return static_cast<DebouncedSearchField*>(m_search); }

// Follows the applied query, not the typed text, so the icon appears only after the typing pause
// has passed.
void CustomerPickerDialog::updateClearIcon() { m_clear->setVisible(!m_applied.isEmpty()); }

// The record number indexes m_customers directly, so that vector must keep the order in which the
// rows were built.
bool CustomerPickerDialog::matches(int record, const QString& needle) const
{
    return settings::customerMatches(m_customers[std::size_t(record)], needle);
}

// Hands the callback a copy of the record, or an empty optional for the none entry.
void CustomerPickerDialog::picked(int row)
{
    std::optional<ApiCustomer> chosen;
    if (row >= 0)
        chosen = m_customers[std::size_t(row)];
    if (m_onPick)
        m_onPick(std::move(chosen));
}

PaymentPickerDialog* PaymentPickerDialog::open(QWidget* context, std::vector<ApiPaymentMethod> methods,
                                               std::optional<ApiPaymentMethod> current, Callback onPick)
{
    auto* dialog = new PaymentPickerDialog(context, std::move(methods), std::move(current), std::move(onPick));
    dialog->OverlayDialog::open();
    dialog->m_search->setFocus(Qt::OtherFocusReason);
    return dialog;
}

PaymentPickerDialog::PaymentPickerDialog(QWidget* context, std::vector<ApiPaymentMethod> methods,
                                         std::optional<ApiPaymentMethod> current, Callback onPick)
    : DefaultPickerDialog(context, kTitle, new QLineEdit, 380, 300), m_methods(std::move(methods)),
      m_current(std::move(current)), m_onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("paymentPickerDialog"));
    m_search->setPlaceholderText(QStringLiteral("Search\u2026"));
    m_search->setAccessibleName(m_search->placeholderText());
    accessibility::setDecorative(
        m_search->addAction(icons::icon(Icon::Search, theme::textMuted, 18), QLineEdit::LeadingPosition));
    // Each change of the text filters straight away, also one made by code. No extra clear icon is
    // needed to cancel a waiting search.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { apply(text); });
    std::vector<Row> records;
    records.reserve(m_methods.size());
    // The badge is left empty and the icon set, so the delegate paints the card icon in place of a
    // letter.
    for (const ApiPaymentMethod& m : m_methods)
        records.push_back(Row{m.name, settings::methodCode(m), QString(), Icon::CreditCard, m_current && m_current->id == m.id});
    setRows(Row{QStringLiteral("None"), QString(), QString(), Icon::Remove, !m_current}, std::move(records));
}

bool PaymentPickerDialog::matches(int record, const QString& needle) const
{
    return settings::methodMatches(m_methods[std::size_t(record)], needle);
}

// The same contract as for customers: an empty optional means that the user chose "None".
void PaymentPickerDialog::picked(int row)
{
    std::optional<ApiPaymentMethod> chosen;
    if (row >= 0)
        chosen = m_methods[std::size_t(row)];
    if (m_onPick)
        m_onPick(std::move(chosen));
}

} // namespace orv::settings

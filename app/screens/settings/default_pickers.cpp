#include "screens/settings/default_pickers.h"

#include "screens/settings/default_settings_rules.h"
#include "theme/app_theme.h"
#include "widgets/debounced_search_field.h"
#include "widgets/initials_avatar.h"
#include "widgets/labels.h"
#include "widgets/text_button.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace orv {

namespace {

constexpr int kFieldHeight = 44;
constexpr int kRadius = 10;

// One entry of a picker list: badge or icon, two lines, a tick on the current one.
class PickerRow : public QAbstractButton {
public:
    PickerRow(const DefaultPickerDialog::Row& row, QWidget* parent) : QAbstractButton(parent), m_ticked(row.ticked)
    {
        setObjectName(QStringLiteral("pickerRow"));
        setText(row.title);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(10, 8, 10, 8);
        line->setSpacing(12);
        if (!row.badge.isEmpty() || row.icon == Icon::Blank)
            line->addWidget(new InitialsAvatar(row.badge, 32, 16, this));
        else
            line->addWidget(new IconLabel(row.icon, 22, m_ticked ? theme::primary : theme::textMuted, this));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* title = plainLabel(row.title, theme::font(theme::fontSizeBody, m_ticked ? QFont::DemiBold : QFont::Medium),
                                   m_ticked ? theme::primary : theme::onSurface, this);
        title->setObjectName(QStringLiteral("pickerRowTitle"));
        texts->addWidget(title);
        if (!row.subtitle.isEmpty()) {
            QLabel* sub = plainLabel(row.subtitle, theme::font(theme::fontSizeCaption), theme::textMuted, this);
            sub->setObjectName(QStringLiteral("pickerRowSubtitle"));
            texts->addWidget(sub);
        }
        line->addLayout(texts, 1);
        if (m_ticked) {
            auto* tick = new IconLabel(Icon::CheckCircle, 20, theme::primary, this);
            tick->setObjectName(QStringLiteral("pickerRowTick"));
            line->addWidget(tick);
        }
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool isTicked() const { return m_ticked; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_ticked ? QPen(theme::selectedEdge, 1) : Qt::NoPen);
        p.setBrush(m_ticked ? theme::selectedFill : (underMouse() || hasFocus() ? theme::hoverFill : Qt::transparent));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    bool m_ticked;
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

    search->setParent(panel());
    search->setObjectName(QStringLiteral("pickerSearch"));
    column->addWidget(search);

    auto* scroll = new QScrollArea(panel());
    scroll->setObjectName(QStringLiteral("pickerList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(listMaxHeight);
    scroll->setMinimumHeight(std::min(listMaxHeight, 200));
    // The white of the panel shows through the list.
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pickerListPage"));
    page->setAutoFillBackground(false);
    m_list = new QVBoxLayout(page);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(2);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    m_empty = plainLabel(QString(), theme::font(theme::fontSizeBody), theme::textMuted, panel());
    m_empty->setObjectName(QStringLiteral("pickerEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    column->addWidget(m_empty);
}

void DefaultPickerDialog::apply(const QString& query)
{
    m_applied = query;
    rebuild();
}

void DefaultPickerDialog::rebuild()
{
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* page = m_list->parentWidget();
    auto* none = new PickerRow(noneRow(), page);
    connect(none, &QAbstractButton::clicked, this, [this] { pick(-1); });
    m_list->addWidget(none);
    const std::vector<Row> listed = rows(m_applied);
    m_titles.clear();
    for (int i = 0; i < int(listed.size()); ++i) {
        auto* row = new PickerRow(listed[std::size_t(i)], page);
        connect(row, &QAbstractButton::clicked, this, [this, i] { pick(i); });
        m_list->addWidget(row);
        m_titles << listed[std::size_t(i)].title;
    }
    m_list->addStretch(1);
    m_empty->setText(listed.empty() ? noRows() : QString());
    m_empty->setVisible(listed.empty());
}

QStringList DefaultPickerDialog::rowTitles() const { return m_titles; }

QString DefaultPickerDialog::emptyText() const { return m_empty->isVisible() || !m_empty->text().isEmpty() ? m_empty->text() : QString(); }

void DefaultPickerDialog::pick(int row)
{
    if (isAnswered() || row >= int(m_titles.size()))
        return;
    picked(row);
    accept();
}

CustomerPickerDialog* CustomerPickerDialog::open(QWidget* context, std::vector<ApiCustomer> customers,
                                                 std::optional<ApiCustomer> current, Callback onPick)
{
    auto* dialog = new CustomerPickerDialog(context, std::move(customers), std::move(current), std::move(onPick));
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
        debouncedField()->setTextSilently(QString());
        apply(QString());
        updateClearIcon();
    });
    connect(debouncedField(), &DebouncedSearchField::searchRequested, this, [this](const QString& text) {
        apply(text);
        updateClearIcon();
    });
    rebuild();
}

DebouncedSearchField* CustomerPickerDialog::debouncedField() const { return static_cast<DebouncedSearchField*>(m_search); }

void CustomerPickerDialog::updateClearIcon() { m_clear->setVisible(!m_applied.isEmpty()); }

DefaultPickerDialog::Row CustomerPickerDialog::noneRow() const
{
    return Row{QStringLiteral("Walk-in Customer"), QStringLiteral("No default customer"), QString(), Icon::Person, !m_current};
}

std::vector<DefaultPickerDialog::Row> CustomerPickerDialog::rows(const QString& query) const
{
    auto* self = const_cast<CustomerPickerDialog*>(this);
    self->m_shown = settings::filteredCustomers(m_customers, query);
    std::vector<Row> out;
    for (const ApiCustomer& c : m_shown)
        out.push_back(Row{c.name, settings::customerSubtitle(c), InitialsAvatar::letterOf(c.name), Icon::Blank,
                          m_current && m_current->id == c.id});
    return out;
}

void CustomerPickerDialog::picked(int row)
{
    std::optional<ApiCustomer> chosen;
    if (row >= 0)
        chosen = m_shown[std::size_t(row)];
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
    m_search->addAction(icons::icon(Icon::Search, theme::textMuted, 18), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { apply(text); });
    rebuild();
}

DefaultPickerDialog::Row PaymentPickerDialog::noneRow() const
{
    return Row{QStringLiteral("None"), QString(), QString(), Icon::Remove, !m_current};
}

std::vector<DefaultPickerDialog::Row> PaymentPickerDialog::rows(const QString& query) const
{
    auto* self = const_cast<PaymentPickerDialog*>(this);
    self->m_shown = settings::filteredMethods(m_methods, query);
    std::vector<Row> out;
    for (const ApiPaymentMethod& m : m_shown)
        out.push_back(Row{m.name, settings::methodCode(m), QString(), Icon::CreditCard, m_current && m_current->id == m.id});
    return out;
}

void PaymentPickerDialog::picked(int row)
{
    std::optional<ApiPaymentMethod> chosen;
    if (row >= 0)
        chosen = m_shown[std::size_t(row)];
    if (m_onPick)
        m_onPick(std::move(chosen));
}

} // namespace orv

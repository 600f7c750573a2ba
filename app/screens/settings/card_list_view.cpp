#include "screens/settings/card_list_view.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace orv {

SettingsCard::SettingsCard(bool selected, std::function<void()> onClick, QWidget* parent)
    : QFrame(parent), m_selected(selected), m_onClick(std::move(onClick))
{
    setObjectName(QStringLiteral("settingsCard"));
    setProperty("selected", selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_StyledBackground);
}

QHBoxLayout* SettingsCard::rowLayout(SettingsCard* card)
{
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 10, 12);
    row->setSpacing(10);
    return row;
}

void SettingsCard::activate()
{
    // A copy: the click usually rebuilds the list, and so schedules this card for deletion.
    if (auto cb = m_onClick)
        cb();
}

void SettingsCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QFrame::mousePressEvent(event);
}

void SettingsCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
    else
        QFrame::mouseReleaseEvent(event);
}

void SettingsCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        activate();
    else
        QFrame::keyPressEvent(event);
}

TintedSquare::TintedSquare(const QString& text, Icon icon, const QColor& ground, const QColor& ink, QWidget* parent)
    : QWidget(parent), m_text(text), m_icon(icon), m_ground(ground), m_ink(ink)
{
    setFixedSize(40, 40);
    setFont(theme::font(theme::fontSizeBody, QFont::Bold));
    setAccessibleName(text);
}

void TintedSquare::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_ground);
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    if (m_icon != Icon::Blank) {
        icons::paint(p, rect(), m_icon, m_ink, 22);
        return;
    }
    p.setPen(m_ink);
    p.setFont(font());
    p.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignCenter, theme::fitText(font(), m_text, width() - 6));
}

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
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(shown);
    return row;
}

CardListView::CardListView(const QString& title, const QString& line, QWidget* parent) : QWidget(parent)
{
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
    m_scroll = new QScrollArea(content);
    m_scroll->setObjectName(QStringLiteral("cardScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("cardColumn"));
    m_cards = new QVBoxLayout(cards);
    m_cards->setContentsMargins(0, 0, 4, 0);
    m_cards->setSpacing(8);
    m_cards->addStretch(1);
    m_scroll->setWidget(cards);
    row->addWidget(m_scroll, 1);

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
    auto* close = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Close details"),
                                    [this] { emit detailsClosed(); }, m_details);
    close->setObjectName(QStringLiteral("detailsClose"));
    head->addWidget(close);
    pane->addLayout(head);
    m_detailRows = new QVBoxLayout;
    m_detailRows->setSpacing(14);
    pane->addLayout(m_detailRows);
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

void CardListView::clearColumn(QVBoxLayout* column)
{
    while (column->count() > 0) {
        QLayoutItem* item = column->takeAt(0);
        if (QWidget* w = item->widget()) {
            // Later, not now: a card may be in the middle of handling its own click.
            w->hide();
            w->setObjectName({});
            w->deleteLater();
        }
        delete item;
    }
}

void CardListView::showCards(const std::vector<QWidget*>& cards, const QString& emptySentence)
{
    clearColumn(m_cards);
    for (QWidget* card : cards)
        m_cards->addWidget(card);
    m_cards->addStretch(1);
    m_empty->setText(emptySentence);
    m_empty->setVisible(cards.empty());
    m_states->showContent();
}

void CardListView::showDetails(const std::vector<DetailRow>& rows)
{
    clearColumn(m_detailRows);
    for (const DetailRow& r : rows)
        m_detailRows->addWidget(detailRow(r.caption, r.value, m_details));
    m_details->setVisible(!rows.empty());
}

QString CardListView::emptySentence() const { return m_empty->isHidden() ? QString() : m_empty->text(); }

} // namespace orv

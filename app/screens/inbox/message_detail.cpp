/*
 * Builds the reading pane from the application's selected message. A change of selection runs
 * render(), which drops the old page, then either shows the placeholder or lays out a fresh page
 * in the scroll area. The page is rebuilt whole, and m_shown keeps the copy it was built from. For
 * the data card, the inbox rules choose the kind of body and supply its texts, and a fill function
 * turns them into rows. BodyText and WrapRow take their height from the width they are given, so
 * the page reflows with the pane.
 */
#include "screens/inbox/message_detail.h"

#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/inbox/inbox_rules.h"
#include "screens/inbox/message_tile.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card_box.h"
#include "widgets/elided_text.h"
#include "widgets/labels.h"
#include "widgets/tinted_pill.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace orv::inbox {

namespace {

const QColor kLightGrey{0x9C, 0xA3, 0xAF};
const QColor kPaleGreen{0xE7, 0xF6, 0xEE};
const QColor kDarkGreen{0x12, 0x7A, 0x39};

// Paragraphs of plain text at a line height of 1.7, as tall as they need at the width they get.
class BodyText : public QWidget {
public:
    BodyText(const QString& text, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("messageBody"));
        setAccessibleName(text);
        m_doc.setDefaultFont(theme::font(14));
        m_doc.setDocumentMargin(0);
        m_doc.setPlainText(text); // never markup
        // Line height is a block format, so it is merged after setPlainText(), which replaces the
        // document's blocks. The selection covers the whole document so that each paragraph gets
        // it.
        QTextCursor all(&m_doc);
        all.select(QTextCursor::Document);
        QTextBlockFormat block;
        block.setLineHeight(170, QTextBlockFormat::ProportionalHeight);
        all.mergeBlockFormat(block);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QString text() const { return m_doc.toPlainText(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // QTextDocument takes a negative width as "do not wrap", so the width is held at 1 or
        // more. The height is rounded up, 40.2 to 41, so that the last line is not cut.
        m_doc.setTextWidth(std::max(1, width));
        return int(std::ceil(m_doc.size().height()));
    }
    QSize sizeHint() const override { return {200, heightForWidth(width() > 0 ? width() : 200)}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(width() > 0 ? width() : 200)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // heightForWidth() leaves the width it was last asked about in m_doc, which may not be the
        // real one, so the wrap is set again before drawing.
        m_doc.setTextWidth(width());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, theme::onSurface);
        m_doc.documentLayout()->draw(&p, context);
    }
    // Both size hints depend on the current width, so the layout has to ask for them again.
    void resizeEvent(QResizeEvent*) override { updateGeometry(); }

private:
    mutable QTextDocument m_doc;
};

// Two parts side by side with a gap when the width holds both, else the second under the first.
class WrapRow : public QWidget {
public:
    // Takes both widgets as children and places them by hand in resizeEvent(), with no layout. gap
    // separates them side by side, lineGap when stacked.
    WrapRow(QWidget* first, QWidget* second, int gap, int lineGap, QWidget* parent)
        : QWidget(parent), m_first(first), m_second(second), m_gap(gap), m_lineGap(lineGap)
    {
        first->setParent(this);
        second->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QSize a = m_first->sizeHint();
        const QSize b = m_second->sizeHint();
        // With lineGap 6, parts 20 and 24 px high need 24 side by side and 20 + 6 + 24 = 50
        // stacked.
        return fits(width) ? std::max(a.height(), b.height()) : a.height() + m_lineGap + b.height();
    }
    QSize sizeHint() const override
    {
        const QSize a = m_first->sizeHint();
        const QSize b = m_second->sizeHint();
        return {a.width() + m_gap + b.width(), std::max(a.height(), b.height())};
    }
    QSize minimumSizeHint() const override
    {
        // The first part may shrink to its minimum but the second counts at its full hint, so in
        // the sender row the name can be cut while the time stays whole.
        const int w = std::max(m_first->minimumSizeHint().width(), m_second->sizeHint().width());
        return {w, heightForWidth(w)};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize a = m_first->sizeHint();
        const QSize b = m_second->sizeHint();
        if (fits(width())) {
            const int h = std::max(a.height(), b.height());
            // The shorter part is centred against the taller: heights 20 and 24 put the first at y
            // = 2.
            m_first->setGeometry(0, (h - a.height()) / 2, a.width(), a.height());
            m_second->setGeometry(a.width() + m_gap, (h - b.height()) / 2, b.width(), b.height());
        } else {
            m_first->setGeometry(0, 0, std::min(a.width(), width()), a.height());
            m_second->setGeometry(0, a.height() + m_lineGap, std::min(b.width(), width()), b.height());
        }
        // Crossing the wrap point changes the height needed, so the parent layout is asked again,
        // but only when the present height is not already right.
        if (height() != heightForWidth(width()))
            updateGeometry();
    }

private:
    // The gap counts too: parts of 220 and 190 with a gap of 18 need 428, so they share a line at
    // 428 and stack at 427.
    bool fits(int width) const { return m_first->sizeHint().width() + m_gap + m_second->sizeHint().width() <= width; }

    QWidget* m_first;
    QWidget* m_second;
    int m_gap;
    int m_lineGap;
};

QLabel* wrapped(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    QLabel* l = wrappingLabel(text, font, color, parent);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A label in a 120 px grey column, then its value.
QWidget* keyValue(const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("dataRow"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 4);
    h->setSpacing(0);
    auto* key = wrapped(label, theme::font(13), theme::textMuted, row);
    // The fixed width lines up the values of successive rows; a long label wraps inside it.
    key->setFixedWidth(120);
    h->addWidget(key, 0, Qt::AlignTop);
    auto* val = wrapped(value, theme::font(13, QFont::Medium), theme::onSurface, row);
    val->setObjectName(QStringLiteral("dataValue"));
    h->addWidget(val, 1);
    return row;
}

QWidget* dataPill(const QString& label, const QColor& text, QWidget* parent)
{
    const PillLook look{label, kPaleGreen, text, 6, 11, QFont::Bold};
    return new TintedPill(look.edged(60), parent);
}

QWidget* rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::NoFrame);
    return line;
}

void fillOrder(QVBoxLayout* column, const Json& data, QWidget* parent)
{
    const OrderSummary order = orderSummary(data);
    column->addWidget(new WrapRow(dataPill(order.number, kDarkGreen, parent), dataPill(order.status, theme::primary, parent),
                                  8, 6, parent));
    // The heading and the closing rule belong to the item list, so an order without items shows
    // just its pills and total.
    if (!order.items.empty()) {
        column->addSpacing(12);
        column->addWidget(plainLabel(QStringLiteral("Items"), theme::font(12, QFont::DemiBold), theme::textMuted, parent));
        column->addSpacing(6);
        for (const OrderItemLine& item : order.items) {
            auto* line = new QHBoxLayout;
            line->setSpacing(0);
            line->setContentsMargins(0, 2, 0, 2);
            // The name takes the stretch and wraps, which leaves quantity and subtotal their own
            // widths at the right.
            line->addWidget(wrapped(item.name, theme::font(13), theme::onSurface, parent), 1);
            line->addSpacing(8);
            line->addWidget(plainLabel(item.quantity, theme::font(13), theme::textMuted, parent));
            line->addSpacing(16);
            line->addWidget(plainLabel(item.subtotal, theme::font(13, QFont::DemiBold), theme::onSurface, parent));
            column->addLayout(line);
        }
        column->addSpacing(4);
        column->addWidget(rule(parent));
    }
    column->addSpacing(4);
    auto* total = plainLabel(order.total, theme::font(15, QFont::Bold), theme::onSurface, parent);
    total->setObjectName(QStringLiteral("orderTotal"));
    column->addWidget(total, 0, Qt::AlignRight);
}

void fillProduct(QVBoxLayout* column, const Json& data, QWidget* parent)
{
    const ProductSummary product = productSummary(data);
    column->addWidget(wrapped(product.name, theme::font(15, QFont::Bold), theme::onSurface, parent));
    column->addSpacing(8);
    column->addWidget(keyValue(QStringLiteral("SKU"), product.sku, parent));
    column->addWidget(keyValue(QStringLiteral("Stock"), product.stock, parent));
    if (product.minStock)
        column->addWidget(keyValue(QStringLiteral("Min Stock"), *product.minStock, parent));
}

void fillGeneric(QVBoxLayout* column, const Json& data, QWidget* parent)
{
    // Nested values are skipped, so an object that holds nothing else gives a titled card without
    // rows.
    for (const auto& [label, value] : genericRows(data))
        column->addWidget(keyValue(label, value, parent));
}

} // namespace

QWidget* entityDataCard(const std::optional<QString>& entityType, const Json& data, QWidget* parent)
{
    // Decided once, so that title, icon and rows agree.
    const EntityCardKind kind = entityCardKind(entityType);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    const Icon icon = kind.body == EntityBody::Order     ? Icon::ShoppingBag
                      : kind.body == EntityBody::Product ? Icon::Inventory
                                                         : Icon::Info;
    title->addWidget(new IconLabel(icon, 16, theme::primary, inner));
    auto* heading = plainLabel(kind.title, theme::font(14, QFont::Bold), theme::onSurface, inner);
    heading->setObjectName(QStringLiteral("dataCardTitle"));
    title->addWidget(heading, 1);
    column->addLayout(title);
    column->addSpacing(16);
    switch (kind.body) {
    case EntityBody::Order:
        fillOrder(column, data, inner);
        break;
    case EntityBody::Product:
        fillProduct(column, data, inner);
        break;
    case EntityBody::Generic:
        fillGeneric(column, data, inner);
        break;
    }
    auto* card = new CardBox(inner, 20, 14, parent);
    card->setObjectName(QStringLiteral("entityDataCard"));
    return card;
}

MessageDetail::MessageDetail(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("messageDetail"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The placeholder and the scroll area share one layout; render() hides one and shows the
    // other, and a hidden widget takes no room.
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("detailPlaceholder"));
    auto* empty = new QVBoxLayout(m_empty);
    empty->addStretch(1);
    empty->addWidget(new IconLabel(Icon::Inbox, 64, QColor(0xD1, 0xD5, 0xDB), m_empty), 0, Qt::AlignHCenter);
    empty->addSpacing(12);
    empty->addWidget(plainLabel(QStringLiteral("Select a message to read"), theme::font(14), theme::textMuted, m_empty), 0,
                     Qt::AlignHCenter);
    empty->addStretch(1);
    stack->addWidget(m_empty);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("detailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->hide();
    stack->addWidget(m_scroll);

    // Subscribed after both panes exist, since render() uses them. The direct call that follows
    // covers a message already selected when this widget is built.
    m_selection = appState().selectedMessageProvider.subscribe([this] { render(); });
    render();
}

void MessageDetail::clearPage()
{
    // takeWidget() hands the page back without deleting it, and deleteLater() lets an event still
    // running in it finish first.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_page = nullptr;
}

void MessageDetail::render()
{
    const std::optional<ApiMessage>& selected = appState().selectedMessageProvider.get();
    // An equal selection already on show is left alone, which keeps its scroll position. With
    // nothing selected there is no page to expect, so a first call without a selection returns
    // here and leaves the placeholder visible.
    if (selected == m_shown && (m_page || !selected))
        return;
    // Copied before building, because m below refers to this member and not to the provider's
    // value, which can change.
    m_shown = selected;
    clearPage();
    if (!m_shown) {
        m_scroll->hide();
        m_empty->show();
        return;
    }
    m_empty->hide();
    const ApiMessage& m = *m_shown;
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("detailPage"));
    m_page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_page);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(0);

    // A read message without a topic gets neither the row nor the 12 px gap after it.
    if (m.topic || !m.readAt) {
        auto* badges = new QHBoxLayout;
        badges->setSpacing(8);
        if (m.topic)
            badges->addWidget(new TintedPill(topicBadgeLook(*m.topic), m_page));
        if (!m.readAt) {
            PillLook look{QStringLiteral("Unread"), QColor(0xFF, 0xF7, 0xED), QColor(0xEA, 0x58, 0x0C), 5, 10, QFont::Bold};
            look.edge = QColor(0xFE, 0xD7, 0xAA);
            auto* unread = new TintedPill(look, m_page);
            unread->setObjectName(QStringLiteral("unreadPill"));
            badges->addWidget(unread);
        }
        badges->addStretch(1);
        column->addLayout(badges);
        column->addSpacing(12);
    }

    QLabel* subject = wrapped(m.subject, theme::font(22, QFont::ExtraBold), theme::onSurface, m_page);
    subject->setObjectName(QStringLiteral("detailSubject"));
    column->addWidget(subject);
    column->addSpacing(10);

    auto* from = new QWidget(m_page);
    auto* fromRow = new QHBoxLayout(from);
    fromRow->setContentsMargins(0, 0, 0, 0);
    fromRow->setSpacing(6);
    fromRow->addWidget(new IconLabel(Icon::Person, 15, kLightGrey, from));
    fromRow->addWidget(plainLabel(QStringLiteral("From: "), theme::font(13), kLightGrey, from));
    auto* sender = new ElidedText(m.sender, theme::font(13, QFont::DemiBold), theme::onSurface, from);
    sender->setObjectName(QStringLiteral("detailSender"));
    // Its whole width when there is room; cut with an ellipsis in a narrow pane.
    sender->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A short name is its own minimum and a long one may shrink to 60: hints of 45 and 200 give 45
    // and 60.
    sender->setMinimumWidth(std::min(sender->sizeHint().width(), 60));
    fromRow->addWidget(sender, 1);
    auto* when = new QWidget(m_page);
    auto* whenRow = new QHBoxLayout(when);
    whenRow->setContentsMargins(0, 0, 0, 0);
    whenRow->setSpacing(6);
    whenRow->addWidget(new IconLabel(Icon::Schedule, 15, kLightGrey, when));
    QLabel* stampLabel = plainLabel(stamp(sentCreatedAt(m)), theme::font(13), theme::textMuted, when);
    stampLabel->setObjectName(QStringLiteral("detailStamp"));
    whenRow->addWidget(stampLabel);
    column->addWidget(new WrapRow(from, when, 18, 6, m_page));
    column->addSpacing(20);
    column->addWidget(rule(m_page));
    column->addSpacing(20);

    auto* body = new BodyText(m.body, m_page);
    column->addWidget(body);

    // Absent data, null, a list or an empty object adds neither card nor gap. Presence is tested
    // first because the later tests read the value.
    if (m.entityData && m.entityData->is_object() && !m.entityData->empty()) {
        column->addSpacing(28);
        QWidget* card = entityDataCard(m.entityType, *m.entityData, m_page);
        column->addWidget(card);
    }
    // Spare height goes below the content, so a short message stays at the top.
    column->addStretch(1);
    // Handed over once its layout is complete. The scroll area becomes the page's owner and resets
    // its scroll bars, so a newly selected message opens at the top.
    m_scroll->setWidget(m_page);
    m_scroll->show();
}

} // namespace orv::inbox

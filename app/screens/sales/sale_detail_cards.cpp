/*
 * Builds the cards of a sale's detail and lays them out in a scrolling body. Each card function
 * fills a DetailCard, which paints its own frame, from small row and field helpers; the overloads
 * taking a sale or its items prepare the data and hand it to the general ones, which need no
 * ApiSale. detailBands asks its callback for five cards, puts two above the items and two below,
 * and leaves a BandsFolder on the viewport to stack the pairs when the width gets short. Widgets
 * belong to their Qt parents, so nothing here is deleted by hand.
 */
#include "screens/sales/sale_detail_cards.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "screens/sales/sales_badges.h"
#include "theme/app_theme.h"
#include "widgets/badge_chip.h"
#include "widgets/card_box.h"
#include "widgets/doc_table.h"
#include "widgets/labels.h"
#include "widgets/qr_image.h"
#include "widgets/tap_button.h"
#include "widgets/totals_block.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

// The small green "Verify Receipt" button.
class VerifyButton : public TapButton {
public:
    VerifyButton(Callback onTap, QWidget* parent) : TapButton(QStringLiteral("Verify Receipt"), Icon::Verified, std::move(onTap), parent)
    {
        setFont(theme::font(theme::fontSizeSmall, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The width is the text plus a 16 pixel icon, a 6 pixel gap and 24 pixels of side padding.
    // paintEvent relies on the same sums: the icon starts at 12 and the text at 12 + 16 + 6 = 34.
    QSize sizeHint() const override { return {theme::textWidth(font(), label()) + 16 + 6 + 24, 30}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isHovered() ? theme::secondary : theme::primary);
        p.drawRoundedRect(QRectF(rect()), theme::radiusButtonCompact, theme::radiusButtonCompact);
        icons::paint(p, QRect(12, (height() - 16) / 2, 16, 16), Icon::Verified, Qt::white, 16);
        p.setPen(Qt::white);
        p.setFont(font());
        // The right inset is 10 and not 12, which leaves the text 2 pixels more than its measured
        // width at the hinted size.
        p.drawText(rect().adjusted(34, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, label());
    }
};

// A value on a pale box in the monospaced face, on one line cut with an ellipsis.
class MonoValue : public QWidget {
public:
    // Painting may cut the text, so the tooltip and the accessible name carry it whole. The
    // Ignored width policy lets the layout size the box without regard to its hint, so a long
    // value does not widen the card.
    MonoValue(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
    {
        setObjectName(QStringLiteral("monoValue"));
        setFont(theme::monoFont(theme::fontSizeSmall));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setToolTip(plainToolTip(text));
        setAccessibleName(text);
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override { return {200, QFontMetrics(font()).height() + 12}; }
    QSize minimumSizeHint() const override { return {40, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::pageBackground);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
        p.setPen(theme::onSurface);
        p.setFont(font());
        // The text is fitted to the width inside the 8 pixel insets: a box 200 pixels wide leaves
        // 184 for it. The cut is worked out at each paint and so follows a resize.
        const QRect inner = rect().adjusted(8, 0, -8, 0);
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(font(), m_text, inner.width()));
    }

private:
    QString m_text;
};

} // namespace

DetailCard::DetailCard(QWidget* parent, int padding) : QFrame(parent)
{
    setObjectName(QStringLiteral("detailCard"));
    m_column = new QVBoxLayout(this);
    // One pixel of edge all round, and room for the painted shadow below and at the right.
    const int edge = padding + 1;
    m_column->setContentsMargins(edge, edge, edge + CardBox::kShadowRoom, edge + CardBox::kShadowRoom);
    m_column->setSpacing(10);
}

void DetailCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    CardBox::paintCard(p, rect(), theme::radiusCard);
}

QWidget* cardHeading(const QString& text, QWidget* parent)
{
    auto* l = plainLabel(text, theme::font(theme::fontSizeTitle - 2, QFont::Bold), theme::onSurface, parent);
    l->setObjectName(QStringLiteral("cardHeading"));
    return l;
}

QWidget* cardSubheading(const QString& text, QWidget* parent)
{
    auto* l = plainLabel(text, theme::font(theme::fontSizeBody + 1, QFont::DemiBold), theme::onSurface, parent);
    l->setObjectName(QStringLiteral("cardSubheading"));
    return l;
}

// Takes over the value widget: it becomes a child of the row, so a caller may create it without a
// parent. The stretch between the two pushes the value to the right edge.
QWidget* detailRowWidget(const QString& label, QWidget* value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("detailRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    auto* l = plainLabel(label, theme::font(theme::fontSizeCaption), theme::textMuted, row);
    l->setObjectName(QStringLiteral("detailLabel"));
    line->addWidget(l);
    line->addStretch(1);
    value->setParent(row);
    line->addWidget(value);
    return row;
}

QWidget* detailRow(const QString& label, const QString& value, QWidget* parent)
{
    // Created without a parent because the row does not exist yet; detailRowWidget adopts it.
    auto* v = plainLabel(value, theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::onSurface);
    v->setObjectName(QStringLiteral("detailValue"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return detailRowWidget(label, v, parent);
}

// A mono field stays on one line and is cut when too long, while any other value wraps and makes
// the field taller.
QWidget* detailField(const DetailField& field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("detailField"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* l = plainLabel(field.label, theme::font(theme::fontSizeSmall), theme::textMuted, box);
    l->setObjectName(QStringLiteral("fieldLabel"));
    column->addWidget(l);
    if (field.mono) {
        column->addWidget(new MonoValue(field.value, box));
    } else {
        auto* v = plainLabel(field.value, theme::font(theme::fontSizeCaption + 1, QFont::DemiBold), theme::onSurface, box);
        v->setObjectName(QStringLiteral("fieldValue"));
        v->setWordWrap(true);
        column->addWidget(v);
    }
    return box;
}

// The display number appears twice, under the heading and as "Document No.", and both places skip
// it when it is absent or empty. The sale number row is always there.
DetailCard* invoiceInfoCard(const ApiSale& sale, QWidget* parent)
{
    auto* card = new DetailCard(parent);
    card->setObjectName(QStringLiteral("invoiceInfoCard"));
    QVBoxLayout* c = card->column();
    c->addWidget(cardHeading(QStringLiteral("Invoice Details"), card));
    if (sale.displayNumber && !sale.displayNumber->isEmpty()) {
        auto* n = plainLabel(*sale.displayNumber, theme::font(theme::fontSizeCaption), theme::textMuted, card);
        n->setObjectName(QStringLiteral("displayNumber"));
        c->addWidget(n);
    }
    c->addSpacing(4);
    c->addWidget(cardSubheading(QStringLiteral("Invoice Information"), card));
    c->addWidget(detailRow(QStringLiteral("Invoice #"), QString::number(sale.saleNumber), card));
    if (sale.displayNumber && !sale.displayNumber->isEmpty())
        c->addWidget(detailRow(QStringLiteral("Document No."), *sale.displayNumber, card));
    c->addWidget(detailRow(QStringLiteral("Date"), format::dateTime(sentCreatedAt(sale)), card));
    // The chip has no parent here; detailRowWidget gives it one.
    c->addWidget(detailRowWidget(QStringLiteral("Status"),
                                 new BadgeChip(sale.status, invoiceStatusVariant(sale.status), 12), card));
    // The top band makes its two cards equally tall. This stretch takes the spare height, so the
    // rows stay together at the top of the shorter card.
    c->addStretch(1);
    return card;
}

// Without a customer the card still appears with a sentence in place of the fields, so its
// neighbour in the band keeps its place and width.
DetailCard* customerCard(const std::optional<ApiCustomer>& customer, QWidget* parent)
{
    auto* card = new DetailCard(parent);
    card->setObjectName(QStringLiteral("customerCard"));
    QVBoxLayout* c = card->column();
    c->addWidget(cardSubheading(QStringLiteral("Customer Details"), card));
    if (!customer) {
        auto* none = plainLabel(QStringLiteral("No customer information"), theme::font(theme::fontSizeCaption),
                                theme::textMuted, card);
        none->setObjectName(QStringLiteral("noCustomer"));
        c->addWidget(none);
    } else {
        for (const DetailField& f : customerFields(*customer))
            c->addWidget(detailField(f, card));
    }
    c->addStretch(1);
    return card;
}

// The general form, for any heading and table. Each row's cells must follow the order of the
// columns passed with it; both lists are taken by value and moved into the table.
DetailCard* itemsCard(const QString& heading, std::vector<DocColumn> columns, std::vector<DocRow> rows, QWidget* parent)
{
    auto* card = new DetailCard(parent);
    card->setObjectName(QStringLiteral("itemsCard"));
    QVBoxLayout* c = card->column();
    c->addWidget(cardHeading(heading, card));
    auto* table = new DocTable(std::move(columns), card);
    table->setObjectName(QStringLiteral("itemsTable"));
    table->setFitToRows(true);
    // Room for amounts such as "Ksh 12,345.00" in every column; narrower cards scroll it sideways.
    table->setRows(std::move(rows));
    c->addWidget(table);
    return card;
}

DetailCard* itemsCard(const std::vector<ApiSaleItem>& items, double total, QWidget* parent)
{
    return itemsCard(QStringLiteral("Items Purchased"), itemColumns(), itemRows(items, total), parent);
}

DetailCard* etimsCard(const std::optional<QString>& link, const std::vector<DetailField>& fields,
                      std::function<void(const QString&)> openLink, QWidget* parent)
{
    auto* card = new DetailCard(parent);
    card->setObjectName(QStringLiteral("etimsCard"));
    QVBoxLayout* c = card->column();
    c->addWidget(cardSubheading(QStringLiteral("ETIMS Verification"), card));
    // Without a link there is nothing to encode or open, so the card ends here with its sentence
    // and the fields passed in are not shown.
    if (!link) {
        auto* none = plainLabel(QStringLiteral("Not ETIMS verified"), theme::font(theme::fontSizeCaption),
                                theme::textMuted, card);
        none->setObjectName(QStringLiteral("notVerified"));
        none->setAlignment(Qt::AlignCenter);
        c->addSpacing(12);
        c->addWidget(none);
        c->addSpacing(12);
        return card;
    }
    auto* columns = new QHBoxLayout;
    columns->setSpacing(20);
    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    // The QR image and the button below it use the same link, so scanning and tapping lead to the
    // same place.
    left->addWidget(new QrImage(*link, card), 0, Qt::AlignHCenter);
    // The callback keeps its own copies of the opener and the link, because it runs on a tap, long
    // after the referenced arguments may be gone. With an empty opener the button still shows, but
    // a tap does nothing.
    auto* verify = new VerifyButton([openLink, url = *link] { if (openLink) openLink(url); }, card);
    verify->setObjectName(QStringLiteral("verifyReceipt"));
    left->addWidget(verify, 0, Qt::AlignHCenter);
    left->addStretch(1);
    columns->addLayout(left);
    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    for (const DetailField& f : fields)
        right->addWidget(detailField(f, card));
    right->addStretch(1);
    // Only the field column has a stretch factor, so it takes the spare width and the QR column
    // stays as narrow as its contents.
    columns->addLayout(right, 1);
    c->addLayout(columns);
    return card;
}

DetailCard* etimsCard(const ApiSale& sale, std::function<void(const QString&)> openLink, QWidget* parent)
{
    return etimsCard(verificationLink(sale), etimsFields(sale), std::move(openLink), parent);
}

// Rows are shown in the order given. The closing stretch keeps them at the top if the card is made
// taller than they need.
DetailCard* paymentCard(const QString& heading, std::vector<TotalsRow> rows, QWidget* parent)
{
    auto* card = new DetailCard(parent);
    card->setObjectName(QStringLiteral("paymentCard"));
    QVBoxLayout* c = card->column();
    c->addWidget(cardSubheading(heading, card));
    auto* totals = new TotalsBlock(card);
    totals->setRows(std::move(rows));
    c->addWidget(totals);
    c->addStretch(1);
    return card;
}

DetailCard* paymentCard(const ApiSale& sale, QWidget* parent)
{
    return paymentCard(QStringLiteral("Payment Details"), paymentRows(sale), parent);
}

namespace {

// Puts the side-by-side cards under one another while the detail is narrower than they need.
// It watches the scroll area's viewport and knows only the viewport and the body, which stay
// whole while the scroll area itself is being torn down.
class BandsFolder : public QObject {
public:
    // Being a child of the viewport, the folder is deleted with it and needs no owner elsewhere.
    // The list of bands must not be empty, as fold() reads its first entry, and the bands must
    // live as long as the body.
    BandsFolder(QWidget* viewport, QWidget* body, std::vector<QBoxLayout*> bands)
        : QObject(viewport), m_viewport(viewport), m_body(body), m_bands(std::move(bands))
    {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a shown detail has its real width; the sizes before that would fold it needlessly.
        // A detail laid out before its first show gets no resize after it, so it also folds once
        // the show's layouts have settled.
        if (watched == m_viewport && event->type() == QEvent::Resize && m_viewport->isVisible())
            fold();
        // The call waits in the event queue until the current event is done. With this object as
        // its context, Qt drops the call if the folder is destroyed first.
        if (watched == m_viewport && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, [this] { fold(); }, Qt::QueuedConnection);
        // The event is only watched, never swallowed: the viewport still handles its own resize
        // and show.
        return QObject::eventFilter(watched, event);
    }

private:
    void fold()
    {
        // Checked again because the queued call may run after the detail has been hidden once
        // more.
        if (!m_viewport->isVisible())
            return;
        // A viewport 719 pixels wide stacks the cards, one of 720 keeps them side by side.
        const auto direction = m_viewport->width() < kFoldBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        // The bands are always turned together, so the first one speaks for all. Leaving here
        // spares a new layout on each resize that stays on the same side of the limit.
        if (m_bands.front()->direction() == direction)
            return;
        for (QBoxLayout* band : m_bands)
            band->setDirection(direction);
        // Lays the body out at once instead of waiting for the posted layout request, so the cards
        // do not show in their old places in between.
        m_body->layout()->activate();
    }

    static constexpr int kFoldBelow = 720;
    QWidget* m_viewport;
    QWidget* m_body;
    std::vector<QBoxLayout*> m_bands;
};

} // namespace

// The callback runs exactly once, before this returns, and gets the body so that it can parent the
// cards to it. It has to supply all five cards, since each is added to a layout unconditionally.
QWidget* detailBands(const std::function<DetailCards(QWidget* body)>& cards, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("saleDetailBody"));
    // Makes the body follow the viewport's width; with a body of fixed size, folding the bands
    // would not make the cards fit.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // What still does not fit scrolls sideways instead of being cut.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Has no parent until setWidget below hands it to the scroll area, which then owns it.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("saleDetailBands"));
    auto* bands = new QVBoxLayout(body);
    bands->setContentsMargins(0, 0, 6, 12);
    bands->setSpacing(16);
    const DetailCards c = cards(body);

    auto* top = new QBoxLayout(QBoxLayout::LeftToRight);
    top->setSpacing(16);
    top->addWidget(c.info, 1);
    top->addWidget(c.customer, 1);
    bands->addLayout(top);
    bands->addWidget(c.items);
    auto* bottom = new QBoxLayout(QBoxLayout::LeftToRight);
    bottom->setSpacing(16);
    // Aligned to the top, each of the two lower cards keeps its own height, unlike the pair above,
    // which stretches to a common one.
    bottom->addWidget(c.etims, 1, Qt::AlignTop);
    bottom->addWidget(c.payment, 1, Qt::AlignTop);
    bands->addLayout(bottom);
    bands->addStretch(1);
    scroll->setWidget(body);
    // Not stored, because the viewport owns it. Both bands go in, so they fold at the same width.
    new BandsFolder(scroll->viewport(), body, {top, bottom});
    return scroll;
}

// Capturing by reference is enough, as detailBands calls the lambda before it returns. The opener
// is copied into the ETIMS card, whose button needs it later.
QWidget* saleDetailBody(const ApiSale& sale, std::function<void(const QString&)> openLink, QWidget* parent)
{
    return detailBands(
        [&](QWidget* body) {
            return DetailCards{invoiceInfoCard(sale, body), customerCard(sale.customer, body),
                               itemsCard(sale.items, sale.total, body), etimsCard(sale, openLink, body),
                               paymentCard(sale, body)};
        },
        parent);
}

} // namespace orv::sales

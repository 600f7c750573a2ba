/*
 * Draws one account of the chart as a card and, when expanded, adds its details and buttons below
 * the header. Frame and header painting depend only on their arguments, so the same code can paint
 * a card that has no widget. headerGeometry() is the single source of positions for both painting
 * and the tooltip's check for a cut name. The card is built for one state and does not switch
 * itself: a click on the header only queues the toggle action, which rebuilds the list.
 */
#include "screens/accounts/account_card.h"

#include "screens/accounts/chart_rules.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/badge_chip.h"
#include "widgets/finance_kit.h"
#include "widgets/labels.h"
#include "widgets/secondary_button.h"
#include "widgets/tinted_pill.h"

#include <QEvent>
#include <QHelpEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace orv::accounts {

namespace {

constexpr int kPadX = 14;
constexpr int kPadY = 11;
constexpr int kSpacing = 10;
constexpr int kArrow = 20;
constexpr int kLock = 12;
constexpr int kNameMin = 60;

QFont codeFont()
{
    QFont mono = theme::monoFont(12);
    mono.setWeight(QFont::DemiBold);
    return mono;
}

QFont nameFont() { return theme::font(theme::fontSizeCaption, QFont::DemiBold); }

// Where the header's parts go: the arrow and the code at the left, the chips and the type pill
// at the right, the name between them.
struct HeaderGeometry {
    QRect arrow;
    QRect code;
    QRect name;
    QRect system; // the lock and its chip; empty when not a system account
    QRect inactive;
    QRect pill;
};

// Lays the header out from both ends and gives the name what is left. Each part at the right moves
// the edge for the next one, so an absent chip leaves no gap and its rectangle stays empty, which
// paintHeader() takes as nothing to draw.
HeaderGeometry headerGeometry(const QRect& header, const ApiChartAccount& account)
{
    HeaderGeometry g;
    const QRect inner = header.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    const int cy = inner.center().y();
    // The 1 makes up for QRect's inclusive bottom edge. With an inner box from y 11 to 30 the
    // centre rounds to 20, and a part 20 high starts at 20 - 10 + 1 = 11, filling the box exactly.
    const auto centred = [cy](int left, QSize size) { return QRect(QPoint(left, cy - size.height() / 2 + 1), size); };
    g.arrow = centred(inner.left(), {kArrow, kArrow});
    // right() is the last pixel inside, hence the 1. In a header starting at x 0 the arrow covers
    // 14 to 33, so the code starts at 33 + 1 + 10 = 44, the same as the left margin of the details
    // below.
    g.code = centred(g.arrow.right() + 1 + kSpacing,
                     {theme::textWidth(codeFont(), account.code), QFontMetrics(codeFont()).height()});
    int right = inner.right() + 1;
    const QSize pill = TintedPill::sizeFor(finance::accountTypeLook(account.accountType));
    g.pill = centred(right - pill.width(), pill);
    right = g.pill.left() - kSpacing;
    if (!account.isActive) {
        const QSize chip = BadgeChip::sizeFor(QStringLiteral("Inactive"), BadgeChip::kFontPx);
        g.inactive = centred(right - chip.width(), chip);
        right = g.inactive.left() - kSpacing;
    }
    if (account.isSystem) {
        QSize chip = BadgeChip::sizeFor(QStringLiteral("System"), BadgeChip::kFontPx);
        // Room for the lock and a gap, 12 + 3 = 15 pixels; paintHeader() takes the same 15 off
        // again before it paints the chip.
        chip.setWidth(chip.width() + kLock + 3);
        g.system = centred(right - chip.width(), chip);
        right = g.system.left() - kSpacing;
    }
    const int left = g.code.right() + 1 + kSpacing;
    // The name keeps at least kNameMin pixels, however little the other parts leave.
    g.name = QRect(left, inner.top(), std::max(kNameMin, right - left), inner.height());
    return g;
}

} // namespace

int AccountCard::headerHeight()
{
    // Every collapsed card asks for it: measured once for the fonts in force.
    struct Measured {
        QFont code, name;
        int height = 0;
    };
    static std::optional<Measured> measured;
    const QFont code = codeFont(), name = nameFont();
    // Compared with the fonts in force on each call, so a font change is measured anew. The height
    // is at least 2 * 11 + 20 = 42, from the padding and the arrow.
    if (!measured || measured->code != code || measured->name != name) {
        const int chip = BadgeChip::sizeFor(QStringLiteral("System"), BadgeChip::kFontPx).height();
        const int pill = TintedPill::sizeFor(finance::accountTypeLook(QStringLiteral("asset"))).height();
        const int text = std::max(QFontMetrics(code).height(), QFontMetrics(name).height());
        measured = Measured{code, name, 2 * kPadY + std::max({kArrow, chip, pill, text})};
    }
    return measured->height;
}

void AccountCard::paintFrame(QPainter& p, const QRect& box, bool expanded, bool hover)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // Half a pixel inwards, so that the one-pixel pen covers whole pixels and stays inside the
    // box.
    outline.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.fillPath(outline, theme::surface);
    if (hover) {
        // Clipped to the outline so the tint follows the rounded corners. The extra pixel of
        // height covers the card's top margin, since the header starts one pixel down.
        p.setClipPath(outline);
        p.fillRect(QRect(box.left(), box.top(), box.width(), headerHeight() + 1), theme::hoverFill);
        // The clip must be off before the edge is drawn, or the outer half of the line would be
        // cut away.
        p.setClipping(false);
    }
    p.setPen(QPen(expanded ? kExpandedEdge : theme::border, 1));
    p.drawPath(outline);
    p.restore();
}

void AccountCard::paintHeader(QPainter& p, const QRect& header, const ApiChartAccount& account, bool expanded)
{
    const HeaderGeometry g = headerGeometry(header, account);
    p.save();
    icons::paint(p, g.arrow, expanded ? Icon::ExpandMore : Icon::ChevronRight, theme::textMuted, kArrow);
    p.setFont(codeFont());
    p.setPen(theme::textMuted);
    p.drawText(g.code, Qt::AlignVCenter | Qt::AlignLeft, account.code);
    p.setFont(nameFont());
    p.setPen(theme::onSurface);
    p.setClipRect(g.name);
    p.drawText(g.name, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(nameFont(), account.name, g.name.width()));
    p.setClipping(false);
    if (!g.system.isEmpty()) {
        icons::paint(p, QRect(g.system.left(), g.system.center().y() - kLock / 2 + 1, kLock, kLock), Icon::Lock,
                     theme::textMuted, kLock);
        BadgeChip::paint(p, g.system.adjusted(kLock + 3, 0, 0, 0), QStringLiteral("System"), BadgeVariant::neutral,
                         BadgeChip::kFontPx);
    }
    if (!g.inactive.isEmpty())
        BadgeChip::paint(p, g.inactive, QStringLiteral("Inactive"), BadgeVariant::neutral, BadgeChip::kFontPx);
    TintedPill::paint(p, g.pill, finance::accountTypeLook(account.accountType));
    p.restore();
}

QString AccountCard::cutName(const QRect& header, const ApiChartAccount& account)
{
    const HeaderGeometry g = headerGeometry(header, account);
    // Uses the font and geometry of the painting, so a name is returned exactly when it is too
    // wide for its place; an empty result means that no tooltip is needed.
    return theme::textWidth(nameFont(), account.name) > g.name.width() ? account.name : QString();
}

namespace {

// The header of the expanded card, painted as the chart paints its collapsed ones.
class AccountHeader : public QWidget {
public:
    AccountHeader(const ApiChartAccount& account, bool expanded, QWidget* parent)
        : QWidget(parent), m_account(account), m_expanded(expanded)
    {
        setFixedHeight(AccountCard::headerHeight());
        // The width is left to the layout, so a long name is shortened instead of widening the
        // card.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            const QString whole = AccountCard::cutName(rect(), m_account);
            if (whole.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), plainToolTip(whole), this);
            return true;
        }
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AccountCard::paintHeader(p, rect(), m_account, m_expanded);
    }

private:
    // A reference to the card's own record, not a copy: the header must be given an object that
    // outlives its use, never a temporary.
    const ApiChartAccount& m_account;
    bool m_expanded;
};

} // namespace

AccountCard::AccountCard(ApiChartAccount account, std::optional<QString> parentName, bool expanded, Action onToggle,
                         Action onEdit, Action onDelete, QWidget* parent)
    : QFrame(parent), m_account(std::move(account)), m_expanded(expanded), m_onToggle(std::move(onToggle))
{
    setObjectName(QStringLiteral("accountCard"));
    auto* column = new QVBoxLayout(this);
    // One pixel on each side stays free of children for the edge that paintFrame() draws.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    // Pass the member here: the account parameter has already been moved from.
    m_header = new AccountHeader(m_account, m_expanded, this);
    m_header->setObjectName(QStringLiteral("accountCardHeader"));
    m_header->setAccessibleName(cardAccessibleText(m_account, m_expanded));
    m_header->setCursor(Qt::PointingHandCursor);
    // Without this attribute the header gets no hover events, and eventFilter() could not follow
    // the pointer.
    m_header->setAttribute(Qt::WA_Hover);
    m_header->installEventFilter(this);
    column->addWidget(m_header);

    // A collapsed card creates neither details nor buttons, and the edit and delete actions it was
    // given go unused.
    if (m_expanded) {
        m_details = new QWidget(this);
        m_details->setObjectName(QStringLiteral("accountDetails"));
        auto* body = new QVBoxLayout(m_details);
        body->setContentsMargins(44, 4, 14, 14);
        body->setSpacing(12);
        auto* pairs = new QGridLayout;
        pairs->setHorizontalSpacing(28);
        pairs->setVerticalSpacing(10);
        int at = 0;
        const auto add = [&](const QString& label, const QString& value) {
            QWidget* pair = finance::detailPair(label, value, m_details);
            pair->setProperty("detailLabel", label);
            pair->setProperty("detailValue", value);
            // Four pairs to a row: Code, Type, Parent and Status fill row 0, and a description,
            // being number 4, goes to row 1, column 0.
            pairs->addWidget(pair, at / 4, at % 4, Qt::AlignLeft | Qt::AlignTop);
            ++at;
        };
        add(QStringLiteral("Code"), m_account.code);
        add(QStringLiteral("Type"), accountTypeLabel(m_account.accountType));
        add(QStringLiteral("Parent"), parentName.value_or(kDash));
        add(QStringLiteral("Status"), m_account.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"));
        if (!m_account.description.isEmpty())
            add(QStringLiteral("Description"), m_account.description);
        // Column 4 holds no pair and takes the spare width, which keeps the pairs together at the
        // left.
        pairs->setColumnStretch(4, 1);
        body->addLayout(pairs);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(10);
        m_edit = new SecondaryButton(QStringLiteral("Edit"), Icon::Edit, std::move(onEdit), m_details);
        m_edit->setObjectName(QStringLiteral("accountEdit"));
        m_edit->setInk(theme::primary);
        actions->addWidget(m_edit);
        // System accounts can be edited but get no Delete button.
        if (!m_account.isSystem) {
            m_delete = new SecondaryButton(QStringLiteral("Delete"), Icon::Delete, std::move(onDelete), m_details);
            m_delete->setObjectName(QStringLiteral("accountDelete"));
            m_delete->setInk(finance::kRed);
            actions->addWidget(m_delete);
        }
        actions->addStretch(1);
        body->addLayout(actions);
        column->addWidget(m_details);
    }
}

QString AccountCard::detailValue(const QString& label) const
{
    if (!m_details)
        return {};
    // Looks the pair up by the properties set in the constructor, so it does not depend on how the
    // labels are drawn. An unknown label gives an empty text, as does a collapsed card.
    for (QWidget* w : m_details->findChildren<QWidget*>())
        if (w->property("detailLabel").toString() == label)
            return w->property("detailValue").toString();
    return {};
}

bool AccountCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
            m_hover = event->type() == QEvent::HoverEnter;
            // The tint belongs to the card's own frame, so the card is repainted, not just the
            // header.
            update();
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_onToggle) {
                // The toggle rebuilds the list, this card included: run it after the event.
                Action toggle = m_onToggle;
                // The lambda holds its own copy of the action, which stays valid even if the
                // toggle deletes this card. With the card as context, the call is dropped if the
                // card is gone before it runs.
                QMetaObject::invokeMethod(this, [toggle] { toggle(); }, Qt::QueuedConnection);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void AccountCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintFrame(p, rect(), m_expanded, m_hover);
}

} // namespace orv::accounts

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
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orv::accounts {

namespace {

constexpr int kRadius = 12;
const QString kDetailLabel = QStringLiteral("detailLabel");

QWidget* chip(Icon icon, const QString& text, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    if (icon != Icon::Blank)
        row->addWidget(new IconLabel(icon, 12, theme::textMuted, box));
    row->addWidget(new BadgeChip(text, BadgeVariant::neutral, box));
    return box;
}

} // namespace

AccountCard::AccountCard(ApiChartAccount account, std::optional<QString> parentName, bool expanded, Action onToggle,
                         Action onEdit, Action onDelete, QWidget* parent)
    : QFrame(parent), m_account(std::move(account)), m_expanded(expanded), m_onToggle(std::move(onToggle))
{
    setObjectName(QStringLiteral("accountCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("accountCardHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setAttribute(Qt::WA_Hover);
    m_header->installEventFilter(this);
    auto* head = new QHBoxLayout(m_header);
    head->setContentsMargins(14, 11, 14, 11);
    head->setSpacing(10);
    head->addWidget(new IconLabel(m_expanded ? Icon::ExpandMore : Icon::ChevronRight, 20, theme::textMuted, m_header));
    QFont mono = theme::monoFont(12);
    mono.setWeight(QFont::DemiBold);
    auto* code = plainLabel(m_account.code, mono, theme::textMuted, m_header);
    code->setObjectName(QStringLiteral("accountCode"));
    head->addWidget(code);
    auto* name = plainLabel(m_account.name, theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::onSurface, m_header);
    name->setObjectName(QStringLiteral("accountName"));
    name->setMinimumWidth(60);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(name, 1);
    if (m_account.isSystem)
        head->addWidget(chip(Icon::Lock, QStringLiteral("System"), m_header));
    if (!m_account.isActive)
        head->addWidget(chip(Icon::Blank, QStringLiteral("Inactive"), m_header));
    head->addWidget(new TintedPill(finance::accountTypeLook(m_account.accountType), m_header));
    column->addWidget(m_header);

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
            pairs->addWidget(pair, at / 4, at % 4, Qt::AlignLeft | Qt::AlignTop);
            ++at;
        };
        add(QStringLiteral("Code"), m_account.code);
        add(QStringLiteral("Type"), chart::typeLabel(m_account.accountType));
        add(QStringLiteral("Parent"), parentName.value_or(chart::kDash));
        add(QStringLiteral("Status"), m_account.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"));
        if (!m_account.description.isEmpty())
            add(QStringLiteral("Description"), m_account.description);
        pairs->setColumnStretch(4, 1);
        body->addLayout(pairs);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(10);
        m_edit = new SecondaryButton(QStringLiteral("Edit"), Icon::Edit, std::move(onEdit), m_details);
        m_edit->setObjectName(QStringLiteral("accountEdit"));
        m_edit->setInk(theme::primary);
        actions->addWidget(m_edit);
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
            update();
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_onToggle) {
                // The toggle rebuilds the list, this card included: run it after the event.
                Action toggle = m_onToggle;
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
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(outline, theme::surface);
    if (m_hover) {
        p.save();
        p.setClipPath(outline);
        p.fillRect(QRect(0, 0, width(), m_header->geometry().bottom() + 1), theme::hoverFill);
        p.restore();
    }
    p.setPen(QPen(m_expanded ? kExpandedEdge : theme::border, 1));
    p.drawPath(outline);
}

} // namespace orv::accounts

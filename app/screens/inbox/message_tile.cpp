#include "screens/inbox/message_tile.h"

#include "models/sent_times.h"
#include "screens/inbox/inbox_rules.h"
#include "shell/hover_fill.h"
#include "theme/app_theme.h"
#include "widgets/elided_text.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orv::inbox {

namespace {

constexpr int kDotPx = 7;
constexpr int kDotColumn = 15;
const QColor kTimeGrey{0x9C, 0xA3, 0xAF};

// The unread dot, or the same room left empty.
class UnreadDot : public QWidget {
public:
    UnreadDot(bool shown, QWidget* parent) : QWidget(parent), m_shown(shown)
    {
        setFixedSize(kDotColumn, kDotPx + 12);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_shown)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::primary);
        // In line with the middle of the sender's line.
        p.drawEllipse(QRectF(0, (height() - kDotPx) / 2.0, kDotPx, kDotPx));
    }

private:
    bool m_shown;
};

} // namespace

PillLook topicBadgeLook(const QString& topic)
{
    const TopicStyle style = topicStyle(topic);
    PillLook look{style.label, style.ground, style.text, 5, 10, QFont::Bold};
    return look.edged(60);
}

MessageTile::MessageTile(ApiMessage message, bool selected, std::int64_t nowMicros, QWidget* parent)
    : QWidget(parent), m_message(std::move(message)), m_time(tileTime(sentCreatedAt(m_message), nowMicros)),
      m_selected(selected), m_fill(new HoverFill(this, [this] { update(); }, kFadeMs))
{
    setObjectName(QStringLiteral("messageTile"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_message.subject);
    const bool unread = !m_message.readAt.has_value();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(0);
    row->addWidget(new UnreadDot(unread, this), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* sender = new ElidedText(m_message.sender, theme::font(13, unread ? QFont::Bold : QFont::DemiBold),
                                  theme::onSurface, this);
    sender->setObjectName(QStringLiteral("tileSender"));
    first->addWidget(sender, 1);
    auto* time = plainLabel(m_time, theme::font(11), kTimeGrey, this);
    time->setObjectName(QStringLiteral("tileTime"));
    first->addWidget(time);
    lines->addLayout(first);
    auto* subject = new ElidedText(m_message.subject, theme::font(12, unread ? QFont::DemiBold : QFont::Normal),
                                   theme::onSurface, this);
    subject->setObjectName(QStringLiteral("tileSubject"));
    lines->addWidget(subject);
    if (m_message.topic) {
        lines->addSpacing(3);
        auto* badge = new TintedPill(topicBadgeLook(*m_message.topic), this);
        badge->setObjectName(QStringLiteral("tileTopic"));
        lines->addWidget(badge, 0, Qt::AlignLeft);
    }
    row->addLayout(lines, 1);
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fill->setTarget(ground(), false);
}

QColor MessageTile::ground() const
{
    if (m_selected)
        return kSelected;
    if (m_hovered)
        return kHovered;
    if (!m_message.readAt)
        return kUnread;
    return Qt::white;
}

void MessageTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateGround();
}

void MessageTile::updateGround() { m_fill->setTarget(ground(), isVisible()); }

void MessageTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_fill->current());
}

void MessageTile::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    updateGround();
}

void MessageTile::leaveEvent(QEvent*)
{
    m_hovered = false;
    m_pressed = false;
    updateGround();
}

void MessageTile::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void MessageTile::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        emit tapped();
}

FilterTab::FilterTab(const QString& label, Callback onTap, QWidget* parent)
    : TapButton(label, Icon::Blank, std::move(onTap), parent), m_fill(new HoverFill(this, [this] { update(); }))
{
    setObjectName(QStringLiteral("inboxFilterTab"));
    setFont(theme::font(12, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void FilterTab::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_fill->setTarget(selected ? theme::primary : QColor(Qt::transparent), isVisible());
}

QSize FilterTab::sizeHint() const { return {theme::textWidth(font(), text()) + 16, QFontMetrics(font()).height() + 14}; }

void FilterTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill->current());
    p.drawRoundedRect(QRectF(rect()), 7, 7);
    p.setPen(m_selected ? QColor(Qt::white) : theme::textMuted);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace orv::inbox

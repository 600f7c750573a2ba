#include "screens/settings/settings_nav_button.h"

#include "theme/app_theme.h"
#include "widgets/accessibility.h"
#include "widgets/badge_chip.h"

#include <QKeyEvent>
#include <QPainter>

namespace orv::settings {

namespace {
constexpr int kIconPx = 20;
constexpr int kGap = 10;
constexpr int kTabHeight = 36;
constexpr int kEntryHeight = 42;
constexpr int kBadgeFontPx = 10;
// The badge sits closer to the label and the edge than the icon does, for the same reason.
constexpr int kBadgeGap = 8;
constexpr int kBadgeInset = 8;
} // namespace

SettingsNavButton::SettingsNavButton(const QString& label, Icon icon, bool badge, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_chosenGround(theme::selectedGround), m_chosenInk(theme::primary)
{
    // A tab: pressed through the accessibility bus it clicks, as the pointer does, so its page
    // follows (a checkable button's own action only checks it).
    accessibility::describe(this, QAccessible::PageTab, [this] { click(); });
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // The application's focus ring follows the chosen look's rounded corners.
    setProperty("orvFocusRadius", theme::radiusButtonCompact);
    setSizePolicy(icon == Icon::Blank ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (badge) {
        // A size below the list chips', so "Hardware" and its badge share the 220 px menu unclipped.
        m_badge = new BadgeChip(kBadgeText, BadgeVariant::blue, kBadgeFontPx, this);
        m_badge->setObjectName(QStringLiteral("desktopBadge"));
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(this, &QAbstractButton::toggled, this, [this] { update(); });
}

void SettingsNavButton::setChosenColors(const QColor& ground, const QColor& ink)
{
    m_chosenGround = ground;
    m_chosenInk = ink;
    update();
}

QFont SettingsNavButton::labelFont() const
{
    return theme::font(theme::fontSizeBody, isChecked() ? QFont::DemiBold : QFont::Medium);
}

int SettingsNavButton::padX() const { return m_icon == Icon::Blank ? 14 : 12; }

QSize SettingsNavButton::sizeHint() const
{
    // Measured semi-bold, so choosing a tab never widens it.
    int w = padX() + theme::textWidth(theme::font(theme::fontSizeBody, QFont::DemiBold), text());
    if (m_icon != Icon::Blank)
        w += kIconPx + kGap;
    w += m_badge ? kBadgeGap + m_badge->sizeHint().width() + kBadgeInset : padX();
    return {w, m_icon == Icon::Blank ? kTabHeight : kEntryHeight};
}

QSize SettingsNavButton::minimumSizeHint() const
{
    return m_icon == Icon::Blank ? sizeHint() : QSize(2 * padX() + kIconPx, kEntryHeight);
}

void SettingsNavButton::resizeEvent(QResizeEvent*)
{
    if (m_badge) {
        const QSize s = m_badge->sizeHint();
        m_badge->setGeometry(width() - kBadgeInset - s.width(), (height() - s.height()) / 2, s.width(), s.height());
    }
}

void SettingsNavButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void SettingsNavButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void SettingsNavButton::keyPressEvent(QKeyEvent* event)
{
    // Enter chooses the focused tab as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsNavButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    if (chosen || m_hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(chosen ? m_chosenGround : theme::hoverFill);
        p.drawRoundedRect(QRectF(rect()), theme::radiusButtonCompact, theme::radiusButtonCompact);
    }
    const QColor ink = chosen ? m_chosenInk : (m_icon == Icon::Blank ? theme::textMuted : theme::textDarkGrey);
    int x = padX();
    if (m_icon != Icon::Blank) {
        icons::paint(p, QRect(x, (height() - kIconPx) / 2, kIconPx, kIconPx), m_icon, chosen ? m_chosenInk : theme::textMuted,
                     kIconPx);
        x += kIconPx + kGap;
    }
    int right = width() - padX();
    if (m_badge)
        right = m_badge->x() - kBadgeGap;
    const QFont f = labelFont();
    p.setFont(f);
    p.setPen(ink);
    const QRect textRect(x, 0, qMax(0, right - x), height());
    p.drawText(textRect, m_icon == Icon::Blank ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter, theme::fitText(f, text(), textRect.width()));
}

} // namespace orv::settings

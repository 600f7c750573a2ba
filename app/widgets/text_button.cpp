/*
 * Paints two kinds of flat button on top of TapButton, which handles their input. The text button
 * switches its hover fill on and off at once. The icon button fades its tint: entering or leaving
 * calls fadeTo(), the animation moves m_level, and each step repaints through paintLook().
 */
#include "widgets/text_button.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {
constexpr int kIconPx = 18;
constexpr int kPadX = 12;
constexpr int kGap = 6;
} // namespace

TextButton::TextButton(const QString& label, Icon icon, const QColor& color, Callback onTap, QWidget* parent)
    : TapButton(label, icon, std::move(onTap), parent), m_color(color)
{
    setFont(theme::font(theme::fontSizeCaption + 1, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
}

// A 50 pixel label with an icon asks for 50 + 18 + 6 + 2 * 12 = 98 pixels; without the icon its
// gap goes too, leaving 74.
QSize TextButton::sizeHint() const
{
    const int iconPart = glyph() == Icon::Blank ? 0 : kIconPx + kGap;
    return {theme::textWidth(font(), label()) + iconPart + 2 * kPadX, 36};
}

void TextButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled button (a "Cancel" while saving) fades, and takes no hover or focus fill.
    QColor color = m_color;
    if (!isEnabled())
        color.setAlphaF(0.38f);
    if (isEnabled() && (isHovered() || hasFocus())) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme::hoverFill);
        p.drawRoundedRect(QRectF(rect()), theme::radiusButtonCompact, theme::radiusButtonCompact);
    }
    int x = kPadX;
    if (glyph() != Icon::Blank) {
        icons::paint(p, QRect(x, (height() - kIconPx) / 2, kIconPx, kIconPx), glyph(), color, kIconPx);
        x += kIconPx + kGap;
    }
    p.setPen(color);
    p.setFont(font());
    // The text box reaches 2 pixels into the right padding, which gives the label a little slack
    // before it is clipped.
    p.drawText(QRect(x, 0, width() - x - kPadX + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, label());
}

RowIconButton::RowIconButton(Icon icon, const QColor& color, const QString& name, Callback onTap, QWidget* parent)
    : TapButton(name, icon, std::move(onTap), parent), m_color(color)
{
    setFixedSize(kSize, kSize);
    setAccessibleName(name);
    setToolTip(name);
    // The button is the animation's parent and deletes it.
    m_fade = new QVariantAnimation(this);
    m_fade->setObjectName(QStringLiteral("hoverFade"));
    m_fade->setDuration(kHoverFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_level = value.toReal();
        update();
    });
}

// The tap area is fixed at kSize, so a new icon size needs a repaint but no new layout.
void RowIconButton::setIconPx(int px)
{
    m_iconPx = px;
    update();
}

void RowIconButton::paintLook(QPainter& p, const QRect& rect, Icon icon, const QColor& color, qreal level, int iconPx,
                              const IconHoverLook& look)
{
    // The painter may belong to a caller that goes on drawing, so its pen, brush and hints are
    // restored at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (level > 0) {
        p.setPen(Qt::NoPen);
        QColor tint = color;
        // The level scales the look's full opacity: half faded in, the default 26/255 becomes
        // 13/255. Levels above 1 count as 1.
        tint.setAlphaF(float(look.opacity * std::min<qreal>(level, 1)));
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect), look.radius, look.radius);
    }
    icons::paint(p, rect, icon, color, iconPx);
    p.restore();
}

void RowIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintLook(p, rect(), glyph(), m_color, m_level, m_iconPx);
}

void RowIconButton::enterEvent(QEnterEvent* event)
{
    TapButton::enterEvent(event);
    fadeTo(1);
}

void RowIconButton::leaveEvent(QEvent* event)
{
    TapButton::leaveEvent(event);
    fadeTo(0);
}

// The tint moves from where it is, so a pointer that leaves mid-fade does not make it jump.
void RowIconButton::fadeTo(qreal level)
{
    m_fade->stop();
    {
        // Setting the ends of a stopped fade moves its value; only the run from here counts.
        const QSignalBlocker quiet(m_fade);
        // The time shrinks with the distance left, so the speed stays the same: leaving at level
        // 0.4 takes 40 ms to reach 0, not the full 100.
        m_fade->setDuration(int(kHoverFadeMs * std::abs(level - m_level)));
        m_fade->setStartValue(m_level);
        m_fade->setEndValue(level);
    }
    // This must come after the blocker's scope has closed, since valueChanged is what updates
    // m_level and repaints.
    m_fade->start();
}

} // namespace orv

#include "widgets/badge_chip.h"

#include "theme/app_theme.h"

#include <QPainter>

namespace orv {

BadgeColors badgeColors(BadgeVariant variant)
{
    switch (variant) {
    case BadgeVariant::green:
        return {QColor(0xE7, 0xF6, 0xEE), QColor(0x15, 0x80, 0x3D)};
    case BadgeVariant::blue:
        return {QColor(0xEE, 0xF4, 0xFF), QColor(0x25, 0x63, 0xEB)};
    case BadgeVariant::red:
        return {QColor(0xFE, 0xE2, 0xE2), QColor(0xE1, 0x1D, 0x48)};
    case BadgeVariant::warn:
        return {QColor(0xFE, 0xF3, 0xC7), QColor(0xB4, 0x53, 0x09)};
    case BadgeVariant::neutral:
        break;
    }
    return {QColor(0xF1, 0xF5, 0xF9), QColor(0x6B, 0x76, 0x70)};
}

BadgeChip::BadgeChip(const QString& label, BadgeVariant variant, QWidget* parent)
    : QWidget(parent), m_label(label), m_variant(variant)
{
    setFont(theme::font(kFontPx, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
}

void BadgeChip::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

void BadgeChip::setVariant(BadgeVariant variant)
{
    if (variant == m_variant)
        return;
    m_variant = variant;
    update();
}

QSize BadgeChip::sizeHint() const
{
    const QFontMetrics fm(font());
    return {theme::textWidth(font(), m_label) + 2 * kPadX, fm.height() + 2 * kPadY};
}

void BadgeChip::paintEvent(QPaintEvent*)
{
    const BadgeColors colors = badgeColors(m_variant);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.background);
    p.drawRoundedRect(QRectF(rect()), theme::radiusChip, theme::radiusChip);
    p.setPen(colors.text);
    p.setFont(font());
    const QString shown = theme::fitText(font(), m_label, width() - 2 * kPadX);
    p.drawText(rect().adjusted(kPadX, 0, -kPadX, 0), Qt::AlignCenter, shown);
}

} // namespace orv

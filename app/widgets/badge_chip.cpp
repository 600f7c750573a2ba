/*
 * Draws a rounded label whose colours come from its variant, either as a widget or straight onto
 * another painter. The widget's size hint and the static paint() both measure with sizeFor(), and
 * both ways of drawing end in paintBox(), so a chip looks the same in either place. The setters
 * ignore an unchanged value.
 */
#include "widgets/badge_chip.h"

#include "theme/app_theme.h"
#include "widgets/accessibility.h"

#include <QPainter>
#include <QStyle>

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
    // Neutral breaks out of the switch to reach this, and so would a value outside the enum, so a
    // colour pair is always returned.
    return {QColor(0xF1, 0xF5, 0xF9), QColor(0x6B, 0x76, 0x70)};
}

BadgeChip::BadgeChip(const QString& label, BadgeVariant variant, QWidget* parent)
    : BadgeChip(label, variant, kFontPx, parent)
{
}

BadgeChip::BadgeChip(const QString& label, BadgeVariant variant, int fontPx, QWidget* parent)
    : QWidget(parent), m_label(label), m_variant(variant), m_fontPx(fontPx)
{
    setFont(theme::font(fontPx, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
    accessibility::describe(this, QAccessible::StaticText);
}

void BadgeChip::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(label);
    // The size hint depends on the label, so the layout has to ask again; setVariant() changes
    // only colours and just repaints.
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

void BadgeChip::setFontPx(int pixelSize)
{
    if (pixelSize == m_fontPx)
        return;
    m_fontPx = pixelSize;
    setFont(theme::font(pixelSize, QFont::DemiBold));
    updateGeometry();
    update();
}

QSize BadgeChip::sizeFor(const QString& label, int fontPx)
{
    const QFont f = theme::font(fontPx, QFont::DemiBold);
    const QFontMetrics fm(f);
    // Padding counts on both sides: a label 40 px wide gives a chip of 40 + 2 * 8 = 56 px, and the
    // height is the font's plus 6.
    return {theme::textWidth(f, label) + 2 * kPadX, fm.height() + 2 * kPadY};
}

QSize BadgeChip::sizeHint() const { return sizeFor(m_label, m_fontPx); }

void BadgeChip::paint(QPainter& p, const QRect& area, const QString& label, BadgeVariant variant, int fontPx,
                      Qt::Alignment alignment)
{
    // A chip larger than the area is cut down to it before being aligned, so it never spills out;
    // paintBox() then shortens the label.
    const QSize want = sizeFor(label, fontPx).boundedTo(area.size());
    paintBox(p, QStyle::alignedRect(Qt::LeftToRight, alignment, want, area), label, variant, fontPx);
}

void BadgeChip::paintBox(QPainter& p, const QRect& box, const QString& label, BadgeVariant variant, int fontPx)
{
    const BadgeColors colors = badgeColors(variant);
    const QFont f = theme::font(fontPx, QFont::DemiBold);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.background);
    p.drawRoundedRect(QRectF(box), theme::radiusChip, theme::radiusChip);
    p.setPen(colors.text);
    p.setFont(f);
    // Fitted to the same inner width that sizeFor() added the padding to, so a chip at its full
    // size has room for its whole label.
    const QString shown = theme::fitText(f, label, box.width() - 2 * kPadX);
    p.drawText(box.adjusted(kPadX, 0, -kPadX, 0), Qt::AlignCenter, shown);
    p.restore();
}

void BadgeChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintBox(p, rect(), m_label, m_variant, m_fontPx);
}

} // namespace orv

/*
 * Sizes and paints a button made of an icon, a gap and a label, centred as one group. sizeHint()
 * and paintEvent() share the same constants, so a change to the spacing in one must be matched in
 * the other or the label gets cut at its natural size.
 */
#include "widgets/secondary_button.h"

#include "theme/app_theme.h"

#include <QPainter>

namespace orv {

SecondaryButton::SecondaryButton(const QString& label, Icon icon, Callback onTap, QWidget* parent)
    : TapButton(label, icon, std::move(onTap), parent), m_ink(theme::textDarkGrey)
{
    setFont(theme::font(kFontPx, QFont::Medium));
    setProperty("orvFocusRadius", theme::radiusButton);
}

void SecondaryButton::setInk(const QColor& ink)
{
    m_ink = ink;
    update();
}

// A label 40 px wide gives 16 + (6 + 40) + 28 + 2 = 92 px. Painting then has 92 - 28 - 16 - 6 = 42
// px for the label, enough to show it whole.
QSize SecondaryButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const int textW = text().isEmpty() ? 0 : kGap + theme::textWidth(font(), text());
    const int contentH = qMax(kIconPx, fm.height());
    return {kIconPx + textW + 2 * kPadX + 2, contentH + 2 * kPadY + 2};
}

void SecondaryButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the outline's centre line on pixel centres, inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = theme::surface;
    // Pressed is tested before hovered, since the pointer is usually over a button being pressed.
    if (isTappable() && isDown())
        fill = theme::border;
    else if (isTappable() && isHovered())
        fill = theme::hoverFill;
    p.setBrush(fill);
    p.setPen(QPen(hasFocus() ? theme::primary : theme::border, theme::borderWidth));
    p.drawRoundedRect(box, theme::radiusButton, theme::radiusButton);

    const int available = width() - 2 * kPadX - kIconPx - kGap;
    const QString shown = theme::fitText(font(), text(), available);
    const int textW = theme::textWidth(font(), shown);
    // When no text fits, the gap goes too and the icon alone is centred. In the 92 px example the
    // group is 62 px wide, so the icon starts at 15 and the label at 37.
    const int groupW = kIconPx + (shown.isEmpty() ? 0 : kGap + textW);
    const int x = (width() - groupW) / 2;
    const int cy = height() / 2;
    icons::paint(p, QRect(x, cy - kIconPx / 2, kIconPx, kIconPx), glyph(), m_ink, kIconPx);
    if (!shown.isEmpty()) {
        p.setPen(m_ink);
        p.setFont(font());
        p.drawText(QRect(x + kIconPx + kGap, 0, textW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

} // namespace orv

/*
 * Measures and paints a pill from a PillLook alone, so the widget and code that only has a painter
 * get the same result. The static sizeFor() and paint() do the work, and the widget passes them
 * its stored look.
 */
#include "widgets/tinted_pill.h"

#include "theme/app_theme.h"
#include "widgets/accessibility.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace orv {

namespace {

// Measuring and painting both take their font from here, so the size always matches the text
// drawn.
QFont pillFont(const PillLook& look) { return theme::font(look.fontPx, look.weight); }

} // namespace

// Returns a copy whose edge is the text colour at the given alpha, from 0 to 255.
PillLook PillLook::edged(int alpha) const
{
    PillLook out = *this;
    QColor c = text;
    c.setAlpha(alpha);
    out.edge = c;
    return out;
}

TintedPill::TintedPill(PillLook look, QWidget* parent) : QWidget(parent), m_look(std::move(look))
{
    setObjectName(QStringLiteral("tintedPill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_look.label);
    accessibility::describe(this, QAccessible::StaticText);
}

void TintedPill::setLook(PillLook look)
{
    if (look == m_look)
        return;
    m_look = std::move(look);
    setAccessibleName(m_look.label);
    updateGeometry();
    update();
}

// A label 40 pixels wide in a font 16 high gives 40 + 2 * 8 = 56 by 16 + 2 * 3 = 22.
QSize TintedPill::sizeFor(const PillLook& look)
{
    const QFont f = pillFont(look);
    return {theme::textWidth(f, look.label) + 2 * kPadX, QFontMetrics(f).height() + 2 * kPadY};
}

void TintedPill::paint(QPainter& p, const QRect& area, const PillLook& look, Qt::Alignment alignment)
{
    const QSize want = sizeFor(look).boundedTo(area.size());
    const QRect box = QStyle::alignedRect(Qt::LeftToRight, alignment, want, area);
    const QFont f = pillFont(look);
    // Capped at half the height: a pill 22 high with radius 99 gets 11, a full round end.
    const qreal radius = std::min<qreal>(look.radius, box.height() / 2.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(look.background);
    if (look.edge) {
        p.setPen(QPen(*look.edge, 1));
        // The half pixel inset keeps the 1 pixel edge inside the box.
        p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(box), radius, radius);
    }
    p.setPen(look.text);
    p.setFont(f);
    p.drawText(box.adjusted(kPadX, 0, -kPadX, 0), Qt::AlignCenter, theme::fitText(f, look.label, box.width() - 2 * kPadX));
    p.restore();
}

void TintedPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), m_look, Qt::AlignCenter);
}

} // namespace orv

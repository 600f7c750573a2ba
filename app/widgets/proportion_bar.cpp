/*
 * Keeps two shares, the target and the one on screen, and paints a track filled up to the latter.
 * setFraction either makes them equal at once or lets an animation move the shown share to the
 * target, repainting at each step. The widget and callers with their own painter share the static
 * paint.
 */
#include "widgets/proportion_bar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orv {

ProportionBar::ProportionBar(BarLook look, QWidget* parent) : QWidget(parent), m_look(std::move(look))
{
    setObjectName(QStringLiteral("proportionBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(m_look.height);
}

double ProportionBar::clampFraction(double f)
{
    // NaN and both infinities give an empty bar; a finite share above 1 gives a full one.
    if (!std::isfinite(f) || f <= 0.0)
        return 0.0;
    return std::min(f, 1.0);
}

void ProportionBar::setFraction(double fraction, int animateMs)
{
    m_target = clampFraction(fraction);
    // A running animation would otherwise keep overwriting m_shown after a direct change.
    if (m_anim)
        m_anim->stop();
    if (animateMs <= 0 || !isVisible()) {
        m_shown = m_target;
        update();
        return;
    }
    if (!m_anim) {
        m_anim = new QVariantAnimation(this);
        m_anim->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_shown = v.toDouble();
            update();
        });
    }
    m_anim->setDuration(animateMs);
    // Starting from what is on screen avoids a jump: a bar halted at 0.5 on its way to 0.8 runs
    // from 0.5 to a new target of 0.2.
    m_anim->setStartValue(m_shown);
    m_anim->setEndValue(m_target);
    m_anim->start();
}

int ProportionBar::fillWidth() const { return fillWidthFor(width(), m_shown); }

// Rounds to whole pixels: 0.33 of 120 gives 40, while 0.004 gives 0 and paint then draws no fill.
int ProportionBar::fillWidthFor(int width, double fraction) { return int(std::lround(width * clampFraction(fraction))); }

QSize ProportionBar::sizeHint() const { return {120, m_look.height}; }
QSize ProportionBar::minimumSizeHint() const { return {0, m_look.height}; }

void ProportionBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), m_look, m_shown);
}

void ProportionBar::paint(QPainter& p, const QRect& area, const BarLook& look, double fraction)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track(area);
    const qreal r = std::min<qreal>(look.radius, track.height() / 2.0);
    p.setBrush(look.track);
    p.drawRoundedRect(track, r, r);
    const int w = fillWidthFor(area.width(), fraction);
    if (w > 0) {
        // The gradient spans the fill, not the track, so a short bar also ends in fillTo.
        const QRectF fill(track.left(), track.top(), w, track.height());
        QLinearGradient g(fill.topLeft(), fill.topRight());
        g.setColorAt(0, look.fillFrom);
        g.setColorAt(1, look.fillTo);
        p.setBrush(g);
        p.drawRoundedRect(fill, r, r);
    }
    p.restore();
}

} // namespace orv

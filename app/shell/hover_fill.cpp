/*
 * Fades a colour from what is shown now to a new target and calls the owner's repaint as the value
 * changes. A target set in mid-fade starts from the colour reached so far, so nothing jumps.
 */
#include "shell/hover_fill.h"

#include <QVariantAnimation>

namespace orv {

namespace {
// Interpolating towards "transparent" through its black would darken the step in between.
QColor transparentOf(const QColor& c)
{
    QColor t = c;
    t.setAlpha(0);
    return t;
}
} // namespace

HoverFill::HoverFill(QObject* parent, std::function<void()> repaint, int durationMs)
    : QObject(parent), m_animation(new QVariantAnimation(this)), m_repaint(std::move(repaint))
{
    m_animation->setDuration(durationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_current = v.value<QColor>();
        if (m_repaint)
            m_repaint();
    });
}

void HoverFill::setTarget(const QColor& target, bool animate)
{
    if (target == m_target)
        return;
    m_target = target;
    m_animation->stop();
    if (!animate) {
        m_current = target;
        if (m_repaint)
            m_repaint();
        return;
    }
    // A transparent end borrows the other end's red, green and blue, so fading in a white wash
    // starts from white at alpha 0.
    QColor from = m_current.alpha() == 0 ? transparentOf(target) : m_current;
    QColor to = target.alpha() == 0 ? transparentOf(m_current) : target;
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->start();
}

} // namespace orv

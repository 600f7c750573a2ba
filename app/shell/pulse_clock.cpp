/*
 * Turns elapsed time into a fading opacity: each timer tick maps the time since the start through
 * opacityAt, and apply signals when the value differs. That time is the offset plus what the
 * elapsed timer has counted since its last restart.
 */
#include "shell/pulse_clock.h"

#include <QPointF>

namespace orv {

PulseClock::PulseClock(int periodMs, qreal low, QObject* parent)
    : QObject(parent), m_periodMs(periodMs), m_low(low), m_curve(QEasingCurve::BezierSpline)
{
    // Ease-in-out as a cubic Bezier through (0.42, 0) and (0.58, 1).
    m_curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    m_timer.setTimerType(Qt::CoarseTimer);
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { apply(m_offset + m_clock.elapsed()); });
}

void PulseClock::start()
{
    m_offset = 0;
    m_clock.start();
    m_timer.start();
    apply(0);
}

void PulseClock::stop()
{
    if (m_timer.isActive())
        m_offset += m_clock.elapsed();
    m_timer.stop();
}

qreal PulseClock::opacityAt(qint64 ms) const
{
    const qint64 cycle = 2 * qint64(m_periodMs);
    // The second modulo brings negative times into the cycle: with a period of 1000, -100 becomes
    // 1900.
    const qint64 t = ((ms % cycle) + cycle) % cycle;
    // Down over the first period, up over the second.
    const qreal progress = m_curve.valueForProgress(qreal(t < m_periodMs ? t : t - m_periodMs) / m_periodMs);
    return t < m_periodMs ? 1.0 + (m_low - 1.0) * progress : m_low + (1.0 - m_low) * progress;
}

void PulseClock::setCurrentTime(qint64 ms)
{
    m_offset = ms;
    // The offset now holds the whole time, so the elapsed count must begin again from zero.
    if (m_timer.isActive())
        m_clock.start();
    apply(ms);
}

void PulseClock::apply(qint64 ms)
{
    const qreal next = opacityAt(ms);
    if (next == m_opacity)
        return;
    m_opacity = next;
    emit opacityChanged(next);
}

} // namespace orv

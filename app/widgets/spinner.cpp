#include "widgets/spinner.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QTimerEvent>

#include <cmath>

namespace orv {

namespace {
constexpr int kFrameMs = 16;
constexpr double kTurnMs = 1400.0;   // one full rotation
constexpr double kCycleMs = 1333.0;  // one grow-and-shrink of the arc
} // namespace

Spinner::Spinner(QWidget* parent) : Spinner(kDefaultDiameter, theme::primary, parent) {}

Spinner::Spinner(int diameter, QWidget* parent) : Spinner(diameter, theme::primary, parent) {}

Spinner::Spinner(int diameter, const QColor& color, QWidget* parent)
    : QWidget(parent), m_diameter(qMax(4, diameter)), m_color(color)
{
    m_stroke = m_diameter <= 20 ? 2.0 : 3.0;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_clock.start();
}

void Spinner::setDiameter(int diameter)
{
    m_diameter = qMax(4, diameter);
    updateGeometry();
    update();
}

void Spinner::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void Spinner::setStrokeWidth(qreal width)
{
    m_stroke = qMax<qreal>(0.5, width);
    update();
}

QSize Spinner::sizeHint() const { return {m_diameter, m_diameter}; }

void Spinner::showEvent(QShowEvent*)
{
    if (!m_timer.isActive())
        m_timer.start(kFrameMs, Qt::PreciseTimer, this);
}

void Spinner::hideEvent(QHideEvent*) { m_timer.stop(); }

void Spinner::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        update();
    else
        QWidget::timerEvent(event);
}

void Spinner::paintEvent(QPaintEvent*)
{
    // Started part-way into the cycle so the very first frame already shows a clear arc.
    const double t = double(m_clock.elapsed()) + kCycleMs * 0.3;
    // The arc grows from a short stroke to most of the circle and back while the whole turns.
    const double phase = std::fmod(t, kCycleMs) / kCycleMs;            // 0..1
    const double ease = 0.5 - 0.5 * std::cos(phase * 2.0 * M_PI);      // 0..1..0
    const double span = 20.0 + 250.0 * ease;                           // degrees
    const double rotation = std::fmod(t, kTurnMs) / kTurnMs * 360.0 + phase * 360.0;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_stroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const qreal d = qMin<qreal>(m_diameter, qMin(width(), height())) - m_stroke;
    if (d <= 0)
        return;
    const QRectF box(QPointF(width() / 2.0 - d / 2.0, height() / 2.0 - d / 2.0), QSizeF(d, d));
    // drawArc takes 1/16 degree units, counter-clockwise from three o'clock.
    p.drawArc(box, int(-rotation * 16.0), int(-span * 16.0));
}

} // namespace orv

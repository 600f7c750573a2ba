/*
 * Builds one closed outline from the look's two radii, then fills it and strokes it if an edge is
 * set.
 */
#include "widgets/tinted_box.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

TintedBox::TintedBox(BoxLook look, QWidget* parent) : QFrame(parent), m_look(std::move(look))
{
    setFrameShape(QFrame::NoFrame);
}

void TintedBox::setLook(BoxLook look)
{
    if (look == m_look)
        return;
    m_look = std::move(look);
    update();
}

void TintedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so a 1 px edge falls on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Each radius is capped at half the height, so the top and bottom arcs cannot overlap: in a
    // box 10 pixels high, r is 9 high and a radius of 8 becomes 4.5.
    const qreal top = std::min<qreal>(m_look.topRadius, r.height() / 2);
    const qreal bottom = std::min<qreal>(m_look.bottomRadius, r.height() / 2);
    QPainterPath path;
    path.moveTo(r.left() + top, r.top());
    path.lineTo(r.right() - top, r.top());
    // Qt measures angles counterclockwise from three o'clock, so each sweep of -90 follows the
    // outline clockwise. A radius of 0 leaves a square corner.
    path.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottom);
    path.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    path.lineTo(r.left() + bottom, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.lineTo(r.left(), r.top() + top);
    path.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 180, -90);
    path.closeSubpath();
    p.setPen(m_look.edge ? QPen(*m_look.edge, 1) : QPen(Qt::NoPen));
    p.setBrush(m_look.fill);
    p.drawPath(path);
}

} // namespace orv

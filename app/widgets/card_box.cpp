#include "widgets/card_box.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace orv {

CardBox::CardBox(QWidget* child, int padding, int radius, QWidget* parent)
    : QWidget(parent), m_child(child), m_padding(padding), m_radius(radius)
{
    setObjectName(QStringLiteral("cardBox"));
    auto* column = new QVBoxLayout(this);
    // The border takes one pixel inside the box; the shadow needs a little room outside it.
    column->setContentsMargins(padding + 1, padding + 1, padding + 1 + kShadowRoom, padding + 1 + kShadowRoom);
    column->setSpacing(0);
    if (child)
        column->addWidget(child);
}

void CardBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCard(p, rect(), m_radius);
}

void CardBox::paintCard(QPainter& p, const QRect& box, int radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(box).adjusted(0.5, 0.5, -0.5 - kShadowRoom, -0.5 - kShadowRoom);
    // A blur of two pixels, drawn as two widening rings of the faint shadow colour.
    p.setPen(Qt::NoPen);
    for (int spread = 2; spread >= 1; --spread) {
        p.setBrush(kShadow);
        p.drawRoundedRect(card.translated(0, 1).adjusted(-spread / 2.0, -spread / 2.0, spread / 2.0, spread / 2.0),
                          radius + spread / 2.0, radius + spread / 2.0);
    }
    p.setBrush(theme::surface);
    p.setPen(QPen(theme::border, 1));
    p.drawRoundedRect(card, radius, radius);
    p.restore();
}

} // namespace orv

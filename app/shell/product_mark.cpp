#include "shell/product_mark.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QLinearGradient>
#include <QPainter>

namespace orv {

ProductMark::ProductMark(int size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProductMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, theme::gradientTop);
    fill.setColorAt(1, theme::gradientBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    const qreal radius = m_size * 0.28;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    icons::paint(p, rect(), Icon::ShoppingCart, Qt::white, qRound(m_size * 0.58));
}

} // namespace orv

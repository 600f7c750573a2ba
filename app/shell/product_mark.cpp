/*
 * Draws the mark with one static routine that serves both the widget and the standalone image, so
 * the two look alike at equal sizes.
 */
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

QImage ProductMark::image(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint(p, size);
    return image;
}

void ProductMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, m_size);
}

void ProductMark::paint(QPainter& p, int size)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRect rect(0, 0, size, size);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, theme::gradientTop);
    fill.setColorAt(1, theme::gradientBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Radius and cart scale with the mark: at 36 px they are about 10 px and 21 px.
    const qreal radius = size * 0.28;
    p.drawRoundedRect(QRectF(rect), radius, radius);
    icons::paint(p, rect, Icon::ShoppingCart, Qt::white, qRound(size * 0.58));
}

} // namespace orv

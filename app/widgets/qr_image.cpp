/*
 * Encodes a link as a QR code, renders it once into an image and paints that image inside a
 * bordered box. setLink refreshes the link, module count, image and accessible name together, so
 * they describe the same code; paintEvent only draws the stored result.
 */
#include "widgets/qr_image.h"

#include "services/qr_encoder.h"

#include <QPainter>

#include <cmath>

namespace orv {

QrImage::QrImage(const QString& link, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qrImage"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLink(link);
}

void QrImage::setLink(const QString& link)
{
    m_link = link;
    const std::optional<QrMatrix> code = encodeQr(link.toUtf8());
    m_modules = code ? std::optional<int>(code->modules) : std::nullopt;
    m_image = image(link);
    setAccessibleName(code ? QStringLiteral("QR code") : QString());
    update();
}

std::optional<int> QrImage::modules() const { return m_modules; }

QImage QrImage::image(const QString& link, int size, int margin)
{
    const std::optional<QrMatrix> code = encodeQr(link.toUtf8());
    // The margins must leave room for modules: size 20 with margin 10 gives a null image.
    if (!code || size <= 2 * margin)
        return {};
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the ground must be cleared first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    // For 25 modules in 130 px with margin 10 the step is 4.4, so the edges fall at 10, 14, 19 and
    // 23: modules 4, 5 and 4 px wide, without gaps or overlaps.
    const double step = double(size - 2 * margin) / code->modules;
    // Whole-pixel module edges keep the code crisp; neighbouring modules differ by a pixel at most.
    const auto edge = [&](int i) { return margin + int(std::lround(i * step)); };
    for (int row = 0; row < code->modules; ++row) {
        const int y0 = edge(row), y1 = edge(row + 1);
        for (int col = 0; col < code->modules; ++col)
            if (code->isDark(row, col))
                p.fillRect(QRect(edge(col), y0, edge(col + 1) - edge(col), y1 - y0), Qt::black);
    }
    return img;
}

QSize QrImage::sizeHint() const
{
    // The quiet margin is already inside the image: 130 + 2 * (2 + 6) = 146.
    const int side = kImageSize + 2 * (kBorder + kPadding);
    return {side, side};
}

void QrImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect box = QRect(QPoint(0, 0), sizeHint()).intersected(rect());
    p.fillRect(box, kBorderColor);
    p.fillRect(box.adjusted(kBorder, kBorder, -kBorder, -kBorder), Qt::white);
    if (!m_image.isNull())
        p.drawImage(QPoint(kBorder + kPadding, kBorder + kPadding), m_image);
}

} // namespace orv

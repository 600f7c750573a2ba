/*
 * Paints a rounded gradient square with a short text in its middle. paintEvent hands the stored
 * text, radius and optional font to the static paint(), which reads nothing from a widget, so a
 * caller with its own painter gets the same picture. The setters store their value and ask for a
 * repaint.
 */
#include "widgets/initials_avatar.h"

#include "core/formatting.h"
#include "theme/app_theme.h"

#include <QLinearGradient>
#include <QPainter>

namespace orv {

InitialsAvatar::InitialsAvatar(const QString& text, int size, int radius, QWidget* parent)
    : QWidget(parent), m_text(text), m_size(size), m_radius(radius)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
}

QString InitialsAvatar::letterOf(const QString& name) { return format::firstCharacterUpper(name); }

void InitialsAvatar::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

// Seven sixteenths of the side in whole numbers, but at least 8: size 40 gives 280 / 16 = 17, size
// 16 gives 7, raised to 8.
QFont InitialsAvatar::textFont(int size) { return theme::font(qMax(8, size * 7 / 16), QFont::Bold); }

void InitialsAvatar::setTextFont(const QFont& font)
{
    m_font = font;
    update();
}

void InitialsAvatar::paint(QPainter& p, const QRect& rect, const QString& text, int radius, const std::optional<QFont>& font)
{
    // The painter may be the caller's, so its pen, brush, font and hints are restored at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(rect.topLeft(), rect.bottomRight());
    fill.setColorAt(0, theme::gradientTop);
    fill.setColorAt(1, theme::gradientBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect), radius, radius);
    if (!text.isEmpty()) {
        p.setPen(Qt::white);
        p.setFont(font ? *font : textFont(rect.height()));
        p.drawText(rect, Qt::AlignCenter, text);
    }
    p.restore();
}

void InitialsAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), m_text, m_radius, m_font);
}

} // namespace orv

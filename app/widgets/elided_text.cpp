/*
 * Paints one line of text, fitted to the current width at each paint, and keeps the full text for
 * the size hint and the accessible name.
 */
#include "widgets/elided_text.h"

#include "theme/app_theme.h"

#include <QPainter>

namespace orv {

ElidedText::ElidedText(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    setFont(font);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Follows the font given here; a later setFont() doesn't adjust it.
    setFixedHeight(QFontMetrics(font).height() + 2);
}

void ElidedText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // sizeHint() depends on the text, so the layout has to ask again.
    updateGeometry();
    update();
}

QSize ElidedText::sizeHint() const { return {theme::textWidth(font(), m_text), height()}; }

void ElidedText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(font(), m_text, width()));
}

} // namespace orv

/*
 * Cuts the text to the current width at each paint while the label keeps the whole string.
 */
#include "widgets/elided_label.h"

#include "widgets/labels.h"

#include <QPainter>

#include <algorithm>

namespace orv {

ElidedLabel::ElidedLabel(const QFont& font, const QColor& color, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    setTextColour(this, color);
    // The layout ignores the width hint, so a long name can't widen its row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setName(const QString& text)
{
    setText(text);
    setToolTip(plainToolTip(text));
}

QString ElidedLabel::shownText() const
{
    // Margins wider than the label would make the width negative, hence the floor of 0.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), int(alignment() | Qt::AlignVCenter) | Qt::TextSingleLine, shownText());
}

} // namespace orv

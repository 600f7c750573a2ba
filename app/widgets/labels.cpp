/*
 * Makes labels that show their text literally and take their colour from the palette. The
 * factories share setUp() and colour(); WrappingLabel adds size hints that follow its current
 * width.
 */
#include "widgets/labels.h"

#include "theme/app_theme.h"

#include <QPalette>
#include <QTextDocument>
#include <QResizeEvent>

#include <algorithm>

namespace orv {

namespace {

void setUp(QLabel* l, const QString& text, const QFont& font)
{
    // Set before the text, so a name holding "<b>" is shown as typed instead of being detected as
    // rich text.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setFont(font);
}

QLabel* bareLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* l = new QLabel(parent);
    setUp(l, text, font);
    return l;
}

void colour(QLabel* l, const QColor& color)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
}

} // namespace

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return {};
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* l = bareLabel(text, font, parent);
    colour(l, color);
    return l;
}

WrappingLabel::WrappingLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
}

QSize WrappingLabel::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    // The height comes from the present width, so the hint is only right for that width;
    // resizeEvent asks for a new layout when it changes.
    if (!text().isEmpty())
        s.setHeight(heightForWidth(width()));
    return s;
}

QSize WrappingLabel::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    if (!text().isEmpty())
        s.setHeight(std::max(s.height(), heightForWidth(width())));
    return s;
}

void WrappingLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    const int h = heightForWidth(width());
    // Only a changed height is reported: each updateGeometry() makes the layout run again, and
    // doing so on every resize would repeat that work for nothing.
    if (h != m_height) {
        m_height = h;
        updateGeometry();
    }
}

WrappingLabel* wrappingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* l = new WrappingLabel(parent);
    setUp(l, text, font);
    colour(l, color);
    return l;
}

void setTextColour(QLabel* label, const QColor& color) { colour(label, color); }

} // namespace orv

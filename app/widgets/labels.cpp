#include "widgets/labels.h"

#include "theme/app_theme.h"

#include <QLabel>
#include <QPalette>
#include <QTextDocument>

namespace orv {

namespace {

QLabel* bareLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setFont(font);
    return l;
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
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

QLabel* styledPlainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* l = bareLabel(text, font, parent);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(theme::css(color)));
    return l;
}

} // namespace orv

#pragma once
// Plain-text labels: names, figures and failure reasons come from the service and are never markup.
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace orv {

// A plain-text label in font, its text coloured through the label's palette.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

// The same, coloured through its own style sheet on a transparent ground, for panels whose style
// sheet would otherwise win over the palette.
QLabel* styledPlainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

// A tooltip that shows text as it stands. Tooltips render whatever looks like markup, so the text
// is escaped into a paragraph of its own; an empty text stays empty (no tooltip).
QString plainToolTip(const QString& text);

} // namespace orv

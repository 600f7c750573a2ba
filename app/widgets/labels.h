#pragma once
// Plain-text labels: names, figures and failure reasons come from the service and are never markup.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

class QWidget;

namespace orv {

// A word-wrapped label that asks for the height its text needs at the width it has, so a
// message area holding it grows with its text instead of clipping the last line (a scroll
// area's page is only as tall as its minimum size).
class WrappingLabel : public QLabel {
public:
    explicit WrappingLabel(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_height = -1;
};

// A plain-text label in font, its text coloured through the label's palette.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);
// Sets a label's text colour through its palette.
void setTextColour(QLabel* label, const QColor& color);

// A tooltip that shows text as it stands. Tooltips render whatever looks like markup, so the text
// is escaped into a paragraph of its own; an empty text stays empty (no tooltip).
QString plainToolTip(const QString& text);
// plainLabel's look on a WrappingLabel, for messages whose length is not known.
WrappingLabel* wrappingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

} // namespace orv

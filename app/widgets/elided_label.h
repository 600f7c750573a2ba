#pragma once
// A one-line plain-text label that ends in "…" when its width is short of its text, for names
// the user chose (a product in a document line); text() stays whole, the tooltip shows it.
#include <QLabel>

namespace orv {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    // Sets the text and its tooltip.
    void setName(const QString& text);
    // The text as drawn at the label's width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace orv

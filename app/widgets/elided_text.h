#pragma once
// One line of plain text, cut with an ellipsis when its row is too narrow for it: names and
// descriptions from the service in rows whose width the window decides.
#include <QColor>
#include <QString>
#include <QWidget>

namespace orv {

class ElidedText : public QWidget {
    Q_OBJECT
public:
    ElidedText(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, height()}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QColor m_color;
};

} // namespace orv

#pragma once
// The loading indicator: an indeterminate circular progress arc, centred in whatever space it
// is given. It animates only while visible.
#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

namespace orv {

class Spinner : public QWidget {
    Q_OBJECT
public:
    // diameter and stroke in logical pixels; the default colour is the primary green.
    explicit Spinner(QWidget* parent = nullptr);
    Spinner(int diameter, QWidget* parent = nullptr);
    Spinner(int diameter, const QColor& color, QWidget* parent = nullptr);

    int diameter() const { return m_diameter; }
    qreal strokeWidth() const { return m_stroke; }
    QColor color() const { return m_color; }
    void setDiameter(int diameter);
    void setColor(const QColor& color);
    void setStrokeWidth(qreal width);
    bool isAnimating() const { return m_timer.isActive(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kDefaultDiameter = 32;
    static constexpr int kSmallDiameter = 18;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int m_diameter = kDefaultDiameter;
    qreal m_stroke = 3.0;
    QColor m_color;
    QBasicTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace orv

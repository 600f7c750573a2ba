#pragma once
// A thin track filled from the left over a share of its width with a green gradient: how big one
// group is next to the others. The caller works out the share; the bar only clamps it to 0..1.
#include <QColor>
#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace orv {

struct BarLook {
    QColor track;
    QColor fillFrom;
    QColor fillTo;
    int height = 8;
    int radius = 4; // at most half the height: the pill shape
};

class ProportionBar : public QWidget {
    Q_OBJECT
public:
    explicit ProportionBar(BarLook look, QWidget* parent = nullptr);

    static double clampFraction(double f);
    // The bar's look in track, filled over fraction of its width (lists that paint their rows).
    static void paint(QPainter& p, const QRect& track, const BarLook& look, double fraction);
    // The filled width of a bar width pixels wide.
    static int fillWidthFor(int width, double fraction);

    // animateMs > 0 moves the fill to its new width over that time instead of at once.
    void setFraction(double fraction, int animateMs = 0);
    double fraction() const { return m_target; }
    double shownFraction() const { return m_shown; }
    int fillWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BarLook m_look;
    double m_target = 0.0;
    double m_shown = 0.0;
    QVariantAnimation* m_anim = nullptr;
};

} // namespace orv

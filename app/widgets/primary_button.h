#pragma once
// The green action button: a vertical green gradient, soft green shadow, white icon and bold
// white label, as wide as its content. Normal and compact sizes. There is no separate disabled
// look: without a tap callback it looks the same and ignores presses. A caller that waits for
// work shows a Spinner in its place.
#include "widgets/tap_button.h"

namespace orv {

class PrimaryButton : public TapButton {
    Q_OBJECT
public:
    PrimaryButton(const QString& label, Icon icon, Callback onTap, bool compact, QWidget* parent = nullptr);

    bool isCompact() const { return m_compact; }
    // Another colour for the gradient (top to bottom); the shadow follows the bottom colour.
    void setTone(const QColor& top, const QColor& bottom);
    QColor toneTop() const { return m_top; }
    QColor toneBottom() const { return m_bottom; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    struct Metrics {
        int fontPx;
        int iconPx;
        int padX;
        int padY;
        int gap;
        int radius;
    };
    static const Metrics& metrics(bool compact);
    // Room around the box for the shadow.
    static QMargins shadowMargins();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont labelFont() const;

    bool m_compact;
    QColor m_top;
    QColor m_bottom;
    QColor m_shadow;
};

} // namespace orv

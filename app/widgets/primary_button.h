#pragma once
// The green action button: a vertical green gradient, soft green shadow, white icon and bold
// white label, as wide as its content. Normal and compact sizes. There is no separate disabled
// look: without a tap callback it looks the same and ignores presses. A caller that waits for
// work shows a Spinner in its place, or a white one on the button's own face (setBusy).
#include "widgets/tap_button.h"

namespace orv {

class Spinner;

class PrimaryButton : public TapButton {
    Q_OBJECT
public:
    PrimaryButton(const QString& label, Icon icon, Callback onTap, bool compact, QWidget* parent = nullptr);

    bool isCompact() const { return m_compact; }
    // Another colour for the gradient (top to bottom); the shadow follows the bottom colour.
    void setTone(const QColor& top, const QColor& bottom);
    QColor toneTop() const { return m_top; }
    QColor toneBottom() const { return m_bottom; }

    // Busy, the button keeps its green face and size, ignores presses and keys, and shows a small
    // white spinner in place of its label, or of its icon with the label beside it.
    enum class Busy { No, SpinnerForLabel, SpinnerForIcon };
    void setBusy(Busy busy);
    Busy busy() const { return m_busy; }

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
    void resizeEvent(QResizeEvent*) override;

private:
    QFont labelFont() const;
    // The icon's box and the label's shown text and box, centred as a group in the green box.
    struct Content {
        QRect icon;
        QString label;
        QRect labelBox;
    };
    Content content() const;
    void placeSpinner();

    bool m_compact;
    QColor m_top;
    QColor m_bottom;
    QColor m_shadow;
    Busy m_busy = Busy::No;
    Spinner* m_spinner = nullptr;
};

} // namespace orv

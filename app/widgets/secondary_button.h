#pragma once
// The white outlined button: thin grey border, small dark-grey icon and label, as wide as its
// content. No disabled look: without a tap callback it ignores presses.
#include "widgets/tap_button.h"

#include <QColor>

namespace orv {

class SecondaryButton : public TapButton {
    Q_OBJECT
public:
    SecondaryButton(const QString& label, Icon icon, Callback onTap, QWidget* parent = nullptr);

    // The icon and label in ink instead of dark grey.
    void setInk(const QColor& ink);
    QColor ink() const { return m_ink; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kFontPx = 13;
    static constexpr int kIconPx = 16;
    static constexpr int kPadX = 14;
    static constexpr int kPadY = 9;
    static constexpr int kGap = 6;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_ink;
};

} // namespace orv

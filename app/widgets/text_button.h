#pragma once
// A borderless text button (an optional icon before the label) in one colour, with a pale fill
// under the pointer: "Retry", "Cancel", "Delete" and the like.
#include "widgets/tap_button.h"

#include <QColor>

class QPainter;
class QVariantAnimation;

namespace orv {

class TextButton : public TapButton {
    Q_OBJECT
public:
    TextButton(const QString& label, Icon icon, const QColor& color, Callback onTap, QWidget* parent = nullptr);

    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
};

// How the pointer tints a row icon: the tint's corner radius and its opacity once faded in.
struct IconHoverLook {
    qreal radius = 6;
    qreal opacity = 26.0 / 255;
};

// The small icon button of a list row: a 16-pixel icon in its colour on a 30-pixel rounded tap
// area, which the pointer tints with the icon's colour, fading in and out; its name is its tooltip.
class RowIconButton : public TapButton {
    Q_OBJECT
public:
    RowIconButton(Icon icon, const QColor& color, const QString& name, Callback onTap, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // The icon's size (kIconPx unless a screen asks for another).
    void setIconPx(int px);
    int iconPx() const { return m_iconPx; }
    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kSize = 30;
    static constexpr int kIconPx = 16;
    static constexpr int kHoverFadeMs = 100;
    // Paints the button's look in rect, shared with the list table's icon cells; level is how far
    // the hover tint has faded in, from 0 (none) to 1.
    static void paintLook(QPainter& p, const QRect& rect, Icon icon, const QColor& color, qreal level,
                          int iconPx = kIconPx, const IconHoverLook& look = {});

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void fadeTo(qreal level);

    QColor m_color;
    int m_iconPx = kIconPx;
    qreal m_level = 0;
    QVariantAnimation* m_fade = nullptr;
};

} // namespace orv

/*
 * Adds an optional callback to QAbstractButton and lets its presence decide whether input is
 * handled. Mouse and keyboard activation both end in the clicked signal, which runs the callback.
 * The hover flag is kept here for subclasses to paint from.
 */
#include "widgets/tap_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace orv {

TapButton::TapButton(const QString& label, Icon icon, Callback onTap, QWidget* parent)
    : QAbstractButton(parent), m_glyph(icon), m_onTap(std::move(onTap))
{
    setText(label);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    updateCursor();
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the callback may replace itself or delete this button.
        if (Callback cb = m_onTap)
            cb();
    });
}

void TapButton::setLabel(const QString& label)
{
    if (label == text())
        return;
    setText(label);
    // The label can affect the size hint, so the layout has to ask again.
    updateGeometry();
    update();
}

void TapButton::setGlyph(Icon icon)
{
    if (icon == m_glyph)
        return;
    m_glyph = icon;
    update();
}

void TapButton::setOnTap(Callback onTap)
{
    m_onTap = std::move(onTap);
    // Losing the callback during a press must not leave the button looking pressed.
    if (!m_onTap)
        setDown(false);
    updateCursor();
}

void TapButton::updateCursor()
{
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TapButton::mousePressEvent(QMouseEvent* event)
{
    if (!m_onTap) {
        // An ignored event travels on to the parent widget.
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void TapButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A button that is still down goes to the base class even without a callback, so the press can
    // be ended.
    if (!m_onTap && !isDown()) {
        event->ignore();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void TapButton::keyPressEvent(QKeyEvent* event)
{
    if (!m_onTap) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TapButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TapButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace orv

#pragma once
// Base of the shared buttons: a label, an icon and an optional tap callback. Without a
// callback the button keeps its look but ignores presses and keys (they reach the parent).
#include "theme/icons.h"

#include <QAbstractButton>

#include <functional>

namespace orv {

class TapButton : public QAbstractButton {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    TapButton(const QString& label, Icon icon, Callback onTap, QWidget* parent = nullptr);

    QString label() const { return text(); }
    Icon glyph() const { return m_glyph; }
    bool isTappable() const { return bool(m_onTap); }

    void setLabel(const QString& label);
    void setGlyph(Icon icon);
    void setOnTap(Callback onTap);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool isHovered() const { return m_hovered; }

private:
    void updateCursor();

    Icon m_glyph;
    Callback m_onTap;
    bool m_hovered = false;
};

} // namespace orv

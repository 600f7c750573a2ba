#pragma once
// A background colour that moves to each new target over 120 ms (or the owner's own
// duration), for the chrome's rows and buttons. The owner repaints on every step.
#include <QColor>
#include <QObject>

#include <functional>

class QVariantAnimation;

namespace orv {

class HoverFill : public QObject {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 120;

    // repaint runs on every step of the animation.
    HoverFill(QObject* parent, std::function<void()> repaint, int durationMs = kDurationMs);

    QColor current() const { return m_current; }
    QColor target() const { return m_target; }
    // Moves to target; immediately when the owner is not visible.
    void setTarget(const QColor& target, bool animate = true);

private:
    QVariantAnimation* m_animation;
    std::function<void()> m_repaint;
    QColor m_current{Qt::transparent};
    QColor m_target{Qt::transparent};
};

} // namespace orv

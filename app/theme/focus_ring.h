#pragma once
// The keyboard focus ring of every control that paints itself or has its border styled away:
// a green line with a white one inside it, along the edge of the control that holds the focus.
// It shows when the focus arrives by the keyboard or from code, not by a click, and it is
// drawn by one small child of the focused control, so it moves, scrolls and clips with it.
// Text fields have their own focused border and get no ring; neither do containers (a
// widget with focusable controls inside it, like the shell's focus holder, or a scroll area).
#include <QColor>
#include <QPointer>
#include <QWidget>

class QApplication;

namespace orv {

class FocusRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 2;  // the green line
    static constexpr int kInner = 2;  // the white line inside it
    inline static const QColor kInnerColor{Qt::white};

    // Makes the ring follow the focus in the whole application (once; later calls do nothing).
    static void install(QApplication& app);
    // The ring shown now, if any.
    static FocusRing* current();

    // Whether a widget that takes the focus gets a ring.
    static bool wantsRing(const QWidget* widget);

    QWidget* target() const { return m_target; }
    // The corner radius used for the target: its "orvFocusRadius" property, else 8 px (at most
    // half its height). A target that paints a shadow around its box names the shadow's width
    // in its "orvFocusMargins" property (QMargins); the ring follows the box.
    static qreal radiusFor(const QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    class Tracker;
    explicit FocusRing(QWidget* target);
    void place();

    QPointer<QWidget> m_target;
};

} // namespace orv

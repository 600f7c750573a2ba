/*
 * Ties the life of one child widget to the application's focus events. An application-wide event
 * filter deletes the ring when its control loses the focus and builds a new one when the focus
 * reason and wantsRing allow it; g_ring is the shared record of it. Once built, the ring filters
 * its target's events to follow its size and stay on top.
 */
#include "theme/focus_ring.h"

#include "theme/app_theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>

namespace orv {

namespace {
QPointer<FocusRing> g_ring;
} // namespace

// Watches focus changes across the application and keeps the one ring on the focused control.
class FocusRing::Tracker final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        // The application's filter also sees focus events sent to QWindow objects; the casts below
        // hold only after this test.
        if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (type == QEvent::FocusOut) {
            // A control that was focused by a click has no ring, so m_returnTo stays null and none
            // appears when its window is activated again.
            if (g_ring && g_ring->target() == widget) {
                // Leaving the window for a moment (a menu, another window) brings the ring back.
                const bool forAMoment = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
                m_returnTo = forAMoment ? widget : nullptr;
                delete g_ring.data();
            }
            return false;
        }
        bool show = false;
        switch (reason) {
        case Qt::MouseFocusReason:
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            show = m_returnTo == widget;
            break;
        default:
            show = true;
        }
        m_returnTo = nullptr;
        // A ring can still stand here if its target got no FocusOut. Deleting it empties g_ring, a
        // QPointer, which the next test relies on.
        if (g_ring && g_ring->target() != widget)
            delete g_ring.data();
        if (show && !g_ring && wantsRing(widget))
            g_ring = new FocusRing(widget);
        return false;
    }

private:
    QPointer<QWidget> m_returnTo;
};

void FocusRing::install(QApplication& app)
{
    // The tracker is the application's child and dies with it; the QPointer then reads null, so a
    // later QApplication gets its own.
    static QPointer<Tracker> installed;
    if (installed && installed->parent() == &app)
        return;
    installed = new Tracker(&app);
    app.installEventFilter(installed);
}

FocusRing* FocusRing::current()
{
    return g_ring.data();
}

bool FocusRing::wantsRing(const QWidget* widget)
{
    if (!widget || widget->isWindow() || widget->focusPolicy() == Qt::NoFocus)
        return false;
    const QVariant wanted = widget->property("orvFocusRing");
    if (wanted.isValid() && !wanted.toBool())
        return false;
    // Text fields show the focus with their own green border.
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
        qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return false;
    // A scroll area is a container even when what it holds takes no focus.
    if (qobject_cast<const QScrollArea*>(widget))
        return false;
    // A container holding controls is not itself a control.
    const auto children = widget->findChildren<QWidget*>();
    // findChildren searches all levels, so dialogs parented below the widget turn up too; the
    // window test passes over them. isHidden, unlike !isVisible, still counts a child whose
    // parents are not shown yet.
    for (const QWidget* child : children) {
        if (child->window() == widget->window() && child->focusPolicy() != Qt::NoFocus && !child->isHidden())
            return false;
    }
    return true;
}

qreal FocusRing::radiusFor(const QWidget* target)
{
    const QVariant radius = target->property("orvFocusRadius");
    const qreal r = radius.isValid() ? radius.toReal() : 8.0;
    const QVariant margins = target->property("orvFocusMargins");
    const int h = target->height() - (margins.isValid() ? margins.value<QMargins>().top() + margins.value<QMargins>().bottom() : 0);
    // A box 12 px high caps the default 8 at 6; one of 40 with margins of 5 above and below leaves
    // 30, so 8 stands.
    return qMin(r, h / 2.0);
}

FocusRing::FocusRing(QWidget* target) : QWidget(target), m_target(target)
{
    setObjectName(QStringLiteral("orvFocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    place();
    target->installEventFilter(this);
    raise();
    show();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        // ChildAdded arrives while the new child is still being set up, so raising waits for the
        // event loop. With this as context, the timer is dropped if the ring is deleted first.
        if (event->type() == QEvent::Resize)
            place();
        else if (event->type() == QEvent::ChildAdded)
            QTimer::singleShot(0, this, [this] { raise(); });
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::place()
{
    const QVariant margins = m_target->property("orvFocusMargins");
    setGeometry(margins.isValid() ? m_target->rect().marginsRemoved(margins.value<QMargins>()) : m_target->rect());
}

void FocusRing::paintEvent(QPaintEvent*)
{
    if (!m_target)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const qreal radius = radiusFor(m_target);
    // A pen straddles its path: moved in by 1, the 2 px line covers 0 to 2 from the edge. The
    // second path, at 3, covers 2 to 4. A radius of 8 becomes 7 and 5, keeping the corners
    // concentric.
    const QRectF outer = QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0);
    p.setPen(QPen(theme::primary, kWidth));
    p.drawRoundedRect(outer, qMax(0.0, radius - kWidth / 2.0), qMax(0.0, radius - kWidth / 2.0));
    const qreal in = kWidth + kInner / 2.0;
    const QRectF inner = QRectF(rect()).adjusted(in, in, -in, -in);
    p.setPen(QPen(kInnerColor, kInner));
    p.drawRoundedRect(inner, qMax(0.0, radius - in), qMax(0.0, radius - in));
}

} // namespace orv

/*
 * Keeps the keyboard focus inside dialogs that are child widgets of the window part they cover.
 * Installing a cover adds its dialog to one shared list, filters the application's events to steer
 * Tab, and listens for focus changes. Both routes ask dialogOver, which searches the list from its
 * newest entry, so the order of installation decides which dialog counts as the upper one. Focus
 * is pulled back through queued calls that check the state again when they run.
 */
#include "widgets/dialog_cover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace orv {

namespace {

// Every installed cover's dialog, oldest first; a later dialog lies over an earlier one.
std::vector<QWidget*>& dialogs()
{
    static std::vector<QWidget*> all;
    return all;
}

// isAncestorOf stops at window boundaries, so a separate window parented to outer does not count
// as inside it. A null w is never inside.
bool inside(const QWidget* outer, const QWidget* w) { return w && (w == outer || outer->isAncestorOf(w)); }

bool takesTabFocus(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

bool isTabKey(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

} // namespace

DialogCover* DialogCover::install(QWidget* dialog)
{
    if (!dialog)
        return nullptr;
    if (auto* existing = dialog->findChild<DialogCover*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new DialogCover(dialog);
}

DialogCover::DialogCover(QWidget* dialog) : QObject(dialog), m_dialog(dialog)
{
    dialogs().push_back(dialog);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { pullFocusBack(now); });
}

DialogCover::~DialogCover()
{
    auto& all = dialogs();
    // The cover is destroyed as a child of its dialog, so the pointer is only compared here and
    // not followed.
    all.erase(std::remove(all.begin(), all.end(), m_dialog), all.end());
    if (qApp)
        qApp->removeEventFilter(this);
}

QWidget* DialogCover::dialogOver(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const auto& all = dialogs();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        QWidget* dialog = *it;
        const QWidget* covered = dialog->parentWidget();
        // A dialog does not cover its own contents: with dialog D over page P, a field of P yields
        // D while a field of D is passed over and may still match a later dialog.
        if (dialog->isVisible() && covered && inside(covered, widget) && !inside(dialog, widget))
            return dialog;
    }
    return nullptr;
}

bool DialogCover::covers(const QWidget* widget)
{
    if (!widget)
        return false;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !inside(modal, widget))
        return true;
    return dialogOver(widget) != nullptr;
}

QWidget* DialogCover::nextInside(QWidget* dialog, QWidget* from, bool forward)
{
    QWidget* start = inside(dialog, from) ? from : dialog;
    QWidget* w = start;
    // The focus chain is a ring through the whole window; the bound only guards a broken one.
    for (int step = 0; step < 100000; ++step) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            break;
        if (inside(dialog, w) && takesTabFocus(w))
            return w;
    }
    // After a full turn without another candidate, start keeps the focus if it can take it;
    // otherwise the dialog itself is the answer.
    return takesTabFocus(start) && inside(dialog, start) ? start : dialog;
}

bool DialogCover::isTopmostOver(const QWidget* widget) const
{
    if (inside(m_dialog, widget))
        return dialogOver(widget) == nullptr; // no later dialog lies over this one
    return dialogOver(widget) == m_dialog;
}

bool DialogCover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == m_dialog) {
        // A dialog that opens over the focused control takes the focus from it.
        QMetaObject::invokeMethod(
            this, [this] { pullFocusBack(QApplication::focusWidget()); }, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !m_dialog->isVisible())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The application filter can see one key press at several receivers, such as the window object
    // and then parents of the focused widget. Acting only at the focus widget moves the focus once
    // per press.
    if (!widget || widget != QApplication::focusWidget() || !isTabKey(static_cast<QKeyEvent*>(event)))
        return false;
    if (!isTopmostOver(widget))
        return false;
    const bool forward = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab &&
                         !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier);
    QWidget* next = nextInside(m_dialog, widget, forward);
    if (next != widget)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The key is consumed even when the focus stays put, or the default handling would carry it
    // out of the dialog.
    return true;
}

void DialogCover::pullFocusBack(QWidget* now)
{
    if (!now || !m_dialog->isVisible() || dialogOver(now) != m_dialog)
        return;
    QPointer<QWidget> dialog(m_dialog);
    QMetaObject::invokeMethod(
        this,
        [dialog] {
            // The dialog may have closed or the focus moved on before this queued call runs, so
            // the conditions are tested afresh.
            if (!dialog || !dialog->isVisible() || dialogOver(QApplication::focusWidget()) != dialog)
                return;
            QWidget* target = dialog->focusPolicy() != Qt::NoFocus ? dialog.data() : nextInside(dialog, dialog, true);
            target->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

} // namespace orv

/*
 * Covers a window with a dimmed child widget and reports a yes or no from the panel centred on it.
 * open() fits the overlay to the window, notes the focused widget and moves the focus inside.
 * Escape, a click beside the panel, a close and the loss of the context all lead to finish(),
 * which takes the first answer, hides the dialog, schedules its deletion, returns the focus and
 * then reports. The destructor covers the case where finish() never ran.
 */
#include "widgets/overlay_dialog.h"

#include "theme/app_theme.h"
#include "widgets/dialog_cover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {

namespace {

// The white panel, painted here rather than by a style sheet so the dim ground stays clean.
class OverlayPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::surface);
        // The corners outside the radius stay unpainted, so the dim shows through them.
        p.drawRoundedRect(QRectF(rect()), OverlayDialog::kPanelRadius, OverlayDialog::kPanelRadius);
    }
};

} // namespace

OverlayDialog::OverlayDialog(QWidget* context) : QWidget(context ? context->window() : nullptr)
{
    setObjectName(QStringLiteral("overlayDialog"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    // An explicit hide keeps the dialog out of sight if its window is shown before open() is
    // called.
    hide();
    m_panel = new OverlayPanel(this);
    m_panel->setObjectName(QStringLiteral("overlayPanel"));
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(24, 20, 24, 20);
    m_panelLayout->setSpacing(0);
    m_panel->installEventFilter(this);
    if (QWidget* window = parentWidget()) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
    DialogCover::install(this);
    // A dialog lives no longer than the screen that opened it (a sign-out drops every screen).
    // It answers no once the screen is wholly gone, so nothing of the screen runs mid-destruction.
    if (context) {
        // With the dialog as receiver, both the connection and the queued answer lapse if the
        // dialog is deleted first.
        connect(context, &QObject::destroyed, this, [this] {
            hide();
            QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        });
    }
}

OverlayDialog::~OverlayDialog()
{
    // Only the callback is told here; the finished signal is not emitted. m_answered is set first,
    // so the callback already finds the dialog answered.
    if (!m_answered && m_onFinished) {
        m_answered = true;
        auto onFinished = std::move(m_onFinished);
        onFinished(false);
    }
}

void OverlayDialog::setPanelWidth(int width)
{
    m_panel->setFixedWidth(width);
    centrePanel();
}

void OverlayDialog::setDim(const QColor& dim)
{
    m_dim = dim;
    update();
}

void OverlayDialog::open()
{
    if (QWidget* window = parentWidget())
        setGeometry(window->rect());
    // Read before the focus moves below, or it would name a widget of the dialog itself.
    m_previousFocus = QApplication::focusWidget();
    show();
    raise();
    centrePanel();
    DialogCover::nextInside(this, this, true)->setFocus(Qt::TabFocusReason);
}

bool OverlayDialog::isOpenOver(const QWidget* window) { return openOver(window) != nullptr; }

OverlayDialog* OverlayDialog::openOver(const QWidget* window)
{
    if (!window)
        return nullptr;
    // An answered dialog stays a child of the window until its deferred deletion, hence the check
    // on m_answered.
    for (OverlayDialog* d : window->window()->findChildren<OverlayDialog*>(Qt::FindDirectChildrenOnly))
        if (d->isVisible() && !d->m_answered)
            return d;
    return nullptr;
}

void OverlayDialog::finish(bool accepted)
{
    // Answers can come twice, for instance Escape and then the queued reject() of a destroyed
    // context; the later ones are dropped.
    if (m_answered)
        return;
    m_answered = true;
    hide();
    deleteLater();
    // The pointer is null if that widget has died meanwhile. Focus returns before the answer is
    // reported, so a callback that moves the focus has the last word.
    if (m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    emit finished(accepted);
    if (m_onFinished) {
        auto onFinished = std::move(m_onFinished);
        onFinished(accepted);
    }
}

void OverlayDialog::centrePanel()
{
    m_panel->adjustSize();
    const int w = std::min(m_panel->width(), std::max(0, width() - 32));
    // In an overlay 600 px high, a panel that wants 700 gets 568 at y = 16, while one that wants
    // 300 keeps it and sits at y = 150.
    const int h = std::min(m_panel->sizeHint().height(), std::max(0, height() - 32));
    m_panel->resize(w, h);
    m_panel->move((width() - w) / 2, (height() - h) / 2);
}

// A new geometry reaches centrePanel() through resizeEvent(). For a layout request the call is
// queued, because this filter runs before the panel has handled the event itself.
bool OverlayDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The panel follows its content: a banner that appears grows it rather than hiding a field.
    if (watched == m_panel && event->type() == QEvent::LayoutRequest && isVisible())
        QMetaObject::invokeMethod(this, [this] { centrePanel(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void OverlayDialog::resizeEvent(QResizeEvent*) { centrePanel(); }

void OverlayDialog::closeEvent(QCloseEvent* event)
{
    finish(false);
    QWidget::closeEvent(event);
}

void OverlayDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_dim);
}

void OverlayDialog::mousePressEvent(QMouseEvent* event)
{
    // Presses that the panel and its children ignore travel up to here as well, so the position
    // has to be tested against the panel.
    if (m_closesOnOutsideClick && !m_panel->geometry().contains(event->position().toPoint()))
        reject();
    event->accept();
}

void OverlayDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // While held, Escape is swallowed without an answer.
        if (!m_held)
            reject();
        event->accept();
        return;
    }
    // Keys the panel does not use stop here: nothing behind the overlay receives them.
    event->accept();
}

} // namespace orv

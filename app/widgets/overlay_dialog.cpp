#include "widgets/overlay_dialog.h"

#include "theme/app_theme.h"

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
        p.drawRoundedRect(QRectF(rect()), OverlayDialog::kPanelRadius, OverlayDialog::kPanelRadius);
    }
};

} // namespace

OverlayDialog::OverlayDialog(QWidget* context) : QWidget(context ? context->window() : nullptr)
{
    setObjectName(QStringLiteral("overlayDialog"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    hide();
    m_panel = new OverlayPanel(this);
    m_panel->setObjectName(QStringLiteral("overlayPanel"));
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(24, 20, 24, 20);
    m_panelLayout->setSpacing(0);
    if (QWidget* window = parentWidget()) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepFocusInside(now); });
}

OverlayDialog::~OverlayDialog()
{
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

void OverlayDialog::open()
{
    if (QWidget* window = parentWidget())
        setGeometry(window->rect());
    m_previousFocus = QApplication::focusWidget();
    show();
    raise();
    centrePanel();
    const QWidgetList chain = focusChain();
    if (!chain.isEmpty())
        chain.first()->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

bool OverlayDialog::isOpenOver(const QWidget* window) { return openOver(window) != nullptr; }

OverlayDialog* OverlayDialog::openOver(const QWidget* window)
{
    if (!window)
        return nullptr;
    for (OverlayDialog* d : window->window()->findChildren<OverlayDialog*>(Qt::FindDirectChildrenOnly))
        if (d->isVisible() && !d->m_answered)
            return d;
    return nullptr;
}

void OverlayDialog::finish(bool accepted)
{
    if (m_answered)
        return;
    m_answered = true;
    hide();
    deleteLater();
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
    const int h = std::min(m_panel->sizeHint().height(), std::max(0, height() - 32));
    m_panel->resize(w, h);
    m_panel->move((width() - w) / 2, (height() - h) / 2);
}

QWidgetList OverlayDialog::focusChain() const
{
    QWidgetList chain;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(const_cast<OverlayDialog*>(this)) && w->isEnabled())
            chain.append(w);
    }
    return chain;
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    const QWidgetList chain = focusChain();
    if (chain.isEmpty()) {
        setFocus(Qt::TabFocusReason);
        return true;
    }
    const int at = chain.indexOf(QApplication::focusWidget());
    const int n = int(chain.size());
    const int to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void OverlayDialog::keepFocusInside(QWidget* now)
{
    if (m_answered || !isVisible() || !now || now == this || isAncestorOf(now))
        return;
    if (now->window() != window())
        return; // another window (a drop-down list, a second window) keeps its focus
    const QWidgetList chain = focusChain();
    if (!chain.isEmpty())
        chain.first()->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

bool OverlayDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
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
    p.fillRect(rect(), kDim);
}

void OverlayDialog::mousePressEvent(QMouseEvent* event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        reject();
    event->accept();
}

void OverlayDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Keys the panel does not use stop here: nothing behind the overlay receives them.
    event->accept();
}

} // namespace orv

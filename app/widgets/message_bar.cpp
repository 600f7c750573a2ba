/*
 * Shows a short message as a child widget near the bottom edge of a window. show() retires the bar
 * that current() finds and builds a new one, whose constructor starts a single-shot timer that
 * hides and deletes it. Deletion is deferred to the event loop, so the property orvExpired marks a
 * bar that is on its way out and current() passes it over. Each bar also filters its window's
 * events to follow a resize.
 */
#include "widgets/message_bar.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace orv {

namespace {
constexpr int kMaxWidth = 640;
constexpr int kBottomGap = 24;
const char* const kObjectName = "orvMessageBar";
} // namespace

QColor MessageBar::background(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return theme::messageError;
    case MessageKind::Confirm:
        return theme::messageSuccess;
    case MessageKind::Info:
        break;
    }
    return theme::messageInfo;
}

MessageBar* MessageBar::current(QWidget* window)
{
    if (!window)
        return nullptr;
    for (auto* bar : window->findChildren<MessageBar*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly)) {
        if (!bar->property("orvExpired").toBool())
            return bar;
    }
    return nullptr;
}

MessageBar* MessageBar::show(QWidget* context, const QString& text, MessageKind kind, int durationMs)
{
    // Without a context there is no window to show in, and the caller gets null instead of a bar.
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    if (MessageBar* old = current(window)) {
        old->setProperty("orvExpired", true);
        // Hidden at once, because deleteLater() leaves the object alive until the event loop runs
        // again.
        old->hide();
        old->deleteLater();
    }
    auto* bar = new MessageBar(window, text, kind, durationMs);
    // Placed before it is shown, so it does not appear first at a default position.
    bar->place();
    bar->QWidget::show();
    bar->raise();
    return bar;
}

MessageBar::MessageBar(QWidget* window, const QString& text, MessageKind kind, int durationMs)
    : QWidget(window), m_kind(kind), m_durationMs(durationMs)
{
    setObjectName(QLatin1String(kObjectName));
    // A message holds no controls: clicks go through to what lies beneath (a till's Complete Sale
    // button must never be covered by the message of the scan before it).
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(text);
    m_label->setWordWrap(true);
    m_label->setFont(theme::font(theme::fontSizeBody, QFont::Medium));
    setTextColour(m_label, Qt::white);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_label);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        setProperty("orvExpired", true);
        hide();
        deleteLater();
    });
    // A negative duration counts as 0, which expires the bar as soon as the event loop gets to the
    // timer.
    m_timer->start(qMax(0, durationMs));
    window->installEventFilter(this);
}

QString MessageBar::text() const { return m_label->text(); }

void MessageBar::place()
{
    QWidget* window = parentWidget();
    // A window 1000 px wide gives a bar of 640 at x = 180; one of 500 gives 452 at x = 24.
    const int w = qMin(kMaxWidth, window->width() - 2 * kBottomGap);
    // The wrapped text needs more height as the bar narrows; sizeHint() serves when the layout
    // reports no height for this width.
    const int h = heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height();
    setGeometry((window->width() - w) / 2, window->height() - h - kBottomGap, qMax(0, w), h);
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The event is only observed: the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void MessageBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background(m_kind));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace orv

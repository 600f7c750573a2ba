#include "screens/pos/barcode_listener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace orv {

std::optional<QString> BarcodeBuffer::handleKey(const Key& key, std::int64_t nowMs, bool* restartIdle)
{
    if (restartIdle)
        *restartIdle = false;
    if (!m_enabled || key.kind != KeyKind::Down)
        return std::nullopt;
    if (key.mainEnter && !m_buffer.isEmpty())
        return fire(); // the last key time stays as it was
    if (m_lastKeyMs && nowMs - *m_lastKeyMs > kMaxGapMs)
        m_buffer.clear();
    if (!key.text.isEmpty())
        m_buffer += key.text;
    m_lastKeyMs = nowMs;
    if (restartIdle)
        *restartIdle = true;
    return std::nullopt;
}

std::optional<QString> BarcodeBuffer::fire()
{
    QString code = m_buffer.trimmed();
    m_buffer.clear();
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

namespace {
std::int64_t monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}
} // namespace

BarcodeListener::BarcodeListener(QWidget* child, std::function<void(const QString&)> onBarcode, QObject* parent)
    : QObject(parent), m_child(child), m_onBarcode(std::move(onBarcode)), m_clock(monotonicMs)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(int(BarcodeBuffer::kIdleMs));
    connect(&m_idle, &QTimer::timeout, this, [this] { m_buffer.idleTimeout(); });
    qApp->installEventFilter(this);
}

BarcodeListener::~BarcodeListener()
{
    m_idle.stop();
    if (qApp)
        qApp->removeEventFilter(this);
}

bool BarcodeListener::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // Only the first delivery, to the focused control inside the wrapped part; a key the control
    // ignores is offered to its parents again and must not count twice.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_child || widget != QApplication::focusWidget() ||
        !(widget == m_child || m_child->isAncestorOf(widget)))
        return false;

    auto* ke = static_cast<QKeyEvent*>(event);
    BarcodeBuffer::Key key;
    key.kind = type == QEvent::KeyRelease ? BarcodeBuffer::KeyKind::Up
               : ke->isAutoRepeat()       ? BarcodeBuffer::KeyKind::Repeat
                                          : BarcodeBuffer::KeyKind::Down;
    key.mainEnter = ke->key() == Qt::Key_Return ||
                    (ke->key() == Qt::Key_Enter && !(ke->modifiers() & Qt::KeypadModifier));
    key.text = ke->text();

    bool restart = false;
    auto code = m_buffer.handleKey(key, m_clock(), &restart);
    if (code) {
        m_idle.stop();
        if (m_onBarcode)
            m_onBarcode(*code);
    } else if (restart) {
        m_idle.start();
    }
    return false; // observe only
}

} // namespace orv

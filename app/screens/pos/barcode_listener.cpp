#include "screens/pos/barcode_listener.h"

#include "widgets/dialog_cover.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace orv::pos {

std::optional<QString> BarcodeBuffer::handleKey(const Key& key, std::int64_t nowMs, bool* restartIdle)
{
    if (restartIdle)
        *restartIdle = false;
    m_startedCode = false;
    if (!m_enabled || key.kind != KeyKind::Down)
        return std::nullopt;
    const std::int64_t maxGap = key.scannerPace ? kFieldMaxGapMs : kMaxGapMs;
    const bool inPace = !m_lastKeyMs || nowMs - *m_lastKeyMs <= maxGap;
    // A person's Enter after typing into a field is no scan: at a scanner's pace Enter must
    // follow the last key as quickly as the keys follow each other.
    if (key.mainEnter && !m_buffer.isEmpty() && (inPace || !key.scannerPace))
        return fire(); // the last key time stays as it was
    if (!inPace)
        m_buffer.clear();
    if (!key.text.isEmpty()) {
        m_startedCode = m_buffer.isEmpty();
        m_buffer += key.text;
    }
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

bool BarcodeListener::isTextField(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

std::optional<BarcodeListener::FieldSnapshot> BarcodeListener::snapshotOf(QWidget* widget)
{
    QLineEdit* line = qobject_cast<QLineEdit*>(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        line = combo->lineEdit();
    else if (qobject_cast<QAbstractSpinBox*>(widget))
        line = widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (line)
        return FieldSnapshot{line, line->text(), line->cursorPosition()};
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return FieldSnapshot{text, text->toPlainText(), text->textCursor().position()};
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return FieldSnapshot{plain, plain->toPlainText(), plain->textCursor().position()};
    return std::nullopt;
}

void BarcodeListener::restore(const FieldSnapshot& snapshot)
{
    QWidget* field = snapshot.field;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        if (line->text() != snapshot.text)
            line->setText(snapshot.text);
        line->setCursorPosition(snapshot.cursor);
        return;
    }
    auto putBack = [&](auto* edit) {
        if (edit->toPlainText() != snapshot.text)
            edit->setPlainText(snapshot.text);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(std::min<int>(snapshot.cursor, int(snapshot.text.size())));
        edit->setTextCursor(cursor);
    };
    if (auto* text = qobject_cast<QTextEdit*>(field))
        putBack(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        putBack(plain);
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
    if (!m_buffer.enabled())
        return false;
    // Keys typed into a dialog over the till (or under it) are never a scan.
    if (DialogCover::covers(m_child)) {
        m_buffer.reset();
        m_snapshot.reset();
        m_idle.stop();
        return false;
    }

    auto* ke = static_cast<QKeyEvent*>(event);
    BarcodeBuffer::Key key;
    key.kind = type == QEvent::KeyRelease ? BarcodeBuffer::KeyKind::Up
               : ke->isAutoRepeat()       ? BarcodeBuffer::KeyKind::Repeat
                                          : BarcodeBuffer::KeyKind::Down;
    key.mainEnter = ke->key() == Qt::Key_Return ||
                    (ke->key() == Qt::Key_Enter && !(ke->modifiers() & Qt::KeypadModifier));
    key.text = ke->text();
    key.scannerPace = widget != m_searchBox && isTextField(widget);

    if (key.kind == BarcodeBuffer::KeyKind::Down && widget != m_target) {
        // A code typed at a scanner's pace belongs to one field; moving between such a field and
        // any other control starts afresh.
        const bool wasField = m_target && m_target != m_searchBox && isTextField(m_target);
        if (wasField || key.scannerPace) {
            m_buffer.reset();
            m_snapshot.reset();
        }
        m_target = widget;
    }

    // Taken before the field sees the key that begins the code.
    std::optional<FieldSnapshot> before;
    if (key.scannerPace && key.kind == BarcodeBuffer::KeyKind::Down)
        before = snapshotOf(widget);

    bool restart = false;
    auto code = m_buffer.handleKey(key, m_clock(), &restart);
    if (m_buffer.lastKeyStartedCode())
        m_snapshot = key.scannerPace ? before : std::nullopt;
    if (code) {
        m_idle.stop();
        bool consumed = false;
        if (key.scannerPace) {
            if (m_snapshot && m_snapshot->field)
                restore(*m_snapshot);
            consumed = true; // the Enter ends the scan and is taken back with it
        }
        m_snapshot.reset();
        if (m_onBarcode)
            m_onBarcode(*code);
        return consumed;
    }
    if (restart)
        m_idle.start();
    return false; // observe only
}

} // namespace orv::pos

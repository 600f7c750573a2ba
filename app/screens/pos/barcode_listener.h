#pragma once
// Tells a keyboard-wedge scanner from a person by timing alone: keys within 250 ms of each other
// build one code, the main Enter key delivers it, 500 ms without a key forgets it.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace orv {

// The timing rules without Qt events or timers, so they can be driven by an explicit clock.
class BarcodeBuffer {
public:
    static constexpr std::int64_t kMaxGapMs = 250;
    static constexpr std::int64_t kIdleMs = 500;

    enum class KeyKind { Down, Repeat, Up };
    struct Key {
        KeyKind kind = KeyKind::Down;
        bool mainEnter = false; // the keypad's Enter is an ordinary key
        QString text;           // the character typed, possibly empty
    };

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    // Handles one key at `nowMs`; returns the code to deliver, if this key completes one.
    // `restartIdle` is set when the caller must (re)start its 500 ms idle timer.
    std::optional<QString> handleKey(const Key& key, std::int64_t nowMs, bool* restartIdle = nullptr);
    // The idle timer ran out.
    void idleTimeout() { m_buffer.clear(); }

    const QString& buffer() const { return m_buffer; }

private:
    std::optional<QString> fire();

    bool m_enabled = true;
    QString m_buffer;
    std::optional<std::int64_t> m_lastKeyMs;
};

// Observes the key events that reach any control inside `child` and calls `onBarcode` once per scan.
// It never consumes a key: the focused control still gets every event.
class BarcodeListener : public QObject {
    Q_OBJECT
public:
    BarcodeListener(QWidget* child, std::function<void(const QString&)> onBarcode, QObject* parent = nullptr);
    ~BarcodeListener() override;

    void setEnabled(bool enabled) { m_buffer.setEnabled(enabled); }
    bool isEnabled() const { return m_buffer.enabled(); }

    // The milliseconds clock; tests replace it.
    void setClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_child;
    std::function<void(const QString&)> m_onBarcode;
    std::function<std::int64_t()> m_clock;
    BarcodeBuffer m_buffer;
    QTimer m_idle;
};

} // namespace orv

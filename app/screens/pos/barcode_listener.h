#pragma once
// Tells a keyboard-wedge scanner from a person by timing alone: keys within 250 ms of each other
// build one code, the main Enter key delivers it, 500 ms without a key forgets it. In a text field
// other than the search box only a scanner's pace counts (every gap, Enter's too, at most 50 ms),
// and a scan's keys are taken back out of that field.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace orv::pos {

// The timing rules without Qt events or timers, so they can be driven by an explicit clock.
class BarcodeBuffer {
public:
    static constexpr std::int64_t kMaxGapMs = 250;
    static constexpr std::int64_t kFieldMaxGapMs = 50;
    static constexpr std::int64_t kIdleMs = 500;

    enum class KeyKind { Down, Repeat, Up };
    struct Key {
        KeyKind kind = KeyKind::Down;
        bool mainEnter = false; // the keypad's Enter is an ordinary key
        QString text;           // the character typed, possibly empty
        bool scannerPace = false; // only gaps of at most 50 ms, Enter's included, make a code
    };

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    // Handles one key at `nowMs`; returns the code to deliver, if this key completes one.
    // `restartIdle` is set when the caller must (re)start its 500 ms idle timer.
    std::optional<QString> handleKey(const Key& key, std::int64_t nowMs, bool* restartIdle = nullptr);
    // The idle timer ran out.
    void idleTimeout() { m_buffer.clear(); }
    // Forgets the code being built (a dialog opened, the focus moved to another field).
    void reset() { m_buffer.clear(); }

    const QString& buffer() const { return m_buffer; }
    // Whether the last key handled began a new code.
    bool lastKeyStartedCode() const { return m_startedCode; }

private:
    std::optional<QString> fire();

    bool m_enabled = true;
    QString m_buffer;
    std::optional<std::int64_t> m_lastKeyMs;
    bool m_startedCode = false;
};

// Observes the key events that reach any control inside `child` and calls `onBarcode` once per scan.
// The focused control still gets every key, except the Enter that ends a scan typed into a field
// other than the search box: that scan is taken back out of the field. While a dialog covers
// `child` no key counts.
class BarcodeListener : public QObject {
    Q_OBJECT
public:
    BarcodeListener(QWidget* child, std::function<void(const QString&)> onBarcode, QObject* parent = nullptr);
    ~BarcodeListener() override;

    void setEnabled(bool enabled) { m_buffer.setEnabled(enabled); }
    bool isEnabled() const { return m_buffer.enabled(); }

    // The field where the lenient 250 ms rule holds; any other text field needs a scanner's pace.
    void setSearchBox(QWidget* searchBox) { m_searchBox = searchBox; }

    // The milliseconds clock; tests replace it.
    void setClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a text field held before a code began, to put back once the code is taken as a scan.
    struct FieldSnapshot {
        QPointer<QWidget> field;
        QString text;
        int cursor = 0;
    };
    static bool isTextField(const QWidget* widget);
    static std::optional<FieldSnapshot> snapshotOf(QWidget* widget);
    static void restore(const FieldSnapshot& snapshot);

    QPointer<QWidget> m_child;
    QPointer<QWidget> m_searchBox;
    QPointer<QWidget> m_target; // the control the code is being typed into
    std::optional<FieldSnapshot> m_snapshot;
    std::function<void(const QString&)> m_onBarcode;
    std::function<std::int64_t()> m_clock;
    BarcodeBuffer m_buffer;
    QTimer m_idle;
};

} // namespace orv::pos

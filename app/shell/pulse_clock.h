#pragma once
// The repeating clock of the title bar's online dot: the opacity goes from 1.0 down to a low
// value over one period along an ease-in-out curve, back up over the next, without end.
// It wakes the event loop only every kFrameMs on a coarse timer rather than at the display's
// rate: the dot is 8 px and fades slowly, and a window at rest should cost next to nothing.
#include <QElapsedTimer>
#include <QEasingCurve>
#include <QObject>
#include <QTimer>

namespace orv {

class PulseClock : public QObject {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 160;

    PulseClock(int periodMs, qreal low, QObject* parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    // One way, down or up; the cycle is two periods.
    int periodMs() const { return m_periodMs; }

    // The opacity at a time after the start, for any time (the cycle repeats).
    qreal opacityAt(qint64 ms) const;
    qreal opacity() const { return m_opacity; }
    // Moves the clock to a time after the start, as if that long had passed.
    void setCurrentTime(qint64 ms);

signals:
    void opacityChanged(qreal opacity);

private:
    void apply(qint64 ms);

    int m_periodMs;
    qreal m_low;
    QEasingCurve m_curve;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_offset = 0;
    qreal m_opacity = 1.0;
};

} // namespace orv

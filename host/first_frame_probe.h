#pragma once
// Start-up measurement: with ORVANTA_EXIT_AFTER_FIRST_FRAME=1 the program prints one line once
// the first frame of its main window has been painted and flushed, then quits:
//   first-frame rss_kb=<resident memory> since_main_ms=<time since main() began>
//               threads=<count> thread_names=<name|name|...> [details]
// The start-up benchmark launches the program and measures up to that line. With
// ORVANTA_EXIT_AFTER_FIRST_FRAME=close the window is closed instead, as a user would.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <functional>

namespace orv {

class FirstFrameProbe final : public QObject {
public:
    static bool requested()
    {
        return qEnvironmentVariableIntValue("ORVANTA_EXIT_AFTER_FIRST_FRAME") == 1 || closeRequested();
    }
    static bool closeRequested() { return qgetenv("ORVANTA_EXIT_AFTER_FIRST_FRAME") == "close"; }

    // Watches window; the clock started at the top of main().
    FirstFrameProbe(QWidget* window, const QElapsedTimer& sinceMain) : QObject(window), m_sinceMain(sinceMain)
    {
        window->installEventFilter(this);
    }

    // Text appended to the line, read as the first frame begins to paint.
    void setDetails(std::function<QByteArray()> details) { m_details = std::move(details); }

    static long residentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        // Files under /proc report no size: read until the end rather than testing atEnd().
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
        return -1;
    }

    // The process's threads by name, as the kernel lists them; "?" for one that ended meanwhile.
    static QList<QByteArray> threadNames()
    {
        QList<QByteArray> names;
        const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& task : tasks) {
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
            names << (comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed().replace(' ', '_') : QByteArray("?"));
        }
        return names;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_fired) {
            m_fired = true;
            // The paint of the top-level window comes first in a frame; the posted call runs
            // once the whole frame has been painted and flushed.
            auto* window = static_cast<QWidget*>(watched);
            const QByteArray details = m_details ? " " + m_details() : QByteArray();
            QTimer::singleShot(0, this, [this, window, details] {
                const long long sinceMainMs = m_sinceMain.elapsed();
                const QList<QByteArray> threads = threadNames();
                std::printf("first-frame rss_kb=%ld since_main_ms=%lld threads=%lld thread_names=%s%s\n", residentKb(),
                            sinceMainMs, static_cast<long long>(threads.size()),
                            threads.join('|').constData(), details.constData());
                std::fflush(stdout);
                if (closeRequested())
                    window->close();
                else
                    QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_sinceMain;
    std::function<QByteArray()> m_details;
    bool m_fired = false;
};

} // namespace orv

#pragma once
// Everything logged through Qt while a LogCapture lives, for tests that check what never reaches
// a log (passwords, tokens).
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace orv::test {

class LogCapture {
public:
    LogCapture()
    {
        clear();
        m_previous = qInstallMessageHandler(&LogCapture::record);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static QString all()
    {
        std::lock_guard lock(mutex());
        return lines().join(QLatin1Char('\n'));
    }

private:
    static void clear()
    {
        std::lock_guard lock(mutex());
        lines().clear();
    }
    static void record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        std::lock_guard lock(mutex());
        lines() << message;
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    QtMessageHandler m_previous;
};

} // namespace orv::test

#pragma once
// A private CUPS scheduler for printing tests: its own configuration, spool and local socket
// in a temporary folder, and a "capture" backend that stores every job's bytes and title.
// Nothing leaves this machine.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace orv::test {

class PrivateCupsd {
public:
    struct Job {
        QString title;
        QByteArray bytes;
    };

    // Empty when cupsd is not installed on this machine.
    static QString cupsdProgram();

    PrivateCupsd();
    ~PrivateCupsd();

    // Starts the scheduler and waits for its socket; false with error() on failure.
    bool start();
    QString error() const { return m_error; }
    // The value for CUPS_SERVER.
    QString socketPath() const;

    // A raw queue printing into the capture folder.
    bool addPrinter(const QString& name);
    bool setDefault(const QString& name);
    bool removePrinter(const QString& name);
    bool rejectJobs(const QString& name, const QString& reason);

    // Waits until the backend has stored `count` jobs in all; gives them in order of job id.
    std::optional<std::vector<Job>> waitForJobs(int count, int timeoutMs = 20000) const;

private:
    bool admin(const QString& program, const QStringList& args);

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_error;
};

} // namespace orv::test

#pragma once
// The entry of the application library, run once by the host inside its event loop.
#include <QCoroTask>
#include <QString>

#include <stdexcept>

namespace orv {

class OrvantaErpApp;

// A start-up step that failed; the remaining steps did not run.
class StartupFailure : public std::runtime_error {
public:
    StartupFailure(QString step, QString reason);
    const QString& step() const { return m_step; }
    const QString& reason() const { return m_reason; }
    // "Orvanta ERP could not start: <step> failed: <reason>"
    QString message() const;

private:
    QString m_step;
    QString m_reason;
};

// Start-up, each step awaited before the next: the window controller registered by the host,
// the stored session (the credential store gets a time limit), the server address, the local database, the receipts folder (a failure there is logged and
// start-up goes on), the window options, then the application root as the window's content.
// Throws StartupFailure naming the failed step.
QCoro::Task<OrvantaErpApp*> runApplication();

// Writes the failure to standard error and, when there is a display to show it on, in a
// message box. Gives the process's exit code.
int reportStartupFailure(const StartupFailure& failure);

} // namespace orv

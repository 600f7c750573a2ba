// The credential-store module: the operating system's store through QtKeychain (see
// services/keychain_module.h). Never falls back to a plain-text file.
#include "services/keychain_module.h"

#include <qt6keychain/keychain.h>

#include <QTimer>

using orv::keychain_module::Operation;
using orv::keychain_module::Outcome;

namespace {

QKeychain::Job* makeJob(Operation operation, const QString& service, const QString& secret)
{
    switch (operation) {
    case Operation::Read: return new QKeychain::ReadPasswordJob(service);
    case Operation::Write: {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setTextData(secret);
        return job;
    }
    case Operation::Remove: return new QKeychain::DeletePasswordJob(service);
    }
    return nullptr;
}

bool isUnavailable(QKeychain::Error e)
{
    // Without a running Secret Service the Linux backend reports one of these.
    return e == QKeychain::NoBackendAvailable || e == QKeychain::NotImplemented || e == QKeychain::OtherError;
}

Outcome outcomeOf(Operation operation, QKeychain::Job& job)
{
    Outcome outcome;
    if (job.error() == QKeychain::NoError) {
        outcome.status = Outcome::Status::Done;
        if (operation == Operation::Read)
            outcome.text = static_cast<QKeychain::ReadPasswordJob&>(job).textData();
    } else if (job.error() == QKeychain::EntryNotFound) {
        outcome.status = Outcome::Status::NotFound;
    } else {
        // The backend's error text names no secret, only what went wrong.
        outcome.unavailable = isUnavailable(job.error());
        outcome.text = job.errorString();
    }
    return outcome;
}

} // namespace

extern "C" Q_DECL_EXPORT void orvantaKeychainRun(Operation operation, const QString& service, const QString& key,
                                                 const QString& secret, std::function<void(Outcome)> done)
{
    QKeychain::Job* job = makeJob(operation, service, secret);
    job->setAutoDelete(true); // once finished has been handled
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [operation, done = std::move(done)](QKeychain::Job* finished) { done(outcomeOf(operation, *finished)); });
    // Started on the next turn of the loop, so done is never called before this returns.
    QTimer::singleShot(0, job, &QKeychain::Job::start);
}

#include "services/credential_store.h"

#include <qt6keychain/keychain.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QTimer>

#include <memory>
#include <utility>

namespace orv {

namespace {

enum class Operation { Read, Write, Remove };

struct Outcome {
    enum class Status { Done, NotFound, Failed };
    Status status = Status::Failed;
    bool unavailable = false; // failed because there is no credential store to talk to
    QString text;             // the secret read, or what went wrong
};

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

// By value: a coroutine's reference parameters would outlive what they refer to.
QCoro::Task<Outcome> runJob(Operation operation, QString service, QString key, QString secret = QString())
{
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> done = promise->future();
    promise->start();
    QKeychain::Job* job = makeJob(operation, service, secret);
    job->setAutoDelete(true); // once finished has been handled
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [operation, promise](QKeychain::Job* finished) {
        promise->addResult(outcomeOf(operation, *finished));
        promise->finish();
    });
    // Started on the next turn of the loop, so the job never finishes before it is awaited.
    QTimer::singleShot(0, job, &QKeychain::Job::start);
    co_return co_await done;
}

[[noreturn]] void fail(const char* what, const Outcome& outcome)
{
    throw CredentialStoreError(outcome.unavailable,
                               std::string("credential store ") + what + " failed: " + outcome.text.toStdString());
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    auto job = runJob(Operation::Read, m_service, key);
    const Outcome outcome = co_await std::move(job);
    if (outcome.status == Outcome::Status::NotFound)
        co_return std::nullopt;
    if (outcome.status != Outcome::Status::Done)
        fail("read", outcome);
    co_return outcome.text;
}

QCoro::Task<void> KeychainCredentialStore::write(QString key, QString secret)
{
    auto job = runJob(Operation::Write, m_service, key, secret);
    const Outcome outcome = co_await std::move(job);
    if (outcome.status != Outcome::Status::Done)
        fail("write", outcome);
}

QCoro::Task<void> KeychainCredentialStore::remove(QString key)
{
    auto job = runJob(Operation::Remove, m_service, key);
    const Outcome outcome = co_await std::move(job);
    if (outcome.status == Outcome::Status::NotFound)
        co_return;
    if (outcome.status != Outcome::Status::Done)
        fail("delete", outcome);
}

QCoro::Task<std::optional<QString>> InMemoryCredentialStore::read(QString key)
{
    const auto it = m_secrets.constFind(key);
    if (it == m_secrets.constEnd())
        co_return std::nullopt;
    // A copy, so the held secret is never moved out by the return.
    co_return QString(*it);
}

QCoro::Task<void> InMemoryCredentialStore::write(QString key, QString secret)
{
    m_secrets.insert(key, secret);
    co_return;
}

QCoro::Task<void> InMemoryCredentialStore::remove(QString key)
{
    m_secrets.remove(key);
    co_return;
}

} // namespace orv

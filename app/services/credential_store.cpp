#include "services/credential_store.h"

#include <qt6keychain/keychain.h>

#include <QCoro/QCoroSignal>
#include <QTimer>

#include <memory>
#include <utility>

namespace orv {

namespace {

struct DeleteLater {
    void operator()(QObject* o) const { o->deleteLater(); }
};

template <class JobT>
using JobPtr = std::unique_ptr<JobT, DeleteLater>;

template <class JobT>
JobPtr<JobT> makeJob(const QString& service, const QString& key)
{
    JobPtr<JobT> job(new JobT(service));
    // The job is owned here so that it outlives the resumption that reads its result.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job on the next event-loop turn, after the await below has connected to its
// `finished` signal, so a job that finishes at once is never missed.
QCoro::Task<void> run(QKeychain::Job* job)
{
    QTimer::singleShot(0, job, &QKeychain::Job::start);
    co_await qCoro(job, &QKeychain::Job::finished);
}

bool isUnavailable(QKeychain::Error e)
{
    // Without a running Secret Service the Linux backend reports one of these.
    return e == QKeychain::NoBackendAvailable || e == QKeychain::NotImplemented || e == QKeychain::OtherError;
}

[[noreturn]] void fail(const char* what, const QKeychain::Job& job)
{
    // The error text of the backend names no secret, only what went wrong.
    throw CredentialStoreError(isUnavailable(job.error()),
                               std::string("credential store ") + what + " failed: " + job.errorString().toStdString());
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail("read", *job);
    co_return job->textData();
}

QCoro::Task<void> KeychainCredentialStore::write(QString key, QString secret)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(secret);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        fail("write", *job);
}

QCoro::Task<void> KeychainCredentialStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return;
    if (job->error() != QKeychain::NoError)
        fail("delete", *job);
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

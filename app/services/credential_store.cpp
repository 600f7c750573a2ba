#include "services/credential_store.h"

#include "platform/runtime_library.h"
#include "services/keychain_module.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <utility>

namespace orv {

namespace {

using keychain_module::Operation;
using keychain_module::Outcome;

// The module sits in lib/ beside the program's folder (bin/ and lib/ once installed, host/ and
// lib/ in the build tree), or beside the program.
std::string modulePath()
{
    const QDir dir(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral(ORVANTA_KEYCHAIN_MODULE);
    const QString inLib = QDir::cleanPath(dir.filePath(QStringLiteral("../lib/") + name));
    const QString beside = dir.filePath(name);
    return QFile::encodeName(QFileInfo::exists(inLib) || !QFileInfo::exists(beside) ? inLib : beside).toStdString();
}

keychain_module::Run moduleRun()
{
    // Opened with the first secret; a failed open throws out of the initialisation, so the next
    // call tries again.
    static const keychain_module::Run run = [] {
        static const RuntimeLibrary module(modulePath());
        return module.function<keychain_module::Run>(keychain_module::kRunSymbol);
    }();
    return run;
}

// By value: a coroutine's reference parameters would outlive what they refer to.
QCoro::Task<Outcome> runJob(Operation operation, QString service, QString key, QString secret = QString())
{
    keychain_module::Run run = nullptr;
    try {
        run = moduleRun();
    } catch (const RuntimeLibraryError& e) {
        throw CredentialStoreError(true, std::string("credential store unavailable: ") + e.what());
    }
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> done = promise->future();
    promise->start();
    run(operation, service, key, secret, [promise](Outcome outcome) {
        promise->addResult(std::move(outcome));
        promise->finish();
    });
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

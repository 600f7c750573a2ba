#pragma once
// One secret per key in the operating system's credential store (Secret Service on Linux,
// Credential Manager on Windows), behind a small interface so tests and runs without a
// credential store can use memory instead.
#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

namespace orv {

// A credential store call that did not succeed. `unavailable()` tells that there is no
// credential store to talk to at all (no Secret Service running, no backend on this
// platform), as opposed to a store that refused or failed this one call.
class CredentialStoreError : public std::runtime_error {
public:
    CredentialStoreError(bool unavailable, const std::string& what)
        : std::runtime_error(what), m_unavailable(unavailable) {}
    bool unavailable() const { return m_unavailable; }

private:
    bool m_unavailable;
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The secret stored under key; nullopt when there is none.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Stores the secret under key, replacing any earlier one.
    virtual QCoro::Task<void> write(QString key, QString secret) = 0;
    // Removes the secret under key; removing a key that holds nothing succeeds.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// The operating system's credential store through QtKeychain. Never falls back to a
// plain-text file.
class KeychainCredentialStore final : public CredentialStore {
public:
    static inline const QString kDefaultService = QStringLiteral("Orvanta ERP");

    explicit KeychainCredentialStore(QString service = kDefaultService);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString secret) override;
    QCoro::Task<void> remove(QString key) override;

    const QString& service() const { return m_service; }

private:
    QString m_service;
};

// Secrets held in this process only; gone when it ends.
class InMemoryCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString secret) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QHash<QString, QString> m_secrets;
};

} // namespace orv

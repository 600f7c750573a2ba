#include "services/auth_storage.h"

#include <QSettings>
#include <QTimer>
#include <QVariant>

#include <coroutine>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace orv {

namespace {

struct Storage {
    std::shared_ptr<const AuthState> current;
    std::shared_ptr<CredentialStore> store; // null: the operating system's, made on first use
    // Holds the token for this run when there is no credential store.
    InMemoryCredentialStore memoryTokens;
    std::chrono::milliseconds tokenReadLimit = AuthStorage::kTokenReadLimit;
};

Storage& storage()
{
    static Storage s;
    return s;
}

std::shared_ptr<CredentialStore> credentialStore()
{
    auto& s = storage();
    if (!s.store)
        s.store = std::make_shared<KeychainCredentialStore>();
    return s.store;
}

std::unique_ptr<QSettings> openSettings() { return preferences::open(); }

void commit(QSettings& settings, const QString& key, const char* action)
{
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw PreferencesError(std::string("failed to ") + action + " the preference " + key.toStdString());
}

void writeSetting(QSettings& settings, const QString& key, const QVariant& value)
{
    settings.setValue(key, value);
    commit(settings, key, "write");
}

void removeSetting(QSettings& settings, const QString& key)
{
    settings.remove(key);
    commit(settings, key, "remove");
}

// A stored text entry; anything else (such as a list the file happens to parse into) fails.
QString storedText(const QSettings& settings, const QString& key)
{
    const QVariant v = settings.value(key);
    if (v.typeId() != QMetaType::QString)
        throw PreferencesError("stored " + key.toStdString() + " is not text");
    return v.toString();
}

// The stored count; absent gives 0, anything but an integer fails.
std::int64_t storedCount(const QSettings& settings, const QString& key)
{
    if (!settings.contains(key))
        return 0;
    const QVariant v = settings.value(key);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::QString: {
        // The file format keeps no types: an integer comes back as its digits.
        bool ok = false;
        const qlonglong n = v.toString().toLongLong(&ok);
        if (ok)
            return n;
        break;
    }
    default:
        break;
    }
    throw PreferencesError("stored " + key.toStdString() + " is not an integer");
}

QCoro::Task<std::optional<QString>> readToken()
{
    auto store = credentialStore();
    try {
        auto reading = store->read(AuthStorage::kTokenKey);
        co_return co_await std::move(reading);
    } catch (const CredentialStoreError& e) {
        if (!e.unavailable())
            co_return std::nullopt; // a refused read counts as no stored session
    }
    auto reading = storage().memoryTokens.read(AuthStorage::kTokenKey);
    co_return co_await std::move(reading);
}

// The stored token, or nothing when the credential store has not answered within `limit`: a
// locked or hung Secret Service must not keep the window from opening. The read goes on in
// the background and its late answer is dropped.
QCoro::Task<std::optional<QString>> readTokenWithin(std::chrono::milliseconds limit)
{
    // The reader and the limit race; whichever comes first resumes the wait, on a later turn so that
    // nothing resumes inside the other's frame. (Awaiting QTimer::timeout itself hands its private
    // signal tag to the awaiter as a null reference, which the sanitizers rightly refuse.)
    struct Race {
        QTimer limit;
        bool answered = false;
        std::optional<QString> token;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;

        void wake()
        {
            limit.stop();
            if (auto h = std::exchange(waiter, {}))
                QTimer::singleShot(0, [h] { h.resume(); });
        }
    };
    auto race = std::make_shared<Race>();
    race->limit.setSingleShot(true);
    // A coarse timer may fire 5% early; the store gets all of its time.
    race->limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&race->limit, &QTimer::timeout, [r = race.get()] { r->wake(); });
    [](std::shared_ptr<Race> r) -> QCoro::Task<void> {
        try {
            auto reading = readToken();
            r->token = co_await std::move(reading);
        } catch (...) {
            r->error = std::current_exception();
        }
        r->answered = true;
        r->wake();
    }(race);

    struct Wait {
        Race* r;
        bool await_ready() const noexcept { return r->answered; }
        void await_suspend(std::coroutine_handle<> h) noexcept { r->waiter = h; }
        void await_resume() const noexcept {}
    };
    if (!race->answered) {
        race->limit.start(limit);
        Wait answered{race.get()};
        co_await answered;
    }
    if (!race->answered) {
        std::fprintf(stderr,
                     "Orvanta ERP: the credential store did not answer within %lld ms; starting signed out.\n",
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        co_return std::nullopt;
    }
    if (race->error)
        std::rethrow_exception(race->error);
    co_return race->token;
}

QCoro::Task<void> writeToken(const QString& token)
{
    auto store = credentialStore();
    bool unavailable = false;
    try {
        auto writing = store->write(AuthStorage::kTokenKey, token);
        co_await std::move(writing);
    } catch (const CredentialStoreError& e) {
        if (!e.unavailable())
            throw;
        unavailable = true;
    }
    if (unavailable) {
        auto keeping = storage().memoryTokens.write(AuthStorage::kTokenKey, token);
        co_await std::move(keeping);
    } else {
        auto forgetting = storage().memoryTokens.remove(AuthStorage::kTokenKey);
        co_await std::move(forgetting);
    }
}

QCoro::Task<void> removeToken()
{
    auto removing = storage().memoryTokens.remove(AuthStorage::kTokenKey);
    co_await std::move(removing);
    auto store = credentialStore();
    try {
        auto removing = store->remove(AuthStorage::kTokenKey);
        co_await std::move(removing);
    } catch (const CredentialStoreError& e) {
        if (!e.unavailable())
            throw;
        // Nothing can be stored there, so nothing is left behind there either.
    }
}

} // namespace

QCoro::Task<void> AuthStorage::init()
{
    auto settings = openSettings();
    auto& s = storage();

    // Without a stored user and organisation there is no session whatever the token, so the
    // credential store (a D-Bus round trip) is asked only when they are there.
    if (!settings->contains(kUserKey) || !settings->contains(kOrganizationKey)) {
        s.current = nullptr;
        co_return;
    }
    auto reading = readTokenWithin(s.tokenReadLimit);
    const std::optional<QString> token = co_await std::move(reading);
    if (!token || token->isEmpty()) {
        s.current = nullptr;
        co_return;
    }
    try {
        auto state = std::make_shared<AuthState>();
        state->token = *token;
        state->user = decodeUser(storedText(*settings, kUserKey));
        state->organization = decodeOrg(storedText(*settings, kOrganizationKey));
        state->totalUnreadEtimsNotices = storedCount(*settings, kUnreadNoticesKey);
        s.current = std::move(state);
    } catch (const std::exception&) {
        // Whatever cannot be read back counts as signed out; the entries stay until the
        // next save or clear.
        s.current = nullptr;
    }
}

QCoro::Task<void> AuthStorage::save(std::shared_ptr<const AuthState> state)
{
    if (!state)
        throw std::invalid_argument("AuthStorage::save needs a state");
    auto settings = openSettings();

    auto writing = writeToken(state->token);
    co_await std::move(writing);
    writeSetting(*settings, kUserKey, encodeUser(state->user));
    writeSetting(*settings, kOrganizationKey, encodeOrg(state->organization));
    writeSetting(*settings, kUnreadNoticesKey, QVariant::fromValue<qlonglong>(state->totalUnreadEtimsNotices));

    storage().current = std::move(state);
}

QCoro::Task<void> AuthStorage::clear()
{
    auto settings = openSettings();

    auto removing = removeToken();
    co_await std::move(removing);
    removeSetting(*settings, kUserKey);
    removeSetting(*settings, kOrganizationKey);
    removeSetting(*settings, kUnreadNoticesKey);

    storage().current = nullptr;
}

std::shared_ptr<const AuthState> AuthStorage::current() { return storage().current; }

void AuthStorage::setCredentialStoreForTesting(std::shared_ptr<CredentialStore> store)
{
    storage().store = std::move(store);
}

void AuthStorage::setTokenReadLimitForTesting(std::chrono::milliseconds limit)
{
    storage().tokenReadLimit = limit.count() > 0 ? limit : kTokenReadLimit;
}

void AuthStorage::setSettingsPathForTesting(const QString& path) { preferences::setPathsForTesting(path); }

void AuthStorage::resetForTesting()
{
    auto& s = storage();
    s.current = nullptr;
    s.memoryTokens = InMemoryCredentialStore();
}

} // namespace orv

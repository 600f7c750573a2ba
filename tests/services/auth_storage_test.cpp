// The stored session: what init restores from each kind of stored data, the order and
// failure rules of save and clear, and where the token goes.
#include "services/auth_storage.h"

#include "support/async.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using orv::ApiOrganization;
using orv::ApiUser;
using orv::AuthState;
using orv::AuthStorage;
using orv::CredentialStore;
using orv::CredentialStoreError;
using orv::PreferencesError;
using orv::test::await;

namespace {

// Runs AuthStorage through save, restart, init and clear with both of its stores replaced: a
// settings file in a temporary folder and a scripted credential store. The token goes to the
// credential store, the user, organization and notice count go to the settings file, and current()
// gives the state held in memory. AuthStorage is reached through static calls, so the fixture
// installs the substitutes before each test and takes them out afterwards. The tests remove or
// damage single entries, or make a store fail, then compare what is stored with what current()
// reports.
const QString kToken = QStringLiteral("tok-8f3a2c1d9e");

// A credential store that outlives "restarts" (like the real one), answers asynchronously,
// records each call, and can be told to fail.
class ScriptedStore final : public CredentialStore {
public:
    // Unavailable and Refuses both throw CredentialStoreError and differ in its first argument.
    // AuthStorage treats them differently: under Unavailable a save still succeeds with the token
    // kept in memory, under Refuses it throws.
    enum class Mode { Works, Unavailable, Refuses };
    Mode mode = Mode::Works;
    // One entry per call, operation and key, such as "write auth_token"; a call that goes on to
    // fail is recorded too.
    std::vector<std::string> calls;
    std::function<void(const std::string& op)> onCall; // runs while the call is in flight
    // A single value whatever the key, so a test can plant or wipe the token directly.
    std::optional<QString> secret;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        auto entering = enter("read " + key.toStdString());
        co_await std::move(entering);
        co_return std::optional<QString>(secret); // a copy: co_return of a member would move it
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        auto entering = enter("write " + key.toStdString());
        co_await std::move(entering);
        // Reached only if enter did not throw, so a failed write leaves the earlier secret in
        // place.
        secret = value;
    }
    QCoro::Task<void> remove(QString key) override
    {
        auto entering = enter("remove " + key.toStdString());
        co_await std::move(entering);
        secret.reset();
    }

private:
    // The common first half of read, write and remove: record the call, pause, run the hook, then
    // fail if the mode says so. The hook comes before both the failure and the change to secret,
    // so it sees the state in the middle of a call.
    QCoro::Task<void> enter(std::string op)
    {
        calls.push_back(op);
        // The pause makes the call really suspend, so a caller that did not await it would carry
        // on before secret had changed.
        auto sleeping = QCoro::sleepFor(5ms);
        co_await std::move(sleeping);
        if (onCall)
            onCall(op);
        if (mode == Mode::Unavailable)
            throw CredentialStoreError(true, "no credential store");
        if (mode == Mode::Refuses)
            throw CredentialStoreError(false, "access denied");
    }
};

// A complete session with parts that are easy to lose in storage: a comma and quotes in the last
// name, and one optional organization field left unset. Each call builds a new object, so two
// results are equal by value but not by pointer.
std::shared_ptr<const AuthState> sampleState(const QString& token = kToken)
{
    AuthState s;
    s.token = token;
    s.user = ApiUser{QStringLiteral("u-1"), QStringLiteral("jane@duka.co.ke"), QStringLiteral("Jane"),
                     QStringLiteral("Wanjiru, \"JW\""), QStringLiteral("o-1")};
    s.organization = ApiOrganization{QStringLiteral("o-1"), QStringLiteral("Duka Bora Ltd"),
                                     QStringLiteral("P051234567X"), std::nullopt, QStringLiteral("+254700000001")};
    s.totalUnreadEtimsNotices = 3;
    return std::make_shared<const AuthState>(std::move(s));
}

// gtest builds a new fixture for each test, so each one starts with an empty folder and an empty
// credential store in the Works mode.
class AuthStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a
        // folder that was not created.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("prefs.ini"));
        AuthStorage::setSettingsPathForTesting(path);
        AuthStorage::setCredentialStoreForTesting(store);
        // Drops the state held in memory, so that current() starts out null whatever ran before.
        AuthStorage::resetForTesting();
    }
    void TearDown() override
    {
        AuthStorage::resetForTesting();
        AuthStorage::setCredentialStoreForTesting(nullptr);
        AuthStorage::setSettingsPathForTesting({});
    }

    // A new process: nothing held in memory, then the start-up restore.
    void restart()
    {
        // The settings file and the scripted store are untouched by this. What goes is the memory,
        // including a token kept there because no credential store was available.
        AuthStorage::resetForTesting();
        await(AuthStorage::init());
    }

    // QSettings cannot be copied; returning it this way works because C++17 builds the object
    // directly in the caller.
    QSettings raw() const { return QSettings(path, QSettings::IniFormat); }
    QStringList storedSettingKeys() const
    {
        QSettings s(path, QSettings::IniFormat);
        QStringList keys = s.allKeys();
        // Sorted so the result can be compared with kSettingKeys, which is in alphabetical order.
        keys.sort();
        return keys;
    }
    void setRaw(const QString& key, const QVariant& value)
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(key, value);
        // Writes the change out now, so that the next step finds it in the file.
        s.sync();
    }
    void removeRaw(const QString& key)
    {
        QSettings s(path, QSettings::IniFormat);
        s.remove(key);
        s.sync();
    }

    // Removes the folder when the fixture is destroyed, which is after TearDown has taken the path
    // away from AuthStorage.
    QTemporaryDir dir;
    QString path;
    // Shared with AuthStorage, so a test can change the mode or look at the secret while
    // AuthStorage is using the store.
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
};

// What a saved session leaves in the settings file. The token is not among the keys, since it
// belongs to the credential store.
const QStringList kSettingKeys = {QStringLiteral("auth_organization"), QStringLiteral("auth_user"),
                                  QStringLiteral("total_unread_etims_notices")};

} // namespace

// The signed-out constant is a real object with an empty token and placeholder names. It is not
// what current() returns when there is no session: that is null.
TEST(AuthStateTest, SignedOutIsOneSharedConstant)
{
    const auto a = AuthState::signedOut();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a.get(), AuthState::signedOut().get());
    EXPECT_TRUE(a->token.isEmpty());
    EXPECT_EQ(a->user, (ApiUser{{}, {}, QStringLiteral("Demo"), QStringLiteral("Account"), {}}));
    EXPECT_EQ(a->organization, (ApiOrganization{{}, QStringLiteral("Orvanta ERP"), std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(a->totalUnreadEtimsNotices, 0);
}

TEST_F(AuthStorageTest, CompleteSessionSurvivesARestart)
{
    EXPECT_EQ(AuthStorage::current(), nullptr) << "nothing before init";
    await(AuthStorage::save(sampleState()));
    restart();

    const auto current = AuthStorage::current();
    ASSERT_NE(current, nullptr);
    // Compared by value, because init builds a new object from the stored parts.
    EXPECT_EQ(*current, *sampleState());
    // The preferences hold compact JSON of the records and the count as an integer.
    EXPECT_EQ(raw().value(AuthStorage::kUserKey).toString(),
              QStringLiteral(R"({"id":"u-1","email":"jane@duka.co.ke","first_name":"Jane",)"
                             R"("last_name":"Wanjiru, \"JW\"","organization_id":"o-1"})"));
    // The unset optional field is left out of the JSON, not written as null.
    EXPECT_EQ(raw().value(AuthStorage::kOrganizationKey).toString(),
              QStringLiteral(R"({"id":"o-1","name":"Duka Bora Ltd","pin":"P051234567X","phone":"+254700000001"})"));
    EXPECT_EQ(raw().value(AuthStorage::kUnreadNoticesKey).toString(), QStringLiteral("3"));
}

TEST_F(AuthStorageTest, NothingStoredStartsSignedOut)
{
    restart();
    EXPECT_EQ(AuthStorage::current(), nullptr);
}

// Takes one part at a time out of a full session. Token, user and organization are each required
// for a restore; the count is not.
TEST_F(AuthStorageTest, PartialSessions)
{
    struct Case {
        const char* missing;
        bool signedIn;
    } cases[] = {
        {"auth_token", false},
        {"auth_user", false},
        {"auth_organization", false},
        {"total_unread_etims_notices", true}, // an absent count reads as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // Saved again in each round, so that exactly one part is missing and not those of earlier
        // rounds too.
        await(AuthStorage::save(sampleState()));
        // The token has no entry in the settings file, so its case empties the credential store
        // instead.
        if (QString::fromLatin1(c.missing) == AuthStorage::kTokenKey)
            store->secret.reset();
        else
            removeRaw(QString::fromLatin1(c.missing));
        restart();
        if (c.signedIn) {
            ASSERT_NE(AuthStorage::current(), nullptr);
            EXPECT_EQ(AuthStorage::current()->totalUnreadEtimsNotices, 0);
            EXPECT_EQ(AuthStorage::current()->token, kToken);
        } else {
            EXPECT_EQ(AuthStorage::current(), nullptr);
        }
    }
}

// save accepts an empty token and stores it like any other; it is the restore that takes it to
// mean no session.
TEST_F(AuthStorageTest, EmptyStoredTokenStartsSignedOut)
{
    await(AuthStorage::save(sampleState(QString())));
    EXPECT_EQ(store->secret, std::optional<QString>(QString()));
    restart();
    EXPECT_EQ(AuthStorage::current(), nullptr);
}

// Each case replaces one setting with something that cannot be decoded. init then neither throws
// nor restores half a session, and it does not erase the damaged entry.
TEST_F(AuthStorageTest, DamagedSessionsStartSignedOutAndStayAsStored)
{
    struct Case {
        const char* what;
        QString key;
        // A QVariant, so that a case can hold a list as well as text. An INI value with an
        // unquoted comma, such as 1, 2, reads back as such a list.
        QVariant value;
    } cases[] = {
        {"user JSON broken", AuthStorage::kUserKey, QStringLiteral(R"({"id":"u-1","email":)")},
        {"user not an object", AuthStorage::kUserKey, QStringLiteral(R"(["u-1"])")},
        {"user field of the wrong type", AuthStorage::kUserKey, QStringLiteral(R"({"id":7})")},
        {"user empty text", AuthStorage::kUserKey, QString()},
        {"organization not an object", AuthStorage::kOrganizationKey, QStringLiteral(R"("Duka Bora")")},
        {"organization a number", AuthStorage::kOrganizationKey, QStringLiteral("42")},
        {"count stored as text", AuthStorage::kUnreadNoticesKey, QStringLiteral("many")},
        {"count with a fraction", AuthStorage::kUnreadNoticesKey, QStringLiteral("2.5")},
        {"count as a list", AuthStorage::kUnreadNoticesKey, QStringList{QStringLiteral("1"), QStringLiteral("2")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        await(AuthStorage::save(sampleState()));
        setRaw(c.key, c.value);
        restart();

        EXPECT_EQ(AuthStorage::current(), nullptr);
        // Left for the next save or clear to replace.
        EXPECT_EQ(raw().value(c.key), c.value);
        // The token also stays, although the settings that go with it cannot be used.
        EXPECT_EQ(store->secret, std::optional<QString>(kToken));
    }
}

// Fixes the order inside save: token, then settings, then current(). The hook looks in during the
// token write, when neither of the later steps may have happened yet.
TEST_F(AuthStorageTest, SaveWritesTheTokenFirstAndAwaitsIt)
{
    const auto before = sampleState(QStringLiteral("old-token"));
    await(AuthStorage::save(before));
    // With the settings emptied, a key seen during the token write could come only from the second
    // save.
    removeRaw(AuthStorage::kUserKey);
    removeRaw(AuthStorage::kOrganizationKey);
    removeRaw(AuthStorage::kUnreadNoticesKey);

    // Starts with an entry so that the check for an empty list fails if the hook never ran.
    QStringList keysDuringTokenWrite{QStringLiteral("unset")};
    std::shared_ptr<const AuthState> currentDuringTokenWrite;
    // Holds references to locals of this test, so it must not run after the test body has ended.
    store->onCall = [&](const std::string&) {
        keysDuringTokenWrite = storedSettingKeys();
        currentDuringTokenWrite = AuthStorage::current();
    };
    const auto next = sampleState();
    await(AuthStorage::save(next));

    EXPECT_EQ(store->calls.back(), "write auth_token");
    EXPECT_TRUE(keysDuringTokenWrite.isEmpty()) << keysDuringTokenWrite.join(',').toStdString();
    EXPECT_EQ(currentDuringTokenWrite, before) << "current changes only once everything is written";
    EXPECT_EQ(storedSettingKeys(), kSettingKeys);
    // shared_ptr equality compares addresses, so an equal copy would not pass.
    EXPECT_EQ(AuthStorage::current(), next) << "current is the very state that was saved";
}

// With the token refused, save throws before it reaches the settings, and the earlier session
// stays whole in both stores and in memory.
TEST_F(AuthStorageTest, FailedTokenWriteStoresNothingAndKeepsCurrent)
{
    const auto before = sampleState(QStringLiteral("old-token"));
    await(AuthStorage::save(before));
    // Both saves carry the same user, so an overwrite would not show in the data. The marker makes
    // it visible.
    setRaw(AuthStorage::kUserKey, QStringLiteral("marker"));
    store->mode = ScriptedStore::Mode::Refuses;

    EXPECT_THROW(await(AuthStorage::save(sampleState())), CredentialStoreError);
    EXPECT_EQ(AuthStorage::current(), before);
    EXPECT_EQ(raw().value(AuthStorage::kUserKey).toString(), QStringLiteral("marker")) << "no later key was written";
    EXPECT_EQ(store->secret, std::optional<QString>(QStringLiteral("old-token")));
}

// Here the failure falls between the two stores: the token is accepted, then the settings cannot
// be written. save throws without taking the token back, and current() stays null as before.
TEST_F(AuthStorageTest, FailedPreferencesWriteKeepsTheTokenWrittenAndCurrent)
{
    // The preferences file becomes unwritable while the token is being written: a folder takes
    // the place of the (still empty) file.
    store->onCall = [&](const std::string&) {
        // Has to go first, since mkpath cannot create a folder where a file of that name exists.
        QFile::remove(path);
        // A failed ASSERT leaves only the lambda, which is allowed because it returns void; the
        // test itself would go on.
        ASSERT_TRUE(QDir().mkpath(path));
    };

    EXPECT_THROW(await(AuthStorage::save(sampleState())), PreferencesError);
    EXPECT_EQ(AuthStorage::current(), nullptr);
    EXPECT_EQ(store->secret, std::optional<QString>(kToken)) << "what was written stays written";
}

// The folder is in place from the start this time, so save notices before it calls the credential
// store and no token is left behind.
TEST_F(AuthStorageTest, UnopenablePreferencesFailInitAndSaveBeforeAnyWrite)
{
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_THROW(await(AuthStorage::init()), PreferencesError);
    EXPECT_EQ(AuthStorage::current(), nullptr);
    EXPECT_THROW(await(AuthStorage::save(sampleState())), PreferencesError);
    // Covers both calls above: neither init nor save got as far as the credential store.
    EXPECT_TRUE(store->calls.empty());
}

// clear takes the token first, as save does. If it stopped after that step, the settings left
// behind would not restore as a session, since a restore needs the token.
TEST_F(AuthStorageTest, ClearRemovesTokenFirstThenTheRest)
{
    await(AuthStorage::save(sampleState()));
    QStringList keysDuringTokenRemoval;
    bool currentDuringTokenRemoval = false;
    store->onCall = [&](const std::string&) {
        keysDuringTokenRemoval = storedSettingKeys();
        currentDuringTokenRemoval = AuthStorage::current() != nullptr;
    };
    await(AuthStorage::clear());

    EXPECT_EQ(store->calls.back(), "remove auth_token");
    EXPECT_EQ(keysDuringTokenRemoval, kSettingKeys);
    EXPECT_TRUE(currentDuringTokenRemoval);
    EXPECT_EQ(store->secret, std::nullopt);
    EXPECT_TRUE(storedSettingKeys().isEmpty());
    EXPECT_EQ(AuthStorage::current(), nullptr);

    // Shows that nothing restorable is left in either store, beyond current() being null in
    // memory.
    restart();
    EXPECT_EQ(AuthStorage::current(), nullptr);
}

TEST_F(AuthStorageTest, ClearWhenSignedOutSucceeds)
{
    await(AuthStorage::clear());
    await(AuthStorage::clear());
    EXPECT_EQ(AuthStorage::current(), nullptr);
}

// A refused token removal stops clear before the settings and current() change, so memory and
// storage still agree on who is signed in.
TEST_F(AuthStorageTest, FailedClearKeepsCurrent)
{
    const auto state = sampleState();
    await(AuthStorage::save(state));
    store->mode = ScriptedStore::Mode::Refuses;
    EXPECT_THROW(await(AuthStorage::clear()), CredentialStoreError);
    EXPECT_EQ(AuthStorage::current(), state);
    EXPECT_EQ(storedSettingKeys(), kSettingKeys);
}

// A refusal makes save and clear throw, but init takes it as having no session, so the start-up
// goes on.
TEST_F(AuthStorageTest, RefusedTokenReadStartsSignedOutWithoutFailing)
{
    await(AuthStorage::save(sampleState()));
    // Set only after the save, which would throw in this mode.
    store->mode = ScriptedStore::Mode::Refuses;
    EXPECT_NO_THROW(restart());
    EXPECT_EQ(AuthStorage::current(), nullptr);
}

// With no credential store, save keeps the token in memory and still writes the settings. A later
// init in the same run can put the two together again; after a restart the token is gone and the
// settings alone restore nothing.
TEST_F(AuthStorageTest, WithoutACredentialStoreTheSessionLastsOneRun)
{
    store->mode = ScriptedStore::Mode::Unavailable;
    const auto state = sampleState();
    await(AuthStorage::save(state));
    EXPECT_EQ(AuthStorage::current(), state) << "sign-in still succeeds";
    EXPECT_EQ(storedSettingKeys(), kSettingKeys);

    // Within the run the token is held in memory, so current still mirrors the stored keys.
    await(AuthStorage::init());
    ASSERT_NE(AuthStorage::current(), nullptr);
    // By value again: init has replaced the saved object with one it rebuilt.
    EXPECT_EQ(*AuthStorage::current(), *state);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The fallback is memory only; the token must not end up as plain text beside the other
    // settings.
    EXPECT_FALSE(file.readAll().contains(kToken.toUtf8()));

    restart();
    EXPECT_EQ(AuthStorage::current(), nullptr) << "the next start is signed out";
}

TEST_F(AuthStorageTest, WithoutACredentialStoreClearForgetsTheMemoryToken)
{
    store->mode = ScriptedStore::Mode::Unavailable;
    await(AuthStorage::save(sampleState()));
    await(AuthStorage::clear());
    EXPECT_EQ(AuthStorage::current(), nullptr);
    EXPECT_TRUE(storedSettingKeys().isEmpty());

    // The user and organisation alone are not a session.
    setRaw(AuthStorage::kUserKey, orv::encodeUser(sampleState()->user));
    setRaw(AuthStorage::kOrganizationKey, orv::encodeOrg(sampleState()->organization));
    // User and organization are valid again, so init gets as far as asking for a token. Had clear
    // left the one in memory, the session would come back here.
    await(AuthStorage::init());
    EXPECT_EQ(AuthStorage::current(), nullptr);
}

TEST_F(AuthStorageTest, InitWithoutAStoredUserLeavesTheCredentialStoreAlone)
{
    // A token left behind without its user and organisation: signed out, and the start-up
    // never waits on the credential store for it.
    store->secret = kToken;
    // The organization alone is not enough: with the user missing, init stops before it asks the
    // credential store.
    setRaw(AuthStorage::kOrganizationKey, orv::encodeOrg(sampleState()->organization));
    await(AuthStorage::init());
    EXPECT_EQ(AuthStorage::current(), nullptr);
    EXPECT_TRUE(store->calls.empty());

    setRaw(AuthStorage::kUserKey, orv::encodeUser(sampleState()->user));
    await(AuthStorage::init());
    // The whole list is compared, so this also shows that the second init read the token exactly
    // once.
    EXPECT_EQ(store->calls, std::vector<std::string>{"read auth_token"});
    ASSERT_NE(AuthStorage::current(), nullptr) << "with both stored the token is read";
    EXPECT_EQ(AuthStorage::current()->token, kToken);
}

TEST_F(AuthStorageTest, TokenNeverReachesTheDefaultPreferencesFile)
{
    // An empty path sends AuthStorage back to its default settings file; the scripted credential
    // store stays installed.
    AuthStorage::setSettingsPathForTesting({});
    // Built only to learn the file's name. That AuthStorage uses the same file is confirmed below,
    // by finding the saved email in it.
    const QString file =
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvanta"), QStringLiteral("Orvanta ERP"))
            .fileName();
    ASSERT_TRUE(file.startsWith(QDir::homePath())) << "tests write only under their own HOME";

    await(AuthStorage::save(sampleState()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("jane@duka.co.ke")) << "the session went to this file";
    EXPECT_FALSE(bytes.contains(kToken.toUtf8()));
    // Looking for the key name as well would catch a token stored in an encoded form, which the
    // search for its text would miss.
    EXPECT_FALSE(bytes.contains("auth_token"));
    EXPECT_EQ(store->secret, std::optional<QString>(kToken));

    await(AuthStorage::clear());
    // This file lies outside the temporary folder, so the test has to delete it itself.
    QFile::remove(file);
}

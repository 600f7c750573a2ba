// The real credential store through QtKeychain. Needs a reachable Secret Service (the test
// script starts a private D-Bus session with an unlocked keyring); skipped otherwise.
#include "services/credential_store.h"

#include "support/async.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUuid>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

using orv::CredentialStore;
using orv::CredentialStoreError;
using orv::InMemoryCredentialStore;
using orv::KeychainCredentialStore;
using orv::test::await;
namespace {

// Puts the keychain-backed store and the in-memory one through the same reads, writes and
// removals, so both are held to one contract. The keychain tests that store values use a random
// service name and first probe the store with unusableReason, skipping themselves when no store is
// available. The case with no Secret Service runs in a child process with a bus address that leads
// nowhere. The parent starts this same test binary with a filter for one test and judges it by how
// it exits.
bool secretServiceReachable() { return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"); }

// A service name of its own per run, so a developer's own keyring entries are never touched.
QString testService()
{
    // A new UUID on each call, so two tests in the same run do not share entries either.
    return QStringLiteral("Orvanta ERP test ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Why the real store cannot be tested here, or nothing when it can. A Secret Service that is
// reachable but has no unlocked default collection answers like no store at all.
std::optional<std::string> unusableReason(CredentialStore& store)
{
    // Tells only whether the variable is set and not empty; whether a usable store answers there
    // is left to the probe below.
    if (!secretServiceReachable())
        return "no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS unset), so no Secret Service to test against";
    try {
        // Uses the same write and remove calls as the tests, and takes its entry out again so the
        // service name is left empty.
        await(store.write(QStringLiteral("probe"), QStringLiteral("probe")));
        await(store.remove(QStringLiteral("probe")));
    } catch (const CredentialStoreError& e) {
        if (e.unavailable())
            return std::string("the Secret Service has no usable default collection (keyring not created or "
                               "not unlocked): ") + e.what();
        // Another kind of failure is not a reason to skip, so it is passed on and fails the test.
        throw;
    }
    return std::nullopt;
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper, and the test would run on. The caller's semicolon ends the statement.
#define SKIP_UNLESS_USABLE(store)                                                                                     \
    if (const auto reason = unusableReason(store))                                                                    \
    GTEST_SKIP() << *reason

// The same checks for every implementation: both must behave alike for the session store.
void exerciseStore(CredentialStore& store, const QString& key)
{
    // Relies on the key having no value yet, which a new service name or a new in-memory store
    // provides.
    EXPECT_EQ(await(store.read(key)), std::nullopt) << "a key never written reads as nothing";

    await(store.write(key, QStringLiteral("tok-1 with spaces and ünïcode")));
    EXPECT_EQ(await(store.read(key)), std::optional<QString>(QStringLiteral("tok-1 with spaces and ünïcode")));

    await(store.write(key, QStringLiteral("tok-2")));
    EXPECT_EQ(await(store.read(key)), std::optional<QString>(QStringLiteral("tok-2"))) << "a write replaces";

    await(store.remove(key));
    EXPECT_EQ(await(store.read(key)), std::nullopt) << "a removed key reads as nothing";

    // The key was removed just above, so this second removal finds nothing, and no entry stays
    // behind in the store.
    EXPECT_NO_THROW(await(store.remove(key))) << "removing a missing key succeeds";
}

} // namespace

TEST(KeychainCredentialStoreTest, UsesTheApplicationServiceNameByDefault)
{
    // Asks only for the name and stores nothing, so this test needs no skip.
    EXPECT_EQ(KeychainCredentialStore().service(), QStringLiteral("Orvanta ERP"));
}

TEST(KeychainCredentialStoreTest, WriteReadOverwriteDelete)
{
    KeychainCredentialStore store(testService());
    SKIP_UNLESS_USABLE(store);
    exerciseStore(store, QStringLiteral("auth_token"));
}

TEST(KeychainCredentialStoreTest, KeysAndServicesAreSeparate)
{
    // Kept in a variable because the second store's name extends it. With one name the beginning
    // of the other, a lookup by partial match would be noticed.
    const QString service = testService();
    KeychainCredentialStore store(service);
    SKIP_UNLESS_USABLE(store);
    KeychainCredentialStore other(service + QStringLiteral(" other"));

    await(store.write(QStringLiteral("a"), QStringLiteral("secret-a")));
    await(store.write(QStringLiteral("b"), QStringLiteral("secret-b")));
    EXPECT_EQ(await(other.read(QStringLiteral("a"))), std::nullopt);

    await(store.remove(QStringLiteral("a")));
    // Both keys belong to one service, so this shows that a removal takes a single entry and not
    // the whole service.
    EXPECT_EQ(await(store.read(QStringLiteral("b"))), std::optional<QString>(QStringLiteral("secret-b")));
    await(store.remove(QStringLiteral("b")));
}

// Run only as a child process (below) with the session bus pointed at nothing.
TEST(KeychainCredentialStoreTest, ChildWithoutSecretService)
{
    if (!qEnvironmentVariableIsSet("ORVANTA_CREDENTIAL_CHILD"))
        GTEST_SKIP() << "runs only as the child of NoSecretServiceIsReportedAsUnavailable";
    KeychainCredentialStore store(testService());
    // Tries read, write and remove in turn. The try block is inside the loop, so the exception
    // expected from one call does not keep the next from running.
    for (int call = 0; call < 3; ++call) {
        try {
            if (call == 0)
                (void)await(store.read(QStringLiteral("auth_token")));
            else if (call == 1)
                await(store.write(QStringLiteral("auth_token"), QStringLiteral("x")));
            else
                await(store.remove(QStringLiteral("auth_token")));
            ADD_FAILURE() << "call " << call << " succeeded without a credential store";
        } catch (const CredentialStoreError& e) {
            EXPECT_TRUE(e.unavailable()) << "call " << call << ": " << e.what();
            // Goes to the child's standard output, which the parent prints if the exit code is not
            // 0.
            std::printf("call %d: %s\n", call, e.what());
        }
    }
}

TEST(KeychainCredentialStoreTest, NoSecretServiceIsReportedAsUnavailable)
{
    QProcess child;
    // Copied from this process, so the child differs only in the two variables set below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANTA_CREDENTIAL_CHILD"), QStringLiteral("1"));
    // Replaces the inherited address for the child alone. The variable is set but nothing listens
    // there, so the store itself has to report the failure.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/orvanta-no-bus"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KeychainCredentialStoreTest.ChildWithoutSecretService")});
    // The limit is in milliseconds, 60 seconds for the three calls, so a store that waits forever
    // fails here instead of blocking the whole run.
    ASSERT_TRUE(child.waitForFinished(60000)) << "the store hung without a Secret Service";
    // Checked before the exit code, which means nothing after a crash.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

// Needs no probe and no service name of its own: the store starts empty and its values go with the
// object.
TEST(InMemoryCredentialStoreTest, WriteReadOverwriteDelete)
{
    InMemoryCredentialStore store;
    exerciseStore(store, QStringLiteral("auth_token"));
}

#pragma once
// A fresh application root per test, talking to a loopback server, with the session in a
// temporary preferences file and an in-memory credential store, and the cache database under a
// temporary Documents root.
#include "providers/app_providers.h"
#include "services/api_client.h"
#include "services/api_config.h"
#include "services/auth_storage.h"
#include "services/await_throwing.h"
#include "services/credential_store.h"
#include "services/db_service.h"
#include "support/async.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace orv::test {

class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ApiConfig::setBaseUrlForTesting(server.baseUrl());
        ApiClient::setTimeoutForTesting(std::chrono::seconds(5));
        ApiClient::onUnauthorized = nullptr;
        AuthStorage::setSettingsPathForTesting(dir_.filePath(QStringLiteral("prefs.ini")));
        AuthStorage::setCredentialStoreForTesting(std::make_shared<InMemoryCredentialStore>());
        AuthStorage::resetForTesting();
        DbService::setDocumentsRootForTesting(dir_.filePath(QStringLiteral("Documents")));
        await(DbService::init());
        AppState::resetForTesting();
    }

    void TearDown() override
    {
        settle();
        AppState::resetForTesting();
        settle();
        ApiClient::onUnauthorized = nullptr;
        AuthStorage::resetForTesting();
        AuthStorage::setCredentialStoreForTesting(nullptr);
        AuthStorage::setSettingsPathForTesting({});
        DbService::setDocumentsRootForTesting({});
        ApiConfig::setBaseUrlForTesting({});
    }

    static std::shared_ptr<const AuthState> sessionFor(const QString& token, const QString& orgName = QStringLiteral("Duka Ltd"))
    {
        AuthState s;
        s.token = token;
        s.user.id = QStringLiteral("u-1");
        s.user.email = QStringLiteral("amina@duka.co.ke");
        s.user.firstName = QStringLiteral("Amina");
        s.user.lastName = QStringLiteral("Otieno");
        s.organization.id = QStringLiteral("org-1");
        s.organization.name = orgName;
        return std::make_shared<const AuthState>(std::move(s));
    }

    // Stores a session and rebuilds the root, as a start with a stored session would.
    void startSignedIn(const QString& token = QStringLiteral("tok-1"))
    {
        await(AuthStorage::save(sessionFor(token)));
        AppState::resetForTesting();
        ASSERT_EQ(appState().auth.token(), token);
    }

    // Lets every queued turn run.
    static void settle(int turns = 10)
    {
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents();
    }

    // Spins the event loop until the condition holds or the time is up.
    static bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        QDeadlineTimer deadline(limit);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    // Spins for a while regardless, so late requests would have arrived.
    static void spinFor(std::chrono::milliseconds span)
    {
        QDeadlineTimer deadline(span);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    template <class T>
    static T valueOf(const Query<T>& query)
    {
        return await(query.future());
    }

    template <class T>
    static bool settled(const Query<T>& query)
    {
        return !query.get().isLoading();
    }

    TestServer server;

private:
    QTemporaryDir dir_;
};

} // namespace orv::test

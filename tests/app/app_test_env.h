#pragma once
// Shared set-up for tests of the application root: a private preferences file and an
// in-memory credential store for the session, a temporary Documents root for the database,
// a recording window controller in the platform registry, and a fresh state root.
#include "platform/platform_registry.h"
#include "providers/app_state.h"
#include "services/auth_state.h"
#include "services/auth_storage.h"
#include "services/credential_store.h"
#include "services/db_service.h"
#include "support/async.h"
#include "support/recording_window_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace orv::test {

inline std::shared_ptr<const AuthState> sampleSession(QString token = QStringLiteral("tok-123"))
{
    AuthState s;
    s.token = std::move(token);
    s.user = ApiUser{QStringLiteral("u-1"), QStringLiteral("jane@duka.co.ke"), QStringLiteral("Jane"),
                     QStringLiteral("Wanjiru"), QStringLiteral("o-1")};
    s.organization = ApiOrganization{QStringLiteral("o-1"), QStringLiteral("Duka Bora Ltd"),
                                     QStringLiteral("P051234567X"), std::nullopt, QStringLiteral("+254700000001")};
    return std::make_shared<const AuthState>(std::move(s));
}

class AppTestEnv : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A fresh folder each time, so a table test may run SetUp again for every case.
        const QString root = dir.filePath(QString::number(++rounds));
        ASSERT_TRUE(QDir().mkpath(root));
        prefsPath = root + QStringLiteral("/prefs.ini");
        documents = root + QStringLiteral("/Documents");
        AuthStorage::setSettingsPathForTesting(prefsPath);
        AuthStorage::setCredentialStoreForTesting(credentials);
        AuthStorage::resetForTesting();
        DbService::setDocumentsRootForTesting(documents);
        window = std::make_shared<RecordingWindowController>();
        platform().setWindowController(window);
        AppState::resetForTesting();
    }

    void TearDown() override
    {
        window->setContent(nullptr);
        platform().setWindowController(nullptr);
        platform().setSqlite(nullptr);
        window.reset();
        settle();
        AppState::resetForTesting();
        AuthStorage::resetForTesting();
        AuthStorage::setCredentialStoreForTesting(nullptr);
        AuthStorage::setSettingsPathForTesting({});
        DbService::setDocumentsRootForTesting({});
    }

    // Stores a session as a previous run would have left it, then forgets it in memory.
    void storeSession(std::shared_ptr<const AuthState> session = sampleSession())
    {
        await(AuthStorage::save(std::move(session)));
        AuthStorage::resetForTesting();
    }
    void setStored(const QString& key, const QVariant& value)
    {
        QSettings s(prefsPath, QSettings::IniFormat);
        s.setValue(key, value);
        s.sync();
    }
    void removeStored(const QString& key)
    {
        QSettings s(prefsPath, QSettings::IniFormat);
        s.remove(key);
        s.sync();
    }

    // Lets posted deletions and coalesced re-runs happen.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    QTemporaryDir dir;
    int rounds = 0;
    QString prefsPath;
    QString documents;
    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    std::shared_ptr<RecordingWindowController> window;
};

} // namespace orv::test

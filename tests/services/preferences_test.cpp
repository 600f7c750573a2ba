// The one preferences file: the service address and the session keys live together, the
// token in neither it nor the earlier build's file, and that earlier file is merged once.
#include "services/api_config.h"
#include "services/auth_storage.h"
#include "services/credential_store.h"
#include "services/preferences.h"
#include "support/async.h"
#include "support/file_modes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

using namespace orv;
using orv::test::await;

namespace {

// A signed-in state with token, user and organisation. The token and the e-mail address are
// distinctive texts, so that tests can search the raw file for them.
std::shared_ptr<const AuthState> session()
{
    AuthState s;
    s.token = QStringLiteral("tok-secret-9");
    s.user = ApiUser{QStringLiteral("u-1"), QStringLiteral("jane@duka.co.ke"), QStringLiteral("Jane"),
                     QStringLiteral("Wanjiru"), QStringLiteral("o-1")};
    s.organization = ApiOrganization{QStringLiteral("o-1"), QStringLiteral("Duka Bora Ltd"), std::nullopt,
                                     std::nullopt, std::nullopt};
    return std::make_shared<const AuthState>(std::move(s));
}

QByteArray contentsOf(const QString& path)
{
    // Reads the raw bytes past QSettings, so text left anywhere in the file is found, whatever key
    // it is under. A file that cannot be opened gives an empty array.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("prefs.ini"));
        legacy = dir.filePath(QStringLiteral("earlier.conf"));
        // The in-memory store goes in before the reset, so the session code works with it and not
        // with the system's credential store. TearDown() goes the other way round and resets while
        // this store is still in place.
        AuthStorage::setCredentialStoreForTesting(credentials);
        AuthStorage::resetForTesting();
    }
    void TearDown() override
    {
        AuthStorage::resetForTesting();
        AuthStorage::setCredentialStoreForTesting(nullptr);
        preferences::setPathsForTesting({});
        ApiConfig::setBaseUrlForTesting({});
    }
    void writeLegacy(const QString& key, const QVariant& value)
    {
        // The QSettings object ends with the call and sync() has written the file by then, so the
        // code under test finds the value on disk.
        QSettings s(legacy, QSettings::IniFormat);
        s.setValue(key, value);
        s.sync();
    }

    QTemporaryDir dir;
    QString path;
    QString legacy;
    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
};

TEST_F(PreferencesTest, AddressAndSessionShareOneFileWithoutTheToken)
{
    preferences::setPathsForTesting(path);
    preferences::open()->setValue(QLatin1String(ApiConfig::kSettingsKey), QStringLiteral("https://erp.example.co.ke/api/v1"));
    await(AuthStorage::save(session()));

    EXPECT_EQ(ApiConfig::resolve(), QStringLiteral("https://erp.example.co.ke/api/v1"));
    // Address and session were saved by different classes, yet a single file may exist. A second
    // name in the list would mean that one of them writes elsewhere.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("prefs.ini")});
    const QByteArray bytes = contentsOf(path);
    EXPECT_TRUE(bytes.contains("erp.example.co.ke"));
    EXPECT_TRUE(bytes.contains("jane@duka.co.ke"));
    // Neither the token's value nor its key may reach the file, while the e-mail check above shows
    // that the session itself was written.
    EXPECT_FALSE(bytes.contains("tok-secret-9"));
    EXPECT_FALSE(bytes.contains("auth_token"));
}

TEST_F(PreferencesTest, EarlierFileIsMergedOnceAndItsTokenDropped)
{
    // Three kinds of entry are set up: one found only in the earlier file, which is taken over;
    // the token, which is dropped; and printer/last, which both files hold with different values.
    writeLegacy(QLatin1String(ApiConfig::kSettingsKey), QStringLiteral("https://old.example/api/v1"));
    writeLegacy(QStringLiteral("auth_token"), QStringLiteral("tok-in-clear"));
    writeLegacy(QStringLiteral("printer/last"), QStringLiteral("Front till"));
    {
        QSettings current(path, QSettings::IniFormat);
        current.setValue(QStringLiteral("printer/last"), QStringLiteral("Back office")); // the file's own value wins
        current.sync();
    }
    // The paths are set only after both files have been written, so the first open() finds the
    // earlier file complete and merges it.
    preferences::setPathsForTesting(path, legacy);

    auto prefs = preferences::open();
    EXPECT_EQ(prefs->value(QLatin1String(ApiConfig::kSettingsKey)).toString(), QStringLiteral("https://old.example/api/v1"));
    EXPECT_EQ(prefs->value(QStringLiteral("printer/last")).toString(), QStringLiteral("Back office"));
    EXPECT_FALSE(prefs->contains(QStringLiteral("auth_token")));
    EXPECT_FALSE(contentsOf(path).contains("tok-in-clear"));
    // Emptying the earlier file also removes the token stored there in clear text, not just the
    // entries that were merged.
    EXPECT_TRUE(QSettings(legacy, QSettings::IniFormat).allKeys().isEmpty()) << "the earlier file is emptied";

    // Read once: what appears there later is not merged again in this run.
    writeLegacy(QStringLiteral("late/key"), 1);
    EXPECT_FALSE(preferences::open()->contains(QStringLiteral("late/key")));
}

// The file holds who signed in and for which organisation: it and its folder are the owner's alone
// from the first write, through every rewrite QSettings makes of it, in the default place too.
TEST_F(PreferencesTest, TheFileAndItsFolderAreTheOwnersAlone)
{
    // The two folders in this path do not exist yet, so the mode of a newly created folder is
    // tested as well.
    const QString custom = dir.filePath(QStringLiteral("config/Orvanta/Orvanta ERP.ini"));
    for (const QString& chosen : {custom, QString()}) {
        SCOPED_TRACE(chosen.isEmpty() ? "the default place" : "a chosen path");
        preferences::setPathsForTesting(chosen);
        const QString file = preferences::path();
        const QString folder = QFileInfo(file).absolutePath();
        // Takes both modes afresh at every call, folder first, to match the pair of 0700 and 0600.
        const auto modes = [&] { return std::pair(test::modeOf(folder), test::modeOf(file)); };
        const std::pair owners(0700, 0600);

        await(AuthStorage::save(session())); // the first write
        EXPECT_EQ(modes(), owners);
        {
            auto prefs = preferences::open();
            prefs->setValue(QLatin1String(ApiConfig::kSettingsKey), QStringLiteral("https://erp.example.co.ke/api/v1"));
            prefs->sync();
            EXPECT_EQ(modes(), owners) << "rewritten";
            // QSettings may replace the file instead of changing it in place, and a new file would
            // get default permissions. Emptying and refilling it checks that the narrow mode
            // survives this.
            prefs->clear();
            prefs->sync();
            prefs->setValue(QStringLiteral("printer/last"), QStringLiteral("Front till"));
            prefs->sync();
            EXPECT_EQ(modes(), owners) << "emptied and written again";
        }
        await(AuthStorage::clear());
        EXPECT_EQ(modes(), owners) << "after sign-out";
        // With the file gone, the next write has to create it again with the right mode, although
        // the folder is already there.
        ASSERT_TRUE(QFile::remove(file));
        preferences::open()->setValue(QStringLiteral("printer/last"), QStringLiteral("Back office"));
        EXPECT_EQ(modes(), owners) << "made anew";

        // A file and folder an earlier build left readable by others are narrowed at the next use.
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther | QFileDevice::ExeOther));
        // The file now has mode 0604 and the folder 0705. Opening the preferences just to read
        // must narrow both, and the stored value must survive it.
        EXPECT_EQ(preferences::open()->value(QStringLiteral("printer/last")).toString(), QStringLiteral("Back office"));
        EXPECT_EQ(modes(), owners) << "narrowed";
    }
}

TEST_F(PreferencesTest, DefaultFileIsTheSessionsFile)
{
    // An empty path selects the default place. Only the path is asked for here, and nothing is
    // written to it.
    preferences::setPathsForTesting({});
    const QString file = preferences::path();
    EXPECT_TRUE(file.startsWith(QDir::homePath())) << file.toStdString();
    EXPECT_TRUE(file.endsWith(QStringLiteral("Orvanta/Orvanta ERP.ini"))) << file.toStdString();
}

} // namespace

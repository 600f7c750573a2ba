#include "services/preferences.h"

#include "services/private_files.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStringList>

#include <mutex>

namespace orv::preferences {

namespace {

Q_LOGGING_CATEGORY(lcPrefs, "orvanta.preferences")

const QString kOrganization = QStringLiteral("Orvanta");
const QString kApplication = QStringLiteral("Orvanta ERP");
// Never carried over: a token belongs in the credential store only.
const QString kTokenKey = QStringLiteral("auth_token");

struct Paths {
    std::mutex mutex;
    QString path;         // empty: the default location
    QString legacyPath;   // used only when `path` is set
    bool merged = false;
};

Paths& paths()
{
    static Paths p;
    return p;
}

std::unique_ptr<QSettings> openMain(const QString& path)
{
    return path.isEmpty() ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganization, kApplication)
                          : std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// The file an earlier build wrote the service address to: the platform's native format under
// the same names (a .conf file on Linux, the registry on Windows).
std::unique_ptr<QSettings> openLegacy(const QString& mainPath, const QString& legacyPath)
{
    if (!mainPath.isEmpty()) {
        if (legacyPath.isEmpty())
            return nullptr;
        return std::make_unique<QSettings>(legacyPath, QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
}

void mergeLegacy(QSettings& main, QSettings* legacy)
{
    if (!legacy || legacy->fileName() == main.fileName())
        return;
    const QStringList keys = legacy->allKeys();
    if (keys.isEmpty())
        return;
    for (const QString& key : keys) {
        if (key != kTokenKey && !main.contains(key))
            main.setValue(key, legacy->value(key));
    }
    main.sync();
    if (main.status() != QSettings::NoError) {
        qCWarning(lcPrefs) << "Could not merge the earlier preferences file; it is kept for the next start.";
        return;
    }
    legacy->clear();
    legacy->sync();
    qCInfo(lcPrefs) << "Merged" << keys.size() << "earlier preferences into" << main.fileName();
}

} // namespace

std::unique_ptr<QSettings> open()
{
    auto& p = paths();
    std::lock_guard lock(p.mutex);
    auto settings = openMain(p.path);
    // QSettings keeps a file's mode when it rewrites it, but would create a missing file and
    // folder readable by everyone: they are made the owner's alone before it writes.
    const QString file = settings->fileName();
    private_files::makeFolder(QFileInfo(file).absolutePath());
    private_files::makeFile(file);
    // Reading the file now surfaces a store that cannot be opened before anything is changed.
    (void)settings->contains(kTokenKey);
    if (settings->status() == QSettings::AccessError)
        throw PreferencesError("the preferences store cannot be opened");
    if (!p.merged) {
        p.merged = true;
        mergeLegacy(*settings, openLegacy(p.path, p.legacyPath).get());
    }
    return settings;
}

QString path()
{
    auto& p = paths();
    std::lock_guard lock(p.mutex);
    return openMain(p.path)->fileName();
}

void setPathsForTesting(const QString& path, const QString& legacyPath)
{
    auto& p = paths();
    std::lock_guard lock(p.mutex);
    p.path = path;
    p.legacyPath = legacyPath;
    p.merged = false;
}

} // namespace orv::preferences

/*
 * Creates folders and files with owner-only permissions from the start and narrows ones that
 * already existed; success is judged by what is on disk afterwards, not by whether the creating
 * call worked.
 */
#include "services/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::private_files {

namespace {

constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolder = kFile | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// A mode without group or other bits is left alone, so a 0400 file is not widened to 0600.
void narrow(const QString& path, QFileDevice::Permissions wanted)
{
    if (QFile::permissions(path) & kOthers)
        QFile::setPermissions(path, wanted);
}

} // namespace

bool makeFolder(const QString& folder)
{
    if (!QFileInfo::exists(folder)) {
        const QFileInfo info(folder);
        QDir().mkpath(info.absolutePath());
        QDir().mkdir(info.absoluteFilePath(), kFolder); // another process may have made it meanwhile
    }
    if (!QFileInfo(folder).isDir())
        return false;
    narrow(folder, kFolder);
    return true;
}

bool makeFile(const QString& file)
{
    if (!QFileInfo::exists(file)) {
        QFile created(file);
        // NewOnly makes this fail rather than truncate a file that another process made since the
        // check.
        if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFile))
            created.close();
    }
    const QFileInfo info(file);
    if (!info.isFile())
        return false;
    narrow(file, kFile);
    return true;
}

} // namespace orv::private_files

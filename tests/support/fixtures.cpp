#include "support/fixtures.h"

#include <QDir>

namespace orv::test {

QString sourcePath(const QString& relative)
{
    return QDir(qEnvironmentVariable("ORVANTA_SOURCE_DIR", QStringLiteral("."))).filePath(relative);
}

} // namespace orv::test

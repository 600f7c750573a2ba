/*
 * Resolves fixture paths against the source directory compiled into the test binary.
 */
#include "support/fixtures.h"

#include <QDir>

namespace orv::test {

QString sourcePath(const QString& relative)
{
    return QDir(QStringLiteral(ORVANTA_SOURCE_DIR)).filePath(relative);
}

} // namespace orv::test

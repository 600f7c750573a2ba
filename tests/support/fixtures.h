#pragma once
#include <QString>

namespace orv::test {

// Absolute path of a file in the source tree (for fixtures checked into tests/).
QString sourcePath(const QString& relative);

} // namespace orv::test

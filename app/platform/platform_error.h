#pragma once
// The failure of a platform service (printing, opening files and links), carrying a reason
// the user can read.
#include <QString>

#include <stdexcept>

namespace orv {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromUtf8(what()); }
};

} // namespace orv

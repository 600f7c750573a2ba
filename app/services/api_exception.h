#pragma once
// Failures of server calls. ApiException is the one a screen shows verbatim; the others
// (time-out, connection, and ReplyShapeError from core/json.h for replies that do not
// decode or parse) pass through to the caller as different types on purpose.
#include <QString>

#include <stdexcept>
#include <string>

namespace orv {

class ApiException : public std::runtime_error {
public:
    explicit ApiException(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    // The text form is the message alone.
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The whole exchange did not finish within the call's limit.
class ApiTimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The HTTP layer failed: host not found, refused, reset, TLS failure, refused redirect.
class ApiConnectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orv

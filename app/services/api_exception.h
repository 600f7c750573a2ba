#pragma once
// Failures of server calls. ApiException is the one a screen shows verbatim; the others
// (time-out, connection, and ReplyShapeError from core/json.h for replies that do not
// decode or parse) pass through to the caller as different types on purpose.
#include "core/json.h"

#include <QString>

#include <exception>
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

// The message of an ApiException, else the fallback: for any other failure, and for none.
QString apiMessageOr(const std::exception_ptr& failure, const QString& fallback);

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

// A reply that came with an HTTP status but whose body could not be read: not JSON, invalid in
// its charset, a number too large to hold, or an error message that is not text. It is a
// ReplyShapeError (what() is the sentence a person sees) that also tells which status came
// with it: for a 2xx status the server did what was asked, it is only the answer that is lost.
class UnreadableReplyError : public ReplyShapeError {
public:
    UnreadableReplyError(const ReplyShapeError& cause, int status) : ReplyShapeError(cause), m_status(status) {}
    int status() const { return m_status; }
    bool isSuccessStatus() const { return m_status >= 200 && m_status <= 299; }

private:
    int m_status;
};

} // namespace orv

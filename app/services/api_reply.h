#pragma once
// Turning a finished HTTP reply (status, body bytes, Content-Type) into the client's result:
// a JSON object, or the failure the caller sees. No network here, so it is cheap to exercise.
#include "core/json.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace orv::api_reply {

enum class Charset { Utf8, UsAscii, Latin1 };

// The charset that the reply's Content-Type names (nullopt: no Content-Type header).
// application/json without a charset is UTF-8; UTF-8, US-ASCII and ISO-8859-1 are recognised
// under their registered names; anything else is read as Latin-1.
Charset charsetOf(const std::optional<QByteArray>& contentType);

// The body as UTF-8 text. Bytes that are invalid in the charset are a format error
// (ReplyShapeError::Kind::Format). Latin-1 never fails.
std::string decodeText(const QByteArray& body, Charset charset);

// The result of a get, post or put whose status is not a session expiry: 2xx gives an object
// (empty for an empty or non-object body; text that is not JSON is a format error); any other
// status throws ApiException with the server's message or "Request failed (<status>)".
// A read still going at `deadline` throws JsonReadTimeout.
Json handle(int status, const QByteArray& body, const std::optional<QByteArray>& contentType,
            ReadDeadline deadline = std::nullopt);

// As handle, but nothing for a 2xx body that is not a JSON object on the wire (empty, an
// array, a scalar), for callers that must not take such a reply for data.
std::optional<Json> handleObject(int status, const QByteArray& body, const std::optional<QByteArray>& contentType,
                                 ReadDeadline deadline = std::nullopt);

// The result of a delete: 2xx is done; any other status throws ApiException with the server's
// message or "Delete failed (<status>)", also when the body is empty, not JSON or not an object.
void handleDelete(int status, const QByteArray& body, const std::optional<QByteArray>& contentType,
                  ReadDeadline deadline = std::nullopt);

} // namespace orv::api_reply

#pragma once
// Ids and keys put into request paths. Each one travels as exactly one path segment, so an id
// holding "/", "?" or "#" can never reach another resource, and an empty (or dot-step) id is refused
// before anything is sent (a PUT or DELETE can never hit a whole collection).
#include <QString>

namespace orv {

// `id` percent-encoded as one path segment. Throws ApiException when `id` is empty, "." or "..".
QString pathSegment(const QString& id);

// prefix + "/" + segment(id), e.g. pathWithId("/sales", "7") == "/sales/7" (a trailing "/" on
// the prefix is allowed: "/sales/" gives the same).
QString pathWithId(const QString& prefix, const QString& id);

// pathWithId(prefix, id) + suffix, e.g. pathWithId("/messages", id, "/read").
QString pathWithId(const QString& prefix, const QString& id, const QString& suffix);

} // namespace orv

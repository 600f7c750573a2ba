#include "services/api_path.h"

#include "services/api_exception.h"

#include <QByteArray>
#include <QUrl>

namespace orv {

QString pathSegment(const QString& id)
{
    if (id.isEmpty())
        throw ApiException(QStringLiteral("This record has no id, so the request was not sent."));
    // "." and ".." are path steps, not names, and the URL layer resolves them even when
    // percent-encoded ("/users/.." would become the parent collection), so they are refused.
    if (id == QLatin1String(".") || id == QLatin1String(".."))
        throw ApiException(QStringLiteral("This record id cannot be used in a request, so the request was not sent."));
    // Only unreserved characters stay as they are; everything else, "/" "?" "#" "%" included,
    // is percent-encoded from UTF-8.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString pathWithId(const QString& prefix, const QString& id)
{
    const QString segment = pathSegment(id);
    return prefix.endsWith(QLatin1Char('/')) ? prefix + segment : prefix + QLatin1Char('/') + segment;
}

QString pathWithId(const QString& prefix, const QString& id, const QString& suffix)
{
    return pathWithId(prefix, id) + suffix;
}

} // namespace orv

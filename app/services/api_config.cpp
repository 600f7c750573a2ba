/*
 * Picks the base URL from the first source that holds a value, checks and normalises it, and keeps
 * the result for later callers. The candidate goes through validation, which throws with the
 * source named, so a bad override stops there instead of falling through to the next source. The
 * cached value is shared between threads under one mutex; resolving or validating directly leaves
 * it untouched.
 */
#include "services/api_config.h"

#include "services/preferences.h"

#include <QHostAddress>
#include <QSettings>
#include <QUrl>

#include <mutex>
#include <optional>

namespace orv {

namespace {

// Guards g_baseUrl. It is not recursive, so nothing that runs under it, resolve() included, may
// call baseUrl().
std::mutex g_mutex;
std::optional<QString> g_baseUrl;

[[noreturn]] void refuse(const QString& source, const QString& shown, const QString& reason)
{
    throw ApiConfigError(QStringLiteral("Invalid server address in %1: \"%2\" (%3)")
                             .arg(source, shown, reason)
                             .toStdString());
}

// The text with anything before an "@" in its authority cut out, for addresses that do not parse.
QString withoutUserInfo(const QString& text)
{
    const qsizetype schemeEnd = text.indexOf(QLatin1String("//"));
    const qsizetype authorityStart = schemeEnd < 0 ? 0 : schemeEnd + 2;
    qsizetype authorityEnd = text.indexOf(QLatin1Char('/'), authorityStart);
    if (authorityEnd < 0)
        authorityEnd = text.size();
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    if (at < authorityStart)
        return text;
    return text.left(authorityStart) + text.mid(at + 1);
}

} // namespace

bool ApiConfig::isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // setAddress() only parses numeric addresses and looks nothing up, so a name other than
    // localhost is refused even if it resolves to this machine.
    QHostAddress address;
    if (!address.setAddress(host))
        return false;
    return address.isLoopback();
}

QString ApiConfig::validate(const QString& url, const QString& source)
{
    const QString trimmed = url.trimmed();
    const QUrl parsed(trimmed, QUrl::StrictMode);
    // Never echo credentials that someone put into the address.
    const QString shown = parsed.isValid() ? parsed.toDisplayString(QUrl::RemoveUserInfo) : withoutUserInfo(trimmed);
    if (trimmed.isEmpty())
        refuse(source, shown, QStringLiteral("it is empty"));
    if (!parsed.isValid() || parsed.isRelative() || parsed.host().isEmpty())
        refuse(source, shown, QStringLiteral("not an absolute http(s) address"));
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        refuse(source, shown, QStringLiteral("only https is allowed"));
    if (scheme == QLatin1String("http") && !isLoopbackHost(parsed.host()))
        refuse(source, shown, QStringLiteral("https is required except for loopback hosts"));
    // Credentials in the address would travel with every call and show up wherever it is shown.
    if (!parsed.userInfo().isEmpty() || trimmed.section(QLatin1Char('/'), 2, 2).contains(QLatin1Char('@')))
        refuse(source, shown, QStringLiteral("it must not contain a user name or password"));
    if (parsed.hasQuery() || parsed.hasFragment())
        refuse(source, shown, QStringLiteral("it must not contain a query or fragment"));

    // Call paths begin with "/", so the base keeps no trailing one.
    QString normalised = parsed.toString(QUrl::FullyEncoded);
    while (normalised.endsWith(QLatin1Char('/')))
        normalised.chop(1);
    return normalised;
}

QString ApiConfig::resolve()
{
    // A value of spaces alone counts as unset and lets the preference apply.
    const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable).trimmed();
    if (!fromEnvironment.isEmpty())
        return validate(fromEnvironment, QStringLiteral("the environment variable %1").arg(QLatin1String(kEnvironmentVariable)));

    const QString fromPreferences = preferences::open()->value(QLatin1String(kSettingsKey)).toString().trimmed();
    if (!fromPreferences.isEmpty())
        return validate(fromPreferences, QStringLiteral("the preference %1").arg(QLatin1String(kSettingsKey)));

    return validate(QLatin1String(kDefaultBaseUrl), QStringLiteral("the built-in default"));
}

QString ApiConfig::baseUrl()
{
    // Held while resolving too, so threads that make the first call together resolve once and get
    // the same value.
    std::lock_guard lock(g_mutex);
    // If resolve() throws, nothing is stored and the lock is released, so the next call resolves
    // again.
    if (!g_baseUrl)
        g_baseUrl = resolve();
    return *g_baseUrl;
}

void ApiConfig::load() { (void)baseUrl(); }

void ApiConfig::setBaseUrlForTesting(const QString& url)
{
    std::lock_guard lock(g_mutex);
    // validate() finishes before the assignment, so a refused address throws and leaves the
    // earlier value in place.
    if (url.isEmpty())
        g_baseUrl.reset();
    else
        g_baseUrl = validate(url, QStringLiteral("the test setting"));
}

} // namespace orv

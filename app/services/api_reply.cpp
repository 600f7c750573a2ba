/*
 * Decodes a reply body to UTF-8 by its declared charset, parses it as JSON and sorts the outcome
 * by status. On a 2xx status, a body that cannot be decoded or parsed surfaces as ReplyShapeError.
 * On other statuses that failure gives way to an ApiException carrying the status, while a server
 * message of the wrong type still comes through as ReplyShapeError. A delete differs in that its
 * 2xx body is not looked at. No state is kept between calls.
 */
#include "services/api_reply.h"

#include "services/api_exception.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace orv::api_reply {

namespace {

std::string lowerTrimmed(std::string_view s)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    std::string out(s);
    // The parameter is unsigned char because tolower() is undefined for negative values, which
    // bytes from 0x80 up can be in a plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Registered names (and aliases) of the three charsets that are read as themselves.
constexpr std::array<std::string_view, 2> kUtf8Names{"utf-8", "csutf8"};
constexpr std::array<std::string_view, 10> kAsciiNames{
    "us-ascii", "iso-ir-6", "ansi_x3.4-1968", "ansi_x3.4-1986", "iso_646.irv:1991",
    "iso646-us", "us", "ibm367", "cp367", "csascii"};
constexpr std::array<std::string_view, 9> kLatin1Names{
    "iso-8859-1", "iso_8859-1:1987", "iso-ir-100", "iso_8859-1", "latin1", "l1", "ibm819", "cp819", "csisolatin1"};

template <size_t N>
bool oneOf(const std::string& name, const std::array<std::string_view, N>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated sequence.
bool isValidUtf8(const unsigned char* p, size_t n)
{
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        // Bounds for the second byte, narrowed below for four lead bytes. E0 and F0 need a higher
        // minimum to shut out overlong forms, ED a lower maximum to shut out surrogates (from
        // U+D800), and F4 a lower maximum to stay within U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms; the smallest
        // two-byte character is C2 80, U+0080.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        // Must come before the continuation bytes are read, or a sequence cut off at the end would
        // be read past the buffer.
        if (i + len > n)
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += len;
    }
    return true;
}

[[noreturn]] void formatError(const char* what) { throw ReplyShapeError(ReplyShapeError::Kind::Format, what); }

Json parseBody(const QByteArray& body, const std::optional<QByteArray>& contentType, ReadDeadline deadline)
{
    return parseJson(decodeText(body, charsetOf(contentType)), deadline);
}

// "error_message", else "message"; each must be text when present and not null.
std::optional<QString> serverMessage(const Json& object)
{
    for (const char* key : {"error_message", "message"}) {
        const auto it = object.find(key);
        // A null "error_message" falls through to "message", but one of another non-text type
        // throws even when "message" is usable.
        if (it == object.end() || it->is_null())
            continue;
        if (!it->is_string())
            throw ReplyShapeError(ReplyShapeError::Kind::Type,
                                  std::string("error reply: \"") + key + "\" is not text");
        return toQString(it->get_ref<const std::string&>());
    }
    return std::nullopt;
}

QString failed(const char* what, int status) { return QStringLiteral("%1 failed (%2)").arg(QLatin1String(what)).arg(status); }

} // namespace

Charset charsetOf(const std::optional<QByteArray>& contentType)
{
    if (!contentType)
        return Charset::Latin1;
    const std::string_view header(contentType->constData(), size_t(contentType->size()));
    const size_t semi = header.find(';');
    const std::string mediaType = lowerTrimmed(header.substr(0, semi));

    std::optional<std::string> charset;
    // Without a ";" this is npos, so the loop is skipped and the whole header was taken as the
    // media type.
    size_t pos = semi;
    while (pos != std::string_view::npos) {
        const size_t next = header.find(';', pos + 1);
        const std::string_view param = header.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1);
        const size_t eq = param.find('=');
        if (eq != std::string_view::npos && lowerTrimmed(param.substr(0, eq)) == "charset") {
            // Case and quotes do not matter: Charset="UTF-8" ends up as utf-8. The first charset
            // parameter wins.
            std::string value = lowerTrimmed(param.substr(eq + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            charset = value;
            break;
        }
        pos = next;
    }

    // The JSON default applies only when no charset parameter was found; an unrecognised one on
    // application/json is still read as Latin-1.
    if (!charset)
        return mediaType == "application/json" ? Charset::Utf8 : Charset::Latin1;
    if (oneOf(*charset, kUtf8Names))
        return Charset::Utf8;
    if (oneOf(*charset, kAsciiNames))
        return Charset::UsAscii;
    return Charset::Latin1; // ISO-8859-1 by name, and every charset not recognised
}

std::string decodeText(const QByteArray& body, Charset charset)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.constData());
    const size_t n = size_t(body.size());
    switch (charset) {
    case Charset::Utf8:
        if (!isValidUtf8(bytes, n))
            formatError("reply body is not valid UTF-8");
        return std::string(body.constData(), n);
    case Charset::UsAscii:
        if (std::any_of(bytes, bytes + n, [](unsigned char c) { return c >= 0x80; }))
            formatError("reply body is not valid US-ASCII");
        return std::string(body.constData(), n);
    case Charset::Latin1: {
        std::string out;
        out.reserve(n + n / 4);
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = bytes[i];
            if (c < 0x80) {
                out += char(c);
            } else {
                // Latin-1 byte values equal their code points, so two UTF-8 bytes are enough: 0xE9
                // becomes 0xC3 0xA9.
                out += char(0xC0 | (c >> 6));
                out += char(0x80 | (c & 0x3F));
            }
        }
        return out;
    }
    }
    return {};
}

Json handle(int status, const QByteArray& body, const std::optional<QByteArray>& contentType, ReadDeadline deadline)
{
    return handleObject(status, body, contentType, deadline).value_or(Json::object());
}

std::optional<Json> handleObject(int status, const QByteArray& body, const std::optional<QByteArray>& contentType,
                                 ReadDeadline deadline)
{
    if (status >= 200 && status <= 299) {
        const std::string text = decodeText(body, charsetOf(contentType));
        // Only a body of no bytes is let through here; anything else, even spaces alone, goes to
        // the parser.
        if (text.empty())
            return std::nullopt;
        Json value = parseJson(text, deadline);
        if (!value.is_object())
            return std::nullopt;
        return value;
    }

    Json object;
    try {
        object = parseBody(body, contentType, deadline);
    } catch (const ReplyShapeError&) {
        // An error page that is not JSON, say HTML with status 502, becomes "Request failed
        // (502)", so the caller still learns the status.
        throw ApiException(failed("Request", status));
    }
    // An array or scalar is treated as an object without a message, which leads to the fallback
    // text.
    if (!object.is_object())
        object = Json::object();
    // Outside the try block on purpose: a ReplyShapeError from serverMessage() reaches the caller
    // instead of turning into the fallback text.
    throw ApiException(serverMessage(object).value_or(failed("Request", status)));
}

void handleDelete(int status, const QByteArray& body, const std::optional<QByteArray>& contentType,
                  ReadDeadline deadline)
{
    // Returns before the body is decoded, so an unreadable body cannot make a completed delete
    // look failed.
    if (status >= 200 && status <= 299)
        return;

    Json object;
    try {
        object = parseBody(body, contentType, deadline);
    } catch (const ReplyShapeError&) {
        throw ApiException(failed("Delete", status));
    }
    if (!object.is_object())
        throw ApiException(failed("Delete", status));
    throw ApiException(serverMessage(object).value_or(failed("Delete", status)));
}

} // namespace orv::api_reply

/*
 * Turns parsed JSON values into model fields. A key-level reader looks its key up through find(),
 * which folds a missing key and a null into one nullptr, then hands that pointer to a value-level
 * reader that applies the default or checks the type. A wrong type leaves as a ReplyShapeError
 * thrown by typeError(), so a caller gets no half-read record. Returned pointers refer into the
 * caller's JSON, which must outlive them.
 */
#include "core/json_kinds.h"

#include "core/clock.h"

#include <cmath>
#include <limits>

namespace orv::kinds {

void typeError(const char* key, const char* expected)
{
    throw ReplyShapeError(ReplyShapeError::Kind::Type,
                          std::string("unexpected JSON type for \"") + key + "\": expected " + expected);
}

const Json* find(const Json& object, const char* key)
{
    if (!object.is_object())
        typeError(key, "object around it");
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json* findFirst(const Json& object, std::initializer_list<const char*> keys)
{
    // A null under an earlier key falls through to the next one: {"a": null, "b": 5} with keys a,
    // b yields the 5. A present value of the wrong type still ends the chain and fails in the
    // reader that receives it.
    for (const char* k : keys)
        if (const Json* v = find(object, k))
            return v;
    return nullptr;
}

QString textValue(const Json* v, const char* key, const QString& def)
{
    if (!v)
        return def;
    if (!v->is_string())
        typeError(key, "string");
    return toQString(v->get_ref<const std::string&>());
}

std::optional<QString> optTextValue(const Json* v, const char* key)
{
    if (!v)
        return std::nullopt;
    return textValue(v, key);
}

QString requiredText(const Json& o, const char* key)
{
    // Uses find() because text() would turn a missing key into an empty string. An empty string
    // that is present passes.
    const Json* v = find(o, key);
    if (!v)
        throw ReplyShapeError(ReplyShapeError::Kind::Type, std::string("required \"") + key + "\" is missing");
    return textValue(v, key);
}

std::optional<QString> anyTextValue(const Json* v, const std::optional<QString>& def)
{
    if (!v)
        return def;
    switch (v->type()) {
    case Json::value_t::string:
        return toQString(v->get_ref<const std::string&>());
    case Json::value_t::boolean:
        return v->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer:
        return QString::number(v->get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(v->get<std::uint64_t>());
    // Arrays and objects land here too and come back as their compact JSON text; this reader has
    // no type check.
    default:
        // Floats: shortest text that reads back, with a digit after the point.
        return toQString(dumpCompact(*v));
    }
}

std::int64_t integerValue(const Json* v, const char* key, std::int64_t def)
{
    if (!v)
        return def;
    switch (v->type()) {
    case Json::value_t::number_integer:
        return v->get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        auto u = v->get<std::uint64_t>();
        // 9223372036854775807 passes; 9223372036854775808 is refused here, since the cast below
        // would make it negative.
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            typeError(key, "integer within the 64-bit range");
        return std::int64_t(u);
    }
    case Json::value_t::number_float: {
        // The fraction is dropped towards zero before the range test: 2.9 reads as 2 and -2.9 as
        // -2. NaN fails both comparisons, so the negated test refuses it as well.
        double d = std::trunc(v->get<double>());
        // Only the open interval (-2^63, 2^63) surely fits: 2^63 itself is out of range, and a
        // float of exactly -2^63 is also what integers just below the range round to.
        if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0))
            typeError(key, "integer within the 64-bit range");
        return std::int64_t(d);
    }
    default:
        typeError(key, "number");
    }
}

double numberValue(const Json* v, const char* key, double def)
{
    if (!v)
        return def;
    if (!v->is_number())
        typeError(key, "number");
    return v->get<double>();
}

std::optional<double> optNumberValue(const Json* v, const char* key)
{
    if (!v)
        return std::nullopt;
    return numberValue(v, key);
}

bool flagValue(const Json* v, const char* key, bool def)
{
    if (!v)
        return def;
    // Numbers and strings are not converted: 1 or "true" is a type error.
    if (!v->is_boolean())
        typeError(key, "true or false");
    return v->get<bool>();
}

DateTime stampedValue(const Json* v, const char* key)
{
    if (!v)
        return clock::nowLocal();
    if (!v->is_string())
        typeError(key, "date-time string");
    if (auto dt = DateTime::parse(v->get_ref<const std::string&>()))
        return *dt;
    throw ReplyShapeError(ReplyShapeError::Kind::Format, std::string("malformed date-time in \"") + key + "\"");
}

std::optional<DateTime> optDateTimeValue(const Json* v, const char* key)
{
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        typeError(key, "date-time string");
    // Text that does not parse gives an empty optional, where stampedValue() throws a Format
    // error; only a non-string fails here.
    return DateTime::parse(v->get_ref<const std::string&>());
}

const Json* objectValue(const Json* v, const char* key)
{
    if (!v)
        return nullptr;
    if (!v->is_object())
        typeError(key, "object");
    return v;
}

const Json& objectOrEmpty(const Json& o, const char* key)
{
    // The static object gives the returned reference something to refer to after the call when the
    // key is absent.
    static const Json empty = Json::object();
    const Json* v = object(o, key);
    return v ? *v : empty;
}

Json rawObject(const Json& o, const char* key)
{
    const Json* v = object(o, key);
    // Returns a copy, so the result stays valid after o is gone.
    return v ? *v : Json::object();
}

const Json* arrayValue(const Json* v, const char* key)
{
    if (!v)
        return nullptr;
    if (!v->is_array())
        typeError(key, "array");
    return v;
}

Paging pagination(const Json& o, std::size_t itemCount, std::int64_t perDefault, bool checkPage)
{
    const Json& p = objectOrEmpty(o, "pagination");
    Paging out;
    out.count = integer(p, "count", std::int64_t(itemCount));
    out.per = integer(p, "per", perDefault);
    if (checkPage)
        (void)integer(p, "page");
    return out;
}

std::int64_t pagesTruncated(std::int64_t count, std::int64_t per)
{
    // Also keeps a zero per away from the divisions below.
    if (per < 1)
        return 1;
    if (count < 0)
        return (count + per - 1) / per; // cannot overflow for a negative count
    // count + per - 1 may overflow for huge counts; split the division instead.
    std::int64_t q = count / per;
    // For 45 items at 20 per page, q is 2 and r is 5, so the result is 3; 40 items leave no
    // remainder and give 2, and 0 items give 0.
    std::int64_t r = count % per;
    if (r > 0)
        ++q;
    return q;
}

} // namespace orv::kinds

#pragma once
// The reading kinds shared by every model: how a JSON value becomes a field and what an
// absent value (missing key or null) becomes. Every rule lives here once; models only
// name the kind and the default.
#include "core/date_time.h"
#include "core/json.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace orv::kinds {

// Fails the reading of the current reply: wrong JSON type for `key`.
[[noreturn]] void typeError(const char* key, const char* expected);

// The value under key, or nullptr when the key is missing or holds null.
// Throws when `object` itself is not a JSON object.
const Json* find(const Json& object, const char* key);
// The first present value of a fallback chain: B is looked up only when A is absent.
const Json* findFirst(const Json& object, std::initializer_list<const char*> keys);

// Value-level readers (v may be nullptr = absent). `key` only names the field in errors.
QString textValue(const Json* v, const char* key, const QString& def = {});
std::optional<QString> optTextValue(const Json* v, const char* key);
std::optional<QString> anyTextValue(const Json* v, const std::optional<QString>& def = std::nullopt);
std::int64_t integerValue(const Json* v, const char* key, std::int64_t def = 0);
double numberValue(const Json* v, const char* key, double def = 0);
std::optional<double> optNumberValue(const Json* v, const char* key);
bool flagValue(const Json* v, const char* key, bool def);
DateTime stampedValue(const Json* v, const char* key);
std::optional<DateTime> optDateTimeValue(const Json* v, const char* key);

// Key-level readers: the common case of one key.
inline QString text(const Json& o, const char* key, const QString& def = {}) { return textValue(find(o, key), key, def); }
inline std::optional<QString> optText(const Json& o, const char* key) { return optTextValue(find(o, key), key); }
QString requiredText(const Json& o, const char* key);
inline std::optional<QString> anyText(const Json& o, const char* key, const std::optional<QString>& def = std::nullopt)
{
    return anyTextValue(find(o, key), def);
}
inline std::int64_t integer(const Json& o, const char* key, std::int64_t def = 0) { return integerValue(find(o, key), key, def); }
inline double number(const Json& o, const char* key, double def = 0) { return numberValue(find(o, key), key, def); }
inline std::optional<double> optNumber(const Json& o, const char* key) { return optNumberValue(find(o, key), key); }
inline bool flag(const Json& o, const char* key, bool def) { return flagValue(find(o, key), key, def); }
inline DateTime stamped(const Json& o, const char* key) { return stampedValue(find(o, key), key); }
inline std::optional<DateTime> optDateTime(const Json& o, const char* key) { return optDateTimeValue(find(o, key), key); }

// A nested object: nullptr when absent, fails when present but not an object.
const Json* objectValue(const Json* v, const char* key);
inline const Json* object(const Json& o, const char* key) { return objectValue(find(o, key), key); }
// A nested object read as an empty object when absent.
const Json& objectOrEmpty(const Json& o, const char* key);
// A raw JSON object field (kept as JSON); empty object when absent.
Json rawObject(const Json& o, const char* key);

// A nested record.
template <class T>
std::optional<T> nestedValue(const Json* v, const char* key)
{
    if (const Json* obj = objectValue(v, key))
        return T::fromJson(*obj);
    return std::nullopt;
}
template <class T>
std::optional<T> nested(const Json& o, const char* key)
{
    return nestedValue<T>(find(o, key), key);
}

// The array under key (nullptr when absent); fails when present but not an array.
const Json* arrayValue(const Json* v, const char* key);

// A list of records: absent gives an empty list; every element must be an object.
template <class T>
std::vector<T> listValue(const Json* v, const char* key)
{
    std::vector<T> out;
    const Json* arr = arrayValue(v, key);
    if (!arr)
        return out;
    out.reserve(arr->size());
    for (const Json& e : *arr) {
        if (!e.is_object())
            typeError(key, "array of objects");
        out.push_back(T::fromJson(e));
    }
    return out;
}
template <class T>
std::vector<T> list(const Json& o, const char* key)
{
    return listValue<T>(find(o, key), key);
}

// The paging numbers of a nested-shape envelope: "pagination" (read as an empty object when
// absent) with "count" (default: the number of items) and "per" (default given by the envelope).
// "pagination"."page" is checked as an integer when `checkPage` is set, and never kept.
struct Paging {
    std::int64_t count = 0;
    std::int64_t per = 0;
};
Paging pagination(const Json& o, std::size_t itemCount, std::int64_t perDefault, bool checkPage = true);

// Page-count helpers that cannot overflow: ceil(count / per) in whole numbers.
std::int64_t pagesTruncated(std::int64_t count, std::int64_t per); // (count + per - 1) / per; 1 when per < 1

} // namespace orv::kinds

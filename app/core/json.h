#pragma once
// One JSON type for the whole application: keeps key order and 1 vs 1.0.
#include <nlohmann/json.hpp>

#include <QString>

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace orv {

using Json = nlohmann::ordered_json;

// A server reply (or stored copy) that does not have the shape the models expect.
// Distinct from ApiException. What a person sees is the fixed sentence of what(); the
// technical reason (parser position, key, expected type) is detail(), for the log only.
class ReplyShapeError : public std::runtime_error {
public:
    enum class Kind { Type, Format };
    static inline const char* const kUnreadable = "The server's reply could not be read.";

    ReplyShapeError(Kind kind, const std::string& detail)
        : std::runtime_error(kUnreadable), m_kind(kind), m_detail(detail)
    {
    }
    Kind kind() const { return m_kind; }
    const std::string& detail() const { return m_detail; }

private:
    Kind m_kind;
    std::string m_detail;
};

// A read that reached the time it had to end by (the request's limit) before the text ended.
class JsonReadTimeout : public std::runtime_error {
public:
    JsonReadTimeout() : std::runtime_error("the reply was still being read at its time limit") {}
};

using ReadDeadline = std::optional<std::chrono::steady_clock::time_point>;

inline QString toQString(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string toStd(const QString& s) { return s.toStdString(); }

// Compact JSON text: no white space, integers as digits, floating values as the shortest
// decimal that reads back the same, never in exponent form, with a digit after the point.
std::string dumpCompact(const Json& j);

// No reply the client reads nests deeper or holds more keys in one object; past these a text
// is refused, so nothing that walks a parsed value can run out of stack or time.
inline constexpr std::size_t kMaxJsonDepth = 256;
inline constexpr std::size_t kMaxJsonObjectKeys = 10000;

// Parses JSON text in time linear in its length; malformed text, a number too large to hold,
// and text past the limits above are format errors. Past the deadline it throws JsonReadTimeout.
Json parseJson(const std::string& text, ReadDeadline deadline = std::nullopt);

} // namespace orv

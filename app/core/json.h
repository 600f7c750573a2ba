#pragma once
// One JSON type for the whole application: keeps key order and 1 vs 1.0.
#include <nlohmann/json.hpp>

#include <QString>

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

inline QString toQString(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string toStd(const QString& s) { return s.toStdString(); }

// Compact JSON text: no white space, integers as digits, floating values as the shortest
// decimal that reads back the same, never in exponent form, with a digit after the point.
std::string dumpCompact(const Json& j);

// Parses JSON text; malformed text, and a number too large to hold, are format errors.
Json parseJson(const std::string& text);

} // namespace orv

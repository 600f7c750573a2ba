#pragma once
// One JSON type for the whole application: keeps key order and 1 vs 1.0.
#include <nlohmann/json.hpp>

#include <QString>

#include <stdexcept>
#include <string>

namespace orv {

using Json = nlohmann::ordered_json;

// A server reply (or stored copy) that does not have the shape the models expect.
// Distinct from ApiException: screens show it as their own "Failed to ..." sentence.
class ReplyShapeError : public std::runtime_error {
public:
    enum class Kind { Type, Format };
    ReplyShapeError(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

inline QString toQString(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string toStd(const QString& s) { return s.toStdString(); }

// Compact JSON text: no white space, integers as digits, floats with a digit after the point.
inline std::string dumpCompact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Parses JSON text; malformed text is a format error.
Json parseJson(const std::string& text);

} // namespace orv

#include "core/json.h"

#include <charconv>
#include <cmath>

namespace orv {

namespace {

void writeString(const std::string& s, std::string& out)
{
    out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Positional form only: a server that reads 1e-05 as text or rejects it never sees it.
void writeFloat(double value, std::string& out)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[512];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) {
        out += Json(value).dump();
        return;
    }
    const std::string_view digits(buffer, size_t(end - buffer));
    out += digits;
    if (digits.find('.') == std::string_view::npos)
        out += ".0";
}

void write(const Json& j, std::string& out)
{
    switch (j.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            if (!first)
                out += ',';
            first = false;
            writeString(key, out);
            out += ':';
            write(value, out);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const Json& value : j) {
            if (!first)
                out += ',';
            first = false;
            write(value, out);
        }
        out += ']';
        return;
    }
    case Json::value_t::number_float:
        writeFloat(j.get<double>(), out);
        return;
    default:
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
}

// The parser's reason without the text it had just read: that would put reply data into logs.
std::string reasonOf(const std::string& what)
{
    const size_t cut = what.find("; last read");
    return cut == std::string::npos ? what : what.substr(0, cut);
}

} // namespace

std::string dumpCompact(const Json& j)
{
    std::string out;
    write(j, out);
    return out;
}

Json parseJson(const std::string& text)
{
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // A syntax error, and also a number the parser cannot hold (1e400).
        throw ReplyShapeError(ReplyShapeError::Kind::Format, "malformed JSON: " + reasonOf(e.what()));
    }
}

} // namespace orv

#include "core/json.h"

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <vector>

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


[[noreturn]] void formatError(const std::string& detail)
{
    throw ReplyShapeError(ReplyShapeError::Kind::Format, detail);
}

// Builds the value while reading, refusing a reply too deep or too wide before it is built.
// ordered_json finds a key by walking the object, so a wide object gets an index of its keys:
// a reply with many keys is read in time linear in their number, not in its square.
class DomBuilder {
public:
    DomBuilder(Json& root, ReadDeadline deadline) : m_root(root), m_deadline(deadline) {}

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool v) { return place(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return place(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return place(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return place(Json(v)); }
    bool string(std::string& v) { return place(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return place(Json::binary(std::move(v))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& name)
    {
        Frame& frame = m_stack.back();
        if (++frame.keys > kMaxJsonObjectKeys)
            formatError("an object holds more than " + std::to_string(kMaxJsonObjectKeys) + " keys");
        auto& members = frame.value->get_ref<Json::object_t&>();
        auto& pairs = static_cast<Json::object_t::Container&>(members);
        // A repeated key keeps its first place and takes the last value, as the library's own reader.
        if (members.size() < kIndexFrom) {
            for (auto& member : members) {
                if (member.first == name) {
                    m_slot = &member.second;
                    return true;
                }
            }
        } else {
            if (frame.index.empty()) {
                frame.index.reserve(pairs.size() * 2);
                for (std::size_t i = 0; i < pairs.size(); ++i)
                    frame.index.emplace(pairs[i].first, i);
            }
            if (const auto found = frame.index.find(name); found != frame.index.end()) {
                m_slot = &pairs[found->second].second;
                return true;
            }
            frame.index.emplace(name, pairs.size());
        }
        pairs.emplace_back(std::move(name), Json());
        m_slot = &pairs.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        // A syntax error, and also a number the parser cannot hold (1e400).
        formatError("malformed JSON: " + reasonOf(e.what()));
    }

private:
    static constexpr std::size_t kIndexFrom = 32;

    struct Frame {
        Json* value;
        std::size_t keys = 0;
        std::unordered_map<std::string, std::size_t> index;
    };

    Json* put(Json&& value)
    {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json* parent = m_stack.back().value;
        if (parent->is_array()) {
            auto& items = parent->get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *m_slot = std::move(value);
        return m_slot;
    }

    bool place(Json&& value)
    {
        put(std::move(value));
        return inTime();
    }

    // The clock is read once per few thousand values: a look at it costs more than a value.
    bool inTime()
    {
        if (m_deadline && ++m_sinceLook >= 4096) {
            m_sinceLook = 0;
            if (std::chrono::steady_clock::now() >= *m_deadline)
                throw JsonReadTimeout();
        }
        return true;
    }

    bool open(Json&& container)
    {
        if (m_stack.size() >= kMaxJsonDepth)
            formatError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        m_stack.push_back(Frame{put(std::move(container)), 0, {}});
        return inTime();
    }

    bool close()
    {
        m_stack.pop_back();
        return true;
    }

    Json& m_root;
    ReadDeadline m_deadline;
    unsigned m_sinceLook = 0;
    Json* m_slot = nullptr;
    std::vector<Frame> m_stack;
};

} // namespace

std::string dumpCompact(const Json& j)
{
    std::string out;
    write(j, out);
    return out;
}

Json parseJson(const std::string& text, ReadDeadline deadline)
{
    Json root;
    DomBuilder builder(root, deadline);
    Json::sax_parse(text, &builder);
    return root;
}

} // namespace orv

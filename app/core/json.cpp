#include "core/json.h"

namespace orv {

Json parseJson(const std::string& text)
{
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw ReplyShapeError(ReplyShapeError::Kind::Format, std::string("malformed JSON: ") + e.what());
    }
}

} // namespace orv

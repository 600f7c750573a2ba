// The reply reader: any body, under each charset rule and as a success or a failure, ends in a
// JSON object or in a reported failure, and what it read writes out and reads back the same.
#include "fuzz_input.h"

#include "services/api_exception.h"
#include "services/api_reply.h"

#include <optional>

using namespace orv;

namespace {

void readBack(const Json& value, std::string_view input)
{
    if (!value.is_object())
        fuzz::broken("a read reply is not an object", input);
    const std::string text = dumpCompact(value);
    if (parseJson(text) != value)
        fuzz::broken("a read reply does not read back the same", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = fuzz::bytes(data, size);
    const QByteArray body(input.data(), qsizetype(input.size()));
    const std::optional<QByteArray> contentTypes[] = {QByteArray("application/json"), QByteArray("text/plain; charset=us-ascii"),
                                                      std::nullopt};
    for (const auto& contentType : contentTypes) {
        try {
            readBack(api_reply::handle(200, body, contentType), input);
        } catch (const ReplyShapeError&) {
        }
        for (int status : {400, 500}) {
            try {
                api_reply::handle(status, body, contentType);
                fuzz::broken("a failure status read as a success", input);
            } catch (const ApiException& e) {
                if (e.message().isEmpty())
                    fuzz::broken("a failure without a message", input);
            } catch (const ReplyShapeError&) {
            }
            try {
                api_reply::handleDelete(status, body, contentType);
                fuzz::broken("a failed delete read as done", input);
            } catch (const ApiException&) {
            } catch (const ReplyShapeError&) {
            }
        }
    }
    return 0;
}

#pragma once
// What every fuzz target shares: the libFuzzer entry point and the way a target turns bytes into
// the texts it reads. A target aborts only on a broken promise of the code under test; failures
// that the code reports (ReplyShapeError, ApiException) are expected answers.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace orv::fuzz {

inline std::string_view bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each line feed into `count` texts (missing ones empty, the last takes the rest).
inline std::vector<QString> fields(std::string_view input, std::size_t count)
{
    std::vector<QString> out;
    while (out.size() + 1 < count) {
        const std::size_t cut = input.find('\n');
        if (cut == std::string_view::npos)
            break;
        out.push_back(QString::fromUtf8(input.data(), qsizetype(cut)));
        input.remove_prefix(cut + 1);
    }
    out.push_back(QString::fromUtf8(input.data(), qsizetype(input.size())));
    out.resize(count);
    return out;
}

// Stops the run with a message libFuzzer (or the replay test) shows.
[[noreturn]] void broken(const char* promise, std::string_view input);

} // namespace orv::fuzz

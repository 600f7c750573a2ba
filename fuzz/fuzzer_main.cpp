// The libFuzzer build's side of fuzz_input.h (libFuzzer brings main).
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace orv::fuzz {

void broken(const char* promise, std::string_view input)
{
    std::fprintf(stderr, "fuzz target: %s (input of %zu bytes)\n", promise, input.size());
    std::abort();
}

} // namespace orv::fuzz

/*
 * Opens shared libraries by name at run time, fetches typed functions from them, and checks the
 * errors for a missing library or symbol. The C library serves as the one that is present.
 */
#include "platform/runtime_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orv {
namespace {

TEST(RuntimeLibrary, FunctionsOfALibraryAreFoundAndCalled)
{
    const RuntimeLibrary c("libc.so.6");
    // The function type comes from the header's own declaration, so the pointer is called with the
    // right signature.
    const auto length = c.function<decltype(&std::strlen)>("strlen");
    EXPECT_EQ(length("receipt"), 7u);
    EXPECT_TRUE(RuntimeLibrary::isLoaded("libc.so.6"));
}

TEST(RuntimeLibrary, WhatIsMissingIsNamed)
{
    try {
        RuntimeLibrary missing("liborvanta-not-installed.so.9");
        FAIL() << "a missing library opened";
    } catch (const RuntimeLibraryError& e) {
        EXPECT_NE(std::string(e.what()).find("liborvanta-not-installed.so.9"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(RuntimeLibrary::isLoaded("liborvanta-not-installed.so.9"));

    const RuntimeLibrary c("libc.so.6");
    try {
        c.symbol("orvanta_no_such_function");
        FAIL() << "a missing function was found";
    } catch (const RuntimeLibraryError& e) {
        EXPECT_NE(std::string(e.what()).find("orvanta_no_such_function"), std::string::npos) << e.what();
        // The message has to name the library as well as the symbol.
        EXPECT_NE(std::string(e.what()).find("libc.so.6"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace orv

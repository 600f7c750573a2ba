/*
 * Checks how a loading, data or failed result answers when read, and what it carries into a
 * reload. A value survives reloading() and an error does not. A table of exceptions then checks
 * the text given for each, through both the free function and the member function.
 */
#include "state/async_value.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>
#include <string>

namespace orv {
namespace {

TEST(AsyncValue, StatesAndThePreviousValueWhileReloading)
{
    const auto initial = AsyncValue<int>::loading();
    EXPECT_TRUE(initial.isLoading());
    EXPECT_FALSE(initial.hasValue());
    EXPECT_FALSE(initial.hasError());
    EXPECT_EQ(initial.valueOrNull(), nullptr);
    // Reading a missing value throws, while valueOrNull() reports the same state as null.
    EXPECT_THROW(initial.value(), std::logic_error);

    const auto data = AsyncValue<int>::data(7);
    EXPECT_FALSE(data.isLoading());
    EXPECT_EQ(data.value(), 7);

    const auto again = data.reloading();
    EXPECT_TRUE(again.isLoading());
    ASSERT_TRUE(again.hasValue());
    EXPECT_EQ(again.value(), 7);

    const auto failed = AsyncValue<int>::failure(std::make_exception_ptr(std::runtime_error("Server down")));
    EXPECT_TRUE(failed.hasError());
    EXPECT_FALSE(failed.hasValue());
    // value() rethrows the stored exception with its own type, not the logic_error of the loading
    // state.
    EXPECT_THROW(failed.value(), std::runtime_error);

    // Running again after a failure shows loading, not the old failure.
    const auto retry = failed.reloading();
    EXPECT_TRUE(retry.isLoading());
    EXPECT_FALSE(retry.hasError());
}

struct MessageCase {
    const char* name;
    std::exception_ptr error;
    QString expected;
};

// GoogleTest finds this through the argument's namespace and prints the name of a failing case
// instead of its raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class ErrorMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ErrorMessageTest, GivesTheFailureText)
{
    EXPECT_EQ(errorMessage(GetParam().error), GetParam().expected);
    EXPECT_EQ(AsyncValue<int>::failure(GetParam().error).errorMessage(), GetParam().expected);
}

// No exception gives an empty text, and a thrown int, which has no what(), gives the fallback.
INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorMessageTest,
    ::testing::Values(
        MessageCase{"none", nullptr, QString()},
        MessageCase{"plain", std::make_exception_ptr(std::runtime_error("Invalid credentials")),
                    QStringLiteral("Invalid credentials")},
        MessageCase{"utf8", std::make_exception_ptr(std::runtime_error("Bidhaa haipo \xE2\x80\x94 \xC3\xA9")),
                    QString::fromUtf8("Bidhaa haipo \xE2\x80\x94 \xC3\xA9")},
        MessageCase{"not_a_std_exception", std::make_exception_ptr(42), QStringLiteral("Unknown error")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orv

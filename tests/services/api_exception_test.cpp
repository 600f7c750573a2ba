// A failure's text for a person: the service's own message, else the screen's fallback.
#include "services/api_exception.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

using namespace orv;

// Wraps one failure of each kind in an exception_ptr and checks which text apiMessageOr picks: of
// those tried here, an ApiException supplies its own, and the rest, down to a thrown int and a
// null pointer, get the fallback.
TEST(ApiException, MessageOrFallback)
{
    const QString fallback = QStringLiteral("Failed to save.");
    EXPECT_EQ(apiMessageOr(std::make_exception_ptr(ApiException(QStringLiteral("Name taken"))), fallback),
              QStringLiteral("Name taken"));
    // An empty service message still wins over the fallback: the choice goes by exception type,
    // not by whether there is text.
    EXPECT_EQ(apiMessageOr(std::make_exception_ptr(ApiException(QString())), fallback), QString());
    EXPECT_EQ(apiMessageOr(std::make_exception_ptr(ApiConnectionError("Connection refused")), fallback), fallback);
    EXPECT_EQ(apiMessageOr(std::make_exception_ptr(ApiTimeoutError("timed out")), fallback), fallback);
    EXPECT_EQ(apiMessageOr(std::make_exception_ptr(std::runtime_error("boom")), fallback), fallback);
    EXPECT_EQ(apiMessageOr(std::make_exception_ptr(42), fallback), fallback);
    EXPECT_EQ(apiMessageOr(nullptr, fallback), fallback);
}

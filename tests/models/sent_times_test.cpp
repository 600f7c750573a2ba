// Every record with a creation time knows whether the server sent one. Without one the record
// still holds the time it was read, as before; only sentCreatedAt tells the two apart.
#include "core/clock.h"
#include "models/api_models.h"
#include "models/sent_times.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

template <class Record>
class SentTimes : public testing::Test {};

using Records = testing::Types<ApiSale, ApiCreditNote, ApiQuotation, ApiDeliveryNote, ApiUserFull, ApiMessage,
                               ApiActivity, ApiStockAdjustment>;
TYPED_TEST_SUITE(SentTimes, Records);

TYPED_TEST(SentTimes, OnlyATimeTheReplyCarriedIsSent)
{
    constexpr std::int64_t now = 1'797'325'200'000'000;
    clock::setSource([] { return now; });
    const auto sent = TypeParam::fromJson(Json::parse(R"({"created_at":"2026-03-01T09:00:00Z"})"));
    const auto missing = TypeParam::fromJson(Json::object());
    const auto null = TypeParam::fromJson(Json::parse(R"({"created_at":null})"));
    clock::setSource(nullptr);

    EXPECT_FALSE(sent.createdAtMissing);
    EXPECT_EQ(sentCreatedAt(sent), DateTime(2026, 3, 1, 9, 0, 0, 0, true));
    for (const auto* record : {&missing, &null}) {
        EXPECT_TRUE(record->createdAtMissing);
        EXPECT_EQ(sentCreatedAt(*record), std::nullopt);
        EXPECT_EQ(record->createdAt.toMicrosSinceEpoch(), now) << "still the time of reading";
    }
    // A record built from values holds the time it was given.
    TypeParam built{};
    EXPECT_EQ(sentCreatedAt(built), std::optional<DateTime>(built.createdAt));
}

} // namespace

// The JSON text the client writes (request bodies, cached rows) and the parse failures it reports.
#include "core/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace orv;

namespace {

// Each case is checked both ways: the text must match exactly, and reading it must give an equal
// value. The text check alone guards the sign of -0.0, since -0.0 and 0.0 compare equal.
TEST(JsonText, NumbersAreWrittenWithoutExponent)
{
    struct Case {
        Json value;
        std::string text;
    };
    // A double with a whole value keeps a ".0" (100.0 gives "100.0") while an integer has none (42
    // gives "42"), so the text still tells the two kinds apart.
    const std::vector<Case> cases{
        {0.00001, "0.00001"},
        {1e-7, "0.0000001"},
        {1.5e21, "1500000000000000000000.0"},
        {100.0, "100.0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {-0.0, "-0.0"},
        {1234.5678, "1234.5678"},
        {42, "42"},
        {-7, "-7"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dumpCompact(c.value), c.text);
        // JSON has no infinity, so it is written as null; that reads back as a null value, not a
        // number, and the round trip is skipped.
        if (c.text != "null") {
            EXPECT_EQ(parseJson(c.text), c.value) << "reads back the same";
        }
    }
}

TEST(JsonText, CompactTextKeepsKeyOrderAndEscapes)
{
    // The keys go in out of alphabetical order, so output that sorted them would fail.
    Json body;
    body["zeta"] = Json::array({1, 0.0005, Json{{"q", "a\"b\n\xc3\xa9"}}});
    body["alpha"] = nullptr;
    body["flag"] = true;
    body["empty"] = Json::object();
    body["none"] = Json::array();
    // The quote and newline come out escaped, the two UTF-8 bytes as they are. Those bytes sit in
    // an ordinary literal between the raw ones because a raw literal does not interpret \x.
    EXPECT_EQ(dumpCompact(body),
              R"({"zeta":[1,0.0005,{"q":"a\"b\n)" "\xc3\xa9" R"("}],"alpha":null,"flag":true,"empty":{},"none":[]})");
}

TEST(JsonText, UnreadableTextIsAFormatErrorWithoutTheReplyInIt)
{
    // The first two are well-formed JSON, but their numbers exceed a double's range (about
    // 1.8e308); the last breaks off before its value.
    for (const std::string text : {R"({"a":1e400})", R"([1, -1e999])", "<html>secret-token-here</html>", "{\"a\":"}) {
        SCOPED_TRACE(text);
        try {
            parseJson(text);
            ADD_FAILURE() << "parsed";
        } catch (const ReplyShapeError& e) {
            EXPECT_EQ(e.kind(), ReplyShapeError::Kind::Format);
            EXPECT_STREQ(e.what(), "The server's reply could not be read.");
            EXPECT_FALSE(e.detail().empty());
            EXPECT_EQ(e.detail().find("secret"), std::string::npos) << e.detail();
        }
    }
}

// The reader builds values itself (to refuse early and to index wide objects): it must give what
// the library's own reader gives, repeated keys included.
TEST(JsonText, ReadsAsTheLibraryReads)
{
    std::string wide = "{";
    // The 100 pairs use 70 names, so k0 to k29 come twice; k3 then comes a third time, with an
    // object in place of a number.
    for (int i = 0; i < 100; ++i)
        wide += "\"k" + std::to_string(i % 70) + "\":" + std::to_string(i) + ",";
    wide += "\"k3\":{\"x\":[1,2.50,-3,\"t\",null,true,{}]}}";
    for (const std::string& text : {std::string(R"({"b":1,"a":[1,1.0,1e2,-0,"x\u00e9"],"b":{"c":null}})"), wide,
                                   std::string("[]"), std::string("  \"text\" "), std::string("18446744073709551615"),
                                   std::string(R"({"a":{"a":{"a":false}},"a":true})")}) {
        SCOPED_TRACE(text);
        const Json read = parseJson(text);
        const Json expected = Json::parse(text);
        EXPECT_EQ(read, expected);
        // The library counts 1 and 1.0 as equal, so the dumped text also catches a number read as
        // the wrong kind.
        EXPECT_EQ(read.dump(), expected.dump()) << "same key order";
    }
}

TEST(JsonText, NestingAndKeysPastTheLimitsAreFormatErrors)
{
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const auto keys = [](size_t count) {
        std::string text = "{";
        for (size_t i = 0; i < count; ++i)
            text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
        return text + "}";
    };
    EXPECT_EQ(dumpCompact(parseJson(nested(kMaxJsonDepth))), nested(kMaxJsonDepth));
    EXPECT_EQ(parseJson(keys(kMaxJsonObjectKeys)).size(), kMaxJsonObjectKeys);
    // One past each limit must be refused, just as the exact limit above must be accepted.
    for (const std::string& text : {nested(kMaxJsonDepth + 1), nested(100000), keys(kMaxJsonObjectKeys + 1)}) {
        SCOPED_TRACE(text.substr(0, 40));
        try {
            parseJson(text);
            ADD_FAILURE() << "parsed";
        } catch (const ReplyShapeError& e) {
            EXPECT_EQ(e.kind(), ReplyShapeError::Kind::Format);
            EXPECT_STREQ(e.what(), "The server's reply could not be read.");
        }
    }
}

// The request's limit reaches into the read: past its deadline a long read stops, while a short
// text is read before the clock is first looked at.
TEST(JsonText, AReadPastItsDeadlineStops)
{
    const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    std::string many = "[";
    for (int i = 0; i < 20000; ++i)
        many += i ? ",1" : "1";
    many += "]";
    EXPECT_THROW(parseJson(many, past), JsonReadTimeout);
    // The same text with time to spare reads whole, so the throw above comes from the deadline and
    // not from the length.
    EXPECT_EQ(parseJson(many, std::chrono::steady_clock::now() + std::chrono::minutes(1)).size(), 20000u);
    EXPECT_EQ(parseJson(R"({"a":[1,2,3]})", past), Json::parse(R"({"a":[1,2,3]})"));
}

} // namespace

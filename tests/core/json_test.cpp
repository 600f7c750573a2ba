// The JSON text the client writes (request bodies, cached rows) and the parse failures it reports.
#include "core/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace orv;

namespace {

TEST(JsonText, NumbersAreWrittenWithoutExponent)
{
    struct Case {
        Json value;
        std::string text;
    };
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
        if (c.text != "null") {
            EXPECT_EQ(parseJson(c.text), c.value) << "reads back the same";
        }
    }
}

TEST(JsonText, CompactTextKeepsKeyOrderAndEscapes)
{
    Json body;
    body["zeta"] = Json::array({1, 0.0005, Json{{"q", "a\"b\n\xc3\xa9"}}});
    body["alpha"] = nullptr;
    body["flag"] = true;
    body["empty"] = Json::object();
    body["none"] = Json::array();
    EXPECT_EQ(dumpCompact(body),
              R"({"zeta":[1,0.0005,{"q":"a\"b\n)" "\xc3\xa9" R"("}],"alpha":null,"flag":true,"empty":{},"none":[]})");
}

TEST(JsonText, UnreadableTextIsAFormatErrorWithoutTheReplyInIt)
{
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

} // namespace

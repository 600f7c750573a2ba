#include "core/json_kinds.h"

#include "core/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace orv;
namespace k = orv::kinds;

namespace {

Json j(const char* text) { return Json::parse(text); }

// Runs f and reports the kind of reply-shape error it raised, or nullopt when it raised none.
std::optional<ReplyShapeError::Kind> failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ReplyShapeError& e) {
        return e.kind();
    }
    return std::nullopt;
}

constexpr auto Type = ReplyShapeError::Kind::Type;
constexpr auto Format = ReplyShapeError::Kind::Format;

} // namespace

TEST(JsonKinds, TextKinds)
{
    struct Case {
        const char* json; // the object read under key "v"
        std::optional<QString> text;   // text with default "d"; nullopt = fails
        std::optional<QString> opt;    // optional text; "<absent>" = absent
        std::optional<QString> req;    // required text; nullopt = fails
    };
    const QString absent = QStringLiteral("<absent>");
    const Case cases[] = {
        {R"({"v":"Jua Kali"})", QString("Jua Kali"), QString("Jua Kali"), QString("Jua Kali")},
        {R"({"v":""})", QString(""), QString(""), QString("")},
        {R"({"v":" ü "})", QString(" ü "), QString(" ü "), QString(" ü ")},
        {R"({})", QString("d"), absent, std::nullopt},
        {R"({"v":null})", QString("d"), absent, std::nullopt},
        {R"({"v":42})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"v":true})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"v":[]})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"v":{}})", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        Json o = j(c.json);
        if (c.text) {
            EXPECT_EQ(k::text(o, "v", QStringLiteral("d")), *c.text) << c.json;
        } else {
            EXPECT_EQ(failure([&] { k::text(o, "v"); }), Type) << c.json;
        }
        if (c.opt) {
            auto got = k::optText(o, "v");
            EXPECT_EQ(got.value_or(absent), *c.opt) << c.json;
        } else {
            EXPECT_EQ(failure([&] { k::optText(o, "v"); }), Type) << c.json;
        }
        if (c.req) {
            EXPECT_EQ(k::requiredText(o, "v"), *c.req) << c.json;
        } else {
            EXPECT_EQ(failure([&] { k::requiredText(o, "v"); }), Type) << c.json;
        }
    }
    EXPECT_EQ(k::text(j("{}"), "v"), QString());
}

TEST(JsonKinds, TextOfAnyValue)
{
    struct Case {
        const char* json;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {R"({"v":"abc"})", QString("abc")},
        {R"({"v":42})", QString("42")},
        {R"({"v":-7})", QString("-7")},
        {R"({"v":0})", QString("0")},
        {R"({"v":18446744073709551615})", QString("18446744073709551615")},
        {R"({"v":-9223372036854775808})", QString("-9223372036854775808")},
        {R"({"v":42.0})", QString("42.0")},
        {R"({"v":1.5})", QString("1.5")},
        {R"({"v":0.1})", QString("0.1")},
        {R"({"v":-0.25})", QString("-0.25")},
        {R"({"v":1e2})", QString("100.0")},
        {R"({"v":123456.789})", QString("123456.789")},
        {R"({"v":true})", QString("true")},
        {R"({"v":false})", QString("false")},
        {R"({"v":null})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(k::anyText(j(c.json), "v"), c.text) << c.json;
    EXPECT_EQ(k::anyText(j("{}"), "v", QString("#000000")), QString("#000000"));
    // Objects and arrays are accepted too.
    EXPECT_TRUE(k::anyText(j(R"({"v":[1,{"a":2}]})"), "v").has_value());
}

TEST(JsonKinds, Integers)
{
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* json;
        std::optional<std::int64_t> value; // nullopt = fails
    };
    const Case cases[] = {
        {R"({"v":3})", 3},
        {R"({"v":-3})", -3},
        {R"({"v":2.9})", 2},
        {R"({"v":-2.9})", -2}, // toward zero, not down
        {R"({"v":0.999})", 0},
        {R"({"v":-0.5})", 0},
        {R"({"v":1e3})", 1000},
        {R"({"v":9223372036854775807})", max},
        {R"({"v":-9223372036854775808})", min},
        {R"({"v":9.2e18})", std::int64_t(9200000000000000000)},
        {R"({"v":9223372036854775808})", std::nullopt},
        {R"({"v":18446744073709551615})", std::nullopt},
        {R"({"v":99999999999999999999})", std::nullopt},
        {R"({"v":-9223372036854775809})", std::nullopt},
        {R"({"v":9.3e18})", std::nullopt},
        {R"({"v":-1e19})", std::nullopt},
        {R"({"v":1e308})", std::nullopt},
        {R"({"v":"3"})", std::nullopt},
        {R"({"v":true})", std::nullopt},
        {R"({"v":[3]})", std::nullopt},
        {R"({})", 17},
        {R"({"v":null})", 17},
    };
    for (const auto& c : cases) {
        Json o = j(c.json);
        if (c.value) {
            EXPECT_EQ(k::integer(o, "v", 17), *c.value) << c.json;
        } else {
            EXPECT_EQ(failure([&] { k::integer(o, "v", 17); }), Type) << c.json;
        }
    }
    EXPECT_EQ(k::integer(j("{}"), "v"), 0);
}

TEST(JsonKinds, NumbersAndFlags)
{
    struct Case {
        const char* json;
        std::optional<double> number; // with default 5; nullopt = fails
        std::optional<double> opt;    // -1 stands for absent
        std::optional<bool> flag;     // with default true; nullopt = fails
    };
    const Case cases[] = {
        {R"({"v":16})", 16.0, 16.0, std::nullopt},
        {R"({"v":-0.5})", -0.5, -0.5, std::nullopt},
        {R"({"v":18446744073709551615})", 18446744073709551615.0, 18446744073709551615.0, std::nullopt},
        {R"({"v":"16"})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"v":false})", std::nullopt, std::nullopt, false},
        {R"({"v":true})", std::nullopt, std::nullopt, true},
        {R"({"v":"true"})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"v":{}})", std::nullopt, std::nullopt, std::nullopt},
        {R"({})", 5.0, -1.0, true},
        {R"({"v":null})", 5.0, -1.0, true},
    };
    for (const auto& c : cases) {
        Json o = j(c.json);
        if (c.number) {
            EXPECT_EQ(k::number(o, "v", 5), *c.number) << c.json;
        } else {
            EXPECT_EQ(failure([&] { k::number(o, "v", 5); }), Type) << c.json;
        }
        if (c.opt) {
            EXPECT_EQ(k::optNumber(o, "v").value_or(-1), *c.opt) << c.json;
        } else {
            EXPECT_EQ(failure([&] { k::optNumber(o, "v"); }), Type) << c.json;
        }
        if (c.flag) {
            EXPECT_EQ(k::flag(o, "v", true), *c.flag) << c.json;
        } else {
            EXPECT_EQ(failure([&] { k::flag(o, "v", true); }), Type) << c.json;
        }
    }
}

TEST(JsonKinds, DateTimes)
{
    struct Case {
        const char* json;
        std::optional<ReplyShapeError::Kind> stampedFails;
        std::optional<ReplyShapeError::Kind> optionalFails;
        bool optionalPresent;
    };
    const Case cases[] = {
        {R"({"v":"2026-03-01T10:00:00Z"})", std::nullopt, std::nullopt, true},
        {R"({"v":"2026-03-01"})", std::nullopt, std::nullopt, true},
        {R"({"v":"01/03/2026"})", Format, std::nullopt, false}, // malformed: optional reads as absent
        {R"({"v":""})", Format, std::nullopt, false},
        {R"({"v":1772359200})", Type, Type, false},
        {R"({"v":{}})", Type, Type, false},
        {R"({"v":null})", std::nullopt, std::nullopt, false},
        {R"({})", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        Json o = j(c.json);
        EXPECT_EQ(failure([&] { k::stamped(o, "v"); }), c.stampedFails) << c.json;
        EXPECT_EQ(failure([&] { k::optDateTime(o, "v"); }), c.optionalFails) << c.json;
        if (!c.optionalFails) {
            EXPECT_EQ(k::optDateTime(o, "v").has_value(), c.optionalPresent) << c.json;
        }
    }
    EXPECT_EQ(k::stamped(j(R"({"v":"2026-03-01T10:00:00Z"})"), "v"), DateTime(2026, 3, 1, 10, 0, 0, 0, true));

    // Absent: the local time at the moment of reading.
    clock::setSource([] { return std::int64_t(1'772'359'200'000'000); });
    auto now = k::stamped(j("{}"), "v");
    clock::setSource(nullptr);
    EXPECT_FALSE(now.isUtc());
    EXPECT_EQ(now.toMicrosSinceEpoch(), 1'772'359'200'000'000);
}

TEST(JsonKinds, FallbackChains)
{
    struct Case {
        const char* json;
        std::optional<QString> value; // text read from the chain a, b, c; "<fails>" = fails
    };
    const QString fails = QStringLiteral("<fails>");
    const Case cases[] = {
        {R"({"a":"A","b":"B"})", QString("A")},
        {R"({"a":null,"b":"B"})", QString("B")},
        {R"({"b":"B","c":"C"})", QString("B")},
        {R"({"c":"C"})", QString("C")},
        {R"({})", std::nullopt},
        {R"({"a":null,"b":null})", std::nullopt},
        {R"({"a":1,"b":"B"})", fails},  // a present A of a wrong type does not fall back
        {R"({"a":[],"b":"B"})", fails},
        {R"({"a":"","b":"B"})", QString("")},
    };
    for (const auto& c : cases) {
        Json o = j(c.json);
        auto read = [&] { return k::optTextValue(k::findFirst(o, {"a", "b", "c"}), "a"); };
        if (c.value == fails) {
            EXPECT_EQ(failure(read), Type) << c.json;
        } else {
            EXPECT_EQ(read(), c.value) << c.json;
        }
    }
}

TEST(JsonKinds, ObjectsAndLists)
{
    struct Item {
        QString name;
        static Item fromJson(const Json& o) { return Item{k::text(o, "name")}; }
    };
    struct Case {
        const char* json;
        std::optional<std::size_t> listSize; // nullopt = fails
    };
    const Case cases[] = {
        {R"({})", 0},
        {R"({"v":null})", 0},
        {R"({"v":[]})", 0},
        {R"({"v":[{"name":"a"},{}]})", 2},
        {R"({"v":[{"name":"a"},null]})", std::nullopt},
        {R"({"v":["a"]})", std::nullopt},
        {R"({"v":[[]]})", std::nullopt},
        {R"({"v":[{"name":1}]})", std::nullopt},
        {R"({"v":{}})", std::nullopt},
        {R"({"v":"[]"})", std::nullopt},
    };
    for (const auto& c : cases) {
        Json o = j(c.json);
        if (c.listSize) {
            EXPECT_EQ(k::list<Item>(o, "v").size(), *c.listSize) << c.json;
        } else {
            EXPECT_EQ(failure([&] { k::list<Item>(o, "v"); }), Type) << c.json;
        }
    }
    auto items = k::list<Item>(j(R"({"v":[{"name":"b"},{"name":"a"}]})"), "v");
    EXPECT_EQ(items[0].name, "b"); // order kept
    EXPECT_EQ(items[1].name, "a");

    Json o = j(R"({"o":{"name":"x"},"n":null,"arr":[],"s":"x"})");
    EXPECT_EQ(k::nested<Item>(o, "o")->name, "x");
    EXPECT_FALSE(k::nested<Item>(o, "n"));
    EXPECT_FALSE(k::nested<Item>(o, "missing"));
    EXPECT_EQ(failure([&] { k::nested<Item>(o, "arr"); }), Type);
    EXPECT_EQ(failure([&] { k::nested<Item>(o, "s"); }), Type);
    EXPECT_EQ(k::objectOrEmpty(o, "n"), Json::object());
    EXPECT_EQ(k::objectOrEmpty(o, "o"), j(R"({"name":"x"})"));
    EXPECT_EQ(failure([&] { k::objectOrEmpty(o, "arr"); }), Type);
    EXPECT_EQ(dumpCompact(k::rawObject(j(R"({"m":{"b":1,"a":2.0}})"), "m")), R"({"b":1,"a":2.0})");
    EXPECT_EQ(k::rawObject(o, "missing"), Json::object());
    EXPECT_EQ(failure([&] { k::rawObject(o, "s"); }), Type);

    // Reading a key of something that is not an object fails.
    EXPECT_EQ(failure([] { k::text(j("[]"), "id"); }), Type);
    EXPECT_EQ(failure([] { k::text(j("null"), "id"); }), Type);
}

TEST(JsonKinds, ValidatedOnlyKeysFailTheRecord)
{
    // A record that keeps "name" and only checks "page" and "code".
    struct Rec {
        QString name;
        static Rec fromJson(const Json& o)
        {
            Rec r{k::text(o, "name")};
            (void)k::integer(o, "page");
            (void)k::optText(o, "code");
            return r;
        }
    };
    struct Case {
        const char* json;
        bool fails;
    };
    const Case cases[] = {
        {R"({"name":"a"})", false},
        {R"({"name":"a","page":2,"code":"X"})", false},
        {R"({"name":"a","page":2.5,"code":null})", false},
        {R"({"name":"a","page":"2"})", true},
        {R"({"name":"a","code":3})", true},
        {R"({"name":"a","page":1e20})", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure([&] { Rec::fromJson(j(c.json)); }).has_value(), c.fails) << c.json;
}

TEST(JsonKinds, PaginationAndPageCounts)
{
    struct Case {
        const char* json;
        std::size_t items;
        std::int64_t count, per; // -1: fails
    };
    const Case cases[] = {
        {R"({})", 4, 4, 10},
        {R"({"pagination":null})", 4, 4, 10},
        {R"({"pagination":{"count":50,"per":25,"page":2}})", 4, 50, 25},
        {R"({"pagination":{"count":null,"per":null}})", 3, 3, 10},
        {R"({"pagination":{"count":7.9}})", 0, 7, 10},
        {R"({"pagination":{"page":"2"}})", 0, -1, -1},
        {R"({"pagination":{"count":"7"}})", 0, -1, -1},
        {R"({"pagination":[]})", 0, -1, -1},
    };
    for (const auto& c : cases) {
        Json o = j(c.json);
        if (c.count < 0) {
            EXPECT_EQ(failure([&] { k::pagination(o, c.items, 10); }), Type) << c.json;
            continue;
        }
        auto p = k::pagination(o, c.items, 10);
        EXPECT_EQ(p.count, c.count) << c.json;
        EXPECT_EQ(p.per, c.per) << c.json;
    }
    // Envelopes that never look at "page".
    EXPECT_NO_THROW(k::pagination(j(R"({"pagination":{"page":"2"}})"), 0, 20, false));

    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    struct Pages {
        std::int64_t count, per, pages;
    };
    const Pages pages[] = {
        {0, 20, 0}, {1, 20, 1}, {20, 20, 1}, {21, 20, 2}, {41, 20, 3}, {5, 0, 1}, {5, -1, 1},
        {-5, 20, 0}, {max, 1, max}, {max, 2, max / 2 + 1}, {max, max, 1}, {max - 1, max, 1},
    };
    for (const auto& p : pages)
        EXPECT_EQ(k::pagesTruncated(p.count, p.per), p.pages) << p.count << "/" << p.per;
}

TEST(JsonKinds, ParseJsonFailsWithFormatError)
{
    EXPECT_EQ(failure([] { parseJson("{\"a\":"); }), Format);
    EXPECT_EQ(failure([] { parseJson(""); }), Format);
    EXPECT_EQ(parseJson(R"({"b":1,"a":1.0})").dump(), R"({"b":1,"a":1.0})");
}

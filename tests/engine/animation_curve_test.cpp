/*
 * Tests how a curve is read from JSON, evaluated and written back. The parse helper covers input
 * that must be accepted, while malformed input goes to Curve::fromJson directly so that its error
 * text can be checked.
 */
#include <gtest/gtest.h>

#include "engine/animation/Curve.h"

using namespace engine;

namespace {
Curve parse(const char* json) {
    Curve c;
    std::string err;
    EXPECT_TRUE(Curve::fromJson(Json::parse(json), c, err)) << err;
    return c;
}
}  // namespace

TEST(Curve, EvaluatesAtAndBetweenKeys) {
    struct Case {
        const char* json;
        float t;
        float expected;
    };
    // A key with four numbers holds time, value, incoming and outgoing tangent. Flat tangents at
    // 0.25 give 3 * 0.0625 - 2 * 0.015625 = 0.15625. An outgoing tangent of 4 at 0.1 adds 4 * 0.1
    // * 0.81 = 0.324 to 0.028, which is 0.352.
    const Case cases[] = {
        {"[[0, 0], [1, 2], [3, -2]]", 0, 0},         // at keys
        {"[[0, 0], [1, 2], [3, -2]]", 1, 2},
        {"[[0, 0], [1, 2], [3, -2]]", 3, -2},
        {"[[0, 0], [1, 2], [3, -2]]", 0.25f, 0.5f},  // linear between keys
        {"[[0, 0], [1, 2], [3, -2]]", 2, 0},
        {"[[0, 0], [1, 2], [3, -2]]", -1, 0},        // ends hold
        {"[[0, 0], [1, 2], [3, -2]]", 9, -2},
        {"[[0, 0, 0, 0], [1, 1, 0, 0]]", 0.5f, 0.5f},  // flat tangents: an ease in and out
        {"[[0, 0, 0, 0], [1, 1, 0, 0]]", 0.25f, 0.15625f},
        {"[[0, 0, 1, 1], [1, 1, 1, 1]]", 0.3f, 0.3f},  // tangents of the straight line give the line
        {"[[0, 0, 0, 4], [1, 1, 0, 0]]", 0.1f, 0.352f},
        {"{\"keys\": [[0, 1], [1, 5]], \"interpolation\": \"constant\"}", 0.99f, 1},
        {"{\"keys\": [[0, 0], [1, 1], [2, 0]], \"interpolation\": \"smooth\"}", 1, 1},
        {"{\"keys\": [{\"time\": 0, \"value\": 2}, {\"time\": 2, \"value\": 4}]}", 1, 3},
        {"0.7", 5, 0.7f},  // a number is a constant curve
        {"[]", 0.5f, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(parse(c.json).evaluate(c.t), c.expected, 1e-5) << c.json << " at " << c.t;
}

TEST(Curve, RejectsMalformedKeysWithAReason) {
    for (const char* bad : {"[[0]]", "[[0, 1, 2]]", "{\"keys\": 3}", "\"x\"", "{\"keys\": [], \"interpolation\": \"cubic\"}",
                            "[{\"time\": 0}]"}) {
        Curve c;
        std::string err;
        EXPECT_FALSE(Curve::fromJson(Json::parse(bad), c, err)) << bad;
        EXPECT_FALSE(err.empty());
    }
}

TEST(Curve, IsAReflectedFieldType) {
    Curve c;
    ReadContext ctx("test");
    typeOf<Curve>().read(&c, Json::parse("[[0, 1], [1, 3]]"), ctx);
    ASSERT_FALSE(ctx.failed());
    Curve back;
    // A round trip through the reflected type must give an equal curve.
    typeOf<Curve>().read(&back, typeOf<Curve>().write(&c), ctx);
    EXPECT_FALSE(ctx.failed());
    EXPECT_EQ(back, c);
    EXPECT_FLOAT_EQ(back.evaluate(0.5f), 2);
    // The bad read comes last because the context keeps its failure.
    typeOf<Curve>().read(&c, Json("nope"), ctx);
    EXPECT_TRUE(ctx.failed());
}

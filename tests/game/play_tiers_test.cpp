// Every tier of every mode reads at a glance: a badge with the tier's number, large on the piece, in a key colour
// clearly apart from its neighbours' and with a number that stands out from it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/core/Reflection.h"
#include "tests/engine/TestEngine.h"

namespace {

const char* kModes[] = {"zandel", "muscle", "dino", "dogs", "giga", "tobbo"};
const char* kTiers[] = {"unu", "doi", "trei", "patru", "cinci", "sase", "sapte", "opt", "noua", "zece", "unspe"};

engine::Color colour(const engine::Json& v) {
    engine::Color c;
    EXPECT_TRUE(engine::readColor(c, v)) << v.dump();
    return c;
}

// Relative luminance and the contrast ratio between two colours, as legibility guidelines measure them.
float luminance(engine::Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float contrast(engine::Color a, engine::Color b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
float distance(engine::Color a, engine::Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

struct Badge {
    std::string number;
    float size = 0;  // of the sprite's height
    engine::Color key, ink;
};

Badge badgeOf(const std::string& sprite) {
    std::ifstream in(testing_support::repoAssets() / "sprites" / (sprite + ".json"));
    EXPECT_TRUE(in) << sprite;
    engine::Json d = engine::Json::parse(in, nullptr, false);
    const engine::Json& shapes = d["shapes"];
    Badge b;
    float height = d.contains("size") ? d["size"][1].get<float>() : 1.0f;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const engine::Json& s = shapes[i];
        if (s.value("type", "") != "text") continue;
        b.number = s.value("text", "");
        b.size = s.value("size", 0.0f) / height;
        b.ink = colour(s["color"]);
        // The key is the disc the number sits on.
        for (size_t j = 0; j < i; ++j)
            if (shapes[j].value("type", "") == "circle" && shapes[j]["center"] == s["center"])
                b.key = colour(shapes[j]["fill"]);
    }
    return b;
}

}  // namespace

TEST(PlayTiers, EveryTierIsToldFromItsNeighboursInEveryMode) {
    for (const char* mode : kModes) {
        Badge prev;
        for (int t = 0; t < 11; ++t) {
            SCOPED_TRACE(std::string(mode) + " tier " + std::to_string(t + 1));
            Badge b = badgeOf(std::string(mode) + "/" + kTiers[t]);
            EXPECT_EQ(b.number, std::to_string(t + 1));
            EXPECT_GE(b.size, 0.2f) << "the number is a fifth of the piece at least";
            EXPECT_GE(contrast(b.ink, b.key), 3.0f) << "the number stands out from its badge";
            if (t > 0) {
                EXPECT_GT(distance(b.key, prev.key), 0.35f) << "the key colour differs from the tier below";
            }
            prev = b;
        }
    }
}

// The JSON text of the game-state record: compact, fixed key order, floats that read
// back to the same 32-bit value, reading that overwrites only the fields present.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "state/GameData.h"

namespace lantern::test {
namespace {

// Turns game-state records into JSON text and reads them back, checking the exact text, the exact
// float bits and what happens to a record that already holds data. ToJson writes every field,
// while FromJsonOverwrite changes an existing record and returns false, with a message, when the
// text is unusable. This function supplies that existing record: nearly every field differs from
// its default, so both a lost value and an unwanted change are visible. IsConsistent is a separate
// check on values that are valid JSON but not plausible.
GameData Known() {
    GameData d;
    d.currentMapIndex = 20;
    d.itemList = {3, 0, 0, 7};
    d.itemTipsList = {3};
    d.switchIntList = {1, 160, 5};
    d.switchBoolList = {true, true, false};
    d.playerPos = {-33.47f, -1.04f};
    d.playerDir = -1;
    d.bgm = "第一章";
    d.mapLightColor = {1, 1, 1, 1};
    d.playerLightColor = {0, 0, 0, 1};
    d.tipIndex = 2;
    d.miniGameTipsList = {6, 8};
    d.guideIndex = 3;
    d.UnableToUnlockAchievement7 = true;
    return d;
}

// Floats are compared as bit patterns because == treats 0.0 and -0.0 as equal and would hide a
// lost sign.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

TEST(GameDataJson, ExactTextOfAKnownRecord) {
    // The whole text is compared, so adding, renaming or moving a field fails here. Whole floats
    // are written without a fraction, as in "r":1.
    EXPECT_EQ(ToJson(Known()),
              "{\"currentMapIndex\":20,\"itemList\":[3,0,0,7],\"itemTipsList\":[3],"
              "\"switchIntList\":[1,160,5],"
              "\"switchBoolList\":[true,true,false],\"playerPos\":{\"x\":-33.47,\"y\":-1.04},"
              "\"playerDir\":-1,"
              "\"bgm\":\"第一章\",\"mapLightColor\":{\"r\":1,\"g\":1,\"b\":1,\"a\":1},"
              "\"playerLightColor\":{\"r\":0,\"g\":0,\"b\":0,\"a\":1},\"tipIndex\":2,"
              "\"miniGameTipsList\":[6,8],"
              "\"guideIndex\":3,\"UnableToUnlockAchievement7\":true}");
}

TEST(GameDataJson, EmptyRecord) {
    // Zeros, false, empty lists and empty text are still written out; no field is dropped for
    // having its default value.
    EXPECT_EQ(
        ToJson(GameData{}),
        "{\"currentMapIndex\":0,\"itemList\":[],\"itemTipsList\":[],\"switchIntList\":[],"
        "\"switchBoolList\":[],"
        "\"playerPos\":{\"x\":0,\"y\":0},\"playerDir\":0,\"bgm\":\"\",\"mapLightColor\":{\"r\":0,"
        "\"g\":0,"
        "\"b\":0,\"a\":0},\"playerLightColor\":{\"r\":0,\"g\":0,\"b\":0,\"a\":0},\"tipIndex\":0,"
        "\"miniGameTipsList\":[],\"guideIndex\":0,\"UnableToUnlockAchievement7\":false}");
}

TEST(GameDataJson, TextIsEscaped) {
    GameData d;
    // A quote, a backslash and a line break each need an escape in JSON, and the text must survive
    // both directions.
    d.bgm = "a\"b\\c\n";
    std::string text = ToJson(d);
    EXPECT_NE(text.find("\"bgm\":\"a\\\"b\\\\c\\n\""), std::string::npos) << text;
    GameData back;
    ASSERT_TRUE(FromJsonOverwrite(text, back));
    EXPECT_EQ(back.bgm, d.bgm);
}

TEST(GameDataJson, RoundTrip) {
    GameData back;
    ASSERT_TRUE(FromJsonOverwrite(ToJson(Known()), back));
    EXPECT_EQ(back, Known());
}

TEST(GameDataJson, AwkwardFloatsReadBackToTheSameBits) {
    // Picks values that break careless formatting: 16777217 has no exact float and is stored as
    // 16777216, while others are the largest finite float, the smallest normal and subnormal ones,
    // and negative zero.
    const float cases[] = {0.1f,
                           1.0f / 3.0f,
                           -33.47f,
                           1e-7f,
                           -1.04f,
                           0.3f,
                           2.0f / 3.0f,
                           16777217.0f,
                           3.4028235e38f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           -0.0f,
                           123456.789f,
                           9.999999e-5f};
    for (float f : cases) {
        GameData d;
        // Uses both signs of each value, so the negative zero case also covers plain zero.
        d.playerPos = {f, -f};
        d.mapLightColor = {f, f, f, f};
        std::string text = ToJson(d);
        GameData back;
        ASSERT_TRUE(FromJsonOverwrite(text, back)) << text;
        EXPECT_EQ(Bits(back.playerPos.x), Bits(f)) << FloatText(f);
        EXPECT_EQ(Bits(back.playerPos.y), Bits(-f)) << FloatText(-f);
        EXPECT_EQ(Bits(back.mapLightColor.a), Bits(f));
    }
    // The text uses only as many digits as the float needs: 0.1 stays "0.1" instead of showing its
    // longer double expansion, while a third needs all of 0.33333334.
    EXPECT_EQ(FloatText(0.1f), "0.1");
    EXPECT_EQ(FloatText(-33.47f), "-33.47");
    EXPECT_EQ(FloatText(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(FloatText(1e-7f), "1e-07");
}

TEST(GameDataJson, RandomFloatsReadBackToTheSameBits) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Treats 32 random bits as a float, which spreads the samples over all exponents,
        // subnormals included. Patterns that mean infinity or NaN are skipped, since JSON has no
        // number for them.
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(f)) continue;
        std::string text = FloatText(f);
        auto parsed = nlohmann::json::parse(text);
        // The text is read as a double and then narrowed, so it must give the same float after
        // both roundings.
        ASSERT_EQ(Bits(static_cast<float>(parsed.get<double>())), Bits(f)) << text;
    }
}

TEST(GameDataJson, NonFiniteFloatsStayValidJson) {
    GameData d;
    // JSON cannot express these two values, so the written text must hold substitutes: NaN reads
    // back as 0 and positive infinity as the largest finite float.
    d.playerPos = {std::nanf(""), std::numeric_limits<float>::infinity()};
    GameData back;
    ASSERT_TRUE(FromJsonOverwrite(ToJson(d), back));
    EXPECT_EQ(back.playerPos.x, 0.0f);
    EXPECT_EQ(back.playerPos.y, std::numeric_limits<float>::max());
}

TEST(GameDataJson, ReadingOverwritesOnlyThePresentFields) {
    GameData d = Known();
    ASSERT_TRUE(FromJsonOverwrite(
        R"({"currentMapIndex":30,"switchIntList":[],"playerPos":{"y":2.5},"bgm":""})", d));
    // An empty list and an empty string count as present and replace the old values. Inside
    // playerPos only y is given, so x keeps its -33.47.
    GameData expected = Known();
    expected.currentMapIndex = 30;
    expected.switchIntList = {};
    expected.playerPos.y = 2.5f;
    expected.bgm = "";
    EXPECT_EQ(d, expected);

    GameData e = Known();
    ASSERT_TRUE(FromJsonOverwrite("{}", e));
    EXPECT_EQ(e, Known());
    // 5.0 is accepted for an integer field because it is a whole number; 1.5 is refused in the
    // damaged cases below.
    ASSERT_TRUE(FromJsonOverwrite(R"({"unknown":1,"tipIndex":null,"guideIndex":5.0})", e));
    expected = Known();
    expected.guideIndex = 5;
    EXPECT_EQ(e, expected) << "unknown keys are ignored, null counts as absent";
}

TEST(GameDataJson, APositionFarOffEveryMapIsNotConsistent) {
    GameData d;
    std::string error;
    // Each value is used for x and negated for y, so both signs are covered. The limit itself is
    // still allowed.
    for (float x : {0.0f, -250.5f, kMaxSavedCoordinate}) {
        d.playerPos = {x, -x};
        EXPECT_TRUE(IsConsistent(d, error)) << x;
    }
    // NaN makes every ordered comparison false, so a check written only as "greater than the
    // limit" would let it through.
    for (float x : {2.0f * kMaxSavedCoordinate, std::numeric_limits<float>::max(), std::nanf("")}) {
        d.playerPos = {0.0f, x};
        // Cleared each time, so the message found below must come from this call.
        error.clear();
        EXPECT_FALSE(IsConsistent(d, error)) << x;
        EXPECT_NE(error.find("playerPos"), std::string::npos) << error;
    }
}

TEST(GameDataJson, DamagedTextIsRejectedWithoutChangingTheRecord) {
    // Besides broken syntax and wrong types, some numbers are valid JSON but do not fit:
    // 3000000000 exceeds the 32-bit maximum of 2147483647, and 1e39 is a fine double but beyond
    // the float maximum of about 3.4e38. In the itemList case a good currentMapIndex comes before
    // the bad entry, so a reader that assigned fields as it went would leave the record half
    // changed.
    const char* damaged[] = {
        "",
        "{\"currentMapIndex\":30",
        "{\"currentMapIndex\":30,}",
        "[1,2]",
        "\"text\"",
        R"({"currentMapIndex":"30"})",
        R"({"currentMapIndex":30,"itemList":[1,"x"]})",
        R"({"switchBoolList":[true,1]})",
        R"({"playerPos":[1,2]})",
        R"({"mapLightColor":{"r":"1"}})",
        R"({"UnableToUnlockAchievement7":1})",
        R"({"currentMapIndex":3000000000})",
        R"({"tipIndex":1.5})",
        R"({"bgm":7})",
        R"({"playerPos":{"x":1e39,"y":0}})",
        R"({"playerLightColor":{"r":0,"g":-1e300}})",
    };
    for (const char* text : damaged) {
        // A fresh record for each text, so that damage from one case cannot show up in the next.
        GameData d = Known();
        std::string error;
        // The error pointer is optional, as the calls above show; when given, it must be filled on
        // every failure.
        EXPECT_FALSE(FromJsonOverwrite(text, d, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(d, Known()) << "unchanged after " << text;
    }
}

}  // namespace
}  // namespace lantern::test

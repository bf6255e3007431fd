// Easing functions: exact ends, known middles, names.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace lantern::test {
namespace {

// Checks the easing curves first by what they must all share and then by single points worked out
// from their formulas. The first test walks the enumeration by number from 0 to InOutBounce, so a
// curve added after that one is not covered until the bound is moved. Input outside 0 to 1 must be
// clamped, and the ends are compared exactly so that a finished animation lands on its target
// without a rounding error.
TEST(EaseTest, EveryEaseKeepsBothEndsExactly) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, -1.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 2.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
        // Continuous near the ends (no jump onto the exact value).
        EXPECT_NEAR(EaseValue(e, 0.999f), 1.0f, 0.05f) << EaseName(e);
        EXPECT_NEAR(EaseValue(e, 0.001f), 0.0f, 0.05f) << EaseName(e);
    }
    EXPECT_FALSE(EaseFromName("Wobble").has_value());
}

TEST(EaseTest, KnownValues) {
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
    // 0.5 squared is 0.25. The Out form mirrors it, 1 - (1 - 0.5)^2 = 0.75, and InOut at 0.25
    // gives 2 * 0.25^2 = 0.125.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuart, 0.5f), 0.0625f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuint, 0.5f), 0.03125f);
    EXPECT_NEAR(EaseValue(Ease::InSine, 0.5f), 1.0f - std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    // 2^(10 * (0.5 - 1)) = 2^-5 = 1/32.
    EXPECT_NEAR(EaseValue(Ease::InExpo, 0.5f), 1.0f / 32.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::OutExpo, 0.5f), 1.0f - 1.0f / 32.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InOutExpo, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InCirc, 0.5f), 1.0f - std::sqrt(0.75f), 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::OutCirc, 0.5f), std::sqrt(0.75f), 1e-6f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f) << "back pulls back first";
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f) << "and overshoots at the end";
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
    // The first arc reaches the target here: 7.5625 * (1 / 2.75)^2 = 1.
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InOutBounce, 0.5f), 0.5f, 1e-6f);
    // The two halves of an InOut curve meet at the midpoint.
    for (Ease e : {Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint, Ease::InOutCirc,
                   Ease::InOutBack, Ease::InOutElastic})
        EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-5f) << EaseName(e);
}

}  // namespace
}  // namespace lantern::test

// Puzzle 29, the starry sky: every opening turns on the switch puzzle 30 waits for and only the
// first plays its remark; the stars light in their child order a second apart and go out
// together after the seventh; the water shows a second in and ripples, with the drop's sound.
#include <gtest/gtest.h>

#include "minigames/MiniGame29.h"
#include "minigames/PuzzleBFixture.h"
#include "minigames/PuzzleKit.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WaveTexture.h"

namespace lantern::test {
namespace {

constexpr int kVisited = 1166, kSkySeen = 931, kRemark = 491;

class MiniGame29Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddDialogGroup(kRemark);
    }
    float StarAlpha(int i) {
        SpriteRenderer* r = puzzle::Renderer(Piece("Star/Star" + std::to_string(i)));
        return r ? r->color.a : -1.0f;
    }
    int LitStars() {
        int lit = 0;
        for (int i = 0; i < MiniGame29::kStars; ++i) lit += StarAlpha(i) > 0.99f;
        return lit;
    }
};

TEST_F(MiniGame29Test, TheFirstOpeningRemarksAndEveryOneSetsTheSkySeen) {
    ASSERT_NE(OpenAs<MiniGame29>(29), nullptr);
    EXPECT_EQ(ShownDialog(), kRemark);
    EXPECT_TRUE(SwitchOn(kVisited));
    EXPECT_TRUE(SwitchOn(kSkySeen));
    FinishDialog();
    TapPiece("ExitBtn");
    EXPECT_FALSE(HostShown());

    data().SetSwitch(kSkySeen, false);
    ASSERT_NE(OpenAs<MiniGame29>(29), nullptr);
    Frame(3);
    EXPECT_NE(ShownDialog(), kRemark);
    EXPECT_TRUE(SwitchOn(kSkySeen));
}

TEST_F(MiniGame29Test, TheStarsLightInChildOrderAndGoOutTogether) {
    SetSwitches({{kVisited, true}});
    ASSERT_NE(OpenAs<MiniGame29>(29), nullptr);
    EXPECT_EQ(LitStars(), 0);
    // Star k is full at 1 + (k + 1) seconds (the water's second, then a second a star); each look
    // falls half-way through the next star's fade.
    Seconds(1.5f);
    for (int k = 0; k + 1 < MiniGame29::kStars; ++k) {
        Seconds(1.0f);
        EXPECT_EQ(LitStars(), k + 1) << "after star " << k;
        EXPECT_GT(StarAlpha(k), 0.99f);
        EXPECT_GT(StarAlpha(k + 1), 0.2f);
        EXPECT_LT(StarAlpha(k + 1), 0.8f);
    }
    // Half-way through the dark second after the seventh: all go out together.
    Seconds(1.0f);
    for (int k = 0; k < MiniGame29::kStars; ++k) {
        EXPECT_GT(StarAlpha(k), 0.05f) << k;
        EXPECT_LT(StarAlpha(k), 0.95f) << k;
        EXPECT_FLOAT_EQ(StarAlpha(k), StarAlpha(0)) << k;
    }
    Seconds(1.0f);
    EXPECT_GT(StarAlpha(0), 0.05f) << "the cycle starts again with star 0";
    for (int k = 1; k < MiniGame29::kStars; ++k) EXPECT_LT(StarAlpha(k), 0.01f) << k;
}

TEST_F(MiniGame29Test, TheWaterShowsAfterASecondAndRipplesWithTheDropsSound) {
    SetSwitches({{kVisited, true}});
    ASSERT_NE(OpenAs<MiniGame29>(29), nullptr);
    GameObject* water = Piece("WaterWaveBG");
    ASSERT_NE(water, nullptr);
    SpriteRenderer* renderer = puzzle::Renderer(water);
    ASSERT_NE(renderer, nullptr);
    auto* wave = water->GetComponent<WaveTexture>();
    ASSERT_NE(wave, nullptr);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(renderer->material().shader(), "Sprite-Water");
    EXPECT_EQ(renderer->material().GetTexture("_WaveTex"), wave->texture());
    Seconds(1.05f);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(Sounds("水滴"), 0);
    Seconds(2.1f);
    EXPECT_EQ(Sounds("水滴"), 1);
    Seconds(5.0f);
    EXPECT_EQ(Sounds("水滴"), 2);
}

}  // namespace
}  // namespace lantern::test

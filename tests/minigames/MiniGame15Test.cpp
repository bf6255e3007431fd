// The radio scene: the needle sweeps about where it stood once the host was placed, the film
// effect stays within its ranges, and the closing fade follows the breathing sound in real time and
// asks for the chapter panel before the chapter's end is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "SceneFixture.h"
#include "content/ResManager.h"
#include "minigames/MiniGame15.h"
#include "platform/audio/AudioClip.h"
#include "platform/services/AnalyticsService.h"
#include "platform/storage/KeyValueStore.h"

namespace lantern::test {
namespace {

// Follows the radio scene in two stretches: the sweeping needle and the film effect from its
// opening, then the closing fade that begins once dialog 234 has been read. OpenAndListen brings a
// test to the start of that fade, and the waits from there are shares of `breathSeconds`, so they
// follow the length of the loaded sound. The end shows in the stored Charter value and in the
// reported finish_chapter1. Some tests change the time scale or the analytics logging, and
// TearDown puts both back.
class MiniGame15Test : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AddDialogGroups({234});
        std::shared_ptr<AudioClip> breath = ResManager::GetSE("呼吸");
        // A fatal failure in SetUp skips the test body, so no test runs with a breath length of 0,
        // which would empty its waits of meaning.
        ASSERT_NE(breath, nullptr) << "the breathing sound";
        breathSeconds = breath->length();
        ASSERT_GT(breathSeconds, 1.0f);
    }
    void TearDown() override {
        // Put back ahead of the base teardown and also after a failed test, so neither a stopped
        // clock nor the logging is carried into the next one.
        engine->time().SetTimeScale(1.0f);
        AnalyticsService::Get().SetLogging(false);
        SceneFixture::TearDown();
    }
    // Opens the scene and reads its dialog to the end.
    MiniGame15* OpenAndListen() {
        MiniGame15* scene = OpenAs<MiniGame15>(15);
        if (!scene) return nullptr;
        Seconds(1.2f);
        // A fatal assertion is possible only in a function returning void, so this one reports the
        // failure and goes on.
        EXPECT_EQ(ShownDialog(), 234);
        FinishDialog();
        return scene;
    }
    float Alpha(GameObject* o) { return o->GetComponent<SpriteRenderer>()->color.a; }
    int Charter() { return KeyValueStore::Get().GetInt("Charter"); }

    float breathSeconds = 0.0f;
};

class MiniGame15Pace : public MiniGame15Test, public ::testing::WithParamInterface<float> {};

TEST_P(MiniGame15Pace, TheClosingFadeKeepsToTheBreathInRealTime) {
    MiniGame15* scene = OpenAndListen();
    ASSERT_NE(scene, nullptr);
    // Set only after the dialog, so the opening runs at its usual pace and the scale touches
    // nothing but the fade. At 0 a fade on game time would never move, and at 0.5 it would be half
    // done.
    engine->time().SetTimeScale(GetParam());

    Seconds(breathSeconds * 0.2f);
    EXPECT_GT(Alpha(scene->mask.get()), 0.2f) << "the cover darkens in step with the breath";
    EXPECT_LT(Alpha(scene->mask.get()), 0.7f);
    // Together with the first wait this is 0.9 of the breath: the mask is already full, but the
    // chapter must not have ended.
    Seconds(breathSeconds * 0.7f);
    EXPECT_FLOAT_EQ(Alpha(scene->mask.get()), 1.0f);
    // 152 of 255 is about 0.596, so the radio stays dimly visible over the full mask; its first
    // child is dimmed alike.
    EXPECT_NEAR(Alpha(scene->radio.get()), 152.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(Alpha(scene->radio->GetChild(0)), 152.0f / 255.0f, 1e-5f);
    EXPECT_EQ(Charter(), 0) << "the panel waits for the end of the breath";
    EXPECT_EQ(Reported("finish_chapter1"), 0);

    // Each of the fade's steps may end up to a frame late.
    Seconds(breathSeconds * 0.1f + 0.6f);
    EXPECT_EQ(Charter(), MiniGame15::kNextChapter);
    EXPECT_EQ(Reported("finish_chapter1"), 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, MiniGame15Pace, ::testing::Values(1.0f, 0.0f, 0.5f),
                         [](const auto& info) {
                             // Test names may not hold a dot, so 0.5 is written as scale_50.
                             return "scale_" + std::to_string(int(info.param * 100));
                         });

TEST_F(MiniGame15Test, TheChapterPanelIsRequestedBeforeTheChapterEndIsReported) {
    // Needed for the report to appear in the log, where its place can be compared with that of the
    // save.
    AnalyticsService::Get().SetLogging(true);
    ASSERT_NE(OpenAndListen(), nullptr);
    // Drops the lines of the opening and the dialog, so that a save written earlier cannot be
    // taken for the one made for the panel.
    log.Clear();
    Seconds(breathSeconds + 0.5f);
    const auto& lines = log.Lines();
    auto saved = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("存档0") != std::string::npos;
    });
    auto reported = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("analytics: finish_chapter1") != std::string::npos;
    });
    ASSERT_NE(saved, lines.end()) << "the chapter panel saves slot 0 as it is prepared";
    ASSERT_NE(reported, lines.end());
    // Both lines were found above, so the distances are real positions and the smaller one was
    // logged first.
    EXPECT_LT(std::distance(lines.begin(), saved), std::distance(lines.begin(), reported));
    EXPECT_EQ(Charter(), MiniGame15::kNextChapter);
}

// Under the chapter panel the scene lies dark behind its mask and nothing of it moves any more, so
// the game can rest while the panel waits.
TEST_F(MiniGame15Test, HandedOverTheSceneStopsMovingUnderItsMask) {
    MiniGame15* scene = OpenAndListen();
    ASSERT_NE(scene, nullptr);
    // The half second beyond the breath leaves room for the fade's steps to end late, as the
    // handover comes only after the last of them.
    Seconds(breathSeconds + 0.5f);
    ASSERT_EQ(Charter(), MiniGame15::kNextChapter);
    EXPECT_FLOAT_EQ(Alpha(scene->mask.get()), 1.0f);
    EXPECT_TRUE(scene->radio->activeInHierarchy()) << "the dim radio stays over the mask";
    EXPECT_FALSE(scene->backGround->activeInHierarchy()) << "the film under the mask is put away";
    EXPECT_FALSE(scene->pointer->activeInHierarchy());
    Material& film = scene->backGround->GetComponent<SpriteRenderer>()->material();
    const float effect = film.GetFloat("_EffectAmount");
    const glm::vec3 needle = scene->pointer->position();
    // Effect and needle are read before and after two seconds, time in which a running scene would
    // change both.
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(film.GetFloat("_EffectAmount"), effect);
    EXPECT_EQ(scene->pointer->position(), needle);
}

TEST_F(MiniGame15Test, TheNeedleSweepsAboutItsPlaceAfterTheHostIsCentredOnTheView) {
    // Player and camera are moved before the puzzle opens, because the host is placed over the
    // view at that moment.
    player->gameObject()->SetPosition({7.0f, 0.0f, 0.0f});
    camera->gameObject()->SetPosition({7.0f, 0.0f, -10.0f});
    MiniGame15* scene = OpenAs<MiniGame15>(15);
    ASSERT_NE(scene, nullptr);
    ASSERT_NEAR(hostObject()->position().x, camera->gameObject()->position().x, 1e-4f);
    // With the host at 0 the needle's local and world x would be equal, and a sweep about the
    // wrong one would pass unnoticed.
    ASSERT_GT(hostObject()->position().x, 1.0f) << "the view is away from the middle of the map";
    GameObject* needle = scene->pointer.get();
    ASSERT_NE(needle, nullptr);
    // The expected centre is worked out from the host's place: with the host at 7 and a local x of
    // 0.5 it would be 7.5. A `pointerPos` taken before the host was moved would differ by the
    // host's x.
    const float x0 = hostObject()->position().x + needle->localPosition().x;
    EXPECT_NEAR(scene->pointerPos.x, x0, 1e-4f);
    const float y0 = scene->pointerPos.y;
    Seconds(1.2f);
    FinishDialog();

    float low = x0, high = x0, lowY = y0, highY = y0;
    for (int i = 0; i < 180; ++i) {
        Frame();
        low = std::min(low, needle->position().x);
        high = std::max(high, needle->position().x);
        lowY = std::min(lowY, needle->position().y);
        highY = std::max(highY, needle->position().y);
    }
    // Both ends must be reached within the 180 frames, which makes the sweep 3.2 wide in all.
    EXPECT_NEAR(high, x0 + 1.6f, 1e-3f);
    EXPECT_NEAR(low, x0 - 1.6f, 1e-3f);
    // The tremble goes only downwards, by at most 0.003 from the starting height; the 1e-5 allows
    // for rounding.
    EXPECT_GE(lowY, y0 - 0.003f - 1e-5f);
    EXPECT_LE(highY, y0 + 1e-5f);
    EXPECT_LT(lowY, highY) << "the needle trembles";
}

TEST_F(MiniGame15Test, TheFilmEffectRunsUpAndDownWithinItsRanges) {
    MiniGame15* scene = OpenAs<MiniGame15>(15);
    ASSERT_NE(scene, nullptr);
    Material& film = scene->backGround->GetComponent<SpriteRenderer>()->material();
    // The lows start above and the highs below their expected bands, so the first samples replace
    // them and an unread value could not pass.
    float effectLow = 1.0f, effectHigh = 0.0f, vignetteLow = 2.0f, vignetteHigh = 0.0f;
    // Sixty samples a tenth of a second apart cover six seconds of the effect.
    for (int i = 0; i < 60; ++i) {
        Seconds(0.1f);
        effectLow = std::min(effectLow, film.GetFloat("_EffectAmount"));
        effectHigh = std::max(effectHigh, film.GetFloat("_EffectAmount"));
        vignetteLow = std::min(vignetteLow, film.GetFloat("_VignetteAmount"));
        vignetteHigh = std::max(vignetteHigh, film.GetFloat("_VignetteAmount"));
    }
    // Each pair of bounds works both ways: the extreme must be reached, and it must not be
    // overrun. The effect thus turns between 0.66 and 0.72 at the bottom and between 0.88 and 0.94
    // at the top.
    EXPECT_GT(effectLow, 0.66f);
    EXPECT_LT(effectLow, 0.72f) << "it falls to the bottom of its run";
    EXPECT_GT(effectHigh, 0.88f);
    EXPECT_LT(effectHigh, 0.94f);
    EXPECT_GT(vignetteLow, 0.965f);
    EXPECT_LT(vignetteLow, 0.975f);
    EXPECT_GT(vignetteHigh, 0.998f);
    EXPECT_LT(vignetteHigh, 1.005f);
}

}  // namespace
}  // namespace lantern::test

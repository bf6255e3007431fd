// The caught scene: the creature's body goes behind the black one second in, the dialogs follow one
// another however long each is read, and the morning begins on map 20 with switch 160 on.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "minigames/MiniGame7.h"

namespace lantern::test {
namespace {

// Plays the caught scene from the black coming down to the morning on kMorningMap, checking
// dialogs, sounds, reports and the host backdrop on the way. The fixture builds the morning map,
// moves the player to map 15 and shows an enemy's body there, so the tests can see the scene hide
// the one and leave the other. Timed tests step through the first second by hand, while the rest
// use PlayThrough, which reads the dialogs and stops at a given condition.
const std::vector<int> kCaughtDialogs{66, 63, 64};

class MiniGame7Test : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        EnterMap(MiniGame7::kMorningMap);
        // Entered second so that the player starts away from the morning map and InTheMorning is
        // false until the scene moves them.
        map = EnterMap(15);
        events().isFirst = false;
        if (GameObject* e = Prefab::Instantiate("World/Enemy"))
            enemy = e->GetComponent<EnemyController>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use enemy
        // and its spider without checking them again.
        ASSERT_NE(enemy, nullptr) << "the enemy template";
        ASSERT_NE(enemy->spider.get(), nullptr);
        enemy->spider->SetActive(true);
    }
    bool InTheMorning() { return map->currentMapIndex == MiniGame7::kMorningMap; }
    bool HostBackdropDrawn() {
        SpriteRenderer* backdrop = hostObject()->GetComponent<SpriteRenderer>();
        return backdrop && backdrop->enabled();
    }

    SetMapData* map = nullptr;
    EnemyController* enemy = nullptr;
};

TEST_F(MiniGame7Test, TheCreatureIsHiddenBehindTheBlackAfterOneSecond) {
    AddDialogGroups(kCaughtDialogs);
    ASSERT_NE(OpenAs<MiniGame7>(7), nullptr);
    EXPECT_FALSE(HostBackdropDrawn()) << "the world stays in sight while the black comes down";
    // 0.8 s lies before the one-second change and 0.8 + 0.4 = 1.2 s after it, so the two groups of
    // checks see both sides.
    Seconds(0.8f);
    EXPECT_TRUE(enemy->spider->activeSelf());
    EXPECT_TRUE(hud->switchMapMask->gameObject()->activeSelf());
    EXPECT_GT(MaskAlpha(), 0.5f);
    EXPECT_LT(MaskAlpha(), 1.0f);
    Seconds(0.4f);
    EXPECT_FALSE(enemy->spider->activeSelf());
    // By now the HUD's mask has given way to the puzzle's own Background, and the host backdrop is
    // drawn again.
    EXPECT_FALSE(hud->switchMapMask->gameObject()->activeSelf());
    EXPECT_TRUE(HostBackdropDrawn());
    EXPECT_TRUE(Piece("Background")->activeSelf());
    EXPECT_EQ(ShownDialog(), 0) << "the phone rings only after a while in the dark";
    EXPECT_EQ(Sounds("phone_calling"), 0);
}

TEST_F(MiniGame7Test, AScenePutAwayInItsFirstSecondLeavesTheHostBackdropDrawn) {
    AddDialogGroups(kCaughtDialogs);
    ASSERT_NE(OpenAs<MiniGame7>(7), nullptr);
    ASSERT_FALSE(HostBackdropDrawn());
    // The scene is discarded before its one-second step could bring the backdrop back, so putting
    // it away has to restore it.
    host()->CloseAndDiscard();
    Frame();
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_TRUE(HostBackdropDrawn()) << "the next puzzle is shown on its backdrop";
}

class MiniGame7Reading : public MiniGame7Test, public ::testing::WithParamInterface<float> {};

TEST_P(MiniGame7Reading, EndsOnMap20WithSwitch160HoweverLongEachDialogIsRead) {
    AddDialogGroups(kCaughtDialogs);
    ASSERT_NE(OpenAs<MiniGame7>(7), nullptr);
    EXPECT_FALSE(MainPanelShown());
    // Three dialogs read for 40 s each take 120 s, which leaves 180 of the limit for the scene's
    // own steps.
    std::vector<int> shown = PlayThrough(
        GetParam(), 300.0f, [&] { return InTheMorning(); },
        [&](int group) {
            EXPECT_EQ(ShownDialog(), group);
            EXPECT_FALSE(InTheMorning());
            EXPECT_FALSE(SwitchOn(MiniGame7::kMorningSwitch));
        });
    Seconds(2.5f);

    EXPECT_EQ(shown, kCaughtDialogs);
    EXPECT_TRUE(InTheMorning());
    EXPECT_NEAR(PlayerAt().x, MiniGame7::kArrivalX, 1e-4f);
    EXPECT_NEAR(PlayerAt().y, MiniGame7::kArrivalY, 1e-4f);
    EXPECT_TRUE(SwitchOn(MiniGame7::kMorningSwitch));
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_TRUE(MainPanelShown());
    EXPECT_EQ(Sounds("phone_calling"), 1);
    EXPECT_EQ(Sounds("魔王魂11"), 1);
    // The chapter report and the achievement must each come exactly once, whatever the reading
    // speed.
    EXPECT_EQ(Reported("finish_chapter1"), 1);
    EXPECT_EQ(log.Count("完成成就：Night_Dream"), 1);
}

INSTANTIATE_TEST_SUITE_P(Readers, MiniGame7Reading, ::testing::Values(0.3f, 40.0f),
                         [](const auto& info) {
                             return info.param < 1.0f ? std::string("quick") : std::string("slow");
                         });

TEST_F(MiniGame7Test, TheVisionFillsAndFadesBeforeTheLastDialog) {
    AddDialogGroups(kCaughtDialogs);
    MiniGame7* scene = OpenAs<MiniGame7>(7);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->image.get(), nullptr);
    // Stops when dialog 64 opens. The morning is accepted as well, so a scene that skipped the
    // dialog ends the run early and fails the assertion below.
    PlayThrough(
        0.3f, 120.0f, [&] { return ShownDialog() == 64 || InTheMorning(); }, [](int) {});
    ASSERT_EQ(ShownDialog(), 64);
    // The picture appears by filling and goes by fading, so its fill stays at 1 while its alpha is
    // back to 0.
    EXPECT_FLOAT_EQ(scene->image->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(scene->image->color.a, 0.0f);
    EXPECT_EQ(Reported("finish_chapter1"), 1);
}

TEST_F(MiniGame7Test, ADialogGroupMissingFromTheContentDoesNotStopTheMorning) {
    // Group 63, the middle one, is left out; 64 must still follow 66.
    AddDialogGroups({66, 64});
    ASSERT_NE(OpenAs<MiniGame7>(7), nullptr);
    std::vector<int> shown = PlayThrough(
        0.3f, 300.0f, [&] { return InTheMorning(); }, [](int) {});
    Seconds(2.5f);
    EXPECT_EQ(shown, (std::vector<int>{66, 64}));
    EXPECT_TRUE(InTheMorning());
    EXPECT_TRUE(SwitchOn(MiniGame7::kMorningSwitch));
}

}  // namespace
}  // namespace lantern::test

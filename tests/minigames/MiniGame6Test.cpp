// The opening scene: it plays to its end on map 1 with switch 1 on however long each dialog is
// read, holds still while a dialog is open, and is not stopped by a dialog group the content lacks.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.h"
#include "audio/AudioManager.h"
#include "minigames/MiniGame6.h"

namespace lantern::test {
namespace {

// Plays the opening scene and checks what its stages leave behind: dialogs, black mask, written
// lines, sounds, music, map and switch. The fixture leaves the player on map 99, so arriving on
// kFirstMap can serve as the end condition. PlayThrough carries the scene forward, reading each
// dialog for a given time, and returns the groups shown in order. This list is both the content
// most tests load and the order they expect.
const std::vector<int> kOpeningDialogs{481, 482, 483, 484, 1, 58};

class MiniGame6Test : public SceneFixture {
protected:
    // Map 1 exists; the player stands on another map when the new game begins.
    void SetUp() override {
        SceneFixture::SetUp();
        EnterMap(MiniGame6::kFirstMap);
        // This call must come last: it puts the player on map 99, so OnFirstMap stays false until
        // the scene itself changes the map.
        map = EnterMap(99);
    }
    bool OnFirstMap() { return map->currentMapIndex == MiniGame6::kFirstMap; }

    SetMapData* map = nullptr;
};

class MiniGame6Reading : public MiniGame6Test, public ::testing::WithParamInterface<float> {};

TEST_P(MiniGame6Reading, EndsOnTheFirstMapWithItsSwitchHoweverLongEachDialogIsRead) {
    AddDialogGroups(kOpeningDialogs);
    ASSERT_NE(OpenAs<MiniGame6>(6), nullptr);
    EXPECT_FALSE(MainPanelShown()) << "the HUD's main group is hidden for the scene";

    // The second callback runs while a dialog is open, so its checks show that reading holds the
    // scene back. Six dialogs read for 40 s each take 240 s, which fits within the limit of 400.
    std::vector<int> shown = PlayThrough(
        GetParam(), 400.0f, [&] { return OnFirstMap(); },
        [&](int group) {
            EXPECT_EQ(ShownDialog(), group) << "the dialog stays until it is tapped away";
            EXPECT_FALSE(OnFirstMap()) << "the scene waits while dialog " << group << " is open";
            EXPECT_FALSE(SwitchOn(MiniGame6::kStartedSwitch));
        });
    // Playing stops as soon as the map index changes; this wait lets the rest of the arrival
    // finish before the end state is checked.
    Seconds(1.5f);

    EXPECT_EQ(shown, kOpeningDialogs);
    EXPECT_TRUE(OnFirstMap());
    EXPECT_NEAR(PlayerAt().x, MiniGame6::kArrivalX, 1e-4f);
    EXPECT_NEAR(PlayerAt().y, MiniGame6::kArrivalY, 1e-4f);
    EXPECT_TRUE(SwitchOn(MiniGame6::kStartedSwitch));
    EXPECT_EQ(Puzzle(), nullptr) << "building the map removes the scene";
    EXPECT_FALSE(HostShown());
    EXPECT_TRUE(MainPanelShown());
    EXPECT_FALSE(events().isRunEvent);
}

INSTANTIATE_TEST_SUITE_P(Readers, MiniGame6Reading, ::testing::Values(0.3f, 40.0f),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so 0.3
                             // and 40 become words.
                             return info.param < 1.0f ? std::string("quick") : std::string("slow");
                         });

TEST_F(MiniGame6Test, TheBlackAndTheWrittenLinesComeOnlyAfterTheFirstDialog) {
    AddDialogGroups(kOpeningDialogs);
    MiniGame6* scene = OpenAs<MiniGame6>(6);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->mask.get(), nullptr);
    // Waits at most 300 × 0.1 = 30 s for a dialog; the assertion after it catches a scene that
    // never showed one.
    for (int i = 0; i < 300 && ShownDialog() == 0; ++i) Seconds(0.1f);
    ASSERT_EQ(ShownDialog(), 481);
    // Leaving the dialog open this long shows that the black waits for its end and not for time
    // since the scene opened.
    Seconds(30.0f);
    EXPECT_FLOAT_EQ(scene->mask->color.a, 0.0f);
    FinishDialog();
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(scene->mask->color.a, 1.0f);
    Image* firstLine = scene->text2->GetChild(0)->GetComponent<Image>();
    ASSERT_NE(firstLine, nullptr);
    // The line is written by raising the image's fill, which is complete by 2.5 + 2.5 = 5 s after
    // the dialog ends.
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(firstLine->fillAmount, 1.0f);
}

TEST_F(MiniGame6Test, ADialogGroupMissingFromTheContentDoesNotStopTheOpening) {
    // Group 482 is left out, and the groups on either side of it must still play in order.
    AddDialogGroups({481, 483, 484, 1, 58});
    ASSERT_NE(OpenAs<MiniGame6>(6), nullptr);
    std::vector<int> shown = PlayThrough(
        0.3f, 400.0f, [&] { return OnFirstMap(); }, [](int) {});
    Seconds(1.5f);
    EXPECT_EQ(shown, (std::vector<int>{481, 483, 484, 1, 58}));
    EXPECT_TRUE(OnFirstMap());
    EXPECT_TRUE(SwitchOn(MiniGame6::kStartedSwitch));
}

TEST_F(MiniGame6Test, TheBellRingsTwiceTheHushOnceAndTheMusicPlaysUntilTheDark) {
    AddDialogGroups(kOpeningDialogs);
    ASSERT_NE(OpenAs<MiniGame6>(6), nullptr);
    std::string musicDuringDream;
    PlayThrough(
        0.3f, 400.0f, [&] { return OnFirstMap(); },
        [&](int group) {
            // The music is sampled while dialog 482 is open, because its name is already empty
            // once PlayThrough returns.
            if (group == 482) musicDuringDream = AudioManager::Instance()->CurrentBGMName();
        });
    EXPECT_EQ(musicDuringDream, "第三章1");
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "") << "the music faded out for good";
    EXPECT_EQ(Sounds("小铃铛2"), 2);
    EXPECT_EQ(Sounds("嘘"), 1);
}

}  // namespace
}  // namespace lantern::test

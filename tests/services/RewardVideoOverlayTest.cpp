// The rewarded-video overlay as the player sees it: a countdown in real time, the reward at its
// end through ADManager, nothing for closing early, and no overlay left behind.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "services/AdFixture.h"
#include "services/RewardVideoOverlay.h"

namespace lantern::test {
namespace {

// Plays videos through the real overlay, driven by simulated time and taps. Request goes through
// ADManager to the service, which shows the overlay; the end of the countdown or the close button
// reports back, and Deliver carries that report to the main thread, where the reward and the save
// happen. A test therefore advances time or taps first and calls Deliver afterwards. The helpers
// look the overlay up among the persistent objects on each call, because every video gets a new
// one and closing removes it.
class RewardVideoOverlayTest : public AdFixture {
protected:
    // The overlay on screen, or null.
    RewardVideoOverlay* Shown() const {
        GameObject* o = engine->scenes().persistent().Find("RewardVideoOverlay");
        auto* overlay = o ? o->GetComponent<RewardVideoOverlay>() : nullptr;
        // An overlay that exists but is not showing counts as absent.
        return overlay && overlay->showing() ? overlay : nullptr;
    }
    int Overlays() const {
        int n = 0;
        // Skips objects already marked for destruction, since they can still be listed among the
        // roots after the overlay has closed.
        for (auto& root : engine->scenes().persistent().roots())
            if (root->name() == "RewardVideoOverlay" && !root->IsDestroyPending()) ++n;
        return n;
    }
    // Returns a placeholder when nothing is shown, so a failed comparison prints a readable text
    // instead of dereferencing null.
    std::string Message() const { return Shown() ? Shown()->message()->text : "(no overlay)"; }
    void TapClose() {
        // A failed assertion leaves only this helper; the calling test continues with its next
        // line.
        ASSERT_NE(Shown(), nullptr);
        Tap(Shown()
                ->closeButton()
                ->gameObject()
                ->GetComponent<RectTransform>()
                ->screenRect()
                .center());
    }
    void Request() {
        ads->ShowRewardAd([this] { ++rewarded; });
    }

    int rewarded = 0;
};

TEST_F(RewardVideoOverlayTest, WatchingToTheEndRewardsOnceAndSavesOnce) {
    Request();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Message(), "广告 5");
    Seconds(2.5f);
    // The remaining time is rounded up: 5 - 2.5 leaves 2.5 and shows 3, and at 4.8 seconds the
    // last 0.2 still shows 1.
    EXPECT_EQ(Message(), "广告 3");
    Seconds(2.3f);
    Deliver();
    EXPECT_EQ(rewarded, 0) << "4.8 s of 5";
    EXPECT_EQ(Message(), "广告 1");
    // Brings the total to 5.1 seconds, just past the end of the video.
    Seconds(0.3f);
    Deliver();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(log.Count("存档0"), 1);
    EXPECT_TRUE(SlotZeroWritten());
    EXPECT_TRUE(Shown()->finished());
    EXPECT_NE(Message().find("奖励已发放"), std::string::npos) << Message();
    EXPECT_TRUE(service().playing()) << "the video stays until the player closes it";

    TapClose();
    Deliver();
    EXPECT_EQ(Overlays(), 0);
    EXPECT_FALSE(service().playing());
    // Longer than a whole video, so a countdown that survived the close would finish and reward a
    // second time.
    Seconds(6.0f);
    Deliver();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(log.Count("存档0"), 1);
}

TEST_F(RewardVideoOverlayTest, ClosingEarlyRewardsAndSavesNothing) {
    Request();
    Seconds(2.0f);
    TapClose();
    Deliver();
    EXPECT_EQ(Overlays(), 0);
    EXPECT_FALSE(service().playing());
    Seconds(6.0f);
    Deliver();
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(log.Contains("存档"));
    EXPECT_FALSE(SlotZeroWritten());
}

TEST_F(RewardVideoOverlayTest, APausedGameDoesNotStopTheCountdown) {
    // Stops scaled game time completely, so only a countdown on unscaled time can reach its end in
    // the 5.2 seconds below.
    engine->time().SetTimeScale(0.0f);
    Request();
    Seconds(5.2f);
    Deliver();
    EXPECT_EQ(rewarded, 1);
    engine->time().SetTimeScale(1.0f);
}

TEST_F(RewardVideoOverlayTest, CoversTheScreenAboveEveryCanvasWithTheCloseButtonTopRight) {
    auto* hud = GameObject::Create("Hud")->AddComponent<Canvas>();
    hud->sortingLayerName = "UI";
    hud->sortingOrder = 1000;
    Request();
    auto roots = Canvas::SortRootsInDrawOrder(true);
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back()->gameObject(), Shown()->gameObject()) << "drawn last, so on top";
    UIRect close =
        Shown()->closeButton()->gameObject()->GetComponent<RectTransform>()->screenRect();
    // The button must start in the last quarter of each axis, beyond 960 and 540. A large y means
    // the top because screen coordinates grow upwards.
    EXPECT_GT(close.x, 1280.0f * 0.75f);
    EXPECT_GT(close.y, 720.0f * 0.75f);
    EXPECT_LE(close.x + close.width, 1280.0f);
    EXPECT_LE(close.y + close.height, 720.0f);
    // A tap anywhere else lands on the overlay's backdrop, not on the game below.
    GameObject* hit = engine->pointer().Raycast({200.0f, 200.0f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->parent(), Shown()->gameObject());
}

TEST_F(RewardVideoOverlayTest, SurvivesASceneLoadAndEachVideoGetsAFreshOverlay) {
    Request();
    Seconds(1.0f);
    // One second has passed and 4.2 follow. Together they exceed five, but 4.2 alone would not, so
    // a countdown restarted by the scene load would miss the reward.
    engine->scenes().LoadSceneNow("Test");
    Seconds(4.2f);
    Deliver();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(rewarded, 1);
    TapClose();
    Deliver();

    Request();
    ASSERT_NE(Shown(), nullptr) << "the second video has an overlay of its own";
    EXPECT_EQ(Overlays(), 1);
    // Delivers before any time passes, so a finish report left over from the first video would be
    // caught here.
    Deliver();
    EXPECT_EQ(rewarded, 1) << "and is not rewarded before its countdown ends";
    Seconds(5.2f);
    Deliver();
    EXPECT_EQ(rewarded, 2);
    EXPECT_EQ(log.Count("存档0"), 2);
}

TEST_F(RewardVideoOverlayTest, DestroyedWhileShownItLeavesNeitherAPresenterNorAVideoPlaying) {
    Request();
    Seconds(1.0f);
    engine.reset();
    EXPECT_FALSE(service().playing());
    EXPECT_EQ(rewarded, 0);
    // With no presenter the service counts a video as watched at once; a presenter left behind
    // would be called on a destroyed overlay instead.
    UseFixture("tables");
    // The callback from the request made before the engine was destroyed is still waiting, and it
    // is what raises the count to 1 below.
    service().Load(ADManager::rewardID, {});
    service().Show(ADManager::rewardID);
    Deliver();
    EXPECT_EQ(rewarded, 1);
}

}  // namespace
}  // namespace lantern::test

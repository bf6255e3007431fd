// Rewarded videos: the reward goes to the latest requester once, on the main thread, and is saved
// at once; closing early, playback failures and missing videos unlock nothing and save nothing.
#include <gtest/gtest.h>

#include "services/AdFixture.h"

namespace lantern::test {
namespace {

// A video overlay that stays open until the test ends or closes it.
class HeldVideo : public RewardedVideoService::Presenter {
public:
    // Only records the call and never reports back, so the video stays open and the test decides
    // by hand when OnVideoFinished or OnVideoClosed arrives.
    void ShowVideo(float seconds) override {
        ++shown;
        lastSeconds = seconds;
    }
    int shown = 0;
    float lastSeconds = 0.0f;
};

// AdFixture has already configured ADManager, pointed the notice at a counter and cleared the log,
// so the log counts below start from zero in each test.
class ADManagerTest : public AdFixture {};

TEST_F(ADManagerTest, InitTakesTheBuildSettingsAndLoadsAVideo) {
    const BuildSettings& build = BuildSettings::Current();
    // Stops the test on an empty identifier, because two empty strings would compare equal below
    // and prove nothing.
    ASSERT_FALSE(build.adAppID.empty());
    EXPECT_EQ(ADManager::appID, build.adAppID);
    EXPECT_EQ(ADManager::appKey, build.adAppKey);
    EXPECT_EQ(ADManager::rewardID, build.adRewardID);
    EXPECT_TRUE(service().initialized());
    EXPECT_TRUE(service().IsReady(ADManager::rewardID));
}

TEST_F(ADManagerTest, ARewardRunsTheActionOnceOnTheMainThreadAndSavesOnce) {
    HeldVideo overlay;
    service().SetPresenter(&overlay);
    int rewarded = 0;
    ads->ShowRewardAd([&] { ++rewarded; });
    service().OnVideoFinished();
    // Flush without Frame lets the service's thread finish its report while the main thread has
    // not yet run, which is the only moment the pending reward can be observed.
    service().Flush();
    EXPECT_EQ(rewarded, 0) << "the reward waits for the main thread";
    Frame();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(log.Count("存档0"), 1);
    EXPECT_TRUE(SlotZeroWritten());
    EXPECT_EQ(prefs.GetInt("SaveGame"), 1);
    EXPECT_EQ(notices, 0);
    // A second finish and a late close follow the reward. Two deliveries give a stray callback
    // time to surface, yet both counts must stay at 1.
    service().OnVideoFinished();
    service().OnVideoClosed();
    Deliver();
    Deliver();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(log.Count("存档0"), 1);
    EXPECT_TRUE(service().IsReady(ADManager::rewardID)) << "the next video is loaded";
}

TEST_F(ADManagerTest, OnlyTheLatestRequesterIsRewarded) {
    HeldVideo overlay;
    service().SetPresenter(&overlay);
    int first = 0, second = 0;
    ads->ShowRewardAd([&] { ++first; });
    // The second request arrives while the first is still open. It replaces the callback but does
    // not start another video, hence one ShowVideo call and a reward for `second` alone.
    ads->ShowRewardAd([&] { ++second; });
    Deliver();
    EXPECT_EQ(overlay.shown, 1);
    EXPECT_FLOAT_EQ(overlay.lastSeconds, 5.0f);
    service().OnVideoFinished();
    Deliver();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log.Count("存档0"), 1);
}

TEST_F(ADManagerTest, ClosingTheVideoEarlyUnlocksAndSavesNothing) {
    HeldVideo overlay;
    service().SetPresenter(&overlay);
    int rewarded = 0;
    ads->ShowRewardAd([&] { ++rewarded; });
    Deliver();
    service().OnVideoClosed();
    Deliver();
    EXPECT_EQ(rewarded, 0);
    // The search text leaves out the slot number, so a save to another slot would be caught as
    // well.
    EXPECT_FALSE(log.Contains("存档"));
    EXPECT_FALSE(SlotZeroWritten());
}

TEST_F(ADManagerTest, PlaybackFailureFlashesTheNoticeAndRewardsNothing) {
    // SetUp already left a video loaded, so the request gets as far as playback before it fails.
    service().Configure({5.0f, RewardedVideoService::Mode::PlaybackFails});
    int rewarded = 0;
    ads->ShowRewardAd([&] { ++rewarded; });
    EXPECT_EQ(notices, 0) << "the failure is reported through the main thread";
    Deliver();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(SlotZeroWritten());
    EXPECT_TRUE(log.Contains("广告提示"));
}

TEST_F(ADManagerTest, NoVideoReadyFlashesTheNoticeAtOnceAndAsksAgain) {
    service().Configure({5.0f, RewardedVideoService::Mode::NoVideoReady});
    ads->ShowRewardAd([] {});  // uses up the ready video
    Deliver();
    // The first request may flash the notice too, so the counter restarts and covers the second
    // request only.
    notices = 0;
    int rewarded = 0;
    ads->ShowRewardAd([&] { ++rewarded; });
    EXPECT_EQ(notices, 1) << "flashed before anything reaches the main thread";
    Deliver();
    EXPECT_GE(notices, 2) << "the service's own playback failure flashes it too";
    EXPECT_EQ(rewarded, 0);
    EXPECT_TRUE(log.Contains("激励视频加载失败"));
}

TEST_F(ADManagerTest, WithoutTheHudTheNoticeIsOnlyLogged) {
    ads->SetAdNotice(nullptr);
    service().Configure({5.0f, RewardedVideoService::Mode::PlaybackFails});
    ads->ShowRewardAd([] {});
    Deliver();
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(log.Count("广告提示"), 1);
}

TEST_F(ADManagerTest, WithoutIdentifiersTheGameGoesOnWithoutVideos) {
    // SetUp has configured the manager with the shipped file, so the settings are emptied and Init
    // is run again.
    BuildSettings::SetCurrent(BuildSettings());
    ads->Init();
    EXPECT_TRUE(log.Contains("rewardID"));
    EXPECT_TRUE(log.Contains("missing application identifier or key"));
    int rewarded = 0;
    ads->ShowRewardAd([&] { ++rewarded; });
    Deliver();
    // Six seconds is longer than the five-second video, so a countdown started by mistake would
    // have ended and paid out by now.
    Seconds(6.0f);
    Deliver();
    EXPECT_GE(notices, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(service().playing());
    EXPECT_FALSE(SlotZeroWritten());
}

}  // namespace
}  // namespace lantern::test

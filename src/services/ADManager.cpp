// The ad service's calls and events, and the reward step.
#include "services/ADManager.h"

#include "core/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "services/BuildSettings.h"
#include "state/DataManager.h"

namespace lantern {

namespace {

// Hands `action` to the main thread; dropped (and logged) when there is no engine any more.
void OnMainThread(std::function<void()> action) {
    // The engine is looked up when the event arrives, on the service's thread; the action itself
    // runs later, when the main thread takes it from the queue.
    if (Engine* engine = Engine::Current())
        engine->mainThread().Enqueue(std::move(action));
    else
        Log::Write("激励视频：引擎已关闭，事件不再处理");
}

}  // namespace

// The identifiers are copied first because the steps below and each later LoadRewardVideo read the
// static fields, not BuildSettings. Settings made current afterwards have no effect here until
// Init runs again.
void ADManager::Init() {
    const BuildSettings& settings = BuildSettings::Current();
    appID = settings.adAppID;
    appKey = settings.adAppKey;
    rewardID = settings.adRewardID;

    // An empty rewardID does not stop the setup: the service is still configured and listened to,
    // but the load at the end returns at once.
    if (rewardID.empty()) Log::Write("激励视频：未配置 rewardID，不会加载视频");

    RewardedVideoService& service = RewardedVideoService::Get();
    service.SetDebugLog(false);
    service.Configure({settings.videoSeconds, settings.videoMode});
    service.Initialize(appID, appKey);
    InstallOverlay();
    if (!listening_) {
        listening_ = true;
        service.SetListener(
            [this](RewardedVideoService::Event event, const std::string& placement,
                   const std::string& message) { OnVideoEvent(event, placement, message); });
    }
    // Comes last, so the listener is already attached when the result of this load is reported.
    LoadRewardVideo();
}

void ADManager::LoadRewardVideo() {
    if (rewardID.empty()) return;
    RewardedVideoService::Get().Load(
        rewardID, {{"UserId", "test_user_id"}, {"UserExtraData", "test_user_extra_data"}});
}

void ADManager::ShowRewardAd(CallBack callBack) {
    // Stored before Show, so a Reward event for this video finds the action of this request.
    rewardCallBack = std::move(callBack);
    RewardedVideoService& service = RewardedVideoService::Get();
    if (!service.IsReady(rewardID)) {
        FlashNotice();
        LoadRewardVideo();
    }
    InstallOverlay();
    service.Show(rewardID);
    LoadRewardVideo();
}

// Only Reward leads to GrantReward; PlaybackEnded and Closed just log. A video closed early
// therefore leaves rewardCallBack stored until a later request replaces it.
void ADManager::OnVideoEvent(RewardedVideoService::Event event, const std::string& placement,
                             const std::string& message) {
    using Event = RewardedVideoService::Event;
    switch (event) {
        case Event::Loaded:
            Log::Line("激励视频加载完成：", placement);
            break;
        case Event::LoadFailed:
            Log::Line("激励视频加载失败：", placement, " ", message);
            break;
        case Event::PlaybackStarted:
            Log::Line("激励视频开始播放：", placement);
            break;
        case Event::PlaybackEnded:
            Log::Line("激励视频播放结束：", placement);
            break;
        case Event::PlaybackFailed:
            Log::Line("激励视频播放失败：", placement, " ", message);
            OnMainThread([this] { FlashNotice(); });
            break;
        case Event::Clicked:
            Log::Line("激励视频被点击：", placement);
            break;
        case Event::Reward:
            Log::Line("激励视频发放奖励：", placement);
            OnMainThread([this] { GrantReward(); });
            break;
        case Event::Closed:
            Log::Line("激励视频已关闭：", placement);
            break;
    }
}

void ADManager::InstallOverlay() {
    // closed() is asked as well as the Ref because a closed overlay still exists until the end of
    // its frame.
    if (!overlay_ || overlay_->closed()) overlay_ = RewardVideoOverlay::Install();
}

void ADManager::FlashNotice() {
    Log::Write("广告提示：暂时没有可播放的广告");
    if (adNotice_) adNotice_();
}

void ADManager::GrantReward() {
    if (!rewardCallBack) return;
    // Taken out first, so one request is rewarded once and a new request made by the action
    // itself is kept.
    CallBack reward = std::move(rewardCallBack);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; the check
    // at the top relies on that.
    rewardCallBack = nullptr;
    reward();
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr || !gm->dataManager) {
        Log::Write("激励视频：没有游戏管理器，奖励未存档");
        return;
    }
    // Saving follows the action, so what the reward changed can go into the save.
    gm->dataManager->SaveGame(0);
}

// The game manager starts the ad service when it is created.
[[maybe_unused]] const bool kADManagerStep = [] {
    // Initialising the constant only registers the step; Init runs when the game manager performs
    // it.
    GameManager::AddStep(GameManagerStep::StartAds,
                         [](GameManager&) { ADManager::Instance()->Init(); });
    return true;
}();

}  // namespace lantern

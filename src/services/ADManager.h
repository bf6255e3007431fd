// The one gateway to the rewarded-video ad service: starts it, keeps a video loaded, shows one on
// request and hands the reward to the latest requester. The service reports on a thread of its
// own; everything that touches the game (the reward, the HUD's notice) is queued to the main
// thread. Videos play on a RewardVideoOverlay, which ADManager installs as the service's presenter.
//
//     ADManager::Instance()->ShowRewardAd([] { /* unlock the feature */ });
#pragma once

#include <functional>
#include <string>

#include "core/Singeton.h"
#include "platform/scene/Ref.h"
#include "platform/services/RewardedVideoService.h"
#include "services/RewardVideoOverlay.h"

namespace lantern {

class ADManager : public Singeton<ADManager> {
public:
    using CallBack = std::function<void()>;

    // Identifiers at the ad service, settings of the build (services/BuildSettings.h), taken
    // when Init runs.
    inline static std::string appID;
    inline static std::string appKey;
    inline static std::string rewardID;

    // The reward action of the latest request; cleared when it has been handed its reward.
    CallBack rewardCallBack;

    // Turns the service's debug log off, configures and initialises it, installs the video
    // overlay, attaches the event handlers (once for the whole run) and loads a video. Missing
    // identifiers are logged; the game then goes on without videos.
    void Init();
    // Requests a rewarded video for rewardID with the test user's extras (nothing without one).
    void LoadRewardVideo();
    // Stores `callBack` (replacing an earlier one); with no video ready flashes the notice and
    // loads one; asks the service to show the video; then loads the next one.
    void ShowRewardAd(CallBack callBack);

    // The HUD's ad notice (UIManager.AdDisplayFailTips), set by the HUD; until then a notice is
    // only logged. Runs on the main thread.
    void SetAdNotice(std::function<void()> notice) { adNotice_ = std::move(notice); }

private:
    friend class Singeton<ADManager>;
    ADManager() = default;

    // On the service's thread.
    void OnVideoEvent(RewardedVideoService::Event event, const std::string& placement,
                      const std::string& message);
    // On the main thread.
    void FlashNotice();
    void GrantReward();
    // A closed overlay is gone, so each video after the first gets a fresh one.
    void InstallOverlay();

    std::function<void()> adNotice_;
    Ref<RewardVideoOverlay> overlay_;
    bool listening_ = false;
};

}  // namespace lantern

// A game manager over the small content fixture with the shipped build settings, so ADManager is
// configured and its overlay installed; helpers to let the ad service's thread report.
#pragma once

#include <filesystem>

#include "content/ContentFixture.h"
#include "core/GameManager.h"
#include "platform/services/RewardedVideoService.h"
#include "services/ADManager.h"
#include "services/BuildSettings.h"
#include "state/DataManager.h"

namespace lantern::test {

class AdFixture : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        UseFixture("tables");
        BuildSettings::Load(LANTERN_SOURCE_DIR "/assets");
        GameObject::Create("GameManager")->AddComponent<GameManager>();
        ads = ADManager::Instance();
        ads->SetAdNotice([this] { ++notices; });
        Deliver();
        log.Clear();
    }
    void TearDown() override {
        service().OnVideoClosed();
        service().SetPresenter(nullptr);
        service().Configure({});
        Deliver();
        ads->SetAdNotice(nullptr);
        ads->rewardCallBack = nullptr;
        BuildSettings::SetCurrent(BuildSettings());
        ContentFixture::TearDown();
    }
    static RewardedVideoService& service() { return RewardedVideoService::Get(); }
    // Lets the service's thread report everything, then runs a frame so the main thread sees it.
    void Deliver() {
        service().Flush();
        Frame();
    }
    bool SlotZeroWritten() const {
        return std::filesystem::exists(DataManager::SlotPath("GameData", 0));
    }

    ADManager* ads = nullptr;
    int notices = 0;
};

}  // namespace lantern::test

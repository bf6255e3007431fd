// A game manager (with its event engine and the ad service configured) over an assets folder of
// the game's own templates and HUD art, without the puzzles: tests fill the content lists they
// need themselves and add small puzzle templates of their own.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "content/ContentFixture.h"
#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/UIManager.h"
#include "platform/res/Prefab.h"
#include "platform/services/RewardedVideoService.h"
#include "platform/ui/Graphic.h"
#include "services/ADManager.h"
#include "services/BuildSettings.h"

namespace lantern::test {

class HudFixture : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        namespace fs = std::filesystem;
        assets = NewTemporaryDir("lantern-hud-");
        const fs::path source = fs::path(LANTERN_SOURCE_DIR) / "assets";
        fs::create_directories(fs::path(assets) / "Prefabs");
        fs::create_directories(fs::path(assets) / "SpriteAtlas");
        for (const auto& entry : fs::directory_iterator(source / "Prefabs"))
            if (entry.path().filename() != "MiniGame")
                fs::copy(entry.path(), fs::path(assets) / "Prefabs" / entry.path().filename(),
                         fs::copy_options::recursive);
        fs::copy(source / "SpriteAtlas" / "UI", fs::path(assets) / "SpriteAtlas" / "UI",
                 fs::copy_options::recursive);
        UseAssets(assets);
        BuildSettings::Load(LANTERN_SOURCE_DIR "/assets");
        GameObject* core = Prefab::Instantiate("Prefabs/Core/GameManager");
        gm = core->GetComponent<GameManager>();
        // The tests give the content they need; the shipped tables are not read.
        gm->StopAllCoroutines();
        ResManager& res = *gm->resManager;
        res = ResManager();
        events = gm->eventManager.get();
        service().Flush();
        Frame();
        log.Clear();
    }
    void TearDown() override {
        service().OnVideoClosed();
        service().SetPresenter(nullptr);
        service().Configure({});
        service().Flush();
        Frame();
        ADManager::Instance()->SetAdNotice(nullptr);
        ADManager::Instance()->rewardCallBack = nullptr;
        BuildSettings::SetCurrent(BuildSettings());
        UIManager::debugControls = false;
        ContentFixture::TearDown();
    }

    static RewardedVideoService& service() { return RewardedVideoService::Get(); }
    // Plays the video asked for to its end and lets the reward reach the main thread.
    void WatchVideo() {
        service().Flush();
        Frame();
        service().OnVideoFinished();
        service().Flush();
        Frame();
        service().OnVideoClosed();
        service().Flush();
        Frame();
    }

    UIManager* MakeHud() {
        GameObject* root = Prefab::Instantiate("Prefabs/UI/HUD");
        return root ? root->GetComponent<UIManager>() : nullptr;
    }

    // A template of the test's own at assets/Prefabs/<path>.json.
    void WriteTemplate(const std::string& path, const std::string& json) {
        std::filesystem::path file = std::filesystem::path(assets) / "Prefabs" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::trunc) << json;
    }

    // How many analytics events of that name were sent in this test.
    int AnalyticsEvents(const std::string& name) const {
        std::ifstream in(dataDir + "/analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find("\"name\":\"" + name + "\"") != std::string::npos) ++n;
        return n;
    }

    // The opacity of a notice's own picture or text.
    static float NoticeAlpha(UIManager* hud, int child) {
        return hud->infoTipsPanel->GetChild(child)->GetComponent<Graphic>()->color.a;
    }

    std::string assets;
    GameManager* gm = nullptr;
    EventManager* events = nullptr;
};

}  // namespace lantern::test

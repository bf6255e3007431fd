// The end-of-chapter panel: what preparing it saves, going on after a rewarded video (each
// chapter's start), a video closed early, and the way back to the start menu, after which the
// resumed game shows the panel again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "events/EventFixture.h"
#include "panels/DialogPanel.h"
#include "panels/UIManager.h"
#include "platform/res/Prefab.h"
#include "platform/services/RewardedVideoService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/NextChapterPanel.h"
#include "services/ADManager.h"
#include "services/BuildSettings.h"
#include "support/StoppedSave.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern::test {
namespace {

// A video overlay that stays open until the test finishes or closes the video.
class HeldVideo : public RewardedVideoService::Presenter {
public:
    void ShowVideo(float) override { ++shown; }
    int shown = 0;
};

class NextChapterPanelTest : public EventFixture {
protected:
    void SetUp() override {
        // The ad service needs the build's identifiers before the game manager starts it.
        BuildSettings::Load(LANTERN_SOURCE_DIR "/assets");
        EventFixture::SetUp();
        service().SetPresenter(&video);
        AddCamera();
        ASSERT_NE(Prefab::Instantiate("World/Map"), nullptr);
        ASSERT_NE(Prefab::Instantiate("World/Player"), nullptr);
        builder = SetMapData::Instance();
        player = PlayerController::Instance();
        ASSERT_NE(builder, nullptr);
        ASSERT_NE(player, nullptr);
        for (int index : {20, 30, 50, 60, 90}) {
            MapData m;
            m.index = index;
            m.playerScale = {1.0f, 1.0f};
            Add(m);
        }
        // A HUD with the map-change mask and the main panel.
        GameObject* hudObject = GameObject::Create("HUD");
        hudObject->AddComponent<Canvas>();
        GameObject* maskObject = GameObject::Create("SwitchMapMask", hudObject);
        mask = maskObject->AddComponent<Image>();
        mask->color = Color(0, 0, 0, 0);
        maskObject->SetActive(false);
        GameObject* mainPanel = GameObject::Create("MainPanel", hudObject);
        hud = hudObject->AddComponent<UIManager>();
        hud->switchMapMask = Ref<Image>(mask);
        hud->mainPanel = Ref<GameObject>(mainPanel);
        Frame();
        // The game stands on map 50 when the chapter ends.
        events->SwitchMap({{50, {1.0f, 0.0f}}});
        ASSERT_TRUE(RunUntil([this] { return !events->isRunEvent; }, 3.0f));
        Seconds(1.5f);
        log.Clear();
        Deliver();
    }
    void TearDown() override {
        service().OnVideoClosed();
        service().SetPresenter(nullptr);
        service().Configure({});
        service().Flush();
        ADManager::Instance()->rewardCallBack = nullptr;
        BuildSettings::SetCurrent(BuildSettings());
        EventFixture::TearDown();
    }

    static RewardedVideoService& service() { return RewardedVideoService::Get(); }
    void Deliver() {
        service().Flush();
        Frame();
    }
    NextChapterPanel* Panel() const {
        for (const auto& child : hud->gameObject()->children())
            if (auto* panel = child->GetComponent<NextChapterPanel>();
                panel && !child->IsDestroyPending())
                return panel;
        return nullptr;
    }
    // The game scene's camera, HUD, map and player made again, as a resumed game opens it.
    void ReopenGameScene() {
        AddCamera();
        GameObject* hudObject = GameObject::Create("HUD");
        hudObject->AddComponent<Canvas>();
        hud = hudObject->AddComponent<UIManager>();
        ASSERT_NE(Prefab::Instantiate("World/Map"), nullptr);
        ASSERT_NE(Prefab::Instantiate("World/Player"), nullptr);
    }
    void Click(const Ref<Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->gameObject()->activeInHierarchy());
        button->Press();
    }
    bool Sent(const std::string& name) const {
        std::ifstream in(dataDir + "/analytics.jsonl");
        std::string all(std::istreambuf_iterator<char>(in), {});
        return all.find("\"name\":\"" + name + "\"") != std::string::npos;
    }
    bool SlotZeroWritten() const {
        return std::filesystem::exists(DataManager::SlotPath("GameData", 0));
    }
    // Shows the panel for `index` and asks for the video.
    NextChapterPanel* EndChapterAndAskForTheVideo(int index) {
        gm->ShowNextChapterPanel(index);
        Frame();
        NextChapterPanel* panel = Panel();
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        Click(panel->nextChapterBtn);
        Deliver();
        EXPECT_EQ(video.shown, 1);
        return panel;
    }

    HeldVideo video;
    SetMapData* builder = nullptr;
    PlayerController* player = nullptr;
    UIManager* hud = nullptr;
    Image* mask = nullptr;
};

TEST_F(NextChapterPanelTest, PreparingThePanelRecordsTheChapterAndSavesSlotZero) {
    gm->ShowNextChapterPanel(4);
    EXPECT_EQ(prefs.GetInt("Charter"), 4);
    EXPECT_TRUE(SlotZeroWritten());
    EXPECT_TRUE(Logged("存档0"));
    EXPECT_EQ(prefs.GetInt("SaveGame"), 1);
    Frame();
    ASSERT_NE(Panel(), nullptr) << "made under the HUD's root";
    EXPECT_TRUE(Panel()->gameObject()->activeInHierarchy());
}

struct Chapter {
    int index;
    int map;  // 50: no map change
    glm::vec2 position;
};
void PrintTo(const Chapter& c, std::ostream* os) {
    *os << "chapter " << c.index;
}

class NextChapterRewardTest : public NextChapterPanelTest,
                              public ::testing::WithParamInterface<Chapter> {};

TEST_P(NextChapterRewardTest, TheRewardStartsTheChapterAndClearsThePendingEntry) {
    const Chapter& c = GetParam();
    EndChapterAndAskForTheVideo(c.index);
    EXPECT_EQ(prefs.GetInt("Charter"), c.index) << "nothing happens before the reward";
    ASSERT_NE(Panel(), nullptr);

    service().OnVideoFinished();
    Deliver();
    // The reward's own save is made before the map change: the change stays pending until the
    // save on the chapter's first map, so a stop in between resumes at the panel.
    EXPECT_EQ(prefs.GetInt("Charter"), c.map == 50 ? 0 : c.index);
    EXPECT_EQ(Panel(), nullptr) << "the panel is gone";
    EXPECT_TRUE(Sent("showAds_charter"));
    EXPECT_FLOAT_EQ(mask->color.a, 1.0f);
    ASSERT_TRUE(RunUntil([this] { return !events->isRunEvent; }, 3.0f));
    EXPECT_EQ(builder->currentMapIndex, c.map);
    if (c.map != 50) {
        EXPECT_NEAR(player->gameObject()->position().x, c.position.x, 1e-4f);
        EXPECT_NEAR(player->gameObject()->position().y, c.position.y, 1e-4f);
    }
    ASSERT_TRUE(RunUntil([this] { return prefs.GetInt("Charter") == 0; }, 3.0f))
        << "cleared by the save on the new map";
    DataManager reader;
    ASSERT_EQ(reader.LoadData(reader.gameData, 0), DataManager::SlotRead::Loaded);
    EXPECT_EQ(reader.gameData.currentMapIndex, c.map);
}

INSTANTIATE_TEST_SUITE_P(Chapters, NextChapterRewardTest,
                         ::testing::Values(Chapter{2, 30, {-19.0f, -1.1f}},
                                           Chapter{3, 60, {9.7f, 0.08f}},
                                           Chapter{4, 90, {9.7f, 0.08f}}, Chapter{5, 50, {}}));

constexpr int kEndOfChapter = 777;

TEST_F(NextChapterPanelTest, AStopAtAnyStepOfTheChapterEndResumesAtThePanelOrInTheNewChapter) {
    StoppedSave saves(dataDir, &prefs);
    ASSERT_TRUE(data().SaveGame(0));
    saves.Snapshot();
    // The chapter's end from its save to the save on chapter 3's first map.
    auto path = [this] {
        data().SetSwitch(kEndOfChapter, true);  // the last puzzle of the chapter solved
        gm->ShowNextChapterPanel(3);
        Frame();
        Click(Panel()->nextChapterBtn);
        Deliver();
        service().OnVideoFinished();
        Deliver();
        service().OnVideoClosed();
        Deliver();
        RunUntil([this] { return builder->currentMapIndex == 60 && !events->isRunEvent; }, 3.0f);
        Seconds(1.5f);
    };
    // Back on the last map of chapter 2 with no panel, as the next run begins.
    auto back = [this] {
        data()._switchList.Clear();
        if (NextChapterPanel* panel = Panel()) GameObject::Destroy(panel->gameObject());
        events->SwitchMap({{50, {1.0f, 0.0f}}});
        RunUntil([this] { return !events->isRunEvent; }, 3.0f);
        Seconds(1.5f);
        Deliver();
    };
    const int steps = saves.Count(path);
    ASSERT_GE(steps, 18) << "the panel's save, the reward's save and the save on the new map";
    back();
    for (int stop = 0; stop <= steps; ++stop) {
        saves.Reset();
        const std::string step = saves.StopAt(stop, path);
        if (stop < steps) {
            ASSERT_FALSE(step.empty()) << "each run takes the same steps";
        }
        SCOPED_TRACE("stopped before step " + std::to_string(stop) + " (" + step + ")");
        const SaveAudit r = saves.ReadBack();
        EXPECT_EQ(r.faults, std::vector<std::string>{});
        ASSERT_TRUE(r.slotZero);
        if (r.charter == 0) {
            // Either the save from before the chapter's end, or the one on the new chapter's map.
            const bool ended =
                std::find(r.slotZero->switchIntList.begin(), r.slotZero->switchIntList.end(),
                          kEndOfChapter) != r.slotZero->switchIntList.end();
            if (ended) {
                EXPECT_EQ(r.slotZero->currentMapIndex, 60) << "the change is not over";
            }
        } else {
            EXPECT_EQ(r.charter, 3) << "the panel comes back";
        }
        back();
    }
}

TEST_F(NextChapterPanelTest, ChapterOneOpensWithItsConversationAndThenTheVillage) {
    AddPanelDialog(64);
    hud->mainPanel->SetActive(false);
    NextChapterPanel::LoadNextChapter(1);
    Frame();
    ASSERT_EQ(DialogPanel::LiveCount(), 1);
    EXPECT_FALSE(data().GetSwitch(160)) << "nothing before the conversation ends";
    for (int i = 0; i < 20 && DialogPanel::LiveCount() > 0; ++i) {
        Seconds(0.5f);
        PressKey(Key::Space);
    }
    ASSERT_EQ(DialogPanel::LiveCount(), 0);
    ASSERT_TRUE(RunUntil([this] { return builder->currentMapIndex == 20; }, 3.0f));
    EXPECT_TRUE(data().GetSwitch(160));
    EXPECT_TRUE(hud->mainPanel->activeSelf());
}

TEST_F(NextChapterPanelTest, AVideoClosedEarlyLeavesThePanelAndTheChapterPending) {
    EndChapterAndAskForTheVideo(3);
    service().OnVideoClosed();
    Deliver();
    Seconds(2.5f);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(prefs.GetInt("Charter"), 3);
    EXPECT_EQ(builder->currentMapIndex, 50);
    EXPECT_LT(mask->color.a, 1.0f);
    EXPECT_FALSE(Sent("showAds_charter"));
}

TEST_F(NextChapterPanelTest, ReturningKeepsTheChapterAndTheResumedGameShowsThePanelAgain) {
    engine->scenes().RegisterBuilder("StartScene", [](Scene&) {});
    gm->ShowNextChapterPanel(2);
    Frame();
    ASSERT_NE(Panel(), nullptr);
    events->isFirst = false;
    Click(Panel()->returnBtn);
    Frame();
    EXPECT_EQ(engine->scenes().active().name(), "StartScene");
    EXPECT_TRUE(events->isFirst) << "the next map change is the first of the resumed game";
    EXPECT_EQ(prefs.GetInt("Charter"), 2);

    // The game scene opens again with slot 0 to resume.
    log.Clear();
    ReopenGameScene();
    Frame(2);
    EXPECT_TRUE(Logged("下一章"));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(prefs.GetInt("Charter"), 2);
    EXPECT_FALSE(Logged("存档0")) << "showing it again saves nothing";
}

// Resumed at a pending chapter panel, the map change that restores the game shows the HUD's main
// group again; the panel keeps it hidden, so neither the use button nor its key acts behind it.
TEST_F(NextChapterPanelTest, BehindAResumedPanelTheUseButtonStaysHidden) {
    engine->scenes().RegisterBuilder("StartScene", [](Scene&) {});
    gm->ShowNextChapterPanel(2);
    Frame();
    Click(Panel()->returnBtn);
    Frame();
    ReopenGameScene();
    GameObject* mainPanel = GameObject::Create("MainPanel", hud->gameObject());
    GameObject* useObject = GameObject::Create("EventBtn", mainPanel);
    Button* use = useObject->AddComponent<Button>();
    int uses = 0;
    use->onClick.SetListener([&uses] { ++uses; });
    hud->mainPanel = Ref<GameObject>(mainPanel);
    hud->eventBtn2 = Ref<Button>(use);
    Frame(2);
    ASSERT_NE(Panel(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return !events->isRunEvent; }, 5.0f)) << "the save restored";
    Seconds(1.0f);
    EXPECT_FALSE(mainPanel->activeSelf());
    PressKey(Key::E);
    EXPECT_EQ(uses, 0);
    // Gone, the panel leaves the main group to the game.
    GameObject::Destroy(Panel()->gameObject());
    Frame();
    mainPanel->SetActive(true);
    Frame();
    EXPECT_TRUE(mainPanel->activeSelf());
}

TEST_F(NextChapterPanelTest, ResumingOnTheNextChaptersFirstMapEndsAChangeLeftPending) {
    // The save on chapter 2's first map reached the disk and the clearing of the pending chapter
    // did not (the game stopped between the two writes): the change is over.
    engine->scenes().RegisterBuilder("StartScene", [](Scene&) {});
    events->SwitchMap({{30, {-19.0f, -1.1f}}});
    ASSERT_TRUE(
        RunUntil([this] { return builder->currentMapIndex == 30 && !events->isRunEvent; }, 3.0f));
    ASSERT_TRUE(data().SaveGame(0));
    prefs.SetInt("Charter", 2);
    engine->scenes().LoadScene("StartScene");
    Frame();

    log.Clear();
    ReopenGameScene();
    Frame(2);
    EXPECT_EQ(Panel(), nullptr) << "the panel does not come back over chapter 2";
    EXPECT_EQ(prefs.GetInt("Charter"), 0);
    EXPECT_TRUE(Logged("第2章已经开始，章节面板不再显示"));
}

}  // namespace
}  // namespace lantern::test

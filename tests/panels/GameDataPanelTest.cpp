// The save-slot panel: captions from the key-value store, saving into a slot (and slot 0), a
// failed write that leaves the slot as it was, clearing, loading, the empty slot that starts a
// new game with the opening scene, and the question before a load drops progress not yet saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "HudFixture.h"
#include "minigames/MiniGamePanel.h"
#include "panels/GameDataPanel.h"
#include "panels/ItemPanel.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Text.h"
#include "scenes/SettingPanel.h"
#include "support/LeaseHolder.h"
#include "support/StoppedSave.h"

namespace lantern::test {
namespace {

namespace fs = std::filesystem;

// Open must run before any helper that reads slots, because hud, menu and slots are null until
// then. The panel shows one of three views: the slot list, the chosen slot's actions, or the
// question before a load.
class GameDataPanelTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The title button goes to the first entry of this list, so Logo stands before Test. Its
        // empty builder lets the scene load with no content.
        engine->scenes().SetBuildList({"Logo", "Test"});
        engine->scenes().RegisterBuilder("Logo", [](Scene&) {});
    }
    void TearDown() override {
        // Keyboard mode is static state that outlives the fixture; left on, it would carry over
        // into later tests.
        FocusScope::SetKeyboardMode(false);
        HudFixture::TearDown();
    }
    // Opens the pause menu and its save slots.
    void Open() {
        hud = MakeHud();
        Frame();
        hud->OpenSettingPanel();
        Frame();
        menu = hud->settingPanel->GetComponent<SettingPanel>();
        menu->dataBtn->Press();
        Frame();
        slots = menu->gameDataPanel.get();
    }
    // Slots count from 1 but children from 0, so slot 2 is child 1. The caption is the text on the
    // slot button's first child.
    std::string Caption(int n) const {
        return slots->dataPanel->GetChild(n - 1)->GetChild(0)->GetComponent<Text>()->text;
    }
    Button* Slot(int n) const { return slots->dataPanel->GetChild(n - 1)->GetComponent<Button>(); }
    // Child 0 saves into the chosen slot, child 1 loads it and child 2 clears it.
    Button* Action(int k) const { return slots->selectPanel->GetChild(k)->GetComponent<Button>(); }
    bool ListShown() const { return slots->dataPanel->activeInHierarchy(); }
    bool ChooserShown() const { return slots->selectPanel->activeInHierarchy(); }
    bool AskShown() const { return slots->confirmPanel->activeInHierarchy(); }
    // Child 1 goes ahead with the load and child 2 goes back to the slot's actions.
    Button* Answer(int k) const { return slots->confirmPanel->GetChild(k)->GetComponent<Button>(); }
    // Looks at the disk alone, so a test can compare the file with what the store says about the
    // slot. Slot 0 is the automatic save.
    static bool FileOf(int n) { return fs::exists(DataManager::SlotPath("GameData", n)); }
    KeyValueStore& store() { return KeyValueStore::Get(); }

    UIManager* hud = nullptr;
    SettingPanel* menu = nullptr;
    GameDataPanel* slots = nullptr;
};

TEST_F(GameDataPanelTest, CaptionsFollowTheSlotKeys) {
    store().SetInt("SaveGame2", 1);
    store().SetString("SaveGameTime2", "2024/5/3 14:05:09");
    // Slot 3 has a time but a flag of 0: the flag decides the caption, and a leftover time must
    // not make the slot look used.
    store().SetInt("SaveGame3", 0);
    store().SetString("SaveGameTime3", "2024/1/1 00:00:00");
    Open();
    EXPECT_EQ(Caption(1), "空") << "never saved";
    EXPECT_EQ(Caption(2), "存档2\n2024/5/3 14:05:09");
    EXPECT_EQ(Caption(3), "空") << "cleared: the time no longer shows";
    EXPECT_TRUE(ListShown());
    EXPECT_FALSE(ChooserShown());
}

TEST_F(GameDataPanelTest, SavingIntoASlotAlsoWritesTheAutomaticSave) {
    Open();
    Slot(2)->Press();
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(ChooserShown());
    Action(0)->Press();
    EXPECT_TRUE(FileOf(2));
    EXPECT_TRUE(FileOf(0));
    EXPECT_FALSE(FileOf(1));
    // The key without a number is the flag of slot 0, the one with 2 that of the chosen slot. Both
    // are raised by the single press.
    EXPECT_EQ(store().GetInt("SaveGame"), 1);
    EXPECT_EQ(store().GetInt("SaveGame2"), 1);
    // The time comes from the clock, so the test reads it back from the store and builds the
    // expected caption from it.
    const std::string time = store().GetString("SaveGameTime2");
    EXPECT_FALSE(time.empty());
    EXPECT_EQ(Caption(2), "存档2\n" + time);
    EXPECT_TRUE(ListShown());
    EXPECT_FALSE(ChooserShown());
}

TEST_F(GameDataPanelTest, AStopAtAnyStepOfASlotsFirstSaveLeavesItOfferedWithItsTimeOrAsItWas) {
    StoppedSave saves(dataDir, &prefs);
    Open();
    // Taken with the panel open and nothing saved yet, so every stop is tried on a slot's first
    // save.
    saves.Snapshot();
    auto path = [this] {
        Slot(3)->Press();
        Action(0)->Press();
    };
    // Counting the steps first gives the range of the loop below, which runs from 0 to 24
    // inclusive, 25 runs in all. A change in how a save is written changes this count and has to
    // be reflected here.
    const int steps = saves.Count(path);
    ASSERT_EQ(steps, 24) << "slot 0 and slot 3, each a file and the store";
    for (int stop = 0; stop <= steps; ++stop) {
        saves.Reset();
        const std::string step = saves.StopAt(stop, path);
        SCOPED_TRACE("stopped before step " + std::to_string(stop) + " (" + step + ")");
        const SaveAudit r = saves.ReadBack();
        EXPECT_EQ(r.faults, std::vector<std::string>{});
        // A second store opened on the same file shows what reached the disk rather than what the
        // running store holds in memory. After the read back, flag and file must agree: 1 with a
        // file, 0 without.
        KeyValueStore disk(dataDir + "/prefs.json");
        EXPECT_EQ(disk.GetInt("SaveGame3"), FileOf(3) ? 1 : 0);
    }
}

TEST_F(GameDataPanelTest, AFailedWriteLeavesTheSlotAsItWas) {
    Open();
    // A file where the save folder should be: nothing can be written.
    fs::create_directories(dataDir);
    std::ofstream(DataManager::SaveDirectory()) << "in the way";
    Slot(1)->Press();
    Action(0)->Press();
    // Neither the flag nor the time may be written once the file has failed, or the panel would
    // offer a slot with no game behind it.
    EXPECT_EQ(store().GetInt("SaveGame1"), 0);
    EXPECT_FALSE(store().HasKey("SaveGameTime1"));
    EXPECT_EQ(Caption(1), "空");
}

TEST_F(GameDataPanelTest, ClearedSlotKeepsItsFileAndLoadingItStartsANewGame) {
    Open();
    // Switch 300 goes into the file of slot 2. Finding it off after the load below proves that the
    // load went by the cleared flag and did not read the file still on disk.
    gm->dataManager->SetSwitch(300, true);
    Slot(2)->Press();
    Action(0)->Press();
    // Saving returned the panel to the list, so the slot has to be chosen again before it can be
    // cleared.
    Slot(2)->Press();
    Action(2)->Press();
    EXPECT_EQ(Caption(2), "空");
    EXPECT_EQ(store().GetInt("SaveGame2"), 0);
    EXPECT_TRUE(FileOf(2)) << "the file stays on disk";
    EXPECT_TRUE(ListShown());

    // Dirties what a new game must reset: the bag, the item in hand, isFirst and an open puzzle.
    // No switch changes after the save, so the load below starts without a question.
    hud->itemPanel->GetItem(12);
    hud->itemPanel->currentItemIndex = 12;
    events->isFirst = false;
    hud->miniGamePanel->gameObject()->SetActive(true);
    Ref<GameObject> oldPuzzle(GameObject::Create("Old puzzle", hud->miniGamePanel->gameObject()));
    // The puzzle's object owns the lease, so the block lasts as long as the object does.
    // Discarding the puzzle must therefore also end isRunEvent.
    oldPuzzle->AddComponent<LeaseHolder>()->lease = events->Take(LeaseKind::RunEvent, "谜题9");
    Slot(2)->Press();
    Action(1)->Press();
    EXPECT_EQ(store().GetInt("SaveGame"), 0) << "nothing to resume";
    EXPECT_TRUE(events->isFirst);
    EXPECT_FALSE(gm->dataManager->GetSwitch(300)) << "the switches start afresh";
    EXPECT_TRUE(gm->dataManager->GetSwitch(1));
    EXPECT_FALSE(hud->itemPanel->HasItem(12)) << "the bag is emptied";
    EXPECT_EQ(hud->itemPanel->currentItemIndex, 0) << "and nothing stays in the hand";
    // The puzzle is checked after a frame, because its destruction is not complete at the moment
    // of the press.
    Frame();
    EXPECT_FALSE(oldPuzzle) << "the open puzzle is discarded";
    EXPECT_FALSE(events->isRunEvent) << "and its block with it";
    // The opening scene is asked for; this test's assets hold no puzzles.
    EXPECT_TRUE(log.Contains("小游戏不存在6"));
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(ChooserShown());
    EXPECT_FALSE(hud->IsSettingShown()) << "the menu closes so the new game plays";
    // The pause menu stops time, so closing it has to set the scale back to 1 or the new game
    // would stand still.
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

TEST_F(GameDataPanelTest, LoadingAUsedSlotRestoresItsGame) {
    Open();
    gm->dataManager->SetSwitch(300, true);
    Slot(3)->Press();
    Action(0)->Press();
    // The game in play now differs from the slot in both directions: 300 is on only in the file,
    // 301 only in play. A load that merely turned saved switches on would leave 301 set.
    gm->dataManager->SetSwitch(300, false);
    gm->dataManager->SetSwitch(301, true);
    Slot(3)->Press();
    Action(1)->Press();
    ASSERT_TRUE(AskShown()) << "the switches changed since the slot was written";
    EXPECT_FALSE(ChooserShown());
    EXPECT_TRUE(gm->dataManager->GetSwitch(301)) << "nothing is loaded before the answer";
    Answer(1)->Press();
    EXPECT_FALSE(AskShown());
    EXPECT_TRUE(gm->dataManager->GetSwitch(300));
    EXPECT_FALSE(gm->dataManager->GetSwitch(301));
    EXPECT_FALSE(hud->IsSettingShown());
    EXPECT_FALSE(log.Contains("小游戏不存在6")) << "no new game";
}

TEST_F(GameDataPanelTest, NothingChangedSinceTheLastSlotWrittenOrLoadedLoadsWithoutAQuestion) {
    Open();
    gm->dataManager->SetSwitch(300, true);
    Slot(3)->Press();
    Action(0)->Press();
    // Progress counts as unsaved when a switch really changes, not whenever SetSwitch is called.
    gm->dataManager->SetSwitch(300, true);  // the state it already has
    // The first round relies on the save as the point of comparison, the second on the load made
    // by the first. That load closed the menu, so each round opens it again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "after the save" : "after the load");
        hud->OpenSettingPanel();
        Frame();
        menu->dataBtn->Press();
        Frame();
        Slot(3)->Press();
        Action(1)->Press();
        EXPECT_FALSE(AskShown());
        EXPECT_FALSE(hud->IsSettingShown()) << "loaded at once";
        EXPECT_TRUE(gm->dataManager->GetSwitch(300));
    }
}

TEST_F(GameDataPanelTest, GoingBackFromTheQuestionKeepsTheGameInPlay) {
    Open();
    // Slot 3 is written first, so it is the used slot of the loop below, while slot 1 stays empty.
    Slot(3)->Press();
    Action(0)->Press();
    struct Way {
        const char* what;
        std::function<void()> answer;
    } ways[] = {
        {"its back button", [this] { Answer(2)->Press(); }},
        {"Escape", [this] { PressKey(Key::Escape); }},
        {"pad B", [this] { PressKey(Key::PadB); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Slot 3 was written without switch 301, so loading it would turn the switch off. Going
        // back saves nothing, so the progress stays unsaved and the second slot is asked about as
        // well.
        gm->dataManager->SetSwitch(301, true);
        for (int slot : {3, 1}) {  // a used slot, and an empty one that would begin a new game
            Slot(slot)->Press();
            Action(1)->Press();
            ASSERT_TRUE(AskShown());
            // Lets the newly opened question settle before it is answered; the wait is the same
            // for the button and the keys.
            Seconds(FocusScope::kSettleSeconds);
            way.answer();
            Frame();
            EXPECT_FALSE(AskShown());
            EXPECT_TRUE(ChooserShown()) << "back to the slot's actions";
            EXPECT_TRUE(hud->IsSettingShown());
            EXPECT_TRUE(gm->dataManager->GetSwitch(301)) << "nothing loaded";
            EXPECT_TRUE(gm->dataManager->HasUnsavedProgress());
            // Going back stops at the actions of the slot, so the list has to be brought back
            // before the next slot can be chosen.
            slots->ShowSlots();
        }
    }
    EXPECT_FALSE(log.Contains("小游戏不存在6")) << "no new game began";
}

TEST_F(GameDataPanelTest, TheQuestionIsAnsweredByKeys) {
    FocusScope::SetKeyboardMode(true);
    Open();
    gm->dataManager->SetSwitch(301, true);
    Slot(1)->Press();
    Action(1)->Press();
    ASSERT_TRUE(AskShown());
    Seconds(FocusScope::kSettleSeconds);
    // Focus starts on the answer that goes ahead. Down and Up then lead to the back button and
    // return, so Return presses Answer(1). Slot 1 was never saved, hence the new game.
    EXPECT_EQ(FocusScope::Top()->focused(), Answer(1));
    PressKey(Key::Down);
    EXPECT_EQ(FocusScope::Top()->focused(), Answer(2));
    PressKey(Key::Up);
    PressKey(Key::Return);
    Frame();
    EXPECT_FALSE(AskShown());
    EXPECT_FALSE(hud->IsSettingShown()) << "the empty slot began a new game";
    EXPECT_TRUE(log.Contains("小游戏不存在6"));
    EXPECT_FALSE(gm->dataManager->GetSwitch(301));
}

TEST_F(GameDataPanelTest, ASlotMarkedUsedWithoutItsFileChangesNothing) {
    // The flag says used but there is no file, so the load fails. Unlike a slot whose flag is 0,
    // this must not fall through to a new game, which would wipe the switches in play.
    store().SetInt("SaveGame1", 1);
    store().SetString("SaveGameTime1", "2024/5/3 14:05:09");
    Open();
    gm->dataManager->SetSwitch(300, true);
    Slot(1)->Press();
    Action(1)->Press();
    Answer(1)->Press();
    EXPECT_TRUE(gm->dataManager->GetSwitch(300)) << "the game in play goes on";
    EXPECT_FALSE(log.Contains("小游戏不存在6")) << "and no new game replaces it";
    EXPECT_TRUE(ListShown());
    EXPECT_TRUE(hud->IsSettingShown());
}

TEST_F(GameDataPanelTest, TitleButtonGoesToTheFirstSceneOfTheBuild) {
    Open();
    events->isFirst = false;
    // The three slots are children 0 to 2 of the list, and the title button follows them as child
    // 3.
    slots->dataPanel->GetChild(3)->GetComponent<Button>()->Press();
    EXPECT_TRUE(events->isFirst);
    Frame();
    EXPECT_EQ(engine->scenes().active().name(), "Logo");
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

TEST(GameDataPanelDateTest, DateTextIsShortDateAndLongTime) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* text;
    } cases[] = {{2024, 5, 3, 14, 5, 9, "2024/5/3 14:05:09"},
                 {1999, 12, 31, 0, 0, 0, "1999/12/31 00:00:00"}};
    for (const Case& c : cases) {
        std::tm local{};
        // std::tm counts years from 1900 and months from 0, so May 2024 is stored as 124 and 4. In
        // the text, month and day have no leading zero, while hours, minutes and seconds have two
        // digits.
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        EXPECT_EQ(DataManager::SlotDateText(local), c.text);
    }
}

}  // namespace
}  // namespace lantern::test

// Starting anywhere: reading --map, and the game scene applying the switches and going to the map
// once the new game has begun, once per run, without writing the automatic save.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "dev/DeveloperStart.h"
#include "events/EventFixture.h"
#include "minigames/MiniGamePanel.h"
#include "panels/ItemPanel.h"
#include "panels/UIManager.h"
#include "platform/res/Prefab.h"
#include "platform/ui/Canvas.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern::test {
namespace {

// Covers a developer start from its text form to its effect in a running game. Two plain tests
// feed text to the parser and check the map, position and error it leaves. The fixture's tests put
// a request in the static options and pending flag, open a small game scene, let time run, and
// read the outcome from the map, player, panels and save slot. The request, and the HUD where a
// test needs one, must be in place before the scene opens. That static state outlives a test, so
// the fixture resets it.
TEST(DeveloperStartParseTest, MapTakesANumberAndAnOptionalPosition) {
    struct Case {
        const char* text;
        int map;
        std::optional<glm::vec2> position;
    };
    // A lone "30" must leave no position even though one was set beforehand, while "-2,-1,-3.5"
    // gives map -2 at (-1, -3.5), so a minus sign is accepted in all three fields.
    for (const Case& c :
         {Case{"30", 30, std::nullopt}, Case{"60,9.7,0.08", 60, glm::vec2(9.7f, 0.08f)},
          Case{"-2,-1,-3.5", -2, glm::vec2(-1.0f, -3.5f)}}) {
        DeveloperStart::Options options;
        options.position = glm::vec2(5.0f, 5.0f);  // a position given before is replaced
        std::string error;
        ASSERT_TRUE(DeveloperStart::ParseMap(c.text, options, error)) << c.text << ": " << error;
        ASSERT_TRUE(options.map);
        EXPECT_EQ(*options.map, c.map);
        EXPECT_EQ(options.position, c.position) << c.text;
    }
}

TEST(DeveloperStartParseTest, AMalformedMapIsRefusedWithTheText) {
    // "30,1" has half a position, "3.5" is not a whole map number, "30,,2" has an empty field, and
    // "30,1,inf" has a coordinate that is not finite.
    for (const char* text : {"", "x", "30,1", "30,1,2,3", "30,a,2", "3.5", "30,,2", "30,1,inf"}) {
        DeveloperStart::Options options;
        std::string error;
        EXPECT_FALSE(DeveloperStart::ParseMap(text, options, error)) << text;
        EXPECT_EQ(error, std::string("--map needs N or N,x,y, not '") + text + "'");
        // A good leading number is not kept: "30,a,2" fails on its second field and still leaves
        // the map unset.
        EXPECT_FALSE(options.map) << text;
    }
}

class DeveloperStartTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        // Map 1 is where the new game begins and map 30 is the target of the jumps, so both need
        // data before a scene opens.
        for (int index : {1, 30}) {
            MapData m;
            m.index = index;
            m.playerScale = {1.0f, 1.0f};
            m.mapImageIndex = 1;  // a picture wide enough for the positions below
            // The entry at x = -6.5 is the one expected when no position is given; the entry at
            // 6.5 makes a wrong choice visible.
            if (index == 30) m.playerPos = {{-6.5f, -1.0f}, {6.5f, -1.0f}};
            Add(m);
        }
        DeveloperStart::options() = {};
    }
    void TearDown() override {
        DeveloperStart::options() = {};
        DeveloperStart::pending = false;
        EventFixture::TearDown();
    }
    // The parts of the game scene the options act on, as the scene file lays them out.
    void OpenGameScene() {
        AddCamera();
        // A failed ASSERT returns from this helper only, so the calling test would carry on
        // without the remaining objects.
        ASSERT_NE(Prefab::Instantiate("World/Map"), nullptr);
        ASSERT_NE(Prefab::Instantiate("World/Player"), nullptr);
        // Created last, so the map and the player already exist when the component starts its
        // work.
        GameObject::Create("DeveloperStart")->AddComponent<DeveloperStart>();
    }
    // A HUD with its main panel and the puzzle host, where a new game opens its opening scene.
    void AddHudWithPuzzleHost() {
        GameObject* hudObject = GameObject::Create("HUD");
        hudObject->AddComponent<Canvas>();
        hud = hudObject->AddComponent<UIManager>();
        hud->mainPanel = Ref<GameObject>(GameObject::Create("MainPanel", hudObject));
        GameObject* host = Prefab::Instantiate("UI/MiniGamePanel");
        ASSERT_NE(host, nullptr);
        hud->miniGamePanel = Ref<MiniGamePanel>(host->GetComponent<MiniGamePanel>());
    }
    bool SlotZeroWritten() const {
        return std::filesystem::exists(DataManager::SlotPath("GameData", 0));
    }

    UIManager* hud = nullptr;
};

TEST_F(DeveloperStartTest, SwitchesThenTheMapAfterTheNewGameBegan) {
    DeveloperStart::options().map = 30;
    DeveloperStart::options().position = glm::vec2(2.0f, -0.5f);
    DeveloperStart::options().switches = {{7, true}, {1, false}};
    DeveloperStart::pending = true;
    EXPECT_TRUE(DeveloperStart::SkipMenus());
    EXPECT_TRUE(DeveloperStart::Busy()) << "scripts wait while the start is still to come";
    OpenGameScene();
    Frame();
    EXPECT_TRUE(DeveloperStart::Busy()) << "and while it is being applied";
    // Simulated time, long enough for the new game to begin and the map change to finish; the
    // single frame before it catches the start half way.
    Seconds(3.0f);
    EXPECT_FALSE(DeveloperStart::Busy());
    EXPECT_TRUE(data().GetSwitch(7));
    EXPECT_FALSE(data().GetSwitch(1)) << "applied after the new game turned switch 1 on";
    ASSERT_NE(SetMapData::Instance(), nullptr);
    EXPECT_EQ(SetMapData::Instance()->currentMapIndex, 30);
    glm::vec3 at = PlayerController::Instance()->gameObject()->position();
    EXPECT_NEAR(at.x, 2.0f, 1e-4f);
    EXPECT_NEAR(at.y, -0.5f, 1e-4f);
    EXPECT_FALSE(SlotZeroWritten()) << "a jump by hand does not overwrite the automatic save";
    EXPECT_FALSE(DeveloperStart::SkipMenus()) << "used once per run";
}

TEST_F(DeveloperStartTest, AMapWithoutAPositionStartsWhereTheMapIsEnteredFromTheLeft) {
    DeveloperStart::options().map = 30;
    // SkipMenus is not called here: the pending flag and the component in the scene are enough to
    // carry out the jump.
    DeveloperStart::pending = true;
    OpenGameScene();
    Seconds(3.0f);
    EXPECT_EQ(SetMapData::Instance()->currentMapIndex, 30);
    EXPECT_NEAR(PlayerController::Instance()->gameObject()->position().x, -6.5f, 1e-4f);
}

TEST_F(DeveloperStartTest, APuzzleAloneOpensOverTheFirstMapOfTheNewGame) {
    DeveloperStart::options().puzzle = 8;
    DeveloperStart::pending = true;
    // The HUD comes before the game scene so that the puzzle host is there when the start looks
    // for it.
    AddHudWithPuzzleHost();
    OpenGameScene();
    Seconds(3.0f);
    EXPECT_EQ(SetMapData::Instance()->currentMapIndex, 1);
    MiniGamePanel* puzzles = MiniGamePanel::Current();
    ASSERT_NE(puzzles, nullptr);
    EXPECT_TRUE(puzzles->IsShown()) << "opened after the map was built";
    EXPECT_EQ(puzzles->miniGameIndex, 8);
}

TEST_F(DeveloperStartTest, TheOpeningSceneOfTheNewGameGivesWayToTheMap) {
    // Added before the scene opens, so that the opening finds its conversation when the new game
    // begins.
    AddPanelDialog(481);  // the opening's first conversation, which would hold the story
    DeveloperStart::options().map = 30;
    DeveloperStart::pending = true;
    AddHudWithPuzzleHost();
    OpenGameScene();
    // One frame only: the opening has to be seen on screen before the jump closes it, otherwise
    // the later checks would also pass if it had never opened.
    Frame();
    ASSERT_TRUE(hud->miniGamePanel->IsShown()) << "the new game opened its opening scene";
    Seconds(3.0f);
    EXPECT_EQ(SetMapData::Instance()->currentMapIndex, 30);
    EXPECT_FALSE(hud->miniGamePanel->IsShown());
    EXPECT_TRUE(hud->mainPanel->activeSelf()) << "the HUD the opening hid is back";
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(DeveloperStartTest, ItemsGoIntoTheBagWithItsInformationBoxShutSoThePlayerCanWalk) {
    // The item list gets an entry for both indexes before the start puts them into the bag.
    for (int index : {6, 3}) {
        ItemData item;
        item.index = index;
        item.itemName = "道具" + std::to_string(index);
        res().itemList.push_back(item);
    }
    DeveloperStart::options().map = 30;
    DeveloperStart::options().items = {6, 3};
    DeveloperStart::pending = true;
    AddHudWithPuzzleHost();
    GameObject* bagObject = Prefab::Instantiate("UI/ItemPanel", hud->gameObject());
    ASSERT_NE(bagObject, nullptr);
    ItemPanel* bag = bagObject->GetComponent<ItemPanel>();
    hud->itemPanel = Ref<ItemPanel>(bag);
    OpenGameScene();
    Seconds(3.0f);
    EXPECT_TRUE(bag->HasItem(6));
    EXPECT_TRUE(bag->HasItem(3));
    ASSERT_NE(bag->itemTips.get(), nullptr);
    EXPECT_FALSE(bag->itemTips->activeSelf()) << "no find to look at";
    EXPECT_EQ(SetMapData::Instance()->currentMapIndex, 30);
}

TEST_F(DeveloperStartTest, WithoutOptionsTheGameSceneIsLeftAlone) {
    // The flag decides whether the options count, so a map left in them must have no effect while
    // it is false.
    DeveloperStart::pending = false;
    DeveloperStart::options().map = 30;  // given, but not for this run
    OpenGameScene();
    Seconds(3.0f);
    EXPECT_NE(SetMapData::Instance()->currentMapIndex, 30);
}

}  // namespace
}  // namespace lantern::test

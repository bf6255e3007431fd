// The puzzle host: opening a puzzle from its template (placed on the view, the player stopped), a
// number without a template, one puzzle at a time, and the host exit that reruns the map's
// automatic events.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "content/ResManager.h"
#include "minigames/MiniGamePanel.h"
#include "platform/tween/Tweens.h"
#include "state/DataManager.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern::test {
namespace {

// Sets up the puzzle host with two small templates of its own, plus the camera that ShowMiniGame
// places the host by and the player whose walk it stops.
class MiniGamePanelTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Puzzle 90 carries a position and a child, so its placement can be checked; 91 is bare
        // and serves as a second puzzle to swap in.
        WriteTemplate("MiniGame/MiniGame90", R"({"name": "MiniGame90", "position": [1, 2, 0],
            "children": [{"name": "Piece", "position": [0.5, 0, 0]}]})");
        WriteTemplate("MiniGame/MiniGame91", R"({"name": "MiniGame91"})");
        camera = GameObject::Create("Main Camera");
        // The uneven y and z show that only x is taken over: a camera at (7, 0.3, -10) puts the
        // host at (7, 0, 0).
        camera->SetPosition({7.0f, 0.3f, -10.0f});
        player = GameObject::Create("Player")->AddComponent<PlayerController>();
        player->mainCamera = Ref<GameObject>(camera);
        hud = MakeHud();
        host = hud->miniGamePanel.get();
        Frame();
        log.Clear();
    }
    // Destroyed objects stay among the children for a while, so those waiting to go are left out;
    // without that a replaced puzzle would be counted beside its successor.
    std::vector<std::string> Puzzles() const {
        std::vector<std::string> names;
        for (const auto& child : host->gameObject()->children())
            if (!child->IsDestroyPending()) names.push_back(child->name());
        return names;
    }

    GameObject* camera = nullptr;
    PlayerController* player = nullptr;
    UIManager* hud = nullptr;
    MiniGamePanel* host = nullptr;
};

TEST_F(MiniGamePanelTest, PuzzleOpensOnTheViewAndStopsThePlayer) {
    // A walk of five seconds is certain to be still under way when the puzzle opens, so the
    // unchanged x afterwards comes from the stop and not from arrival.
    player->playerMove = Tweens::MoveX(player->gameObject(), 10.0f, 5.0f);
    Frame();
    host->ShowMiniGame(90);
    EXPECT_FALSE(player->playerMove->IsActive()) << "the scripted walk is stopped";
    const float x = player->gameObject()->position().x;
    Seconds(0.5f);
    EXPECT_EQ(player->gameObject()->position().x, x);

    ASSERT_TRUE(host->IsShown());
    EXPECT_EQ(host->miniGameIndex, 90);
    EXPECT_EQ(host->gameObject()->position(), glm::vec3(7.0f, 0.0f, 0.0f)) << "camera x, 0, 0";
    ASSERT_EQ(Puzzles(), std::vector<std::string>{"MiniGame90"});
    GameObject* puzzle = host->gameObject()->GetChild(0);
    EXPECT_EQ(puzzle->localPosition(), glm::vec3(1.0f, 2.0f, 0.0f)) << "the template's placement";
    EXPECT_TRUE(puzzle->activeInHierarchy());
    EXPECT_FALSE(hud->mobilePanel->activeSelf()) << "no walking while a puzzle is open";
}

TEST_F(MiniGamePanelTest, NumberWithoutATemplateShowsNothing) {
    // A marker value: a failed opening must leave the previous number alone.
    host->miniGameIndex = 5;
    player->playerMove = Tweens::MoveX(player->gameObject(), 10.0f, 5.0f);
    Frame();
    host->ShowMiniGame(99);
    EXPECT_TRUE(log.Contains("小游戏不存在99"));
    EXPECT_FALSE(host->IsShown());
    EXPECT_EQ(host->miniGameIndex, 5);
    EXPECT_TRUE(Puzzles().empty());
    EXPECT_FALSE(player->playerMove->IsActive()) << "the player has been stopped all the same";
}

TEST_F(MiniGamePanelTest, HostHoldsOnePuzzleAtATime) {
    host->ShowMiniGame(90);
    host->ShowMiniGame(91);
    EXPECT_EQ(Puzzles(), std::vector<std::string>{"MiniGame91"});

    // A puzzle that removes itself and opens the next: the host exit closes the new one.
    GameObject::Destroy(host->gameObject()->GetChild(0));
    host->ShowMiniGame(90);
    // No frame passes between these calls, so puzzles already destroyed may still be among the
    // children when Exit looks for the one to close.
    host->Exit();
    Frame();
    EXPECT_EQ(host->gameObject()->childCount(), 0);
    EXPECT_FALSE(host->IsShown());
}

TEST_F(MiniGamePanelTest, ExitRerunsTheCurrentMapsAutomaticEvents) {
    GameObject::Create("Map")->AddComponent<SetMapData>();
    Frame();  // the builder's start begins a new game
    ResManager& res = *gm->resManager;
    res.mapList.resize(2);
    res.mapList[1].index = 4;
    res.mapList[1].autoEvent = {70};
    AutoEventData after;
    after.index = 70;
    after.changeSwitch.Set(700, true);
    res.autoEventList = {after};
    // listIndex is a place in mapList, not a map number: 1 picks the record whose index is 4, and
    // its autoEvent names event 70, which turns on switch 700.
    SetMapData::Instance()->listIndex = 1;

    host->ShowMiniGame(90);
    hud->mainPanel->SetActive(false);  // some scenes hide it
    // A Ref turns false once its object is gone, whereas a plain pointer could not be tested after
    // the puzzle is destroyed.
    Ref<GameObject> puzzle(host->gameObject()->GetChild(0));
    host->Exit();
    EXPECT_FALSE(host->IsShown());
    EXPECT_TRUE(hud->mainPanel->activeSelf());
    EXPECT_EQ(host->miniGameIndex, 90) << "kept after the exit";
    Seconds(1.0f);
    EXPECT_FALSE(puzzle);
    EXPECT_TRUE(gm->dataManager->GetSwitch(700)) << "the map's automatic event ran";
}

// With no record at that place there is no list of automatic events to read, so the exit must only
// hide the host.
TEST_F(MiniGamePanelTest, ExitWithoutAMapRecordRunsNothing) {
    GameObject::Create("Map")->AddComponent<SetMapData>();
    Frame();
    SetMapData::Instance()->listIndex = 3;  // no such record
    host->ShowMiniGame(90);
    host->Exit();
    Seconds(0.5f);
    EXPECT_FALSE(events->isRunAutoEvent);
    EXPECT_FALSE(host->IsShown());
}

// The extra child did not come from a template, yet it must go too. The host hides at once, while
// its children need a frame to disappear.
TEST_F(MiniGamePanelTest, DiscardingHidesTheHostAndEveryPuzzle) {
    host->ShowMiniGame(90);
    GameObject::Create("Extra", host->gameObject());
    host->CloseAndDiscard();
    EXPECT_FALSE(host->IsShown());
    Frame();
    EXPECT_EQ(host->gameObject()->childCount(), 0);
}

}  // namespace
}  // namespace lantern::test

// The player: walking by the walk buttons and the keys that press them, the limits, crossing map
// edges and the dead-end remark, the blocked states, the back view, the speed-up and the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "minigames/MiniGamePanel.h"
#include "platform/anim/Animator.h"
#include "world/WorldFixture.h"

namespace lantern::test {
namespace {

// The remark at a dead end is dialog group -1; here a sound cue whose clip is missing, so every
// remark writes one log line and nothing blocks.
constexpr const char* kRemark = "尽头的话 音效不存在";

// Every case adds its own maps after SetUp has built the world, then calls Enter to put the player
// on one. Frame and Seconds then run the world between the checks, so a button set to pressed acts
// over all the frames that follow until it is let go.
class PlayerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        BuildWorld();
        DialogGroup remark;
        remark.index = -1;
        remark.audio = "尽头的话";
        res().dialogGroupList.push_back(remark);
    }
    // `k` is the place among the walk panel's children: 0 walks left and 1 walks right, so the
    // cases depend on that child order. The pointer is used unchecked by the callers.
    ButtonListener* Button(int k) {
        return UIManager::Instance()->mobilePanel->GetChild(k)->GetComponent<ButtonListener>();
    }
    // Reads the animation flag rather than the position, so a case can tell a player who stands
    // still from one who walks on the spot against a limit.
    bool Walking() { return player->playerAnim->GetBool("isWalk"); }

public:
    // Events and Player are public because the lambdas in the block cases stand outside the class
    // and get just a PlayerTest reference.
    EventManager* Events() { return events; }
    // A block the cases below hold and give back.
    void Block(LeaseKind kind, bool on) { block_ = on ? events->Take(kind, "测试") : Lease(); }
    PlayerController* Player() { return player; }

private:
    // Holds one block at a time. Block(kind, false) assigns an empty lease over it, which is what
    // gives the block back.
    Lease block_;
};

TEST_F(PlayerTest, WalkButtonsMoveAtMoveSpeedTimesTheMapScaleAndTurnThePicture) {
    // A scale other than 1 is needed to see that it enters the speed: at 0.5, one second of
    // walking covers half of moveSpeed.
    AddMap(1).playerScale = glm::vec2(0.5f);
    Enter(1, {0.0f, -1.0f});
    Button(1)->isPress = true;
    Seconds(1.0f);
    EXPECT_NEAR(PlayerX(), player->moveSpeed * 0.5f, 0.1f);
    EXPECT_FALSE(player->FacingLeft());
    EXPECT_TRUE(Walking());

    Button(0)->isPress = true;  // both: the left one wins
    float before = PlayerX();
    Seconds(0.5f);
    EXPECT_LT(PlayerX(), before);
    EXPECT_TRUE(player->FacingLeft());

    Button(0)->isPress = false;
    Button(1)->isPress = false;
    // One frame without a pressed button has to be enough to end the walking animation.
    Frame();
    EXPECT_FALSE(Walking());
}

// One way to press a walk button. A non-zero `axis` means the stick is used and `key` is ignored;
// `direction` is -1 for left and 1 for right, and also serves as a factor in the distance check.
struct KeyCase {
    Key key;
    float axis;
    float direction;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "key " << static_cast<int>(c.key) << ", stick " << c.axis << ", walks "
        << (c.direction < 0 ? "left" : "right");
}

class PlayerKeyTest : public PlayerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PlayerKeyTest, KeysAndTheStickPressTheWalkButtons) {
    const KeyCase& c = GetParam();
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    // The stick cases carry Key::Escape just to fill the field: with an axis of -0.9 this branch
    // is taken and the key is not sent.
    if (c.axis != 0.0f)
        engine->input().SetAxis(c.axis);
    else
        engine->input().KeyDown(c.key);
    Seconds(0.5f);
    EXPECT_TRUE(Button(c.direction < 0 ? 0 : 1)->isPress);
    // Multiplying by the direction lets one check serve both ways: a player at -2 with direction
    // -1 gives 2, which passes, while walking the wrong way gives a negative number.
    EXPECT_GT(PlayerX() * c.direction, 1.0f);
    if (c.axis != 0.0f)
        engine->input().SetAxis(0.0f);
    else
        engine->input().KeyUp(c.key);
    Frame(2);
    // Both buttons are checked, so a release that leaves the opposite one pressed fails too.
    EXPECT_FALSE(Button(0)->isPress);
    EXPECT_FALSE(Button(1)->isPress);
    float stopped = PlayerX();
    Seconds(0.2f);
    // Compared exactly, without a tolerance, because even one more frame of walking after the
    // release would be an error.
    EXPECT_EQ(PlayerX(), stopped);
}

INSTANTIATE_TEST_SUITE_P(Keys, PlayerKeyTest,
                         ::testing::Values(KeyCase{Key::A, 0, -1}, KeyCase{Key::Left, 0, -1},
                                           KeyCase{Key::PadLeft, 0, -1}, KeyCase{Key::D, 0, 1},
                                           KeyCase{Key::Right, 0, 1}, KeyCase{Key::PadRight, 0, 1},
                                           KeyCase{Key::Escape, -0.9f, -1},
                                           KeyCase{Key::Escape, 0.9f, 1}));

// One way to block the player. `set` is called with true to begin the block and with false to end
// it, and must undo fully what it did, since the case goes on to expect a free player.
struct BlockCase {
    const char* name;
    std::function<void(PlayerTest&, bool)> set;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerBlockTest : public PlayerTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(PlayerBlockTest, ABlockedPlayerHidesTheWalkButtonsReleasesThemAndDoesNotCount) {
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    GameObject* walkPanel = UIManager::Instance()->mobilePanel.get();
    EXPECT_TRUE(walkPanel->activeSelf());
    GetParam().set(*this, true);
    // Pressed after the block has begun, so the check below shows that the player's code takes the
    // press away, not merely that nobody pressed.
    Button(0)->isPress = true;
    float time = player->time;
    Seconds(0.5f);
    EXPECT_FALSE(walkPanel->activeSelf());
    EXPECT_FALSE(Button(0)->isPress);
    EXPECT_FLOAT_EQ(PlayerX(), 0.0f);
    // The player's clock must not move at all during the half second, hence the exact comparison;
    // it has to run again once the block is gone.
    EXPECT_EQ(player->time, time);
    GetParam().set(*this, false);
    Frame(2);
    EXPECT_TRUE(walkPanel->activeSelf());
    EXPECT_GT(player->time, time);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PlayerBlockTest,
    ::testing::Values(
        BlockCase{"event", [](PlayerTest& t, bool on) { t.Block(LeaseKind::RunEvent, on); }},
        BlockCase{"sequence", [](PlayerTest& t, bool on) { t.Block(LeaseKind::RunAutoEvent, on); }},
        BlockCase{"pause",
                  [](PlayerTest&, bool on) { UIManager::Instance()->settingPanel->SetActive(on); }},
        BlockCase{"puzzle", [](PlayerTest&,
                               bool on) { MiniGamePanel::Current()->gameObject()->SetActive(on); }},
        BlockCase{"back view",
                  [](PlayerTest& t, bool on) {
                      // The back view is no lease: PlayerBack starts this block and PlayerSide
                      // ends it, so both calls are needed as a pair.
                      if (on)
                          t.Player()->PlayerBack();
                      else
                          t.Player()->PlayerSide();
                  }}),
    [](const ::testing::TestParamInfo<BlockCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in the names of parameterized
        // cases, so "back view" becomes "back_view". The names must also differ from each other.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Unlike the blocks above, a shown page holds the player in place while the player's clock goes on
// counting.
TEST_F(PlayerTest, ATutorialPageStopsTheWalkButNotTheClock) {
    GuidePanel* guide = GuidePanel::Instance();
    ASSERT_NE(guide, nullptr);
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    guide->guideIndex = 2;
    guide->Guide(true);
    // Without a page on screen the rest would prove nothing, so the case stops here if index 2
    // shows none.
    ASSERT_TRUE(guide->AnyPageShown());
    Button(1)->isPress = true;
    float time = player->time;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(PlayerX(), 0.0f);
    EXPECT_GT(player->time, time);
    guide->Guide(false);
    // The walk button is not pressed again: the press from before has outlived the page, and
    // closing the page is enough to set the player walking.
    Seconds(0.5f);
    EXPECT_GT(PlayerX(), 1.0f);
}

TEST_F(PlayerTest, TheFirstWalkPressEndsTheTutorialsFirstStep) {
    GuidePanel* guide = GuidePanel::Instance();
    ASSERT_NE(guide, nullptr);
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    // The step is set after Enter, right before the press, so the change from 0 to 1 within one
    // frame can be put down to the walk button.
    guide->guideIndex = 0;
    Button(0)->isPress = true;
    Frame();
    EXPECT_EQ(GuidePanel::Step(), 1);
}

TEST_F(PlayerTest, TheBackViewBlocksUntilTheSideViewReturns) {
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    player->PlayerBack();
    EXPECT_TRUE(player->playerBack->activeSelf());
    // The side view is hidden by switching off the sprite renderers of the direct children, not by
    // deactivating the objects. Children without a renderer are passed over.
    for (const auto& child : player->player->children()) {
        if (auto* sprite = child->GetComponent<SpriteRenderer>()) {
            EXPECT_FALSE(sprite->enabled());
        }
    }
    Button(0)->isPress = true;
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(PlayerX(), 0.0f);
    player->PlayerSide();
    EXPECT_FALSE(player->playerBack->activeSelf());
    for (const auto& child : player->player->children()) {
        if (auto* sprite = child->GetComponent<SpriteRenderer>()) {
            EXPECT_TRUE(sprite->enabled());
        }
    }

    // PlayerTurnAround shows the back view and returns by itself. The two waits bracket the 0.7 s:
    // at 0.6 s the back still shows, at 0.8 s it is gone.
    player->PlayerTurnAround();
    Seconds(0.6f);
    EXPECT_TRUE(player->playerBack->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(player->playerBack->activeSelf()) << "0.7 s of game time";
}

TEST_F(PlayerTest, ABarrierStopsTheWalkBeforeTheEdgeSoNoCrossingHappens) {
    MapData& m = AddMap(1, 2, 0);
    // While switch 12 is on, the left limit is 4.5 instead of the map's edge. It is set before the
    // next AddMap, so the reference is not used after another map has been added.
    m.mapLeftLimit.Set(4.5f, {12});
    AddMap(2, 0, 1);
    Enter(1, {8.0f, -1.0f});
    // Switched on after Enter, so the limit has to follow the switch while the player is already
    // on the map.
    data().SetSwitch(12, true);
    Button(0)->isPress = true;
    Seconds(4.0f);
    EXPECT_FLOAT_EQ(PlayerX(), 4.5f);
    EXPECT_FALSE(Walking());
    EXPECT_EQ(map->currentMapIndex, 1);

    // The button is still pressed, so clearing the switch is enough: the player walks on from 4.5
    // to the edge and crosses to map 2.
    data().SetSwitch(12, false);
    Seconds(6.0f);
    EXPECT_EQ(map->currentMapIndex, 2) << "the barrier moved at once; the edge was reached";
}

TEST_F(PlayerTest, FacingAwayFromTheEdgeDoesNotCrossTurningTowardsItDoes) {
    AddMap(1, 2, 0);
    // The first place is for arrivals from the left neighbour, the second for those from the
    // right. Map 1 is the right neighbour of map 2, so the player must land on the second.
    AddMap(2, 0, 1).playerPos = {glm::vec2(-8.0f, -1.0f), glm::vec2(6.0f, -1.2f)};
    Enter(1, {0.0f, -1.0f});
    // Enter comes first, since the edge read here belongs to the map the player is on.
    PlacePlayer(map->mapLeftmost);
    Face(false);
    Seconds(3.0f);
    EXPECT_EQ(map->currentMapIndex, 1);

    Button(0)->isPress = true;
    // A single frame of pressing turns the player to the left. The button is then let go, which
    // shows that standing at the edge and facing it is enough to cross.
    Frame();
    Button(0)->isPress = false;
    Seconds(0.2f);
    EXPECT_EQ(map->currentMapIndex, 2);
    EXPECT_EQ(glm::vec2(player->gameObject()->position()), glm::vec2(6.0f, -1.2f))
        << "arriving from the right neighbour's side";
}

TEST_F(PlayerTest, RightAfterACrossingPushingOnDoesNothingForASecondOfFreeTime) {
    AddMap(1, 0, 2);
    AddMap(2, 1, 0).playerPos = {glm::vec2(-8.0f, -1.0f), glm::vec2(8.0f, -1.0f)};
    Enter(1, {0.0f, -1.0f});
    // Starts the first crossing without a button, by standing at the right edge and facing right.
    PlacePlayer(map->mapRightmost);
    Face(false);
    Frame();
    Seconds(0.2f);
    ASSERT_EQ(map->currentMapIndex, 2);
    // The first change must be over by now; otherwise isRunEvent below could still belong to it
    // and not to the way back.
    ASSERT_FALSE(events->isRunEvent);

    PlacePlayer(map->mapLeftmost);
    Button(0)->isPress = true;
    // At most about 0.2 + 0.5 = 0.7 s have passed since the crossing, which is under the second.
    // The next 0.8 s bring it to at least 1.3 s, so the change back must have begun.
    Seconds(0.5f);
    EXPECT_FALSE(events->isRunEvent) << "less than 1 s of free time since the crossing";
    Seconds(0.8f);
    EXPECT_TRUE(events->isRunEvent) << "the change back has begun";
    Seconds(1.5f);
    EXPECT_EQ(map->currentMapIndex, 1);
}

TEST_F(PlayerTest, TheDeadEndRemarkComesOnTheFirstPushAndNotAgainWhilePushing) {
    // Added without neighbours, so both ends of this map are dead ends.
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    PlacePlayer(map->mapLeftmost + 0.3f);  // next to the edge, however wide picture 1 is
    Button(0)->isPress = true;
    Seconds(0.5f);
    EXPECT_EQ(log.Count(kRemark), 1) << "the first check passes at once";
    // Eight seconds is longer than the 5 s absence that allows a new remark, so time since the
    // last remark is not what counts: the pushing itself keeps the next one away.
    Seconds(8.0f);
    EXPECT_EQ(log.Count(kRemark), 1) << "each push moves the mark on";

    // Away from the dead end for more than 5 s, then back against it.
    Button(0)->isPress = false;
    Button(1)->isPress = true;
    // Three seconds of walking away and three of standing make 6 s without a push on the left,
    // more than the 5 s needed. The last 4 s leave time to walk back and push.
    Seconds(3.0f);
    Button(1)->isPress = false;
    Seconds(3.0f);
    Button(0)->isPress = true;
    Seconds(4.0f);
    EXPECT_EQ(log.Count(kRemark), 2);
    EXPECT_EQ(map->currentMapIndex, 1);
}

TEST_F(PlayerTest, ShortAbsencesFromTheDeadEndBringNoNewRemark) {
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    PlacePlayer(map->mapLeftmost + 0.3f);  // next to the edge, however wide picture 1 is
    Button(0)->isPress = true;
    Seconds(0.5f);
    ASSERT_EQ(log.Count(kRemark), 1);
    Button(0)->isPress = false;
    Button(1)->isPress = true;
    // One second away and about as long back make some 2 s, well under the 5 s, so the second push
    // stays silent.
    Seconds(1.0f);
    Button(1)->isPress = false;
    Button(0)->isPress = true;
    Seconds(2.0f);
    EXPECT_EQ(log.Count(kRemark), 1);
}

TEST_F(PlayerTest, QuickenDoublesTheSpeedOnceAndEndsOnGameTime) {
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    float speed = player->moveSpeed;
    double now = engine->time().time();
    player->Quicken();
    // The second call must change nothing: the speed is twice the original, not four times, and
    // the end stays 360 s after the start.
    player->Quicken();
    EXPECT_TRUE(player->isQuicken);
    EXPECT_FLOAT_EQ(player->moveSpeed, speed * 2);
    EXPECT_FLOAT_EQ(player->playerAnim->speed, 2.0f);
    EXPECT_NEAR(player->quickenEnd, now + 360.0, 1e-3);

    // Shorten the wait: the end falls due while paused, then while an event blocks the player.
    player->quickenEnd = engine->time().time() + 0.5;
    engine->time().SetTimeScale(0.0f);
    Seconds(1.0f);
    EXPECT_TRUE(player->isQuicken) << "game time stands still in the pause menu";
    engine->time().SetTimeScale(1.0f);
    // The clock runs again and passes the end, set 0.5 s ahead, during this second. The speed-up
    // is still on because its end is handled while the player is free.
    Block(LeaseKind::RunEvent, true);
    Seconds(1.0f);
    EXPECT_TRUE(player->isQuicken) << "not ended while blocked";
    Block(LeaseKind::RunEvent, false);
    Frame(2);
    EXPECT_FALSE(player->isQuicken);
    EXPECT_FLOAT_EQ(player->moveSpeed, speed);
    EXPECT_FLOAT_EQ(player->playerAnim->speed, 1.0f);
}

TEST_F(PlayerTest, TheCameraFollowsInsideItsBoundsAndScenerySeesWhenItDoes) {
    AddMap(1);
    Enter(1, {1.0f, -1.0f});
    GameObject* cam = camera->gameObject();
    // The height and depth are set to odd values to show that following the player changes just x.
    cam->SetPosition(glm::vec3(0.0f, 0.5f, -10.0f));
    Frame();
    EXPECT_FLOAT_EQ(cam->position().x, 1.0f);
    EXPECT_FLOAT_EQ(cam->position().y, 0.5f);
    EXPECT_FLOAT_EQ(cam->position().z, -10.0f);
    EXPECT_TRUE(player->sceneryMove);

    // Past the camera's right bound, so the camera stops there while the player goes on, and the
    // scenery flag goes off with it.
    PlacePlayer(8.0f);
    Frame();
    EXPECT_FLOAT_EQ(cam->position().x, map->cameraRightMoveLimit);
    EXPECT_FALSE(player->sceneryMove);
    PlacePlayer(-8.0f);
    Frame();
    EXPECT_FLOAT_EQ(cam->position().x, map->cameraLeftMoveLimit);

    Block(LeaseKind::CameraMove, true);
    // Without the lease the camera would come back towards 0 with the player. It has to stay at
    // the left bound, where the previous step left it.
    PlacePlayer(0.0f);
    Frame();
    EXPECT_FLOAT_EQ(cam->position().x, map->cameraLeftMoveLimit) << "a scripted move owns it";
}

TEST_F(PlayerTest, OnAMapNarrowerThanTheViewTheCameraRestsOnItsMiddle) {
    AddMap(1);
    // Halved before Enter, so that the limits and the view are worked out from the narrow picture.
    map->backgroundMap->gameObject()->SetLocalScale(glm::vec3(0.5f, 1.0f, 1.0f));
    Enter(1, {0.0f, -1.0f});
    const float w = map->backgroundMap->boundsSize().x;
    ASSERT_LT(w, 19.2f) << "narrower than the view of a 16:9 screen";
    // Left of the middle, on it and right of it: the camera must give the same x for each.
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        PlacePlayer(x);
        Frame();
        EXPECT_FLOAT_EQ(camera->gameObject()->position().x, 0.0f) << x;
        EXPECT_FALSE(player->sceneryMove);
    }
    EXPECT_NEAR(camera->viewSize().x, w, 1e-3f) << "the view is as wide as the map";
    // The rect is in fractions of the screen, with z as its width. A width of 0.6 would need x =
    // 0.2, as 0.2 + 0.3 = 0.5, leaving equal bars on both sides.
    EXPECT_NEAR(camera->rect.x + camera->rect.z / 2.0f, 0.5f, 1e-6f) << "in the screen's middle";
    EXPECT_FLOAT_EQ(camera->rect.w, 1.0f) << "and its whole height";
}

TEST_F(PlayerTest, GetNextMapDataGivesTheArrivalPlaceOfEachSide) {
    AddMap(5).playerPos = {glm::vec2(-7.0f, -1.0f), glm::vec2(7.5f, -0.5f)};
    // Works on the map data alone, so no Enter is needed. Side 0 picks the first arrival place and
    // side 1 the second, paired with the map's index.
    auto fromLeft = PlayerController::GetNextMapData(5, 0);
    auto fromRight = PlayerController::GetNextMapData(5, 1);
    ASSERT_EQ(fromLeft.size(), 1);
    EXPECT_EQ(fromLeft.front().first, 5);
    EXPECT_EQ(fromLeft.front().second, glm::vec2(-7.0f, -1.0f));
    EXPECT_EQ(fromRight.front().second, glm::vec2(7.5f, -0.5f));
    // Map 6 was not added, and an unknown map gives an empty result rather than an entry with a
    // made-up place.
    EXPECT_TRUE(PlayerController::GetNextMapData(6, 0).empty());
}

}  // namespace
}  // namespace lantern::test

// The use of a map object with the world in place: the player's back view and turn-around, uses
// with and without an item, the map's sequence after a switch change, and the world-side actions
// (the scripted walk, the object move, the map change building the map at full black).
#include <gtest/gtest.h>

#include <functional>

#include "events/EventFixture.h"
#include "platform/anim/Animator.h"
#include "platform/res/Prefab.h"
#include "world/MapItem.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern::test {
namespace {

// The fixture places the map and player prefabs in the scene, so events run against a real
// SetMapData and PlayerController. Tests write records, then either point the builder at one by
// hand or have a map built, call an action on the engine and watch player, map and switches while
// frames pass. The builder fields currentMapIndex and listIndex link both sides: the engine uses
// them to find the map whose automatic sequence runs again.
class MapObjectUseTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        AddCamera();
        GameObject* map = Prefab::Instantiate("World/Map");
        ASSERT_NE(map, nullptr);
        builder = SetMapData::Instance();
        ASSERT_NE(builder, nullptr);
        ASSERT_NE(Prefab::Instantiate("World/Player"), nullptr);
        player = PlayerController::Instance();
        ASSERT_NE(player, nullptr);
        Frame();  // the scene starts: a new game (switch 1 on), the opening scene has no host here
        // The walking bounds of a wide map, so that nothing clamps the scripted walks.
        builder->mapLeftmost = -50.0f;
        builder->mapRightmost = 50.0f;
        // Drops whatever the start of the scene logged, so that the tests see the lines of their
        // own actions.
        log.Clear();
    }

    // A record with no action set; each test fills in what it wants to happen.
    static MapEventData Object(int index, int icon = 1) {
        MapEventData m;
        m.index = index;
        m.btnIconIndex = icon;
        return m;
    }
    // `autoEvent` lists the automatic events of the map, `objects` the map objects placed on it,
    // both by their index.
    static MapData Map(int index, std::vector<int> autoEvent = {}, std::vector<int> objects = {}) {
        MapData m;
        m.index = index;
        m.autoEvent = std::move(autoEvent);
        m.normalEvent = std::move(objects);
        m.playerScale = {1.0f, 1.0f};
        return m;
    }
    bool BackShown() const {
        GameObject* back = player->playerBack.get();
        return back && back->activeSelf();
    }
    // Whether the back view shows in any frame of the next `seconds`.
    bool BackShownWithin(float seconds) {
        // Looks at each frame because the back view may come and go between two checks. The loop
        // does not stop at the first sighting, so the call takes the same game time for either
        // answer and the waits after it can be added up.
        bool shown = BackShown();
        const double end = engine->time().time() + seconds;
        while (engine->time().time() < end) {
            Frame();
            shown = shown || BackShown();
        }
        return shown;
    }
    // Right after a rebuild the map holds the old and the new copy of an object under the same
    // index. Copies marked for destruction are skipped, so the result is the one that stays, or
    // null if there is none.
    GameObject* PlacedObject(int index) const {
        for (const auto& child : builder->gameObject()->children()) {
            auto* item = child->GetComponent<MapItem>();
            if (!child->IsDestroyPending() && item && item->mapEventData &&
                item->mapEventData->index == index)
                return child.get();
        }
        return nullptr;
    }

    SetMapData* builder = nullptr;
    PlayerController* player = nullptr;
};

struct IconCase {
    int icon;
    // Whether using an object with this icon shows the player from behind.
    bool turns;
};

void PrintTo(const IconCase& c, std::ostream* os) {
    *os << "icon " << c.icon;
}

class IconTest : public MapObjectUseTest, public ::testing::WithParamInterface<IconCase> {};

// The back view must appear within 0.3 s for the icons that turn, and be gone by 0.9 s for all of
// them. The switch is checked as well, since the changes have to be made with or without the turn.
TEST_P(IconTest, APlainUseTurnsThePlayerAroundBriefly) {
    const IconCase& c = GetParam();
    MapEventData m = Object(30, c.icon);
    m.changeSwitch = {{300, true}};
    events->RunEvent(m, false);
    EXPECT_EQ(BackShownWithin(0.3f), c.turns);
    Seconds(0.6f);
    EXPECT_FALSE(BackShown()) << "the side view comes back";
    EXPECT_TRUE(data().GetSwitch(300));
}

// The map is built 1 s after the call, at full black. The test looks for the back view in the
// first 0.5 s, then waits until 1.2 s, when the new map is in place and the side view is back.
TEST_P(IconTest, AMapChangeShowsTheBackUntilTheMapIsBuilt) {
    const IconCase& c = GetParam();
    Add(Map(2));
    events->isFirst = false;
    MapEventData m = Object(31, c.icon);
    m.switchMap = {{2, {0.0f, 0.0f}}};
    events->RunEvent(m, false);
    EXPECT_EQ(BackShownWithin(0.5f), c.turns);
    Seconds(0.7f);
    EXPECT_EQ(builder->currentMapIndex, 2);
    // A plain use turns the player after its changes; the next second shows that this does not
    // follow a map change.
    EXPECT_FALSE(BackShownWithin(1.0f)) << "no turn-around after a map change either";
}

INSTANTIATE_TEST_SUITE_P(Icons, IconTest,
                         ::testing::Values(IconCase{1, true}, IconCase{2, true}, IconCase{3, false},
                                           IconCase{4, false}, IconCase{5, true}));

struct ItemUseCase {
    const char* name;
    // The object waits for an item.
    bool useItem;
    // The argument given to RunEvent: whether the player used an item on the object.
    bool isUseItem;
    bool changesMade;
};

void PrintTo(const ItemUseCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemUseTest : public MapObjectUseTest, public ::testing::WithParamInterface<ItemUseCase> {};

// An object that waits for an item and is used without one makes no switch change and gives
// nothing. The sequence of the map is nevertheless started, which switch 310 records independently
// of the object.
TEST_P(ItemUseTest, MakesTheChangesOnlyWhenTheObjectGetsWhatItWaitsFor) {
    const ItemUseCase& c = GetParam();
    Add(Map(1, {10}));
    Add(Auto(10, {}, {{310, true}}));
    // Names map 1, the first entry of the list, as the current one without building it. A build
    // would run the sequence by itself and turn on switch 310 before the object is used.
    builder->listIndex = 0;
    builder->currentMapIndex = 1;

    MapEventData m = Object(32);
    m.useItem = c.useItem;
    m.changeSwitch = {{300, true}};
    m.getItemIndex = 7;
    events->RunEvent(m, c.isUseItem);
    Seconds(0.5f);
    EXPECT_EQ(data().GetSwitch(300), c.changesMade);
    EXPECT_EQ(Logged("获得道具7"), c.changesMade);
    EXPECT_TRUE(data().GetSwitch(310)) << "the map's sequence runs again in every case";
}

INSTANTIATE_TEST_SUITE_P(
    Uses, ItemUseTest,
    ::testing::Values(ItemUseCase{"PlainObject", false, false, true},
                      ItemUseCase{"WaitsForAnItemUsedWithout", true, false, false},
                      ItemUseCase{"WaitsForAnItemUsedWithOne", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Event 10 has no condition and could run too. Using the object turns on switch 300, which enables
// event 11, and as the later one in the list it becomes the starting point; event 10 is passed
// over, so switch 310 stays off.
TEST_F(MapObjectUseTest, ASwitchChangeRerunsTheMapsSequenceFromItsLatestEnabledEvent) {
    Add(Map(1, {10, 11}));
    Add(Auto(10, {}, {{310, true}}));
    Add(Auto(11, {300}, {{311, true}}));
    builder->listIndex = 0;
    builder->currentMapIndex = 1;

    MapEventData m = Object(33);
    m.changeSwitch = {{300, true}};
    events->RunEvent(m, false);
    // The rerun waits for a later frame, which leaves the current call time to finish its own
    // changes.
    EXPECT_TRUE(LinesWith("自动事件").empty()) << "not in the same frame";
    Seconds(0.5f);
    EXPECT_TRUE(Logged("自动事件从11开始执行"));
    EXPECT_TRUE(data().GetSwitch(311));
    EXPECT_FALSE(data().GetSwitch(310));
}

// Event 10 is enabled throughout, so switch 310 staying off can be put down to the missing rerun
// and not to a condition.
TEST_F(MapObjectUseTest, NoRerunWithoutSwitchChangesOrWhileSomethingBlocks) {
    Add(Map(1, {10}));
    Add(Auto(10, {}, {{310, true}}));
    builder->listIndex = 0;
    builder->currentMapIndex = 1;

    events->RunEvent(Object(34), false);
    Seconds(0.5f);
    EXPECT_FALSE(data().GetSwitch(310)) << "the object changed no switch";

    MapEventData m = Object(35);
    m.changeSwitch = {{300, true}};
    events->RunEvent(m, false);
    // Taken between the use and the frame in which the rerun would start. One frame later it is
    // released, and the remaining wait shows that the dropped rerun is not made up for.
    Lease dialog = events->Take(LeaseKind::RunEvent, "对话框");  // opened meanwhile, say
    Frame();
    dialog.Release();
    Seconds(0.5f);
    EXPECT_TRUE(data().GetSwitch(300));
    EXPECT_FALSE(data().GetSwitch(310)) << "skipped, not postponed";
}

// The refused use is not queued: its switch stays off after the sequence has ended, and the same
// record works when it is used again.
TEST_F(MapObjectUseTest, RunEventIsIgnoredWhileAnAutomaticSequenceOwnsTheInterpreter) {
    AutoEventData hold = Auto(5);
    // Keeps the sequence busy for 1.5 s: 0.5 s out, 0.5 s hold, 0.5 s back. The use at 0.2 s falls
    // into that time, and the later wait of 3 s goes beyond it.
    hold.cameraMove = CameraPan{2.0f, 0.5f, 0.5f};
    Add(hold);
    events->RunAutoEvent({5});
    Seconds(0.2f);
    ASSERT_TRUE(events->isRunAutoEvent);

    MapEventData m = Object(36);
    m.changeSwitch = {{300, true}};
    events->RunEvent(m, false);
    Seconds(3.0f);
    ASSERT_FALSE(events->isRunAutoEvent);
    EXPECT_FALSE(data().GetSwitch(300)) << "not even later";
    events->RunEvent(m, false);
    Frame();
    EXPECT_TRUE(data().GetSwitch(300)) << "once the interpreter is free";
}

struct WalkCase {
    float from;
    float to;
    bool facesLeft;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.from << " -> " << c.to;
}

class WalkTest : public MapObjectUseTest, public ::testing::WithParamInterface<WalkCase> {};

// A walk is given as target x and duration. Halfway through the 2 s, the case from 0 to -3 must
// stand at about -1.5; at 2.05 s the player must be exactly on the target, with flag and walk
// animation off.
TEST_P(WalkTest, WalksLinearlyFacingTheTarget) {
    const WalkCase& c = GetParam();
    GameObject* root = player->gameObject();
    root->SetLocalPosition({c.from, 0.0f, 0.0f});
    auto* anim = player->playerAnim.get();
    ASSERT_NE(anim, nullptr);

    events->Movement({{c.to, 2.0f}});
    EXPECT_TRUE(events->isRunEvent);
    Seconds(1.0f);
    EXPECT_EQ(player->FacingLeft(), c.facesLeft);
    EXPECT_TRUE(anim->GetBool("isWalk2"));
    EXPECT_NEAR(root->localPosition().x, (c.from + c.to) / 2.0f, 0.1f) << "halfway, linearly";
    Seconds(1.05f);
    EXPECT_FALSE(events->isRunEvent);
    EXPECT_FALSE(anim->GetBool("isWalk2"));
    EXPECT_FLOAT_EQ(root->localPosition().x, c.to);
}

// The last case has start and target at the same place. It still plays the walk for its duration,
// and with no direction to go the player faces right.
INSTANTIATE_TEST_SUITE_P(Walks, WalkTest,
                         ::testing::Values(WalkCase{0.0f, -3.0f, true}, WalkCase{0.0f, 4.0f, false},
                                           WalkCase{2.0f, 2.0f, false}));

// The walk is cut off 1 s into its 3 s by killing the tween, not by reaching the target.
TEST_F(MapObjectUseTest, AWalkStoppedByAPuzzleStillEnds) {
    events->Movement({{6.0f, 3.0f}});
    Seconds(1.0f);
    ASSERT_TRUE(player->playerMove);
    // The checks follow without a frame in between, so the kill itself has to end the lease and
    // the animation.
    player->playerMove->Kill(false);  // what opening a puzzle does
    EXPECT_FALSE(events->isRunEvent) << "otherwise every later sequence would stall";
    EXPECT_FALSE(player->playerAnim->GetBool("isWalk2"));
}

TEST_F(MapObjectUseTest, TheMapIsBuiltAtFullBlackAndItsSequenceRuns) {
    Add(Map(2, {12}));
    Add(Auto(12, {}, {{312, true}}));
    events->isFirst = false;
    events->SwitchMap({{2, {0.5f, 0.25f}}});
    Seconds(0.9f);
    EXPECT_NE(builder->currentMapIndex, 2);
    // Stops in the very frame in which the new map appears, within 0.2 s after the check at 0.9 s.
    // A fixed wait could miss that frame and hide a player who is placed too late.
    ASSERT_TRUE(RunUntil([&] { return builder->currentMapIndex == 2; }, 0.2f));
    EXPECT_EQ(player->gameObject()->position(), glm::vec3(0.5f, 0.25f, 0.0f))
        << "placed in the frame of the build";
    EXPECT_FALSE(events->isRunEvent) << "cleared by the map builder";
    Seconds(0.3f);
    EXPECT_TRUE(data().GetSwitch(312)) << "the new map's automatic events";
}

// The map is built twice in a row so that two copies of object 40 exist when the move starts. The
// move has to pick the copy that survives the frame; moving the other would leave the visible box
// where it was.
TEST_F(MapObjectUseTest, AMapObjectMovesToItsWorldPosition) {
    MapEventData box = Object(40);
    box.pos = {1.0f, 0.0f};
    // Record and map are added before the build, which places the objects the map lists.
    Add(box);
    Add(Map(1, {}, {40}));
    builder->SetData({{1, {0.0f, 0.0f}}});
    builder->SetData({{1, {0.0f, 0.0f}}});  // rebuilt: the first copy goes at the end of the frame

    events->MapEventMove(ObjectMove{40, {4.0f, 2.0f}, 1.0f});
    GameObject* moved = PlacedObject(40);
    ASSERT_NE(moved, nullptr);
    Seconds(0.5f);
    EXPECT_TRUE(events->isRunEvent);
    Seconds(0.6f);
    EXPECT_FALSE(events->isRunEvent);
    // Compares the pointer as well as the position, since a newly built copy at the target would
    // not prove that this one was moved.
    ASSERT_EQ(PlacedObject(40), moved) << "the copy that stays was moved";
    EXPECT_EQ(moved->position(), glm::vec3(4.0f, 2.0f, 0.0f));
}

// A blocking move whose moved object goes away half-way: the tween dies with it, and the story
// must not stay blocked for good.
class VanishTest;
struct VanishCase {
    const char* name;
    // Starts the move and hands back the object to destroy half-way.
    std::function<GameObject*(VanishTest&)> start;
};
void PrintTo(const VanishCase& c, std::ostream* os) {
    *os << c.name;
}

// The helpers are public because the case lambdas are not members of the class and could not reach
// the protected fields of the base fixture.
class VanishTest : public MapObjectUseTest, public ::testing::WithParamInterface<VanishCase> {
public:
    EventManager& Events() { return *events; }
    // Returns the placed box, so the object has to be fetched from the map after the build and
    // before the move starts.
    GameObject* Box() {
        MapEventData box = Object(40);
        Add(box);
        Add(Map(1, {}, {40}));
        builder->SetData({{1, {0.0f, 0.0f}}});
        return PlacedObject(40);
    }
    GameObject* Walker() { return player->gameObject(); }
    // Takes the camera the player refers to and falls back to the main camera of the scene, so
    // that the object destroyed is the one the pan moves.
    GameObject* MainCamera() {
        if (GameObject* camera = player->mainCamera.get()) return camera;
        return Camera::main()->gameObject();
    }
};

// All moves last longer than 0.5 s, so the object disappears while its lease is held. A new dialog
// then has to be accepted and become the holder; the flags alone would not show that the next
// action gets through.
TEST_P(VanishTest, TheStoryIsFreedAndTheNextDialogShows) {
    GameObject* doomed = GetParam().start(*this);
    ASSERT_NE(doomed, nullptr);
    Seconds(0.5f);
    ASSERT_TRUE(events->isRunEvent) << "the move runs";
    GameObject::Destroy(doomed);
    // Gives the destruction, and the tween that ends with it, frames to take effect before the
    // flags are read.
    Frame(2);
    EXPECT_FALSE(events->isRunEvent);
    EXPECT_FALSE(events->isCameraMove);
    AddPanelDialog(12);
    events->SetDialogGroup(12);
    EXPECT_TRUE(LinesWith("对话被终止").empty());
    EXPECT_EQ(events->HolderOf(LeaseKind::RunEvent), "对话框（对话组12）");
}

// Each case starts its move and returns the object that move depends on: the box, the player or
// the camera.
INSTANTIATE_TEST_SUITE_P(
    Moves, VanishTest,
    ::testing::Values(VanishCase{"ObjectMove",
                                 [](VanishTest& t) {
                                     GameObject* box = t.Box();
                                     t.Events().MapEventMove(ObjectMove{40, {4.0f, 2.0f}, 2.0f});
                                     return box;
                                 }},
                      VanishCase{"Walk",
                                 [](VanishTest& t) {
                                     t.Events().Movement({{4.0f, 2.0f}});
                                     return t.Walker();
                                 }},
                      VanishCase{"CameraMove",
                                 [](VanishTest& t) {
                                     GameObject* camera = t.MainCamera();
                                     t.Events().CameraMove(CameraPan{3.0f, 1.0f, 1.0f});
                                     return camera;
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lantern::test

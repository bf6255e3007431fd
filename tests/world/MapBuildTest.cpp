// Building a map from its record: bounds from the picture and the player's scale, lights, map
// objects and their drawing order, trigger strips, fog, the switch barriers, the start of the game
// scene and the world's part in saving and loading.
#include <gtest/gtest.h>

#include "panels/PagePanel.h"
#include "platform/storage/KeyValueStore.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "support/EngineFixture.h"
#include "world/MapFog.h"
#include "world/WorldFixture.h"

namespace lantern::test {
namespace {

// Each test lays records into the shared resources, has the world built from them and compares the
// map, player, lights or saved data with figures worked out beside it. Most call BuildWorld first,
// then AddMap and AddMapEvent, and finish the record before Enter, because the map is built from
// what the record holds at that moment. The resume tests turn this round: the save file and the
// stored settings must exist before BuildWorld, which starts the game scene and reads them.
// Switches set through data() act on objects already built, so several checks follow a switch
// change with no frame between.
class MapBuildTest : public WorldFixture {};

// Measured from the picture as drawn, in world units, so the expectations follow whatever picture
// is loaded instead of a fixed number.
float BackgroundWidth(SetMapData* map) {
    return map->backgroundMap->boundsSize().x;
}

TEST_F(MapBuildTest, WalkingBoundsLie1Point7TimesTheScaleInsideThePicture) {
    BuildWorld(false);
    AddMap(1).playerScale = glm::vec2(1.0f);
    // The two scales differ so that the test can tell which one sets the margin: 0.5 across gives
    // 1.7 * 0.5 = 0.85, while 0.6 would give 1.02.
    AddMap(2).playerScale = glm::vec2(0.5f, 0.6f);

    Enter(1, {2.0f, -1.0f});
    float w = BackgroundWidth(map);
    // With a width of 0 the two formulas below would still agree, so a picture that failed to load
    // has to stop the test here.
    ASSERT_GT(w, 0.0f);
    EXPECT_FLOAT_EQ(map->mapLeftmost, 1.7f - w / 2);
    EXPECT_FLOAT_EQ(map->mapRightmost, w / 2 - 1.7f);
    // Entering map 2 overwrites the same two fields, so the first map's bounds are copied before
    // that.
    float left1 = map->mapLeftmost, right1 = map->mapRightmost;

    Enter(2, {-3.0f, -1.5f});
    // The margin shrinks from 1.7 to 0.85, so each side moves out by the difference. With a
    // picture 30 wide the left bound would go from -13.3 to -14.15.
    EXPECT_NEAR(map->mapLeftmost, left1 - 0.85f, 1e-4f) << "half the scale, 0.85 further out";
    EXPECT_NEAR(map->mapRightmost, right1 + 0.85f, 1e-4f);
    EXPECT_EQ(map->currentMapIndex, 2);
    // The index is the map's number in its record, while the list index is the record's place
    // counted from 0: map 2 is the second record, so 1.
    EXPECT_EQ(map->listIndex, 1);
    GameObject* root = player->gameObject();
    EXPECT_EQ(root->position(), glm::vec3(-3.0f, -1.5f, 0.0f));
    EXPECT_FLOAT_EQ(root->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(root->localScale().y, 0.6f);
}

TEST_F(MapBuildTest, CameraBoundsKeepTheViewInsideThePicture) {
    BuildWorld(false);
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    // The view is 19.2 units wide at 16:9; the measure is just under it, plus one.
    EXPECT_GT(map->cameraWidth, 19.2f);
    EXPECT_LT(map->cameraWidth, 20.2f);
    float w = BackgroundWidth(map);
    // The camera's centre may go as far as half the picture less half the view. A picture 30 wide
    // and a measure of 20 would leave 5 units each way from the centre.
    EXPECT_FLOAT_EQ(map->cameraRightMoveLimit, w / 2 - map->cameraWidth / 2);
    EXPECT_FLOAT_EQ(map->cameraLeftMoveLimit, -map->cameraRightMoveLimit);
}

// However the window is shaped, and after it is resized, the camera shows nothing past the
// picture's sides wherever the player stands.
TEST_F(MapBuildTest, TheViewStaysInsideThePictureOnScreensOfEveryShape) {
    BuildWorld();
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    const float w = BackgroundWidth(map);
    struct Case {
        const char* name;
        int width, height;
        bool boxed;  // the map is narrower than a full view
    };
    // At a half height of 5.4 the view is 10.8 units tall, so 16:9 needs 19.2 units of width, 2560
    // x 1080 needs 25.6 and 1600 x 600 needs 28.8. One world goes through the shapes in turn, and
    // the last returns to 16:9 to show that nothing of the narrower or wider ones stays behind.
    const Case cases[] = {
        {"16:9", 1920, 1080, false},        {"4:3", 1024, 768, false},
        {"portrait", 720, 1280, false},     {"21:9", 2560, 1080, true},
        {"1600 x 600", 1600, 600, true},    {"16:10", 1280, 800, false},
        {"back to 16:9", 1280, 720, false},
    };
    for (const Case& c : cases) {
        engine->SetScreenSize(c.width, c.height);
        // The frame lets the camera take up the new window shape before the player is moved.
        Frame();
        // Both ends of the walk are where a camera centred on the player would look past the
        // picture; the middle is the unconstrained case.
        for (float x : {map->mapLeftmost, 0.0f, map->mapRightmost}) {
            PlacePlayer(x);
            Frame();
            const float cx = camera->gameObject()->position().x;
            const float half = camera->viewSize().x / 2.0f;
            EXPECT_GE(cx - half, -w / 2.0f - 1e-3f) << c.name << " at " << x;
            EXPECT_LE(cx + half, w / 2.0f + 1e-3f) << c.name << " at " << x;
        }
        // The third part of rect is the share of the window's width that is drawn to, so a value
        // below 1 means bars at the sides.
        EXPECT_EQ(camera->rect.z < 1.0f, c.boxed) << c.name;
        // The bars are equally wide: a share of 0.8 has to start at 0.1, which puts its middle at
        // 0.5.
        EXPECT_NEAR(camera->rect.x + camera->rect.z / 2.0f, 0.5f, 1e-6f) << c.name;
        // Pointers land where the picture is drawn.
        const glm::vec2 edge = camera->WorldToScreenPoint(glm::vec3(w / 2.0f - 0.5f, 0.0f, 0.0f));
        // The point goes from world to screen and back. The loop above ended with the player at
        // the right bound, so the camera stands at the end where this edge is in view.
        EXPECT_NEAR(camera->ScreenToWorldPoint(edge).x, w / 2.0f - 0.5f, 1e-3f) << c.name;
    }
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.4f) << "16:9 again: the scene's size";
}

struct LightCase {
    const char* mapLight;
    const char* playerLight;
    float radius;
    Color wantMap;
    Color wantPlayer;
    float wantRadius;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const LightCase& c, std::ostream* os) {
    *os << "map light " << c.mapLight << ", player light " << c.playerLight << ", radius "
        << c.radius;
}

class MapLightTest : public MapBuildTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(MapLightTest, LightsTakeTheMapsColoursOrTheDefaults) {
    const LightCase& c = GetParam();
    BuildWorld(false);
    MapData& m = AddMap(1);
    m.mapLightColor = c.mapLight;
    m.playerLightColor = c.playerLight;
    m.playerLightOuterRadius = c.radius;
    // A grey that no case expects is set first, so a default colour passes only if entering the
    // map really writes it.
    lights->SetMapLightColor(Color(0.3f, 0.3f, 0.3f));
    lights->SetPlayerLightColor(Color(0.3f, 0.3f, 0.3f));
    Enter(1, {0.0f, -1.0f});
    EXPECT_EQ(lights->MapLightColor(), c.wantMap);
    EXPECT_EQ(lights->PlayerLightColor(), c.wantPlayer);
    ASSERT_NE(lights->PlayerLight(), nullptr);
    EXPECT_FLOAT_EQ(lights->PlayerLight()->pointLightOuterRadius, c.wantRadius);
}

// Six digits give an opaque colour, eight carry the alpha last: 80 is 128 of 255. Text that is no
// colour falls back to white for the map and black for the player, and a radius of 0 becomes 3.27.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapLightTest,
    ::testing::Values(LightCase{"", "", 0.0f, Color::White(), Color::Black(), 3.27f},
                      LightCase{"FF0000", "0000FF80", 5.5f, Color(1, 0, 0, 1),
                                Color(0, 0, 1, 128.0f / 255.0f), 5.5f},
                      LightCase{"not a colour", "", 0.0f, Color::White(), Color::Black(), 3.27f}));

TEST_F(MapBuildTest, ObjectsAreCreatedPresentOrHiddenInTableOrderAndDrawnInThatOrder) {
    BuildWorld(false);
    MapData& m = AddMap(1);
    m.normalEvent = {10, 99, 11, 12};  // 99 has no record
    AddMapEvent(10).requireSwitch = {5};
    AddMapEvent(11);
    AddMapEvent(12).requireSwitch = {1};
    Enter(1, {0.0f, -1.0f});

    std::vector<MapItem*> items = Items();
    // Four numbers are listed but 99 makes no object, and those after it are still created.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->gameObject()->name(), "10");
    EXPECT_EQ(items[1]->gameObject()->name(), "11");
    EXPECT_EQ(items[2]->gameObject()->name(), "12");
    EXPECT_FALSE(items[0]->gameObject()->activeSelf()) << "switch 5 is off";
    EXPECT_TRUE(items[1]->gameObject()->activeSelf());
    EXPECT_TRUE(items[2]->gameObject()->activeSelf()) << "switch 1 is on in a new game";
    EXPECT_LT(items[0]->sprite()->sortingOrder, items[1]->sprite()->sortingOrder);
    EXPECT_LT(items[1]->sprite()->sortingOrder, items[2]->sprite()->sortingOrder);

    // No frame runs between the switch change and the check: the objects are refreshed within
    // SetSwitch itself.
    data().SetSwitch(5, true);
    EXPECT_TRUE(items[0]->gameObject()->activeSelf()) << "a switch change shows it";
    data().SetSwitch(1, false);
    EXPECT_FALSE(items[2]->gameObject()->activeSelf());
}

TEST_F(MapBuildTest, EnteringAgainRebuildsTheObjectsAndTheOldOnesStillCountForTheOrder) {
    BuildWorld(false);
    MapData& m = AddMap(1);
    m.normalEvent = {10, 11};
    AddMapEvent(10);
    AddMapEvent(11);
    Enter(1, {0.0f, -1.0f});
    int firstOrder = Item("10")->sprite()->sortingOrder;
    // The Ref reads as false once its object is gone, which makes it possible to ask about the old
    // object after its removal.
    Ref<GameObject> old(Item("10")->gameObject());

    // SetData is called directly and no frame follows, so the old objects are still children of
    // the map while the new ones are made.
    map->SetData({{1, glm::vec2(0.0f, -1.0f)}});
    EXPECT_EQ(Items().size(), 2u) << "the old objects are on their way out";
    // The drawing order is taken from the child count. The two objects waiting for removal still
    // count, so each new one lies 2 higher than its forerunner.
    EXPECT_EQ(Item("10")->sprite()->sortingOrder, firstOrder + 2);
    Frame();
    EXPECT_FALSE(old) << "removed at the end of the frame";
    EXPECT_EQ(map->gameObject()->childCount(), 2);
}

TEST_F(MapBuildTest, SwitchChangesAlsoRefreshTheObjectsOfTheOpenPage) {
    BuildWorld();
    UIManager* hud = UIManager::Instance();
    if (!PagePanel::Current()) {
        GameObject* panel = Spawn("UI/PagePanel");
        ASSERT_NE(panel, nullptr);
        panel->SetParent(hud->gameObject(), false);
        hud->pagePanel = Ref<PagePanel>(panel->GetComponent<PagePanel>());
    }
    PagePanel* page = PagePanel::Current();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->pageImage.get(), nullptr);
    GameObject* object = Prefab::Instantiate("MapObject/MapItem", page->pageImage->gameObject());
    MapItem* item = object->GetComponent<MapItem>();
    MapEventData r;
    r.index = 50;
    r.requireSwitch = {9};
    item->SetMapItemState(r);
    // The object is hidden by hand so that only the switch change can bring it back. It hangs
    // under the page's picture, not under the map.
    object->SetActive(false);
    data().SetSwitch(9, true);
    EXPECT_TRUE(object->activeSelf());
    data().SetSwitch(9, false);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(MapBuildTest, ObjectRecordMissingLeavesTheFreshObjectAsCreated) {
    BuildWorld(false);
    AddMap(1);
    Enter(1, {0.0f, -1.0f});
    // The object is asked for as hidden, yet stays active: without a record no state is applied to
    // it, not even that one.
    MapItem* item = map->CreateItem(404, false);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->mapEventData.has_value());
    EXPECT_TRUE(item->gameObject()->activeSelf());
}

TEST_F(MapBuildTest, SwitchBarrierHoldsThePlayerWhileItsSwitchesAreOn) {
    BuildWorld(false);
    MapData& m = AddMap(1);
    m.mapLeftLimit.Set(4.5f, {12});
    Enter(1, {8.0f, -1.0f});
    data().SetSwitch(12, true);
    // Switch 12 puts the barrier at 4.5 in place of the picture's bound. The right side has no
    // barrier and keeps its own.
    EXPECT_FLOAT_EQ(map->LeftLimit(), 4.5f);
    EXPECT_FLOAT_EQ(map->RightLimit(), map->mapRightmost);
    data().SetSwitch(12, false);
    EXPECT_FLOAT_EQ(map->LeftLimit(), map->mapLeftmost) << "read anew every time";
}

TEST_F(MapBuildTest, TriggerStripsStandAtTheirXAsTallAsTheMap) {
    BuildWorld(false);
    AddMap(1).touchAutoEvent = {{3.5f, {40, 41}}, {-6.0f, {42}}};
    Enter(1, {0.0f, -1.0f});
    std::vector<MapItem*> strips = Items();
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0]->gameObject()->name(), "触发事件");
    EXPECT_EQ(strips[0]->autoEventList, (std::vector<int>{40, 41}));
    EXPECT_EQ(strips[0]->gameObject()->position(), glm::vec3(3.5f, 0.0f, 0.0f));
    EXPECT_TRUE(strips[0]->IsTriggerStrip());
    auto* box = strips[0]->gameObject()->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FLOAT_EQ(box->size.x, 0.1f);
    // The strip is as tall as the picture, so the height at which the player walks makes no
    // difference to touching it.
    EXPECT_FLOAT_EQ(box->size.y, map->backgroundMap->boundsSize().y);
    EXPECT_EQ(strips[1]->autoEventList, std::vector<int>{42});
}

TEST_F(MapBuildTest, FogComesWithTheMapAndDriftsEveryFixedStep) {
    BuildWorld(false);
    AddMap(1);
    AddMap(2).hasFog = true;
    Enter(1, {0.0f, -1.0f});
    EXPECT_EQ(map->gameObject()->GetComponentInChildren<MapFog>(), nullptr);
    Enter(2, {0.0f, -1.0f});
    MapFog* fog = map->gameObject()->GetComponentInChildren<MapFog>();
    ASSERT_NE(fog, nullptr);
    ASSERT_NE(fog->fog.get(), nullptr);
    Material& material = fog->fog->material();
    // Both parts start away from 0, so the check shows the drift of 0.0003 across and also that
    // the vertical offset is put back to 0.
    material.mainTextureOffset = glm::vec2(0.5f, 0.25f);
    engine->Step(Time::kFixedDeltaTime);  // exactly one fixed step
    EXPECT_NEAR(material.mainTextureOffset.x, 0.5003f, 1e-6f);
    EXPECT_EQ(material.mainTextureOffset.y, 0.0f);
}

TEST_F(MapBuildTest, EnteringAMapEndsTheChangeAndRunsItsAutomaticEvents) {
    BuildWorld(false);
    AddMap(1).autoEvent = {70};
    AutoEventData e;
    e.index = 70;
    res().autoEventList.push_back(e);
    // The player is turned to his back view first; otherwise the side view checked below would
    // prove nothing.
    player->PlayerBack();
    events->isFirst = true;  // no fade: the change reaches the builder at once
    events->SwitchMap({{1, {0.0f, -1.0f}}});
    // The change holds the event lease from the moment it is asked for, before the new map is
    // built.
    EXPECT_EQ(events->HolderOf(LeaseKind::RunEvent), "切换地图（地图1）");
    Frame(2);
    ASSERT_EQ(map->currentMapIndex, 1);
    EXPECT_FALSE(events->isRunEvent) << "the change ends once the map is built";
    EXPECT_FALSE(player->playerBack->activeSelf()) << "shown from the side";
    Seconds(0.1f);
    EXPECT_TRUE(log.Contains("自动事件70执行"));
}

TEST_F(MapBuildTest, AMapWithoutRecordKeepsTheCurrentMapAndEndsTheChange) {
    BuildWorld(false);
    AddMap(1).normalEvent = {10};
    AddMapEvent(10);
    Enter(1, {2.0f, -1.0f});
    events->isFirst = true;  // no fade: the change reaches the builder at once
    // No record has the number 77. The lease taken here must still be given back, or no later
    // event could tell that the change is over.
    events->SwitchMap({{77, {-5.0f, -1.0f}}});
    EXPECT_TRUE(events->isRunEvent);
    Frame(2);
    EXPECT_EQ(map->currentMapIndex, 1);
    EXPECT_FALSE(events->isRunEvent) << "the story goes on";
    EXPECT_FLOAT_EQ(PlayerX(), 2.0f);
    EXPECT_NE(Item("10"), nullptr);
    EXPECT_TRUE(log.Contains("地图77不存在"));
}

TEST_F(MapBuildTest, ANewGameStartsWhenThereIsNothingToResume) {
    BuildWorld(false);
    EXPECT_EQ(map->currentMapIndex, 1);
    // Find gives null for a switch that was never set, so the pointer is tested before its value
    // is read.
    EXPECT_TRUE(data()._switchList.Find(1) && *data()._switchList.Find(1));
    EXPECT_EQ(lights->MapLightColor(), Color::White());
    EXPECT_EQ(lights->PlayerLightColor(), Color::Black());
    EXPECT_FALSE(log.Contains("下一章"));
}

TEST_F(MapBuildTest, APendingChapterIsAnnouncedAtStart) {
    prefs.SetInt("Charter", 3);
    BuildWorld(false);
    EXPECT_TRUE(log.Contains("下一章"));
    EXPECT_EQ(map->currentMapIndex, 1) << "and the game starts as usual";
}

TEST_F(MapBuildTest, TheAutomaticSaveIsResumedOnTheSavedMap) {
    AddMap(1);
    AddMap(2);
    GameData saved;
    saved.currentMapIndex = 2;
    saved.playerPos = glm::vec2(5.0f, -1.25f);
    saved.playerDir = 1;
    // The two lists run in parallel: the number at one place belongs to the value at the same
    // place, so switches 1 and 9 are both on.
    saved.switchIntList = {1, 9};
    saved.switchBoolList = {true, true};
    ASSERT_TRUE(data().SaveData(saved, 0));
    // Slot 0 holds the automatic save, but the start resumes it only when this setting says there
    // is one.
    prefs.SetInt("SaveGame", 1);

    BuildWorld(false);
    Seconds(0.1f);
    EXPECT_EQ(map->currentMapIndex, 2);
    EXPECT_EQ(glm::vec2(player->gameObject()->position()), glm::vec2(5.0f, -1.25f));
    EXPECT_FALSE(player->FacingLeft()) << "1 faces right";
    EXPECT_TRUE(data().GetSwitch(9));
}

TEST_F(MapBuildTest, ADamagedAutomaticSaveStartsANewGameInstead) {
    AddMap(1);
    prefs.SetInt("SaveGame", 1);
    // A file stream does not create folders. Without this the write would fail quietly and there
    // would be no damaged file to read.
    std::filesystem::create_directories(DataManager::SaveDirectory());
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // world starts.
    std::ofstream(DataManager::SlotPath("GameData", 0), std::ios::binary) << "not a save";

    BuildWorld(false);
    EXPECT_TRUE(log.Contains("存档文件无法读取"));
    EXPECT_EQ(prefs.GetInt("SaveGame"), 0) << "a new game: nothing to resume";
    EXPECT_TRUE(data().GetSwitch(1));
}

TEST_F(MapBuildTest, SavingAndLoadingKeepTheMapThePlayerAndTheLights) {
    BuildWorld(false);
    AddMap(1);
    AddMap(2);
    Enter(2, {3.0f, -1.0f});
    Face(false);
    // The colours are set after Enter, because entering a map writes both lights from its record.
    lights->SetMapLightColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
    lights->SetPlayerLightColor(Color(0.9f, 0.8f, 0.7f, 1.0f));
    ASSERT_TRUE(data().SaveGame(0));
    EXPECT_EQ(data().gameData.currentMapIndex, 2);
    EXPECT_EQ(data().gameData.playerDir, 1);

    Enter(1, {-4.0f, -1.0f});
    Face(true);
    lights->SetMapLightColor(Color::White());
    ASSERT_TRUE(data().LoadGame(0));
    // Facing and lights are back as soon as LoadGame returns; the map and the player's place are
    // checked after a short wait.
    EXPECT_FALSE(player->FacingLeft());
    EXPECT_EQ(lights->MapLightColor(), Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(lights->PlayerLightColor(), Color(0.9f, 0.8f, 0.7f, 1.0f));
    Seconds(0.1f);
    EXPECT_EQ(map->currentMapIndex, 2);
    EXPECT_FLOAT_EQ(PlayerX(), 3.0f);
}

TEST_F(MapBuildTest, WorldTemplatesBuildWithoutFaults) {
    for (const char* path : {"World/Player", "World/Enemy", "World/Map", "World/Lights",
                             "MapObject/MapItem", "MapObject/MapFog"}) {
        log.Clear();
        GameObject* object = Spawn(path);
        ASSERT_NE(object, nullptr);
        // Any line logged while a template is built counts as a fault. ADD_FAILURE does not stop
        // the test, so one run lists the faults of all the templates.
        for (const std::string& line : log.Lines()) ADD_FAILURE() << path << ": " << line;
    }
}

}  // namespace
}  // namespace lantern::test

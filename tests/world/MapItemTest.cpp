// Map objects: the picture and its collision area, scenery, presence and the 1-second fades, the
// numbered lights with their twinkle and gradients, animations, the use button while the player
// stands at an object, and trigger strips.
#include <gtest/gtest.h>

#include "content/ResManager.h"
#include "panels/GuidePanel.h"
#include "panels/ItemPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "world/WorldFixture.h"

namespace lantern::test {
namespace {

// Each test makes map objects from small records, then drives them with switches, passing time,
// the player's place or an item from the bag. SetUp enters an empty map 1, and Create stores a
// record and has the map build its object. The HUD has a single use button shared by the objects
// in reach, so a test presses it and reads a switch to learn whose use ran. The bag's selected
// item is shared in the same way and changes what the button does. Timed effects are sampled
// between their turning points, where being a frame early or late matters little.
class MapItemTest : public WorldFixture {
protected:
    // The world has to stand before the map record is added and entered. The player starts at x =
    // 0 while Record places objects at x = 3, so a test moves him there when it needs him at one.
    void SetUp() override {
        WorldFixture::SetUp();
        BuildWorld();
        AddMap(1);
        Enter(1, {0.0f, -1.0f});
    }
    // The record is stored first because CreateItem finds it by its number. It is stored as a
    // copy, so later changes to the caller's record do not reach the object.
    MapItem* Create(const MapEventData& record, bool active = true) {
        res().mapEventList.push_back(record);
        return map->CreateItem(record.index, active);
    }
    // The number doubles as the picture's name. The height of -1 is the player's own, and there is
    // no button, switch or light until a test adds one.
    static MapEventData Record(int index) {
        MapEventData r;
        r.index = index;
        r.imageIndex = index;
        r.pos = glm::vec2(3.0f, -1.0f);
        return r;
    }
    // One white light at full intensity. The type is the light's number counted from 1, as
    // LightChild takes it.
    static MapEventData Lit(int index, int type) {
        MapEventData r = Record(index);
        r.lightState = {LightData{type, 1.0f, "FFFFFF"}};
        return r;
    }
    // Lights are numbered from 1 but children from 0, so light 3 is child 2.
    GameObject* LightChild(MapItem* item, int n) { return item->lights->GetChild(n - 1); }
    Light2D* LightOf(MapItem* item, int n) { return LightChild(item, n)->GetComponent<Light2D>(); }
    Button* UseButton() { return UIManager::Instance()->eventBtn2.get(); }
    // The HUD's bag (made from its template when the HUD does not carry one yet).
    ItemPanel* Bag() {
        // A bag the HUD already has is reused. A new one must be entered in the HUD's itemPanel
        // before Current is asked again, and null comes back if the template cannot be made, which
        // callers assert against.
        if (ItemPanel* bag = ItemPanel::Current()) return bag;
        UIManager* hud = UIManager::Instance();
        GameObject* object = Prefab::Instantiate("UI/ItemPanel", hud->gameObject());
        if (!object) return nullptr;
        hud->itemPanel = Ref<ItemPanel>(object->GetComponent<ItemPanel>());
        return ItemPanel::Current();
    }
    void AddItem(int index, std::vector<int> targets) {
        ItemData item;
        item.index = index;
        item.targetIndexList = std::move(targets);
        res().itemList.push_back(item);
    }
    // An object that makes its change only when the right item is used on it.
    MapItem* Lock(int index) {
        // Switch 30 is the trace of a successful use. The button icon is needed as well, since an
        // object without one gets no collision area and could not be stood at.
        MapEventData r = Record(index);
        r.btnIconIndex = 2;
        r.useItem = true;
        r.changeSwitch.Set(30, true);
        return Create(r);
    }
    bool UseButtonShown() { return UseButton()->gameObject()->activeSelf(); }
};

TEST_F(MapItemTest, TheRecordPlacesNamesAndPicturesTheObject) {
    MapItem* item = Create(Record(21));
    EXPECT_EQ(item->gameObject()->name(), "21");
    EXPECT_EQ(item->gameObject()->localPosition(), glm::vec3(3.0f, -1.0f, 0.0f));
    // Checked before the comparison, because two missing pictures would also be equal.
    ASSERT_NE(item->sprite()->sprite, nullptr);
    EXPECT_EQ(item->sprite()->sprite, ResManager::GetSprite("MapEvent", "21"));
    EXPECT_TRUE(static_cast<bool>(item->clickEvent));
}

TEST_F(MapItemTest, OnlyObjectsWithAButtonGetACollisionAreaFittedToThePicture) {
    MapEventData decoration = Record(21);
    MapEventData usable = Record(22);
    usable.btnIconIndex = 2;
    EXPECT_EQ(Create(decoration)->gameObject()->GetComponent<Collider2D>(), nullptr);
    MapItem* item = Create(usable);
    auto* box = item->gameObject()->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, item->sprite()->sprite->size());
}

TEST_F(MapItemTest, SceneryDrawsInFrontWithTheCommonMaterialAndNoCollisionArea) {
    MapEventData r = Record(23);
    // The button icon would normally bring a collision area, so its absence below shows that
    // scenery overrides it.
    r.btnIconIndex = 1;
    r.isScenery = true;
    MapItem* item = Create(r);
    SpriteRenderer* sprite = item->sprite();
    EXPECT_EQ(sprite->sortingLayerName, "UI");
    // The order follows the number of children less 100: as the only child the object would get
    // -99, and each later one lies a step higher.
    EXPECT_EQ(sprite->sortingOrder, map->gameObject()->childCount() - 100);
    EXPECT_EQ(sprite->sharedMaterial(), item->commonMaterial);
    // A frame passes before the check so that an area added or taken away late in the frame would
    // show.
    Frame();
    EXPECT_EQ(item->gameObject()->GetComponent<Collider2D>(), nullptr);
}

TEST_F(MapItemTest, PeopleDrawInFrontOfThePlayerOtherObjectsBehindHim) {
    std::vector<SpriteRenderer*> playerPictures;
    // Inactive pictures are included, so the order must also hold for views of the player that are
    // not shown at present.
    player->gameObject()->GetComponentsInChildren(playerPictures, true);
    ASSERT_FALSE(playerPictures.empty());
    struct Case {
        const char* what;
        bool isPerson;
        bool inFront;
    };
    // The order of the cases matters: the last thing is made after two people, so drawing by
    // creation order alone would put it in front of the player.
    const Case cases[] = {
        {"a thing on the floor", false, false},
        {"a person", true, true},
        {"a second person, made later", true, true},
        {"a thing made after the people", false, false},
    };
    int index = 40;
    int lastPersonOrder = 0;
    for (const Case& c : cases) {
        MapEventData r = Record(index++);
        r.btnIconIndex = 1;
        r.isPerson = c.isPerson;
        SpriteRenderer* sprite = Create(r)->sprite();
        ASSERT_NE(sprite, nullptr) << c.what;
        for (SpriteRenderer* picture : playerPictures) {
            // Drawing orders can only be compared within one sorting layer, so the layers must
            // match before the next check means anything.
            EXPECT_EQ(sprite->sortingLayerName, picture->sortingLayerName) << c.what;
            EXPECT_EQ(sprite->sortingOrder > picture->sortingOrder, c.inFront) << c.what;
        }
        if (c.isPerson) {
            EXPECT_GT(sprite->sortingOrder, lastPersonOrder) << c.what << ": later over earlier";
            lastPersonOrder = sprite->sortingOrder;
        }
    }
}

TEST_F(MapItemTest, SceneryDriftsAgainstTheWalkWhileTheCameraFollows) {
    MapEventData r = Record(23);
    r.isScenery = true;
    MapItem* item = Create(r);
    PlacePlayer(-1.5f);  // the camera follows from here to x = 1.5
    // The camera reaches the player in this frame. Read any earlier, the starting place would
    // include its jump as drift.
    Frame();
    float x0 = item->gameObject()->position().x;
    ButtonListener* right =
        UIManager::Instance()->mobilePanel->GetChild(1)->GetComponent<ButtonListener>();
    // Holding the HUD's right button makes him walk; placing him by hand would move the camera in
    // one leap instead.
    right->isPress = true;
    Seconds(1.0f);
    right->isPress = false;
    EXPECT_NEAR(item->gameObject()->position().x, x0 - 1.0f, 0.05f) << "1 unit/s to the left";
    float x1 = item->gameObject()->position().x;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(item->gameObject()->position().x, x1) << "still when the player stands";
}

TEST_F(MapItemTest, PresenceWithoutFadesIsImmediate) {
    MapEventData r = Record(24);
    r.requireSwitch = {7};
    MapItem* item = Create(r, false);
    data().SetSwitch(7, true);
    EXPECT_TRUE(item->gameObject()->activeSelf());
    EXPECT_EQ(item->sprite()->color, Color::White());
    data().SetSwitch(7, false);
    EXPECT_FALSE(item->gameObject()->activeSelf());
}

TEST_F(MapItemTest, FadingInAndOutTakeASecondAndIgnoreSwitchesMeanwhile) {
    MapEventData r = Record(25);
    r.requireSwitch = {7};
    r.isFadeIn = true;
    r.isFadeOut = true;
    MapItem* item = Create(r, false);
    GameObject* object = item->gameObject();

    data().SetSwitch(7, true);
    // The picture is made fully transparent within SetSwitch, before any frame could show it at
    // full strength.
    EXPECT_EQ(item->sprite()->color.a, 0.0f);
    Seconds(0.5f);
    EXPECT_TRUE(object->activeSelf()) << "shown as the fade starts";
    float a = item->sprite()->color.a;
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, 1.0f);
    data().SetSwitch(7, false);
    EXPECT_TRUE(object->activeSelf()) << "a fade in progress ignores switch changes";
    // 1.1 s have passed since the fade began, just over its one second. The object stays shown
    // although switch 7 is off by now.
    Seconds(0.6f);
    EXPECT_EQ(item->sprite()->color.a, 1.0f);
    EXPECT_TRUE(object->activeSelf());

    // The switch is already off, but setting it again still refreshes the objects, and only this
    // second call starts the fade out that was ignored during the fade in.
    data().SetSwitch(7, false);
    Seconds(0.5f);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_LT(item->sprite()->color.a, 1.0f);
    Seconds(0.6f);
    EXPECT_FALSE(object->activeSelf()) << "hidden when the fade ends";
}

TEST_F(MapItemTest, ALightStateShowsThatLightWithItsIntensityAndColour) {
    MapEventData r = Lit(26, 3);
    r.lightState[0].intensity = 0.4f;
    r.lightState[0].color = "FF8000";
    MapItem* item = Create(r);
    EXPECT_TRUE(LightChild(item, 3)->activeSelf());
    EXPECT_FLOAT_EQ(LightOf(item, 3)->intensity, 0.4f);
    // In FF8000 the green part 80 is 128 of 255, and six digits leave the colour opaque.
    EXPECT_EQ(LightOf(item, 3)->color, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_FALSE(LightChild(item, 1)->activeSelf());

    MapItem* dark = Create(Record(27));
    for (const auto& child : dark->lights->children()) EXPECT_FALSE(child->activeSelf());
}

TEST_F(MapItemTest, AnAnimationNumberShowsThatAnimation) {
    MapEventData r = Record(28);
    // Animations are numbered from 1 too, so number 2 is child 1 and the loop expects only that
    // child active.
    r.animIndex = 2;
    MapItem* item = Create(r);
    for (int k = 0; k < item->anims->childCount(); ++k)
        EXPECT_EQ(item->anims->GetChild(k)->activeSelf(), k == 1) << k;
}

// The sample times must rise, since the test waits for the difference between one and the next.
struct GradientCase {
    const char* name;
    IntensityGradient g;
    std::vector<std::pair<float, float>> samples;  // seconds after creation -> intensity
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const GradientCase& c, std::ostream* os) {
    *os << c.name;
}

class LightGradientTest : public MapItemTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(LightGradientTest, IntensityFollowsItsShape) {
    MapEventData r = Lit(29, 2);
    r.lightIntensityGradient = GetParam().g;
    MapItem* item = Create(r);
    Light2D* light = LightOf(item, 2);  // the active one, not child 0
    float elapsed = 0.0f;
    for (const auto& [at, want] : GetParam().samples) {
        Seconds(at - elapsed);
        elapsed = at;
        // While changing, the intensity moves 0.8 in 0.5 s, or 1.6 a second, so 0.04 allows about
        // 0.025 s of timing error.
        EXPECT_NEAR(light->intensity, want, 0.04f) << "at " << at << " s";
    }
    EXPECT_FLOAT_EQ(LightOf(item, 1)->intensity, 1.0f) << "other lights untouched";
}

// The wave repeats every 0.5 + 2 + 0.5 + 2 = 5 s, so 5.25 s reads like 0.25 s: halfway from 0.2 to
// 1.0, which is 0.6. The pulse repeats every 2.5 s, so 2.25 s and 4.75 s are the same point of two
// cycles. The ramp is still at 1.0 long after its 0.5 s.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LightGradientTest,
    ::testing::Values(
        // Up 0.5 s, hold 2 s, down 0.5 s, hold 2 s, again.
        GradientCase{"UpAndDown",
                     LightWave{0.2f, 1.0f, 0.5f, 2.0f},
                     {{0.25f, 0.6f}, {1.5f, 1.0f}, {2.75f, 0.6f}, {4.0f, 0.2f}, {5.25f, 0.6f}}},
        // Hold high 2 s, drop and rise in 0.5 s, again.
        GradientCase{"Pulse",
                     LightPulse{0.2f, 1.0f, 0.5f, 2.0f},
                     {{1.0f, 1.0f}, {2.25f, 0.6f}, {3.5f, 1.0f}, {4.75f, 0.6f}}},
        // Once, then stays.
        GradientCase{
            "Once", LightRamp{0.2f, 1.0f, 0.5f}, {{0.25f, 0.6f}, {1.0f, 1.0f}, {4.0f, 1.0f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapItemTest, TheRadiusSwingsBackAndForthForEver) {
    MapEventData r = Lit(30, 1);
    // The same ramp type runs once for intensity but swings for the radius. From 1 to 3 in 2 s is
    // one unit a second: 3 at 2 s, back to 1 at 4 s and rising through 2 again at 5 s.
    r.lightRadiusGradient = LightRamp{1.0f, 3.0f, 2.0f};
    MapItem* item = Create(r);
    Light2D* light = LightOf(item, 1);
    const std::pair<float, float> samples[] = {
        {1.0f, 2.0f}, {2.0f, 3.0f}, {3.0f, 2.0f}, {4.0f, 1.0f}, {5.0f, 2.0f}};
    float elapsed = 0.0f;
    for (const auto& [at, want] : samples) {
        Seconds(at - elapsed);
        elapsed = at;
        EXPECT_NEAR(light->pointLightOuterRadius, want, 0.04f) << "at " << at << " s";
    }
}

TEST_F(MapItemTest, ATwinkleFlickersTheLightOffAndOnEachCycle) {
    MapEventData r = Lit(31, 1);
    // Two toggles 0.1 s apart, then a rest of 1.5 s, make a cycle of 1.7 s. The light goes off at
    // 0.1 s and on at 0.2 s, then off at 1.8 s and on at 1.9 s. A cycle count of 0 does not stop
    // it after the first.
    r.startLightTwinkle = LightTwinkle{0, 1.5f, 2, 0.1f};
    MapItem* item = Create(r);
    GameObject* light = LightChild(item, 1);
    const std::pair<float, bool> samples[] = {{0.05f, true}, {0.15f, false}, {0.25f, true},
                                              {1.6f, true},  {1.85f, false}, {1.95f, true},
                                              {3.3f, true}};
    float elapsed = 0.0f;
    for (const auto& [at, on] : samples) {
        Seconds(at - elapsed);
        elapsed = at;
        EXPECT_EQ(light->activeSelf(), on) << "at " << at << " s";
    }
}

TEST_F(MapItemTest, AnOddToggleCountLeavesTheLightOtherwiseAndFiniteCyclesEnd) {
    MapEventData r = Lit(32, 1);
    // Each cycle is one toggle after 0.5 s and a rest of 1 s, so the light goes off at 0.5 s and
    // comes back on at 2.0 s.
    r.startLightTwinkle = LightTwinkle{2, 1.0f, 1, 0.5f};
    MapItem* item = Create(r);
    GameObject* light = LightChild(item, 1);
    Seconds(0.6f);
    EXPECT_FALSE(light->activeSelf());
    Seconds(1.5f);  // 2.1 s: the second cycle's toggle at 2.0 s
    EXPECT_TRUE(light->activeSelf());
    // This reaches 7.1 s. Had the cycles gone on, toggles at 3.5, 5.0 and 6.5 s would have left
    // the light off.
    Seconds(5.0f);
    EXPECT_TRUE(light->activeSelf()) << "two cycles, then it rests";
}

TEST_F(MapItemTest, ShownAgainTheLightAnimationsStartOver) {
    MapEventData r = Lit(33, 1);
    r.requireSwitch = {8};
    r.lightIntensityGradient = LightRamp{0.0f, 1.0f, 1.0f};
    data().SetSwitch(8, true);
    MapItem* item = Create(r);
    Light2D* light = LightOf(item, 1);
    Seconds(1.5f);
    ASSERT_NEAR(light->intensity, 1.0f, 0.01f);
    // Off and on again with no frame between is already enough to start the ramp from 0. A ramp
    // that merely went on would still read 1 half a second later, not 0.5.
    data().SetSwitch(8, false);
    data().SetSwitch(8, true);
    Seconds(0.5f);
    EXPECT_NEAR(light->intensity, 0.5f, 0.04f);
}

TEST_F(MapItemTest, StandingAtAnObjectOffersItsButtonAndLeavingTakesItAway) {
    MapEventData r = Record(34);
    r.btnIconIndex = 3;
    // The switch records that the object's use ran, as the button itself has nothing else to show
    // for it.
    r.changeSwitch.Set(30, true);
    MapItem* item = Create(r);
    ASSERT_NE(UseButton(), nullptr);
    PlacePlayer(3.0f);
    Seconds(0.1f);
    ASSERT_TRUE(UseButtonShown());
    auto* image = UseButton()->gameObject()->GetComponent<Image>();
    // Icons are numbered from 1 and the HUD's pictures from 0, so icon 3 is picture 2.
    EXPECT_EQ(image->sprite, UIManager::Instance()->images[2]) << "icon 3";

    UseButton()->Press();
    Seconds(0.2f);
    EXPECT_TRUE(data().GetSwitch(30)) << "the button runs the object's use";

    PlacePlayer(-5.0f);
    Seconds(0.1f);
    EXPECT_FALSE(UseButtonShown());
    (void)item;
}

TEST_F(MapItemTest, OfTwoObjectsInReachTheOneHeFacesThenTheNearerIsUsed) {
    // Two objects side by side whose areas overlap: 41 a little left of 42.
    MapEventData left = Record(41);
    left.pos = glm::vec2(2.8f, -1.0f);
    left.btnIconIndex = 3;
    left.changeSwitch.Set(41, true);
    MapEventData right = Record(42);
    right.pos = glm::vec2(3.3f, -1.0f);
    right.btnIconIndex = 3;
    right.changeSwitch.Set(42, true);
    Create(left);
    Create(right);
    // The objects stand at 2.8 and 3.3, so the middle is 3.05. At 3.0 he is 0.2 from 41 and 0.3
    // from 42, yet facing right picks 42. At 2.6 both lie ahead, 0.2 and 0.7 away, and 41 wins; at
    // 3.5 facing left it is 42 for the same reason.
    const struct {
        float x;
        bool facingLeft;
        int used;
    } cases[] = {
        {3.1f, false, 42},                     // between them: the one he faces
        {3.1f, true, 41},  {3.0f, false, 42},  // nearer to 41, but he faces 42
        {2.6f, false, 41},                     // both ahead: the nearer
        {3.5f, true, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.x) +
                     (c.facingLeft ? " facing left" : " facing right"));
        // A switch turned on by the previous case would stay on and hide which object was used
        // this time.
        data().SetSwitch(41, false);
        data().SetSwitch(42, false);
        // He is taken out of both areas and turned while away, so each case starts with a fresh
        // arrival and the facing already set.
        PlacePlayer(-8.0f);
        Seconds(0.1f);
        Face(c.facingLeft);
        PlacePlayer(c.x);
        Seconds(0.1f);
        ASSERT_TRUE(UseButtonShown());
        UseButton()->Press();
        Seconds(0.2f);
        EXPECT_EQ(data().GetSwitch(41), c.used == 41);
        EXPECT_EQ(data().GetSwitch(42), c.used == 42);
    }
}

TEST_F(MapItemTest, LeavingOneOfTwoObjectsLeavesTheOtherOnesButton) {
    MapEventData near = Record(41);
    near.pos = glm::vec2(2.8f, -1.0f);
    near.btnIconIndex = 3;
    near.changeSwitch.Set(41, true);
    MapEventData far = Record(42);
    far.pos = glm::vec2(3.6f, -1.0f);
    far.btnIconIndex = 3;
    far.changeSwitch.Set(42, true);
    Create(near);
    Create(far);
    Face(false);
    // Halfway between 2.8 and 3.6, he is 0.4 from each and within both areas.
    PlacePlayer(3.2f);
    Seconds(0.1f);
    ASSERT_TRUE(UseButtonShown());
    // Stepping right out of 41's area while still at 42.
    PlacePlayer(4.0f);
    Seconds(0.1f);
    // Leaving 41 must not clear the shared button, because 42 still offers it. At 4.0 he has his
    // back to 42, and it is used all the same as the only one in reach.
    ASSERT_TRUE(UseButtonShown());
    UseButton()->Press();
    Seconds(0.2f);
    EXPECT_TRUE(data().GetSwitch(42));
    EXPECT_FALSE(data().GetSwitch(41));
}

TEST_F(MapItemTest, NoButtonWhileAnEventRunsOrTheObjectIsFading) {
    MapEventData r = Record(35);
    r.btnIconIndex = 1;
    MapItem* item = Create(r);
    PlacePlayer(3.0f);
    // The lease makes the world count as busy with an automatic sequence until it is released,
    // without a sequence having to run.
    Lease sequence = events->Take(LeaseKind::RunAutoEvent, "自动事件序列");
    Seconds(0.1f);
    EXPECT_FALSE(UseButtonShown());
    sequence.Release();
    // Setting the alpha by hand stands for a fade in progress: the button is withheld from a half
    // shown object and returns at full alpha.
    item->sprite()->color.a = 0.5f;
    Seconds(0.1f);
    EXPECT_FALSE(UseButtonShown());
    item->sprite()->color.a = 1.0f;
    Seconds(0.1f);
    EXPECT_TRUE(UseButtonShown());
}

TEST_F(MapItemTest, RebuildingTheMapUnderAStandingPlayerTakesTheButtonAway) {
    MapEventData r = Record(36);
    r.btnIconIndex = 1;
    res().mapEventList.push_back(r);
    // The map lists no objects, so building it again removes this one without making a new one in
    // its place.
    res().mapList[0].normalEvent = {};
    Create(r);
    PlacePlayer(3.0f);
    Seconds(0.1f);
    ASSERT_TRUE(UseButtonShown());
    // He arrives at the same spot and never walks out of the area, so the button has to go because
    // the object does.
    Enter(1, {3.0f, -1.0f});
    Seconds(0.1f);
    EXPECT_FALSE(UseButtonShown());
}

TEST_F(MapItemTest, WalkingIntoATriggerStripRunsItsSequenceEveryTime) {
    AutoEventData e;
    e.index = 40;
    res().autoEventList.push_back(e);
    res().mapList[0].touchAutoEvent = {{3.0f, {40}}};
    // Strips are made when a map is entered, so map 1 is entered again after the strip was added
    // to its record.
    Enter(1, {0.0f, -1.0f});
    ButtonListener* left =
        UIManager::Instance()->mobilePanel->GetChild(0)->GetComponent<ButtonListener>();
    ButtonListener* right =
        UIManager::Instance()->mobilePanel->GetChild(1)->GetComponent<ButtonListener>();
    // He walks through the strip at 3 from 0 to beyond 4. It is only 0.1 wide, and setting him
    // down on the far side would not be a walk through it.
    right->isPress = true;
    Seconds(2.0f);
    right->isPress = false;
    ASSERT_GT(PlayerX(), 4.0f);
    // Exactly one: staying in contact over several frames does not run the sequence again.
    EXPECT_EQ(log.Count("自动事件40执行"), 1);
    left->isPress = true;
    Seconds(2.0f);
    left->isPress = false;
    ASSERT_LT(PlayerX(), 2.0f);
    EXPECT_EQ(log.Count("自动事件40执行"), 2) << "walking back through it is a second entry";
}

struct UseItemCase {
    int item;
    std::vector<int> targets;
    int wantLogLines;
    bool wantUse;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const UseItemCase& c, std::ostream* os) {
    *os << "item " << c.item << " on " << c.targets.size() << " targets";
}

class UseItemTest : public MapItemTest, public ::testing::WithParamInterface<UseItemCase> {};

TEST_P(UseItemTest, AnItemWorksOnlyOnTheObjectsItNames) {
    const UseItemCase& c = GetParam();
    ItemPanel* bag = Bag();
    ASSERT_NE(bag, nullptr);
    AddItem(c.item, c.targets);
    MapItem* lock = Lock(10);
    bag->currentItemIndex = c.item;
    // Called directly, so neither the player's place nor the button has a part in the result.
    lock->UseItem();
    Seconds(0.2f);
    EXPECT_EQ(log.Count("使用道具 " + std::to_string(c.item) + "作用于事件 10"), c.wantLogLines);
    EXPECT_EQ(data().GetSwitch(30), c.wantUse);
    // The item is put away whether it fitted or not, so a wrong choice does not stay selected for
    // the next object.
    EXPECT_EQ(bag->currentItemIndex, 0) << "deselected either way";
}

// The targets are tried in order with a log line for each, up to the match. With 3, 10, 12 that is
// two lines, ending at 10; with 3, 12 also two, but no match; an empty list logs nothing and
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Items, UseItemTest,
                         ::testing::Values(UseItemCase{6, {3, 10, 12}, 2, true},
                                           UseItemCase{7, {3, 12}, 2, false},
                                           UseItemCase{8, {}, 0, false}));

// The tutorial had the player open the bag; its last step, the item used where it fits, slides
// the bag closed again, so it does not stay over the top of pages and puzzles.
TEST_F(MapItemTest, TheTutorialsEndClosesTheBagItOpened) {
    ItemPanel* bag = Bag();
    ASSERT_NE(bag, nullptr);
    GuidePanel* guide = GuidePanel::Instance();
    ASSERT_NE(guide, nullptr);
    AddItem(6, {10});
    MapItem* lock = Lock(10);
    struct Case {
        int step;
        bool closes;
    };
    // The first case leaves the bag closed, so the second has to open it again. Only step 5 closes
    // it, while the tutorial stands at its end after both.
    for (const Case c : {Case{5, true}, Case{6, false}}) {
        guide->guideIndex = c.step;
        bag->OpenItemPanel();
        // The bag slides, so a second is allowed for the movement before it is asked whether it is
        // open; the same wait follows the use.
        Seconds(1.0f);
        ASSERT_TRUE(bag->IsOpen()) << c.step;
        bag->currentItemIndex = 6;
        lock->UseItem();
        Seconds(1.0f);
        EXPECT_EQ(GuidePanel::Step(), GuidePanel::kOver);
        EXPECT_EQ(bag->IsOpen(), !c.closes) << "at step " << c.step;
    }
}

TEST_F(MapItemTest, WithAnItemSelectedTheButtonOffersToUseIt) {
    ItemPanel* bag = Bag();
    ASSERT_NE(bag, nullptr);
    AddItem(6, {10});
    Lock(10);
    bag->currentItemIndex = 6;
    PlacePlayer(3.0f);
    Seconds(0.1f);
    ASSERT_TRUE(UseButtonShown());
    // The object's own icon is 2, which would be picture 1. A selected item replaces it with
    // picture 4, so the picture tells the player what a press will do.
    EXPECT_EQ(UseButton()->gameObject()->GetComponent<Image>()->sprite,
              UIManager::Instance()->images[4]);
    UseButton()->Press();
    Seconds(0.2f);
    EXPECT_TRUE(data().GetSwitch(30));
    EXPECT_EQ(bag->currentItemIndex, 0);
}

TEST_F(MapItemTest, UsedWithoutItemAnItemLockMakesNoChange) {
    Lock(10);
    PlacePlayer(3.0f);
    Seconds(0.1f);
    // The button is offered even without an item. Without this check the switch could be off
    // simply because there was nothing to press.
    ASSERT_TRUE(UseButtonShown());
    UseButton()->Press();
    Seconds(0.2f);
    EXPECT_FALSE(data().GetSwitch(30));
}

TEST_F(MapItemTest, APageObjectTappedWithoutItemRunsItsUseOnlyWhenFullyShown) {
    MapEventData r = Record(11);
    r.changeSwitch.Set(31, true);
    MapItem* item = Create(r);
    item->sprite()->color.a = 0.5f;
    item->PageEvent();
    // The wait comes before the check so that a change made a little after the tap would still be
    // noticed.
    Seconds(0.2f);
    EXPECT_FALSE(data().GetSwitch(31));
    // Only the alpha differs between the two taps, so it alone decides whether the use runs.
    item->sprite()->color.a = 1.0f;
    item->PageEvent();
    Seconds(0.2f);
    EXPECT_TRUE(data().GetSwitch(31));
}

}  // namespace
}  // namespace lantern::test

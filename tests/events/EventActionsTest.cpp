// The actions of the event engine: refusals while something blocks, actions that find nothing to
// act on, the camera move, the map change with its fade and save, click wiring, switches, lights.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "events/EventFixture.h"
#include "events/EventTrigger.h"
#include "panels/UIManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Light2D.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/DataManager.h"
#include "world/LightManager.h"

namespace lantern::test {
namespace {

using Call = std::function<void(EventManager&)>;

// These tests drive one EventManager and judge it from outside, by its public flags, the exact log
// lines, the save file and the components it touches. Each test first writes the records an action
// needs, then calls the action, then lets game time pass with Seconds or Frame. Checks on timed
// actions sit just before and just after the moment a phase ends, so a change to a duration in the
// engine shows up here. Several suites carry the action as a stored call, which lets one test body
// cover many actions.
class EventActionsTest : public EventFixture {
protected:
    // Asks the disk, not a flag. Once a save exists the answer stays true, so within a test this
    // can show the first save but not a second one.
    bool Saved() const { return std::filesystem::exists(DataManager::SlotPath("GameData", 0)); }
    // An empty `require` means the map can be entered whatever the switches say; MapConditionTest
    // relies on that for its map 2.
    static MapData Map(int index, SwitchCondition require = {}) {
        MapData m;
        m.index = index;
        m.requireSwitch = std::move(require);
        return m;
    }
};

// Every blocking action, called while another one holds the flag.
struct Refusal {
    const char* name;
    // Must be valid apart from the blocking, so that the held lease is the one reason for the
    // refusal.
    Call call;
    Call emptyCall;  // the same action with nothing to do
    // The log line up to the holder; the test appends "，占用者：" and the name under which the lease
    // was taken.
    const char* line;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class RefusalTest : public EventActionsTest, public ::testing::WithParamInterface<Refusal> {};

// The empty call comes first because the log is compared as a whole afterwards: a line from the
// empty call would also spoil the second comparison. The waiting time at the end catches an action
// that was logged as refused but started all the same.
TEST_P(RefusalTest, IsLoggedAndChangesNothing) {
    const Refusal& r = GetParam();
    // Camera, dialog group 12 and map 3 exist, so a missing target cannot be what stops those
    // actions.
    AddCamera(1.0f);
    AddPanelDialog(12);
    Add(Map(3));
    // Keep the lease in a named variable. It blocks for as long as it is owned, and a discarded
    // return value would end it before the first call.
    Lease held = events->Take(LeaseKind::RunEvent, "谜题9");

    r.emptyCall(*events);
    EXPECT_TRUE(log.Lines().empty()) << "nothing to do, nothing to refuse";
    r.call(*events);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string(r.line) + "，占用者：谜题9"})
        << "the refusal names the holder";
    // 2.5 s is chosen to expose a started action. The pan of 1 s out, 1 s hold and 1 s back would
    // still be running and show in isCameraMove, while a first map change would be over and have
    // cleared isFirst.
    Seconds(2.5f);
    EXPECT_TRUE(events->isRunEvent) << "the flag still belongs to the action that holds it";
    EXPECT_FALSE(events->isCameraMove);
    EXPECT_TRUE(events->isFirst) << "no map change happened";
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The case name becomes part of the test name, so it must be unique within the suite and made of
// characters GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Blocking, RefusalTest,
    ::testing::Values(Refusal{"Dialog", [](EventManager& e) { e.SetDialogGroup(12); },
                              [](EventManager& e) { e.SetDialogGroup(0); },
                              "对话被终止，对话组id为12"},
                      Refusal{"Walk",
                              [](EventManager& e) {
                                  e.Movement({{4.0f, 1.0f}});
                              },
                              [](EventManager& e) { e.Movement({}); }, "人物移动事件被终止"},
                      Refusal{"Camera",
                              [](EventManager& e) {
                                  e.CameraMove(CameraPan{5.0f, 1.0f, 1.0f});
                              },
                              [](EventManager& e) { e.CameraMove({}); }, "相机移动事件被终止"},
                      Refusal{"ObjectMove",
                              [](EventManager& e) {
                                  // No object 3 is placed in this test. The blocking is therefore
                                  // checked before the object is looked up, or the log would say
                                  // that the object was not found.
                                  e.MapEventMove(ObjectMove{3, {1.0f, 1.0f}, 1.0f});
                              },
                              [](EventManager& e) { e.MapEventMove({}); }, "主动事件移动被终止"},
                      Refusal{"MapChange",
                              [](EventManager& e) {
                                  // The refusal line quotes the id of the requested map, here 3,
                                  // so the number in the call and the one in the text must change
                                  // together.
                                  e.SwitchMap({{3, {0.0f, 0.0f}}});
                              },
                              [](EventManager& e) { e.SwitchMap({}); },
                              "切换地图事件被终止，下一个地图id为3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Content that names a dialog group or a map object that does not exist.
struct NothingToActOn {
    // Also read by DoesNotStallTheSequence, which picks the action to put into its event by
    // comparing this name.
    const char* name;
    Call call;
    const char* line;
};
void PrintTo(const NothingToActOn& c, std::ostream* os) {
    *os << c.name;
}

class NothingToActOnTest : public EventActionsTest,
                           public ::testing::WithParamInterface<NothingToActOn> {};

// A flag that reads false could still hide a stuck action, so the test also starts a real camera
// move and expects it to be accepted.
TEST_P(NothingToActOnTest, IsLoggedWithoutTakingTheFlag) {
    const NothingToActOn& c = GetParam();
    // Needed by the camera move further down, not by the action under test.
    AddCamera();
    c.call(*events);
    EXPECT_TRUE(Logged(c.line));
    EXPECT_FALSE(events->isRunEvent);
    events->CameraMove(CameraPan{2.0f, 0.1f, 0.1f});
    EXPECT_TRUE(events->isCameraMove) << "the next blocking action is not refused";
}

// Runs the same missing target as part of an automatic sequence, where an action that waited for
// an end that never comes would hold up each later event.
TEST_P(NothingToActOnTest, DoesNotStallTheSequence) {
    const NothingToActOn& c = GetParam();
    // The two events are chained by switch 20: event 1 turns it on and event 2 requires it. Switch
    // 21 can thus come on after event 1 got past its missing target and made its own changes.
    AutoEventData faulty = Auto(1, {}, {{20, true}});
    AutoEventData next = Auto(2, {20}, {{21, true}});
    // A name other than "DialogGroup" takes the object move, so a new case in the suite needs its
    // own branch here.
    if (std::string(c.name) == "DialogGroup")
        faulty.dialogGroupIndex = 77;
    else
        faulty.mapEventMove = ObjectMove{5, {1.0f, 1.0f}, 1.0f};
    Add(faulty);
    Add(next);
    events->RunAutoEvent({1, 2});
    Seconds(0.5f);
    EXPECT_TRUE(Logged(c.line));
    EXPECT_TRUE(data().GetSwitch(21)) << "the event after it ran";
    EXPECT_FALSE(events->isRunAutoEvent);
}

INSTANTIATE_TEST_SUITE_P(
    Missing, NothingToActOnTest,
    ::testing::Values(NothingToActOn{"DialogGroup", [](EventManager& e) { e.SetDialogGroup(77); },
                                     "对话组不存在，对话组id为77"},
                      NothingToActOn{"MapObject",
                                     [](EventManager& e) {
                                         e.MapEventMove(ObjectMove{5, {1.0f, 1.0f}, 1.0f});
                                     },
                                     "主动事件移动找不到对象5"}),
    [](const auto& info) { return std::string(info.param.name); });

// CameraPan holds the target x, the time for one way and the time to hold. For 12, 1.5 and 2 that
// gives 1.5 s out, 2 s at the target and 1.5 s back, 5 s in all.
TEST_F(EventActionsTest, CameraMoveGoesOutHoldsAndComesBackInFiveSeconds) {
    GameObject* camera = AddCamera(1.0f);
    events->CameraMove(CameraPan{12.0f, 1.5f, 2.0f});
    EXPECT_TRUE(events->isRunEvent);
    EXPECT_TRUE(events->isCameraMove);
    // 0.1 s after the arrival at 1.5 s, well inside the hold, so an exact comparison with the
    // target is possible.
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(camera->localPosition().x, 12.0f) << "arrived, holding";
    // At 4.8 s the camera is 1.3 s into its 1.5 s way back, close to the start but not there yet.
    Seconds(3.2f);  // 4.8 s
    EXPECT_TRUE(events->isCameraMove);
    EXPECT_GT(camera->localPosition().x, 1.0f);
    Seconds(0.3f);  // 5.1 s
    EXPECT_FALSE(events->isRunEvent);
    EXPECT_FALSE(events->isCameraMove);
    EXPECT_FLOAT_EQ(camera->localPosition().x, 1.0f) << "back where it started";
    // The pan moves the camera in x; its depth has to survive, since the scene is viewed from z =
    // -10.
    EXPECT_FLOAT_EQ(camera->localPosition().z, -10.0f);
}

// Checks the two stages of a first change separately: the blocking ends within two frames, whereas
// isFirst is cleared by the end of the change, checked after a further 1.1 s.
TEST_F(EventActionsTest, TheFirstMapChangeShowsTheMapAtOnceAndDoesNotSave) {
    Add(Map(1));
    // An assertion, because with the flag already off the change would take the other route and
    // the checks below would mean nothing.
    ASSERT_TRUE(events->isFirst);
    events->SwitchMap({{1, {2.0f, 0.0f}}});
    EXPECT_TRUE(events->isRunEvent);
    Frame(2);
    EXPECT_FALSE(events->isRunEvent) << "built without a fade to black";
    Seconds(1.1f);
    EXPECT_FALSE(events->isFirst) << "cleared when the change ends";
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(LinesWith("存档").empty());
}

// The change has two halves of 1 s. Blocking ends at the build between them, the save follows the
// second half, so the player can already act while the picture is still coming back.
TEST_F(EventActionsTest, LaterMapChangesFadeASecondEachWayThenSaveSlotZero) {
    Add(Map(1));
    // Stands for a game in which the first map has been shown; this selects the route with fade
    // and save.
    events->isFirst = false;
    events->SwitchMap({{1, {2.0f, 0.0f}}});
    Seconds(0.9f);
    EXPECT_TRUE(events->isRunEvent) << "still fading to black";
    Seconds(0.2f);
    EXPECT_FALSE(events->isRunEvent) << "built at full black";
    // Adds up to 1.9 s, 0.1 s before the second half ends.
    Seconds(0.8f);  // 1.9 s
    EXPECT_FALSE(Saved()) << "the save waits for the picture to come back";
    Seconds(0.2f);  // 2.1 s
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(Logged("存档0"));
    // The default of 0 makes a missing key fail the check, so this proves that the save also wrote
    // its marker to the key-value store.
    EXPECT_EQ(KeyValueStore::Get().GetInt("SaveGame", 0), 1);
    EXPECT_FALSE(events->isFirst);
}

// Builds a small HUD by hand, as SwitchMap receives no reference to it. Mask and main panel start
// hidden, so each time they are seen active the map change must have shown them.
TEST_F(EventActionsTest, TheMaskFadesToBlackAndBackAroundTheBuild) {
    Add(Map(1));
    GameObject* hudObject = GameObject::Create("HUD");
    GameObject* maskObject = GameObject::Create("SwitchMapMask", hudObject);
    auto* mask = maskObject->AddComponent<Image>();
    // Starts fully transparent, so that the alpha seen halfway can come from the fade alone.
    mask->color = Color(0, 0, 0, 0);
    maskObject->SetActive(false);
    GameObject* mainPanel = GameObject::Create("MainPanel", hudObject);
    mainPanel->SetActive(false);
    auto* hud = hudObject->AddComponent<UIManager>();
    hud->switchMapMask = Ref<Image>(mask);
    hud->mainPanel = Ref<GameObject>(mainPanel);
    events->isFirst = false;

    events->SwitchMap({{1, {0.0f, 0.0f}}});
    EXPECT_TRUE(maskObject->activeSelf()) << "shown for the change";
    // The bounds are wide on purpose: they require the mask to be on its way to black without
    // fixing the curve of the first half.
    Seconds(0.5f);
    EXPECT_GT(mask->color.a, 0.1f);
    EXPECT_LT(mask->color.a, 0.95f);
    EXPECT_FALSE(mainPanel->activeSelf());
    // 1.05 s after the start, just past full black, where the build happens.
    Seconds(0.55f);
    EXPECT_TRUE(mainPanel->activeSelf()) << "shown when the map is built";
    // The way back runs from alpha 1 at 1 s to alpha 0 at 2 s, which makes 0.5 at 1.5 s.
    Seconds(0.45f);  // 1.5 s: halfway back, linearly
    EXPECT_NEAR(mask->color.a, 0.5f, 0.05f);
    // At 2.1 s the change is over: the mask is hidden again, not merely transparent, and the save
    // is written.
    Seconds(0.6f);
    EXPECT_FALSE(maskObject->activeSelf());
    EXPECT_FLOAT_EQ(mask->color.a, 0.0f);
    EXPECT_TRUE(Saved());
}

struct MapCondition {
    const char* name;
    // The map asked for; 9 has no record in this suite.
    int target;
    // State of switch 40, which map 1 requires to be on.
    bool switchOn;
    bool goesAhead;
};
void PrintTo(const MapCondition& c, std::ostream* os) {
    *os << c.name;
}

class MapConditionTest : public EventActionsTest,
                         public ::testing::WithParamInterface<MapCondition> {};

// Refusal and acceptance are visible in the same call, through the log and isRunEvent. The save
// after 2.2 s, past both fades, confirms that an accepted change also runs to its end and a
// refused one leaves no trace.
TEST_P(MapConditionTest, DecidesWhetherThePlayerMayEnter) {
    const MapCondition& c = GetParam();
    // Map 1 has to be added first: a target without a record is judged by the first entry of the
    // list, and the two UnknownMap cases expect the condition on switch 40 there.
    Add(Map(1, {{40, true}}));
    Add(Map(2));
    data().SetSwitch(40, c.switchOn);
    events->isFirst = false;
    events->SwitchMap({{c.target, {0.0f, 0.0f}}});
    EXPECT_EQ(Logged("开关未打开，无法进入地图"), !c.goesAhead);
    EXPECT_EQ(events->isRunEvent, c.goesAhead);
    Seconds(2.2f);
    EXPECT_EQ(Saved(), c.goesAhead);
    EXPECT_FALSE(events->isRunEvent);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapConditionTest,
                         ::testing::Values(MapCondition{"ConditionMet", 1, true, true},
                                           MapCondition{"ConditionNotMet", 1, false, false},
                                           MapCondition{"NoCondition", 2, false, true},
                                           // a number without a record is tested against the
                                           // first map of the table
                                           MapCondition{"UnknownMapFirstNotMet", 9, false, false},
                                           MapCondition{"UnknownMapFirstMet", 9, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clicks go in as taps at a screen position and must find the object through camera and collider,
// so the wiring is tested together with the pointer path a player would use.
class ClickWiringTest : public EventActionsTest {
protected:
    void SetUp() override {
        EventActionsTest::SetUp();
        // WorldToScreen depends on screen size and camera, so both are fixed before a click is
        // computed.
        engine->SetScreenSize(1280, 720);
        AddCamera()->SetLocalPosition({0.0f, 0.0f, -10.0f});
    }
    // The collider of 2 by 2 units sits around the origin, the very point at which Click aims.
    GameObject* Target() {
        GameObject* o = GameObject::Create("Target");
        o->AddComponent<BoxCollider2D>()->size = {2.0f, 2.0f};
        return o;
    }
    void Click() { Tap(PointerEvents::WorldToScreen({0.0f, 0.0f, 0.0f})); }
};

// The first count stays at 1 after the second click. Had the second call added a handler instead
// of replacing the old one, it would be 2.
TEST_F(ClickWiringTest, EachCallReplacesTheObjectsClickHandler) {
    GameObject* target = Target();
    int first = 0, second = 0;
    EventManager::AddEventTriggerFun(target, [&] { ++first; });
    Click();
    EventManager::AddEventTriggerFun(target, [&] { ++second; });
    Click();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(target->GetComponents<EventTrigger>().size(), 1u) << "one receiver, reused";
}

// The listener registered beforehand must be gone, and the object must not end up with a second
// receiver beside the button, which would make one click count twice.
TEST_F(ClickWiringTest, AButtonGetsTheActionAsItsOnlyClickHandler) {
    GameObject* target = Target();
    auto* button = target->AddComponent<Button>();
    int old = 0, wired = 0;
    button->onClick.AddListener([&] { ++old; });
    EventManager::AddEventTriggerFun(target, [&] { ++wired; });
    Click();
    EXPECT_EQ(old, 0);
    EXPECT_EQ(wired, 1) << "once per click, not once per receiver";
    EXPECT_EQ(button->onClick.listenerCount(), 1);
}

// The action replaces the handler that is being run at that moment. The result 1, 2 shows that the
// running action finishes, and that the new one waits for the next click instead of running within
// the same one.
TEST_F(ClickWiringTest, AnActionMayRewireItsOwnObject) {
    GameObject* target = Target();
    std::vector<int> calls;
    EventManager::AddEventTriggerFun(target, [&] {
        calls.push_back(1);
        EventManager::AddEventTriggerFun(target, [&] { calls.push_back(2); });
    });
    Click();
    Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(EventActionsTest, SwitchChangesAreMadeInOrderAndAnEmptyOneDoesNothing) {
    // Switch 3 starts on, so the empty call has something it could spoil and the later change to
    // off is a real one.
    data().SetSwitch(3, true);
    events->ChangeSwitch({});
    EXPECT_TRUE(data().GetSwitch(3));
    events->ChangeSwitch({{7, true}, {3, false}, {7, false}});
    EXPECT_FALSE(data().GetSwitch(7)) << "the later change of the same switch wins";
    EXPECT_FALSE(data().GetSwitch(3));
}

// Item number 0 stands for no item in both calls and leaves no line; other numbers are logged in
// the order of the calls.
TEST_F(EventActionsTest, ItemsGivenAndTakenAreLoggedEvenWithoutABag) {
    events->GetItem(0);
    events->LostItem(0, true);
    EXPECT_TRUE(log.Lines().empty());
    events->GetItem(7);
    events->LostItem(9, true);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"获得道具7", "失去道具9"}));
}

struct LightCase {
    const char* name;
    std::string color;
    Color expected;
    // True when the text cannot be read as a colour. The test expects one log line per call then.
    bool faulty;
};
void PrintTo(const LightCase& c, std::ostream* os) {
    *os << c.name;
}

class LightColorTest : public EventActionsTest, public ::testing::WithParamInterface<LightCase> {};

// The two lights are changed one after the other with a check in between, which would catch a call
// that colours both.
TEST_P(LightColorTest, RecoloursTheMapAndPlayerLights) {
    const LightCase& c = GetParam();
    GameObject* object = GameObject::Create("Lights");
    auto* global = GameObject::Create("Global", object)->AddComponent<Light2D>();
    auto* carried = GameObject::Create("Player", object)->AddComponent<Light2D>();
    const Color before(0.2f, 0.3f, 0.4f, 1.0f);
    global->color = carried->color = before;
    auto* lights = object->AddComponent<LightManager>();
    lights->globalLight = Ref<Light2D>(global);
    lights->playerLight = Ref<Light2D>(carried);
    // Written again once the LightManager exists and has its references, so that the comparisons
    // start from this colour whatever the setup did to the lights.
    global->color = carried->color = before;

    events->ChangeMapLight(c.color);
    EXPECT_EQ(global->color, c.expected);
    EXPECT_EQ(carried->color, before) << "the map light only";
    events->ChangePlayerLight(c.color);
    EXPECT_EQ(carried->color, c.expected);
    // Two calls were made, one per light, hence two lines for a faulty text and none otherwise.
    EXPECT_EQ(LinesWith("灯光颜色无效").size(), c.faulty ? 2u : 0u);
}

// Each pair of hex digits is one channel, FF giving 1. Six digits leave alpha at 1; in eight
// digits the last pair is alpha, so 00FF0000 is green with alpha 0. An empty text keeps the colour
// silently, an unreadable one keeps it and logs.
INSTANTIATE_TEST_SUITE_P(
    Colours, LightColorTest,
    ::testing::Values(LightCase{"SixDigits", "FF0000", Color(1, 0, 0, 1), false},
                      LightCase{"EightDigits", "00FF0000", Color(0, 1, 0, 0), false},
                      LightCase{"Empty", "", Color(0.2f, 0.3f, 0.4f, 1.0f), false},
                      LightCase{"NotAColour", "XYZ", Color(0.2f, 0.3f, 0.4f, 1.0f), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lantern::test

// Playing input scripts: taps at reference points, on objects and in the world, keys and held
// walk keys, the checks and their failure messages, waiting for the story to settle, and the end
// of a script.
#include <gtest/gtest.h>

#include <memory>

#include "dev/ScriptRunner.h"
#include "events/EventFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace lantern::test {
namespace {

// Counts what the keyboard does, frame by frame.
class KeyRecorder : public Component {
public:
    // Tests set this right after AddComponent and before running the script, so that the press
    // under test is not missed. Tab is merely the value it starts with.
    Key key = Key::Tab;
    // Down and up edges are counted apart from held frames, so a test can tell one long press (1,
    // 1, many) from several short ones.
    int downs = 0, ups = 0, heldFrames = 0;
    void Update() override {
        const Input& in = Engine::Get().input();
        downs += in.GetKeyDown(key);
        ups += in.GetKeyUp(key);
        heldFrames += in.GetKey(key);
    }
};

// Adds two helpers to the event fixture: Run plays a script to its end, and AddButton gives it
// something to tap. Tests that must change the game while a script is playing start a runner
// themselves instead of calling Run.
class ScriptCommandTest : public EventFixture {
protected:
    // Plays `text` until it ends (or 30 s pass) and returns the runner.
    ScriptRunner* Run(const std::string& text) {
        // Parse gives an empty optional and fills this text when a line is malformed. That is
        // recorded as a failure but not a fatal one: an empty script is played instead, so the
        // caller still gets a runner it can dereference.
        std::string error;
        auto commands = ScriptRunner::Parse(text, error);
        EXPECT_TRUE(commands) << error;
        GameObject* holder = GameObject::Create("ScriptRunner");
        auto* runner = holder->AddComponent<ScriptRunner>();
        // The name given here is the one that failure texts quote, as in "script test.txt:1: ...".
        // Expected messages in the tests below depend on it.
        runner->Play(commands ? *commands : std::vector<ScriptCommand>{}, "test.txt");
        // RunUntil also comes back when the time is up, so the check after it is what turns a
        // hanging script into a failure.
        RunUntil([runner] { return runner->finished(); }, 30.0f);
        EXPECT_TRUE(runner->finished());
        return runner;
    }

    // A screen canvas "HUD" with the button "HUD/Main/UseButton", 200 x 100 reference pixels
    // centred at `at` (from the centre of the reference picture).
    Button* AddButton(glm::vec2 at, int* clicks) {
        // The listener keeps the raw `clicks` pointer, so the counter must outlive every tap on
        // the button. The names HUD, Main and UseButton are part of the contract too, since the
        // tap-object tests look them up.
        GameObject* hud = GameObject::Create("HUD");
        hud->AddComponent<Canvas>();
        GameObject* main = GameObject::Create("Main", hud);
        // Main fills the whole canvas, so a position counted from the centre of Main is also
        // counted from the centre of the picture.
        main->AddComponent<RectTransform>()->StretchToParent();
        GameObject* object = GameObject::Create("UseButton", main);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta({200.0f, 100.0f});
        rect->SetAnchoredPosition(at);
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        button->onClick.SetListener([clicks] { ++*clicks; });
        // One frame passes with the new objects in place before a script gets to tap them.
        Frame();
        return button;
    }
};

TEST_F(ScriptCommandTest, TapLandsOnTheReferencePointFromTheTopLeft) {
    int clicks = 0;
    // The picture is 1920 x 1080 with its centre at (960, 540). UI positions count upwards while
    // script points count downwards, so x = 960 - 600 = 360 and y = 540 - 300 = 240.
    AddButton({-600.0f, 300.0f}, &clicks);  // centred 360 px from the left, 240 from the top
    // The button covers x 260 to 460 and y 190 to 290. The other two taps are the first one
    // mirrored, y = 1080 - 240 = 840 and x = 1920 - 360 = 1560, and both fall outside it.
    ScriptRunner* runner = Run("tap 360 240\ntap 360 840\ntap 1560 240\n");
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_EQ(clicks, 1) << "only the first tap is over the button";
}

TEST_F(ScriptCommandTest, TapObjectFindsByPathOrByTheEndOfItsPath) {
    int clicks = 0;
    AddButton({300.0f, -200.0f}, &clicks);
    // The same button is named by its full path, by its last two names and by its last name alone.
    // Three clicks also show that taps on successive script lines count as separate presses.
    ScriptRunner* runner =
        Run("tap-object HUD/Main/UseButton\ntap-object Main/UseButton\ntap-object UseButton\n");
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_EQ(clicks, 3);
}

TEST_F(ScriptCommandTest, TapObjectFailsOnAMissingOrHiddenObject) {
    int clicks = 0;
    Button* button = AddButton({0.0f, 0.0f}, &clicks);
    // The log command stands behind the failing tap to show that a failure stops the script rather
    // than skipping one command.
    ScriptRunner* runner = Run("tap-object Main/Nothing\nlog not reached\n");
    EXPECT_EQ(runner->failure(), "script test.txt:1: no object 'Main/Nothing'");
    EXPECT_FALSE(Logged("not reached"));

    // Only the parent is switched off and the button's own flag is left alone, so tap-object has
    // to judge visibility through the whole hierarchy.
    button->gameObject()->parent()->SetActive(false);
    runner = Run("\n# hidden with its parent\ntap-object UseButton\n");
    EXPECT_EQ(runner->failure(), "script test.txt:3: 'UseButton' is not shown");
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptCommandTest, TapWorldGoesThroughTheMainCamera) {
    AddCamera(2.0f);
    int clicks = 0;
    // A button on a world-space canvas at world (3, 1): one unit right of the camera, one up.
    GameObject* canvasObject = GameObject::Create("WorldCanvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvasObject->AddComponent<RectTransform>()->SetSizeDelta({10.0f, 10.0f});
    GameObject* object = GameObject::Create("Target", canvasObject);
    object->AddComponent<RectTransform>()->SetSizeDelta({0.5f, 0.5f});
    // The position is set in world units, so the target's place does not depend on anchors. At
    // half a unit in size it covers x 2.75 to 3.25 and y 0.75 to 1.25.
    object->SetPosition({3.0f, 1.0f, 0.0f});
    object->AddComponent<Image>();
    object->AddComponent<Button>()->onClick.SetListener([&] { ++clicks; });
    Frame();
    // The camera stands at x = 2, so the second tap at x = 1 is the mirror image of the first and
    // must miss the target.
    ScriptRunner* runner = Run("tap-world 3 1\ntap-world 1 1\n");
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptCommandTest, KeyPressesAndReleasesOnce) {
    auto* recorder = GameObject::Create("Keys")->AddComponent<KeyRecorder>();
    recorder->key = Key::Tab;
    // The wait keeps the script going for some frames after the press, so the recorder sees the
    // release and would also see a key that stayed down too long.
    Run("key tab\nwait 0.2\n");
    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->ups, 1);
    // A `key` command holds the key for exactly one frame; longer presses need `hold` or
    // `key-down`.
    EXPECT_EQ(recorder->heldFrames, 1);
}

TEST_F(ScriptCommandTest, HoldKeepsTheWalkKeyDownUntilReleased) {
    auto* recorder = GameObject::Create("Keys")->AddComponent<KeyRecorder>();
    recorder->key = Key::Left;
    // Half a second is about 30 frames at 60 a second, and the bounds 29 to 32 leave room for the
    // frames at either end. If the release did nothing, the second wait would add about 30 more
    // and break the upper bound.
    Run("hold left\nwait 0.5\nrelease left\nwait 0.5\n");
    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->ups, 1);
    EXPECT_GE(recorder->heldFrames, 29);
    EXPECT_LE(recorder->heldFrames, 32) << "nothing held after the release";
}

TEST_F(ScriptCommandTest, AKeyStillHeldIsLetGoWhenTheScriptEnds) {
    auto* recorder = GameObject::Create("Keys")->AddComponent<KeyRecorder>();
    recorder->key = Key::Right;
    // The script has no release on purpose: letting go of the key is left to the runner.
    Run("hold right\nwait 0.1\n");
    // The extra frames let the recorder notice a key that goes up only once the script is over.
    Frame(3);
    EXPECT_EQ(recorder->ups, 1);
    EXPECT_FALSE(engine->input().GetKey(Key::Right));
}

// One check command with the failure it should give. `name` becomes the suffix of the test's name,
// so it must be unique and hold only letters, digits and underscores.
struct CheckCase {
    const char* name;
    const char* line;
    const char* failure;  // empty: the check holds
};
// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as CheckCase.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// The base is already a test fixture, so the parameter is mixed in through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class ScriptCheckTest : public ScriptCommandTest,
                        public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ScriptCheckTest, HoldsOrFailsWithItsReason) {
    // Switch 5 is stored as on and 6 as off, while 99 is left untouched, so the cases can tell a
    // stored "off" from a switch with no entry.
    data().SetSwitch(5, true);
    data().SetSwitch(6, false);
    ScriptRunner* runner = Run(std::string("log start\n") + GetParam().line + "\nlog after\n");
    EXPECT_EQ(runner->failure(), GetParam().failure);
    EXPECT_EQ(Logged("after"), std::string(GetParam().failure).empty())
        << "a failed check ends the script";
}

// The two failures about the map and the bag rely on the fixture having neither: a check with
// nothing to look at fails with its own reason and does not pass quietly.
INSTANTIATE_TEST_SUITE_P(
    Checks, ScriptCheckTest,
    ::testing::Values(CheckCase{"SceneHolds", "assert-scene Test", ""},
                      CheckCase{"SceneFails", "assert-scene GameScene",
                                "script test.txt:2: the scene is Test, not GameScene"},
                      CheckCase{"SwitchOn", "assert-switch 5 1", ""},
                      CheckCase{"SwitchOff", "assert-switch 6 0", ""},
                      CheckCase{"NeverSetReadsOff", "assert-switch 99 0", ""},
                      CheckCase{"SwitchFails", "assert-switch 5 0",
                                "script test.txt:2: switch 5 is 1, not 0"},
                      CheckCase{"UnsetSwitchFails", "assert-switch 99 1",
                                "script test.txt:2: switch 99 is 0, not 1"},
                      CheckCase{"NoMap", "assert-map 1", "script test.txt:2: no map is shown"},
                      CheckCase{"NoBag", "assert-item 1", "script test.txt:2: there is no bag"},
                      CheckCase{"NoScreenshotWithoutPictures", "screenshot nowhere.png",
                                "script test.txt:2: screenshot not written: nowhere.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptCommandTest, ASwitchCheckDoesNotRecordTheSwitch) {
    // Switch 99 has no entry and reads as off, so the check holds. The list is then examined
    // directly, because reading through a lookup that adds entries would hide the very thing
    // tested.
    Run("assert-switch 99 0\n");
    EXPECT_FALSE(data()._switchList.Contains(99)) << "a save would carry a switch nobody used";
}

TEST_F(ScriptCommandTest, WaitIdleWaitsForTheStoryToSettle) {
    // A lease that is held counts as the story being busy. The runner is driven by hand here
    // because the leases must change hands while wait-idle is still waiting, which Run leaves no
    // room for.
    Lease sequence = events->Take(LeaseKind::RunAutoEvent, "自动事件序列");
    std::string error;
    auto commands = ScriptRunner::Parse("wait-idle 5\nlog settled\n", error);
    ASSERT_TRUE(commands) << error;
    auto* runner = GameObject::Create("ScriptRunner")->AddComponent<ScriptRunner>();
    runner->Play(*commands, "test.txt");
    Seconds(1.0f);
    EXPECT_FALSE(Logged("settled"));
    // The second lease is taken before the first is released, so there is no moment without one at
    // which the wait could rightly end.
    Lease action = events->Take(LeaseKind::RunEvent, "人物移动");
    sequence.Release();
    Seconds(1.0f);
    EXPECT_FALSE(Logged("settled")) << "a blocking action still runs";
    action.Release();
    // About two of the five allowed seconds have gone by now, so the wait must end because the
    // leases are free and not because of its timeout.
    ASSERT_TRUE(RunUntil([runner] { return runner->finished(); }, 1.0f));
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_TRUE(Logged("settled"));
}

TEST_F(ScriptCommandTest, WaitIdleFailsWhenTheStoryNeverSettles) {
    // The lease lives until the end of the test, past the return of Run, so only the timeout can
    // end the wait.
    Lease stuck = events->Take(LeaseKind::RunEvent, "对话框");
    ScriptRunner* runner = Run("wait-idle 0.5\nlog settled\n");
    EXPECT_EQ(runner->failure(), "script test.txt:1: still busy after 0.5 s");
    EXPECT_FALSE(Logged("settled"));
}

TEST_F(ScriptCommandTest, WaitRunsOnWhileTheGameIsPaused) {
    // With a time scale of zero, scaled time stands still. The wait can end only if the runner
    // counts unscaled time; otherwise Run would give up at its limit.
    engine->time().SetTimeScale(0.0f);
    ScriptRunner* runner = Run("wait 0.5\nlog waited\n");
    EXPECT_FALSE(runner->failed());
    EXPECT_TRUE(Logged("waited"));
}

TEST_F(ScriptCommandTest, TheEndOfTheScriptEndsTheRunWhenAsked) {
    std::string error;
    auto commands = ScriptRunner::Parse("wait 0.1\n", error);
    auto* runner = GameObject::Create("ScriptRunner")->AddComponent<ScriptRunner>();
    // Set before Play, so that the runner knows from the first command that its end should also
    // end the program.
    runner->quitWhenDone = true;
    runner->Play(*commands, "test.txt");
    // Two frames are well short of 0.1 s, so a quit request seen here would have come before the
    // script was done.
    Frame(2);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_TRUE(runner->running());
    ASSERT_TRUE(RunUntil([runner] { return runner->finished(); }, 1.0f));
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_FALSE(runner->failed());
}

}  // namespace
}  // namespace lantern::test

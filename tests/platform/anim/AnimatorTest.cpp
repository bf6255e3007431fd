// The animator: state choice by boolean parameters, sprite frame timing, curves, events once per
// pass, manual stepping, speed, time scale, and controllers read from JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/anim/Animator.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/Prefab.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Steps the engine by hand and reads back what an animator did: its state, its time in that state,
// the sprite shown, the transforms and the events heard. The step is a power of two, so sums of
// steps are exact and a test can land precisely on a frame edge or a clip's end. Parameters set by
// a test take effect on the next advance, which enters the new state and plays it in the same
// step, so N steps after a change the state time is N/64 s. Most tests take the controller from
// PlayerController() and the object from Player(), which also fills the fixture's pointers.
constexpr float kStep = 1.0f / 64.0f;

// The sprites carry nothing but a name made of prefix and index, walk0 to walk3 for ("walk", 4),
// so a failed comparison tells which frame was up.
std::vector<SpritePtr> MakeFrames(const std::string& prefix, int n) {
    std::vector<SpritePtr> frames;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<Sprite>();
        s->name = prefix + std::to_string(i);
        frames.push_back(s);
    }
    return frames;
}

// Receives animation events the way game components do.
class Footsteps : public Component, public AnimationEventReceiver {
public:
    // The time is noted along with the name, so a test can check on which step an event fired as
    // well as how often.
    void OnAnimationEvent(const std::string& name) override {
        calls.push_back(name + "@" + std::to_string(Engine::Get().time().time()));
        names.push_back(name);
    }
    std::vector<std::string> calls;
    std::vector<std::string> names;
};

class AnimatorTest : public EngineFixture {
protected:
    // Runs whole engine steps, so the animator advances by the engine's own update and not by a
    // direct call.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kStep);
    }
    // Player-like controller: Walk (isWalk), Walk2 (isWalk2, the same clip), Run (isRun), Idle.
    std::shared_ptr<AnimatorController> PlayerController() {
        idleFrames = MakeFrames("idle", 2);
        walkFrames = MakeFrames("walk", 4);
        runFrames = MakeFrames("run", 4);
        auto idle = std::make_shared<AnimationClip>();
        idle->name = "Idle";
        // Two frames at 2 a second make a clip of 1 s.
        idle->AddFrames(idleFrames, 2.0f);
        auto walk = std::make_shared<AnimationClip>();
        walk->name = "Walk";
        // Four frames at 8 a second make 0.5 s; the two footsteps lie where frames 1 and 3 begin.
        walk->AddFrames(walkFrames, 8.0f)
            .AddEvent(0.125f, "PlayerWalkSE")
            .AddEvent(0.375f, "PlayerWalkSE");
        auto run = std::make_shared<AnimationClip>();
        run->AddFrames(runFrames, 16.0f);
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("isWalk").AddParameter("isWalk2").AddParameter("isRun");
        // Order is precedence among the states with conditions: Walk beats Walk2, and Walk2 beats
        // Run. Idle has no conditions and is the default, so it is taken when none of the others
        // holds.
        c->AddState("Walk", walk, {{"isWalk", true}});
        // Shares the clip object with Walk on purpose of the restart test: only the state differs,
        // not the animation.
        c->AddState("Walk2", walk, {{"isWalk2", true}});
        c->AddState("Run", run, {{"isRun", true}});
        c->AddState("Idle", idle);
        c->defaultState = "Idle";
        return c;
    }
    GameObject* Player(std::shared_ptr<AnimatorController> controller) {
        auto* o = GameObject::Create("player");
        // The renderer and the receiver come before the animator, which shows its first pose as
        // soon as it is added.
        renderer = o->AddComponent<SpriteRenderer>();
        footsteps = o->AddComponent<Footsteps>();
        animator = o->AddComponent<Animator>(controller);
        return o;
    }
    std::string Shown() const {
        return renderer->sprite ? renderer->sprite->name : std::string("none");
    }

    std::vector<SpritePtr> idleFrames, walkFrames, runFrames;
    SpriteRenderer* renderer = nullptr;
    Footsteps* footsteps = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StateIsChosenByBooleans) {
    Player(PlayerController());
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(Shown(), "idle0") << "the first pose shows at once";
    animator->SetBool("isWalk", true);
    EXPECT_TRUE(animator->GetBool("isWalk"));
    EXPECT_EQ(animator->currentStateName(), "Idle") << "parameters take effect at the next advance";
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_EQ(Shown(), "walk0");
    // All three conditions now hold, and the current state is also the first in the list, so
    // nothing changes.
    animator->SetBool("isWalk2", true);
    animator->SetBool("isRun", true);
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "Walk") << "the first state whose conditions hold wins";
    animator->SetBool("isWalk", false);
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "Walk2");
    animator->SetBool("isWalk2", false);
    Steps(1);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_EQ(Shown(), "run0");
    animator->SetBool("isRun", false);
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Asking for a parameter that was never declared gives false.
    EXPECT_FALSE(animator->GetBool("isUnknown"));
}

TEST_F(AnimatorTest, EnteringAStateRestartsItsClip) {
    Player(PlayerController());
    animator->SetBool("isWalk", true);
    // 20 steps are 0.3125 s; at 8 frames a second that is 2.5 frames, so walk2 is up.
    Steps(20);
    EXPECT_FLOAT_EQ(animator->stateTime(), 20.0f / 64.0f)
        << "entered on the first advance, which then plays";
    EXPECT_EQ(Shown(), "walk2");
    animator->SetBool("isWalk", false);
    animator->SetBool("isWalk2", true);  // the same clip, another state: starts again
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "Walk2");
    EXPECT_FLOAT_EQ(animator->stateTime(), 1.0f / 64.0f);
    EXPECT_EQ(Shown(), "walk0");
    // With the step before, that makes 8 steps or 0.125 s, exactly where frame 1 begins; a frame's
    // start belongs to that frame.
    Steps(7);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.125f);
    EXPECT_EQ(Shown(), "walk1");
    animator->SetBool("isWalk2", true);  // unchanged: no restart
    Steps(1);
    EXPECT_FLOAT_EQ(animator->stateTime(), 9.0f / 64.0f);
}

TEST_F(AnimatorTest, SpriteFrameTiming) {
    auto frames = MakeFrames("f", 4);
    auto loop = std::make_shared<AnimationClip>();
    loop->AddFrames(frames, 8.0f);  // 0.125 s a frame, 0.5 s in all
    auto once = std::make_shared<AnimationClip>();
    once->loop = false;
    once->AddFrames(frames, 8.0f);
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Loop", loop);
    // Loop stands first and has no conditions, yet it does not block this state: a state whose
    // conditions hold goes before one that has none.
    c->AddState("Once", once, {{"once", true}});
    Player(c);
    // One step is taken before the loop, so at the top of round i exactly i steps have passed.
    Steps(1);
    EXPECT_EQ(animator->stateTime(), 1.0f / 64.0f);
    std::vector<std::string> seen;
    for (int i = 1; i < 40; ++i) {
        if (i % 8 == 0) seen.push_back(Shown());
        if (i == 7) {
            EXPECT_EQ(Shown(), "f0") << "just before the end of frame 0";
        }
        Steps(1);
    }
    // Steps 8, 16, 24, 32 put the clip at exactly 0.125, 0.25, 0.375 and 0.5 (wrapped to 0).
    EXPECT_EQ(seen, (std::vector<std::string>{"f1", "f2", "f3", "f0"}));
    // 40 steps are 0.625 s, one full pass of 0.5 s and a part of the second.
    EXPECT_EQ(animator->loopCount(), 1);

    animator->SetBool("once", true);
    Steps(1);
    // 65 steps in all, about twice the clip's length, so the time must have been held at the end.
    Steps(64);
    EXPECT_EQ(Shown(), "f3") << "a clip that does not loop holds its last frame";
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
    // Entering the state also resets the count, which stood at 1.
    EXPECT_EQ(animator->loopCount(), 0);
}

TEST_F(AnimatorTest, CurvesOfTransformAndColour) {
    auto clip = std::make_shared<AnimationClip>();
    // Values between keys are linear and a curve with one key is constant. At 0.25 s the height is
    // halfway to its key at 0.5 s, so 0.5; the X scale is 1 - 0.25 * 2 = 0.5; the hand is at -1.
    clip->AddCurve(AnimProperty::LocalPositionY, {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}})
        .AddCurve(AnimProperty::LocalPositionX, {{0.0f, 2.0f}})
        .AddCurve(AnimProperty::LocalEulerZ, {{0.0f, 0.0f}, {1.0f, 90.0f}})
        .AddCurve(AnimProperty::LocalScaleX, {{0.0f, 1.0f}, {1.0f, -1.0f}})
        .AddCurve(AnimProperty::LocalScaleY, {{0.0f, 1.0f}, {1.0f, 3.0f}})
        .AddCurve(AnimProperty::ColorA, {{0.0f, 1.0f}, {1.0f, 0.0f}})
        .AddCurve(AnimProperty::ColorR, {{0.0f, 0.0f}, {1.0f, 1.0f}})
        .AddCurve(AnimProperty::ColorG, {{0.0f, 0.5f}})
        .AddCurve(AnimProperty::ColorB, {{0.0f, 0.25f}})
        .AddCurve(AnimProperty::LocalPositionY, {{0.0f, 0.0f}, {1.0f, -4.0f}}, "Arm/Hand");
    // The clip has no frames and no length of its own here, so the last key sets it.
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Bob", clip);
    auto* o = GameObject::Create("body");
    auto* arm = GameObject::Create("Arm", o);
    auto* hand = GameObject::Create("Hand", arm);
    auto* r = o->AddComponent<SpriteRenderer>();
    // No curve drives Z, so 5 has to survive while X and Y of the same position are written.
    o->SetLocalPosition({0.0f, 0.0f, 5.0f});
    auto* a = o->AddComponent<Animator>(c);
    Steps(16);
    EXPECT_FLOAT_EQ(o->localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(o->localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(o->localPosition().z, 5.0f) << "untouched";
    EXPECT_NEAR(o->localEulerZ(), 22.5f, 1e-3f);
    EXPECT_FLOAT_EQ(o->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(o->localScale().y, 1.5f);
    EXPECT_FLOAT_EQ(r->color.a, 0.75f);
    EXPECT_FLOAT_EQ(r->color.r, 0.25f);
    EXPECT_FLOAT_EQ(r->color.g, 0.5f);
    EXPECT_FLOAT_EQ(r->color.b, 0.25f);
    EXPECT_FLOAT_EQ(hand->localPosition().y, -1.0f);
    // 48 steps are 0.75 s, halfway between the keys 1 at 0.5 s and 0 at 1.0 s.
    Steps(32);
    EXPECT_FLOAT_EQ(o->localPosition().y, 0.5f) << "on the way down";
    Steps(16);  // 1.0: wrapped to the start
    EXPECT_FLOAT_EQ(o->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    auto clip = std::make_shared<AnimationClip>();
    // The clip holds only events, so its length is given outright.
    clip->length = 1.0f;
    clip->AddEvent(0.0f, "start")
        .AddEvent(0.25f, "step")
        .AddEvent(0.5f, "mid")
        .AddEvent(1.0f, "end");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Loop", clip);
    Player(c);
    std::vector<std::string> heard;
    // The callback and the receiver component are both told, and must hear the same names in the
    // same order.
    animator->onEvent = [&](const std::string& n) { heard.push_back(n); };
    // 192 steps end at exactly 3.0 s. An event fires on the step that leaves its time, so "start"
    // comes on steps 1, 65 and 129. "end" shares its moment with the next pass's start and comes
    // on 65 and 129; a third would need step 193.
    Steps(64 * 3);
    auto count = [&](const std::string& n) {
        return std::count(footsteps->names.begin(), footsteps->names.end(), n);
    };
    EXPECT_EQ(count("start"), 3);
    EXPECT_EQ(count("step"), 3);
    EXPECT_EQ(count("mid"), 3);
    EXPECT_EQ(count("end"), 2)
        << "the end of a loop is the start of the next: crossed twice so far";
    EXPECT_EQ(heard, footsteps->names);
    ASSERT_GE(footsteps->calls.size(), 3u);
    // The engine's clock already shows the end of the step when an event is delivered, so the
    // event at 0 is stamped 1/64.
    EXPECT_EQ(footsteps->calls[0], "start@" + std::to_string(1.0 / 64.0));
    EXPECT_EQ(footsteps->calls[1], "step@" + std::to_string(17.0 / 64.0))
        << "fires on the step that leaves its time";

    // One big manual step crosses several passes: each event once per pass.
    footsteps->names.clear();
    // Starts from the loop's beginning, where the 192 steps stopped, and covers two whole passes
    // in one call.
    animator->Update(2.0f);
    EXPECT_EQ(count("step"), 2);
    EXPECT_EQ(count("start"), 2);
}

TEST_F(AnimatorTest, EventsOfAClipThatDoesNotLoop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->loop = false;
    clip->length = 0.5f;
    clip->AddEvent(0.25f, "half").AddEvent(0.5f, "done").AddEvent(2.0f, "late");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Once", clip);
    Player(c);
    // 200 steps are 3.125 s, well past 2.0, so this also shows that no event repeats while the
    // clip is held at its end. "done" lies exactly on the end and must still fire, although the
    // time never moves beyond it.
    Steps(200);
    EXPECT_EQ(footsteps->names, (std::vector<std::string>{"half", "done", "late"}))
        << "late is held at the end";
}

TEST_F(AnimatorTest, FootstepsOfThePlayerWalk) {
    Player(PlayerController());
    animator->SetBool("isWalk", true);
    // 65 steps pass the footsteps at 0.125, 0.375, 0.625 and 0.875 s and stop before a fifth at
    // 1.125 s.
    Steps(1 + 32 * 2);  // enter, then two passes of the 0.5-s walk
    EXPECT_EQ(footsteps->names.size(), 4u);
    animator->SetBool("isWalk", false);
    Steps(64);
    EXPECT_EQ(footsteps->names.size(), 4u) << "idle has no footsteps";
}

TEST_F(AnimatorTest, ManualStepping) {
    Player(PlayerController());
    animator->manualUpdate = true;
    animator->SetBool("isWalk", true);
    Steps(30);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "nothing happens on its own";
    // An advance of zero still chooses the state, so a caller can enter it without moving its
    // time.
    animator->Update(0.0f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    // 0.3 s at 8 frames a second is 2.4 frames, so walk2. The footstep at 0.125 s has been passed,
    // the one at 0.375 s has not.
    animator->Update(0.3f);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.3f);
    EXPECT_EQ(Shown(), "walk2");
    EXPECT_EQ(footsteps->names.size(), 1u);

    // Works on an inactive object too (copies of one animation are offset that way).
    animator->gameObject()->SetActive(false);
    // 0.3 + 0.25 = 0.55 s wraps in the 0.5-s clip to 0.05 s, inside frame 0.
    animator->Update(0.25f);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.05f);
    EXPECT_EQ(Shown(), "walk0");
    animator->manualUpdate = false;
    animator->gameObject()->SetActive(true);
    // 8 engine steps add 0.125 s to the 0.05 s reached by hand.
    Steps(8);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.175f) << "state kept while inactive, then on its own";
}

TEST_F(AnimatorTest, SpeedMultipliesPlayback) {
    auto c = PlayerController();
    // The state is changed in the controller before an animator uses it; FindState gives its index
    // in the list.
    c->states[c->FindState("Walk2")].speed = 0.5f;
    Player(c);
    animator->SetBool("isWalk", true);
    animator->speed = 2.0f;
    // 8 steps are 0.125 s, doubled to 0.25 s, where frame 2 begins.
    Steps(8);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);
    EXPECT_EQ(Shown(), "walk2");
    animator->speed = 1.0f;
    animator->SetBool("isWalk", false);
    animator->SetBool("isWalk2", true);
    // Now the animator runs at 1 and the state at 0.5, so 16 steps of 0.25 s in all play 0.125 s.
    Steps(16);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.125f) << "the state's own speed multiplies too";
    // Zero freezes the time where it is and keeps the state.
    animator->speed = 0.0f;
    Steps(16);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.125f);
}

TEST_F(AnimatorTest, GameTimeOrRealTime) {
    Player(PlayerController());
    animator->SetBool("isWalk", true);
    Steps(1);
    // The engine goes on stepping at scale 0; only game time stands still, which is what the
    // animator follows by default.
    engine->time().SetTimeScale(0.0f);
    Steps(16);
    EXPECT_FLOAT_EQ(animator->stateTime(), 1.0f / 64.0f) << "paused with the game";
    animator->unscaledTime = true;
    // Real time moves on from where the state was held: 1 + 16 steps.
    Steps(16);
    EXPECT_FLOAT_EQ(animator->stateTime(), 17.0f / 64.0f);
}

TEST_F(AnimatorTest, PlayJumpsToAState) {
    Player(PlayerController());
    Steps(4);
    // Unlike a parameter, Play takes effect at once: run0 is up before another step is made.
    EXPECT_TRUE(animator->Play("Run"));
    EXPECT_EQ(Shown(), "run0");
    // The parameters, all false, would choose Idle. A played state is therefore left only when the
    // choice they make changes, as isWalk does below.
    Steps(4);
    EXPECT_EQ(animator->currentStateName(), "Run") << "stays while the parameters choose as before";
    // An unknown name is refused with false.
    EXPECT_FALSE(animator->Play("Fly"));
    animator->SetBool("isWalk", true);
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, ControllerFromJson) {
    SpriteAtlas::ClearCache();
    // The text uses both spellings of a key, [time, value] and an object, and gives a clip both by
    // name and in place, so each form is read once.
    const auto json = nlohmann::ordered_json::parse(R"({
        "parameters": {"isRun": false, "isOpen": true},
        "default": "Idle",
        "clips": {
            "Run": {
                "frameRate": 4,
                "frames": ["Test/WhiteSquare", "Test/Disc"],
                "curves": [
                    {"property": "localPosition.y", "keys": [[0, 0], [0.25, 1], [0.5, 0]]},
                    {"property": "color.a", "path": "Shadow", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}
                ],
                "events": [{"time": 0.25, "function": "Stomp"}]
            },
            "Idle": {"frames": ["Test/Corner"], "loop": false}
        },
        "states": [
            {"name": "Run", "clip": "Run", "when": {"isRun": true}, "speed": 2},
            {"name": "Idle", "clip": "Idle"},
            {"name": "Open", "clip": {"length": 2, "curves": [{"property": "localScale.x", "keys": [[0, 1], [2, 3]]}]},
             "when": {"isOpen": false, "isRun": false}}
        ]
    })");
    std::vector<std::string> problems;
    auto c = AnimatorController::FromJson(json, &problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(c->states.size(), 3u);
    EXPECT_EQ(c->defaultState, "Idle");
    EXPECT_FLOAT_EQ(c->states[0].speed, 2.0f);
    EXPECT_EQ(c->states[0].clip->sprites[0].frames[1], SpriteAtlas::GetByPath("Test/Disc"));
    // Two frames at 4 a second last 0.5 s, the same as the last key.
    EXPECT_FLOAT_EQ(c->states[0].clip->Length(), 0.5f);
    EXPECT_FALSE(c->states[1].clip->loop);
    EXPECT_FLOAT_EQ(c->states[2].clip->Length(), 2.0f);

    auto* o = Player(c);
    // The child is made after the animator, and the curve with path "Shadow" still finds it when
    // Run plays.
    auto* shadow = GameObject::Create("Shadow", o);
    auto* shadowRenderer = shadow->AddComponent<SpriteRenderer>();
    // isOpen starts as true, so Open's conditions do not hold and the default state shows its one
    // frame.
    EXPECT_EQ(renderer->sprite, SpriteAtlas::GetByPath("Test/Corner"));
    EXPECT_TRUE(animator->GetBool("isOpen")) << "declared default";
    animator->SetBool("isRun", true);
    Steps(8);  // 0.125 s at speed 2: 0.25 into the clip
    EXPECT_EQ(renderer->sprite, SpriteAtlas::GetByPath("Test/Disc"));
    EXPECT_FLOAT_EQ(o->localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(shadowRenderer->color.a, 0.5f);
    // The clip stands exactly on the event's time of 0.25 s; the event waits for the step that
    // leaves it.
    EXPECT_TRUE(footsteps->names.empty());
    Steps(1);
    EXPECT_EQ(footsteps->names, (std::vector<std::string>{"Stomp"}));
    animator->SetBool("isRun", false);
    // Both conditions of Open now hold. It wins although Idle is listed before it, because Idle
    // has no conditions.
    animator->SetBool("isOpen", false);
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "Open");
}

TEST_F(AnimatorTest, JsonProblemsAreReported) {
    SpriteAtlas::ClearCache();
    // Almost every entry has its own mistake, so one reading has to report them all rather than
    // stop at the first.
    const auto json = nlohmann::ordered_json::parse(R"({
        "clips": {
            "A": {"frames": ["Test/NoSuchSprite", 3], "curves": [{"property": "wobble", "keys": []},
                                                                 {"property": "localScale.y", "keys": [[0]]}],
                  "events": [{"time": 1}]}
        },
        "states": [{"name": "S", "clip": "B"}, {"clip": "A"}, {"name": "T", "clip": "A", "when": {"x": 1}}],
        "default": "Nowhere"
    })");
    std::vector<std::string> problems;
    auto c = AnimatorController::FromJson(json, &problems);
    // Looks for a fragment in any of the messages, so neither their order nor the rest of their
    // wording matters.
    auto has = [&](const std::string& part) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("missing sprite Test/NoSuchSprite"));
    EXPECT_TRUE(has("a frame is not"));
    EXPECT_TRUE(has("no known \"property\" (wobble)"));
    EXPECT_TRUE(has("a key is not"));
    EXPECT_TRUE(has("an event needs"));
    EXPECT_TRUE(has("no clip \"B\""));
    EXPECT_TRUE(has("a state has no \"name\""));
    EXPECT_TRUE(has("condition \"x\""));
    EXPECT_TRUE(has("\"default\" names no state"));
    EXPECT_EQ(c->states.size(), 2u) << "what could be read is kept";
    EXPECT_TRUE(log.Contains("AnimatorController: "));
    // An array in place of an object gives an empty controller, not null, and the list of problems
    // may be left out.
    EXPECT_TRUE(AnimatorController::FromJson(nlohmann::ordered_json::array())->states.empty());
}

TEST_F(AnimatorTest, ControllerSetLaterAndChangedStartsOver) {
    auto* o = GameObject::Create("o");
    o->AddComponent<SpriteRenderer>();
    // Without a controller the animator can be stepped and asked: the state name is empty.
    auto* a = o->AddComponent<Animator>();
    Steps(2);
    EXPECT_EQ(a->currentStateName(), "");
    // Set before there is a controller to declare it, so the value must be gone once one is given.
    a->SetBool("isWalk", true);
    // The default state is entered within the call, with no step in between.
    a->SetController(PlayerController());
    EXPECT_EQ(a->currentStateName(), "Idle") << "parameters start over at their defaults";
    EXPECT_FALSE(a->GetBool("isWalk"));
    a->SetBool("isWalk", true);
    Steps(1);
    EXPECT_EQ(a->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, ReceiverDestroyingTheObjectIsSafe) {
    class Destroyer : public Component, public AnimationEventReceiver {
    public:
        // Destroys the object while its own animator is still in the middle of delivering the
        // event.
        void OnAnimationEvent(const std::string&) override { GameObject::Destroy(gameObject()); }
    };
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 0.25f;
    clip->AddEvent(0.1f, "boom");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("S", clip);
    auto* o = GameObject::Create("o");
    o->AddComponent<Destroyer>();
    o->AddComponent<Animator>(c);
    // 20 steps are 0.3125 s, past the event at 0.1 s and past the clip's wrap at 0.25 s, so the
    // engine goes on well after the destruction.
    Steps(20);
    EXPECT_EQ(engine->scenes().active().Find("o"), nullptr);
}

TEST_F(AnimatorTest, AnimatorFromAnObjectTemplate) {
    SpriteAtlas::ClearCache();
    // Here the controller is written inside the component, next to the animator's own speed. The
    // curve names the child "Leg", which stands later in the template than the component that
    // drives it.
    const auto node = nlohmann::json::parse(R"({
        "name": "Spider",
        "components": [
            {"type": "SpriteRenderer"},
            {"type": "Animator", "speed": 2, "controller": {
                "default": "Idle",
                "states": [
                    {"name": "Run", "when": {"isRun": true}, "clip": {"curves": [
                        {"path": "Leg", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]}},
                    {"name": "Idle", "clip": {"frames": ["Test/Disc"]}}
                ]}}
        ],
        "children": [{"name": "Leg"}]
    })");
    GameObject* o = Prefab::InstantiateJson(node);
    ASSERT_TRUE(o);
    auto* a = o->GetComponent<Animator>();
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->speed, 2.0f);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_EQ(o->GetComponent<SpriteRenderer>()->sprite, SpriteAtlas::GetByPath("Test/Disc"));
    a->SetBool("isRun", true);
    // At speed 2 the clip reaches 0.5 s, half of the turn to 90 degrees.
    Steps(16);  // 0.25 s at speed 2
    EXPECT_NEAR(o->Find("Leg")->localEulerZ(), 45.0f, 1e-3f);
}

TEST_F(AnimatorTest, ControllerFileIsReadOnceAndShared) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("lantern-anim-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Animators");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir / "Animators" / "Blink.json")
        << R"({"states": [{"name": "Blink", "clip": {"curves": [{"property": "color.a", "keys": [[0, 1], [1, 0]]}]}}]})";
    // The fixture's engine is let go before its replacement is made, so the two never exist
    // together; the new one reads its assets from the temporary directory.
    engine.reset();
    Engine::Options options;
    options.assetsDir = dir.string();
    engine = std::make_unique<Engine>(options);
    // A new engine starts without the fixture's scene, and the object made below needs an active
    // one to live in.
    engine->scenes().RegisterBuilder("Test", [](Scene&) {});
    engine->scenes().LoadSceneNow("Test");
    AnimatorController::ClearCache();

    std::vector<std::string> problems;
    auto a = AnimatorController::Load("Animators/Blink.json", &problems);
    ASSERT_TRUE(a);
    EXPECT_TRUE(problems.empty());
    // The same pointer comes back, so the file was not turned into a second controller.
    EXPECT_EQ(a, AnimatorController::Load("Animators/Blink.json"));
    // A missing file gives null and adds one problem to the list, which was empty until now.
    EXPECT_FALSE(AnimatorController::Load("Animators/None.json", &problems));
    EXPECT_EQ(problems.size(), 1u);

    const auto node = nlohmann::json::parse(
        R"({"name": "Eye", "components": [{"type": "SpriteRenderer"}, {"type": "Animator", "controller": "Animators/Blink.json"}]})");
    GameObject* o = Prefab::InstantiateJson(node);
    ASSERT_TRUE(o);
    // A path given in a template goes through the same cache, so this animator shares the
    // controller loaded above.
    EXPECT_EQ(o->GetComponent<Animator>()->controller(), a);
    Steps(32);
    EXPECT_FLOAT_EQ(o->GetComponent<SpriteRenderer>()->color.a, 0.5f);
    // Emptied so that a controller from the directory removed next does not stay for later tests.
    AnimatorController::ClearCache();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lantern::test

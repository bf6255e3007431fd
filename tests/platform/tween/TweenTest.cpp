// Tweens in the engine's frame: loops, delay, easing setting, real time, killing, targets, order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenStep.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Runs single tweens through the engine's frames and checks the values they write, which callbacks
// fire and how often, and when a tween stops being active. A test creates tweens through Tweens,
// advances time with Steps or Frame, then reads the object or variable back; with Steps, 64 frames
// are one second. SetUp puts the default ease at OutQuad, so tests that expect plain fractions ask
// for linear themselves, and TearDown undoes any change a test made to that setting. The last
// tests use a TweenManager without an engine, to check its clock arguments, its lifetime and which
// manager is current.
class TweenTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Tweens::SetDefaultEase(Ease::OutQuad);
    }
    void TearDown() override {
        Tweens::SetDefaultEase(Ease::OutQuad);
        EngineFixture::TearDown();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kStep);
    }
    GameObject* Object(const std::string& name = "o") { return GameObject::Create(name); }
    float x(GameObject* o) { return o->localPosition().x; }
};

// 0.1 and 0.3 have no exact float form, so a value computed from start plus distance could miss
// the end by a rounding error. The exact comparison holds the tween to the end value itself. The
// finished tween must also leave the manager's active count.
TEST_F(TweenTest, ReachesTheEndValueExactly) {
    auto* o = Object();
    o->SetLocalPosition({0.1f, 0.0f, 0.0f});
    int completes = 0;
    Tweens::LocalMoveX(o, 0.3f, 0.7f)->SetEase(Ease::InOutSine)->OnComplete([&] { ++completes; });
    Frame(20);
    EXPECT_GT(x(o), 0.1f);
    EXPECT_LT(x(o), 0.3f);
    Frame(40);
    EXPECT_EQ(x(o), 0.3f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(engine->tweens().activeCount(), 0);
}

// The ease is taken when a tween is made: a keeps out-quad after the setting changes and reads 1 -
// 0.5 * 0.5 = 0.75 at half time, while b is linear.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndIsASetting) {
    auto* a = Object("a");
    auto* b = Object("b");
    Tweens::LocalMoveX(a, 1.0f, 1.0f);
    Tweens::SetDefaultEase(Ease::Linear);
    Tweens::LocalMoveX(b, 1.0f, 1.0f);
    Steps(32);  // half way
    EXPECT_FLOAT_EQ(x(a), 0.75f) << "out-quad at 0.5";
    EXPECT_FLOAT_EQ(x(b), 0.5f) << "tweens made after the setting use it";
    EXPECT_EQ(Tweens::DefaultEase(), Ease::Linear);
}

TEST_F(TweenTest, RestartLoops) {
    auto* o = Object();
    int steps = 0, completes = 0;
    Tweens::LocalMoveX(o, 1.0f, 1.0f)
        ->SetEase(Ease::Linear)
        ->SetLoops(3, LoopType::Restart)
        ->OnStepComplete([&] { ++steps; })
        ->OnComplete([&] { ++completes; });
    Steps(32);
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    Steps(64);
    EXPECT_FLOAT_EQ(x(o), 0.5f) << "second loop starts again from the start value";
    EXPECT_EQ(steps, 1);
    // 192 steps are exactly three loops. OnStepComplete counts the last loop too, and x stays on
    // the end value instead of being rewound; the extra second afterwards must change nothing.
    Steps(96);
    EXPECT_EQ(x(o), 1.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    Steps(64);
    EXPECT_EQ(x(o), 1.0f);
    EXPECT_EQ(completes, 1);
}

// 48 steps are 0.75 of the way from 2 to 4, so 3.5. 96 steps are half way back, so 3.0, and 128
// steps finish the second loop on the start value, with OnComplete called once.
TEST_F(TweenTest, YoyoLoopsEndOnTheStartValue) {
    auto* o = Object();
    o->SetLocalPosition({2.0f, 0.0f, 0.0f});
    int completes = 0;
    auto t = Tweens::LocalMoveX(o, 4.0f, 1.0f)
                 ->SetEase(Ease::Linear)
                 ->SetLoops(2, LoopType::Yoyo)
                 ->OnComplete([&] { ++completes; });
    Steps(48);
    EXPECT_FLOAT_EQ(x(o), 3.5f);
    Steps(48);
    EXPECT_FLOAT_EQ(x(o), 3.0f) << "the second loop plays backwards";
    Steps(32);
    EXPECT_EQ(x(o), 2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    auto* o = Object();
    int steps = 0, completes = 0;
    auto t = Tweens::LocalMoveX(o, 1.0f, 0.5f)
                 ->SetEase(Ease::Linear)
                 ->SetLoops(-1, LoopType::Yoyo)
                 ->OnStepComplete([&] { ++steps; })
                 ->OnComplete([&] { ++completes; });
    // 656 steps are 10.25 s: twenty full loops of 0.5 s and half of the next. That one is an
    // odd-numbered loop and plays forwards, so x is 0.5 on the way up.
    Steps(64 * 10 + 16);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(steps, 20);
    EXPECT_TRUE(t->IsActive());
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    // Duration(true) takes the loops into account, and -1 stands for a length without end.
    EXPECT_EQ(t->Duration(true), -1.0f);
    EXPECT_EQ(t->CompletedLoops(), 20);
}

TEST_F(TweenTest, DelayThenStartValueReadWhenItStarts) {
    auto* o = Object();
    int starts = 0;
    auto t =
        Tweens::LocalMoveX(o, 10.0f, 1.0f)->SetEase(Ease::Linear)->SetDelay(1.0f)->OnStart([&] {
            ++starts;
        });
    Steps(32);
    EXPECT_EQ(x(o), 0.0f);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(t->IsPlaying()) << "playing while waiting for the delay";
    // The object is moved during the delay. The start value is read when the delay ends, so the
    // tween covers 2 to 10 and passes 6 at half time; a value read on creation would have given 5.
    o->SetLocalPosition({2.0f, 0.0f, 0.0f});
    Steps(32);  // exactly 1 s: starts now with nothing played yet
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(x(o), 2.0f);
    Steps(32);
    EXPECT_FLOAT_EQ(x(o), 6.0f);
    Steps(32);
    EXPECT_EQ(x(o), 10.0f);
    EXPECT_EQ(starts, 1);
}

// 128 steps are the 0.5 s delay, one full loop and half of the second. If the delay came again,
// the second loop would only be starting here and x would not be 0.5.
TEST_F(TweenTest, DelayComesOnceNotEveryLoop) {
    auto* o = Object();
    Tweens::LocalMoveX(o, 1.0f, 1.0f)->SetEase(Ease::Linear)->SetDelay(0.5f)->SetLoops(2);
    Steps(32 + 64 + 32);
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    Steps(32);
    EXPECT_EQ(x(o), 1.0f);
    EXPECT_EQ(engine->tweens().activeCount(), 0);
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTimeScaleIsZero) {
    auto* a = Object("a");
    auto* b = Object("b");
    engine->time().SetTimeScale(0.0f);
    Tweens::LocalMoveX(a, 1.0f, 1.0f)->SetEase(Ease::Linear)->SetUpdate(true);
    Tweens::LocalMoveX(b, 1.0f, 1.0f)->SetEase(Ease::Linear);
    Steps(32);
    EXPECT_FLOAT_EQ(x(a), 0.5f);
    EXPECT_EQ(x(b), 0.0f) << "game-time tweens wait while paused";
    // At double speed 16 steps are 0.25 s of real time and 0.5 s of game time. The real-time tween
    // a therefore gains a quarter and b, which had been standing still, gains a half.
    engine->time().SetTimeScale(2.0f);
    Steps(16);
    EXPECT_FLOAT_EQ(x(a), 0.75f);
    EXPECT_FLOAT_EQ(x(b), 0.5f);
}

// Kill takes effect at once: the handle is inactive and OnKill has run before the next step. The
// value stays at 0.25, OnComplete is not called, and killing again does nothing, even with
// complete asked for.
TEST_F(TweenTest, KillWithoutCompleteStaysWhereItIs) {
    auto* o = Object();
    int completes = 0, kills = 0;
    auto t = Tweens::LocalMoveX(o, 1.0f, 1.0f)
                 ->SetEase(Ease::Linear)
                 ->OnComplete([&] { ++completes; })
                 ->OnKill([&] { ++kills; });
    Steps(16);
    t->Kill();
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(kills, 1);
    Steps(64);
    EXPECT_FLOAT_EQ(x(o), 0.25f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    t->Kill(true);  // already dead: nothing
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    auto* o = Object();
    int completes = 0, kills = 0;
    auto t = Tweens::LocalMoveX(o, 1.0f, 1.0f)->OnComplete([&] { ++completes; })->OnKill([&] {
        ++kills;
    });
    Steps(10);
    // Completing through Kill calls both OnComplete and OnKill, once each, and sets the end value
    // before returning, with no step in between.
    t->Kill(true);
    EXPECT_EQ(x(o), 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    Steps(10);
    EXPECT_EQ(completes, 1);

    // Before it even started (still in its delay): start values are read, then the end is set.
    auto* p = Object("p");
    p->SetLocalPosition({5.0f, 0.0f, 0.0f});
    int starts = 0;
    auto u = Tweens::LocalMoveX(p, 7.0f, 1.0f)
                 ->SetDelay(3.0f)
                 ->SetLoops(2, LoopType::Yoyo)
                 ->OnStart([&] { ++starts; });
    Steps(2);
    // The tween is still waiting out its 3 s delay, yet OnStart runs once as part of the kill. The
    // end of two yoyo loops is the start value, so 5 and not 7.
    u->Kill(true);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(x(p), 5.0f) << "a yoyo of two loops ends where it began";
}

// An endless tween has no last loop to jump to, so the loop it is in counts as the last. After 80
// steps that is the backward one, which ends at 0.
TEST_F(TweenTest, KillWithCompleteOfAnEndlessTweenEndsItsLoop) {
    auto* o = Object();
    int completes = 0;
    auto t = Tweens::LocalMoveX(o, 1.0f, 1.0f)->SetLoops(-1, LoopType::Yoyo)->OnComplete([&] {
        ++completes;
    });
    Steps(64 + 16);  // in the backward loop
    t->Kill(true);
    EXPECT_EQ(x(o), 0.0f);
    EXPECT_EQ(completes, 1);
}

// The callbacks refer to the handle variables, which are filled in only after the chain has been
// built. That works because no callback runs before the first step.
TEST_F(TweenTest, KillFromInsideItsOwnCallbacks) {
    auto* a = Object("a");
    int updates = 0, completes = 0;
    TweenHandle t;
    t = Tweens::LocalMoveX(a, 1.0f, 1.0f)
            ->SetEase(Ease::Linear)
            ->OnUpdate([&] {
                if (++updates == 3) t->Kill();
            })
            ->OnComplete([&] { ++completes; });
    Steps(64);
    // The kill in the third update stops the tween there: the value written in that step stays,
    // 3/64, and no further update is counted.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(x(a), 3.0f / 64.0f);

    auto* b = Object("b");
    int completesB = 0, killsB = 0;
    TweenHandle u;
    // Kill(true) is called from OnUpdate, in the middle of the tween's own step. It must still end
    // with one OnComplete and one OnKill, without running itself again.
    u = Tweens::LocalMoveX(b, 1.0f, 1.0f)
            ->OnUpdate([&] { u->Kill(true); })
            ->OnComplete([&] { ++completesB; })
            ->OnKill([&] { ++killsB; });
    Steps(1);
    EXPECT_EQ(x(b), 1.0f);
    EXPECT_EQ(completesB, 1);
    EXPECT_EQ(killsB, 1);
    EXPECT_FALSE(u->IsActive());

    // Killing from OnComplete and OnStart is harmless too.
    auto* c = Object("c");
    TweenHandle v;
    v = Tweens::LocalMoveX(c, 1.0f, 0.0f)->OnComplete([&] { v->Kill(true); });
    auto* d = Object("d");
    TweenHandle w;
    // Killed in OnStart, before it has written a value, so x of d stays 0.
    w = Tweens::LocalMoveX(d, 1.0f, 1.0f)->OnStart([&] { w->Kill(); });
    Steps(2);
    EXPECT_EQ(x(c), 1.0f);
    EXPECT_EQ(x(d), 0.0f);
    t.reset();
    u.reset();
    v.reset();
    w.reset();
}

// The zero-length move completes in the first step, and its callback adds a tween while the
// manager is updating. The new one is not touched in that update; its first 1/64 s comes with the
// second step.
TEST_F(TweenTest, TweensCreatedInCallbacksStartOnTheNextUpdate) {
    auto* o = Object();
    TweenHandle second;
    Tweens::LocalMoveX(o, 1.0f, 0.0f)->OnComplete([&] {
        second = Tweens::LocalMoveY(o, 1.0f, 1.0f)->SetEase(Ease::Linear);
    });
    Steps(1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsStarted());
    EXPECT_EQ(o->localPosition().y, 0.0f);
    Steps(1);
    EXPECT_TRUE(second->IsStarted());
    EXPECT_FLOAT_EQ(o->localPosition().y, 1.0f / 64.0f);
}

// Makes one tween from inside Update, which runs again every frame, so made keeps it from adding
// more. The tween reads and writes through this component, and value has to be set before the
// first Update.
class Spawner : public Component {
public:
    float* value = nullptr;
    void Update() override {
        if (!made)
            Tweens::To([this] { return *value; }, [this](float v) { *value = v; }, 1.0f, 1.0f)
                ->SetEase(Ease::Linear);
        made = true;
    }
    bool made = false;
};

TEST_F(TweenTest, TweenMadeInUpdatePlaysInTheSameFramesTweenPhase) {
    float value = 0.0f;
    auto* o = Object();
    o->AddComponent<Spawner>()->value = &value;
    Steps(1);  // Start + Update make the tween; the tween phase of this frame advances it
    EXPECT_FLOAT_EQ(value, 1.0f / 64.0f);
}

// All three tweens write the same float, so their order decides which value is left after a step:
// the one made last wins. The order must be the same in each frame.
TEST_F(TweenTest, TweensUpdateInCreationOrder) {
    float value = 0.0f;
    std::vector<int> order;
    auto get = [&] { return value; };
    auto set = [&](float v) { value = v; };
    Tweens::To(get, set, 10.0f, 1.0f)->OnUpdate([&] { order.push_back(1); });
    Tweens::To(get, set, 20.0f, 1.0f)->OnUpdate([&] { order.push_back(2); });
    Tweens::To(get, set, 30.0f, 1.0f)->OnUpdate([&] { order.push_back(3); });
    Steps(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
    auto* o = Object();
    int calls = 0;
    auto t = Tweens::LocalMoveX(o, 1.0f, 1.0f)
                 ->OnUpdate([&] { ++calls; })
                 ->OnComplete([&] { ++calls; })
                 ->OnKill([&] { ++calls; });
    Steps(4);
    EXPECT_EQ(calls, 4);
    GameObject::Destroy(o);
    // Destroying takes effect at the end of the frame, so the tween may still be updated in this
    // step. The count is therefore taken afterwards and not assumed to be 4.
    Steps(1);  // destroyed at the end of this frame
    const int before = calls;
    // OnKill adds to the same counter, so the unchanged count shows that losing the target calls
    // neither OnComplete nor OnKill.
    Steps(100);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(t->IsActive());
    t->Kill(true);  // on a dead target: nothing happens
    EXPECT_EQ(calls, before);
    EXPECT_EQ(engine->tweens().activeCount(), 0);
}

// Here the tween's target is the renderer and not the object that carries it. Destroying the
// component alone is enough to end the fade, even though the object lives on.
TEST_F(TweenTest, TweenDiesWithItsTargetComponent) {
    auto* o = Object();
    auto* renderer = o->AddComponent<SpriteRenderer>();
    renderer->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    int completes = 0;
    Tweens::Fade(renderer, 0.0f, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++completes; });
    Steps(32);
    EXPECT_FLOAT_EQ(renderer->color.a, 0.5f);
    EXPECT_FLOAT_EQ(renderer->color.r, 0.2f) << "a fade keeps the colour";
    GameObject::Destroy(renderer);
    Steps(64);
    EXPECT_EQ(completes, 0);
}

// A tween built from a getter and a setter knows no object, so SetTarget ties it to one. The two
// lambdas share ownership of the value, which lets the test read it after the object is gone.
TEST_F(TweenTest, GetterSetterTweenWithATargetDiesWithIt) {
    auto* o = Object();
    auto value = std::make_shared<float>(0.0f);
    int calls = 0;
    Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 1.0f)
        ->SetTarget(o)
        ->OnComplete([&] { ++calls; });
    Steps(8);
    GameObject::Destroy(o);
    Steps(100);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(*value, 1.0f);
}

// Tweens are found by target, whatever property they change: a move and a scale of a make 2, and
// b's move is left alone. The counts drop at once, without a step.
TEST_F(TweenTest, KillAllTweensOfATarget) {
    auto* a = Object("a");
    auto* b = Object("b");
    auto t1 = Tweens::LocalMoveX(a, 1.0f, 1.0f);
    auto t2 = Tweens::Scale(a, 2.0f, 1.0f);
    auto t3 = Tweens::LocalMoveX(b, 1.0f, 1.0f);
    Steps(2);
    EXPECT_EQ(Tweens::CountOf(a), 2);
    EXPECT_TRUE(Tweens::IsTweening(b));
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(t1->IsActive());
    EXPECT_FALSE(t2->IsActive());
    EXPECT_TRUE(t3->IsActive());
    EXPECT_EQ(Tweens::CountOf(a), 0);
    EXPECT_EQ(Tweens::Kill(b, true), 1);
    EXPECT_EQ(x(b), 1.0f);
    // Also tweens that have not started yet.
    Tweens::LocalMoveX(a, 5.0f, 1.0f);
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_EQ(x(a), 5.0f);
}

// Time spent paused is not counted: 16 steps before and 16 after the pause give 0.5 s elapsed,
// however long the pause was. A paused tween is still active, only not playing.
TEST_F(TweenTest, PauseAndPlay) {
    auto* o = Object();
    auto t = Tweens::LocalMoveX(o, 1.0f, 1.0f)->SetEase(Ease::Linear);
    Steps(16);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_TRUE(t->IsActive());
    Steps(64);
    EXPECT_FLOAT_EQ(x(o), 0.25f);
    t->Play();
    Steps(16);
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    EXPECT_FLOAT_EQ(t->Elapsed(), 0.5f);
}

// Nothing is written when the tween is made, even with no duration; the end value and OnComplete
// both come with the next step.
TEST_F(TweenTest, ZeroDurationTweenSetsTheEndOnTheNextUpdate) {
    auto* o = Object();
    int completes = 0;
    Tweens::LocalMoveX(o, 5.0f, 0.0f)->OnComplete([&] { ++completes; });
    EXPECT_EQ(x(o), 0.0f);
    Steps(1);
    EXPECT_EQ(x(o), 5.0f);
    EXPECT_EQ(completes, 1);
}

// The given value is added to the start: 6.5 - 0.6 = 5.9.
TEST_F(TweenTest, RelativeEndIsAnOffset) {
    auto* o = Object();
    o->SetLocalPosition({1.0f, 6.5f, 0.0f});
    Tweens::LocalMoveY(o, -0.6f, 0.5f)->SetRelative();
    Steps(40);
    EXPECT_FLOAT_EQ(o->localPosition().y, 5.9f);
}

// Move and its single-axis forms work in world space: with the parent at x = 10, world x = 12 is
// local x = 2. LocalMove and the scale helpers work relative to the parent.
TEST_F(TweenTest, MoveHelpers) {
    auto* parent = Object("parent");
    parent->SetLocalPosition({10.0f, 0.0f, 0.0f});
    auto* child = GameObject::Create("child", parent);
    Tweens::Move(child, {12.0f, 3.0f, 0.0f}, 0.5f);
    Steps(40);
    EXPECT_FLOAT_EQ(child->position().x, 12.0f);
    EXPECT_FLOAT_EQ(child->position().y, 3.0f);
    EXPECT_FLOAT_EQ(child->localPosition().x, 2.0f);
    // Two tweens move the same object at once, so each must write only its own axis. If either
    // wrote the whole position, it would undo the other's progress.
    Tweens::MoveX(child, 11.0f, 0.5f);
    Tweens::MoveY(child, -1.0f, 0.5f);
    Steps(40);
    EXPECT_FLOAT_EQ(child->position().x, 11.0f);
    EXPECT_FLOAT_EQ(child->position().y, -1.0f);
    Tweens::LocalMove(child, {0.0f, 0.0f, 1.0f}, 0.25f);
    Steps(20);
    EXPECT_EQ(child->localPosition(), glm::vec3(0.0f, 0.0f, 1.0f));
    Tweens::Scale(child, {2.0f, 3.0f, 1.0f}, 0.25f);
    Steps(20);
    EXPECT_EQ(child->localScale(), glm::vec3(2.0f, 3.0f, 1.0f));
    Tweens::ScaleX(child, -2.0f, 0.25f);
    Steps(20);
    EXPECT_EQ(child->localScale(), glm::vec3(-2.0f, 3.0f, 1.0f));
}

TEST_F(TweenTest, RotateTakesTheShortWay) {
    auto* o = Object();
    o->SetLocalEulerZ(350.0f);
    float mid = -1.0f;
    Tweens::LocalRotate(o, 10.0f, 1.0f)->SetEase(Ease::Linear)->OnUpdate([&] {
        if (mid < 0.0f && o->localEulerZ() < 90.0f) mid = o->localEulerZ();
    });
    Steps(32);
    const float z = o->localEulerZ();
    // From 350 to 10 the short way is 20 degrees, so half way lies exactly on the wrap. Rounding
    // can put the angle just above 0 or just below 360, and both are accepted.
    EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;
    Steps(32);
    EXPECT_NEAR(o->localEulerZ(), 10.0f, 1e-4f);

    auto* p = Object("p");
    // FastBeyond360 turns through the full 270 degrees, so half way is 135. The short way would
    // have gone 90 degrees backwards and read 315.
    Tweens::LocalRotate(p, 270.0f, 1.0f, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
    Steps(32);
    EXPECT_NEAR(p->localEulerZ(), 135.0f, 1e-3f) << "the long way, as asked";
    // The first rotation still has 0.5 s left, so both end in the same step. The one made later
    // writes last, and its -5 reads back as 355.
    Tweens::Rotate(p, -5.0f, 0.5f);
    Steps(64);
    EXPECT_NEAR(p->eulerZ(), 355.0f, 1e-3f);
}

TEST_F(TweenTest, FullRotation) {
    auto* o = Object();
    Tweens::LocalRotate(o, glm::vec3(0.0f, 0.0f, 90.0f), 1.0f)->SetEase(Ease::Linear);
    Steps(32);
    EXPECT_NEAR(o->localEulerZ(), 45.0f, 1e-3f);
    Steps(32);
    EXPECT_NEAR(o->localEulerZ(), 90.0f, 1e-3f);
}

TEST_F(TweenTest, ColourTweensThroughAccessors) {
    Color c = Color::White();
    Tweens::ToColor([&] { return c; }, [&](const Color& v) { c = v; },
                    Color(0.0f, 0.5f, 1.0f, 0.0f), 1.0f)
        ->SetEase(Ease::Linear);
    Steps(32);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.75f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    Steps(32);
    EXPECT_EQ(c, Color(0.0f, 0.5f, 1.0f, 0.0f));

    Color d(1.0f, 0.0f, 0.0f, 0.0f);
    // The accessor form of Fade reads the colour again as it goes and replaces only alpha. The
    // green set half way through is therefore still there at the end.
    Tweens::Fade([&] { return d; }, [&](const Color& v) { d = v; }, 1.0f, 1.5f)
        ->SetEase(Ease::Linear);
    Steps(48);
    EXPECT_FLOAT_EQ(d.a, 0.5f);
    d.g = 1.0f;  // changed by someone else meanwhile: a fade keeps it
    Steps(48);
    EXPECT_EQ(d, Color(1.0f, 1.0f, 0.0f, 1.0f));

    float fill = 0.0f;
    Tweens::FillAmount([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.5f);
    Steps(32);
    EXPECT_EQ(fill, 1.0f);

    auto* o = Object();
    auto* r = o->AddComponent<SpriteRenderer>();
    Tweens::ToColor(r, Color(0.0f, 0.0f, 0.0f, 1.0f), 0.25f);
    Steps(16);
    EXPECT_EQ(r->color, Color::Black());
}

TEST_F(TweenTest, FromToAndDelayedCall) {
    float v = 5.0f;
    // FromTo has no getter and is given its start value, so the 5 held by v plays no part. Half of
    // the first loop gives 0.05, and the second loop brings it back to 0.
    Tweens::FromTo([&](float x) { v = x; }, 0.0f, 0.1f, 1.0f)
        ->SetEase(Ease::Linear)
        ->SetLoops(2, LoopType::Yoyo);
    Steps(32);
    EXPECT_FLOAT_EQ(v, 0.05f);
    Steps(96);
    EXPECT_EQ(v, 0.0f);

    int calls = 0;
    // Game time stands still from here, so the call can only come through SetUpdate(true). 0.5 s
    // is 32 steps: not yet at 31, once at 32.
    engine->time().SetTimeScale(0.0f);
    Tweens::DelayedCall(0.5f, [&] { ++calls; })->SetUpdate(true);
    Steps(31);
    EXPECT_EQ(calls, 0);
    Steps(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ShakeIsRepeatableAndEndsWhereItStarted) {
    // Each run uses a fresh object at the same place and the same number of steps, so the seed is
    // the only difference. It has to be set before the shake is made and played.
    auto run = [&](std::uint32_t seed) {
        engine->tweens().SetRandomSeed(seed);
        auto* o = Object("shaken");
        o->SetLocalPosition({1.0f, 2.0f, 0.0f});
        std::vector<glm::vec3> path;
        float far = 0.0f;
        Tweens::ShakePosition(o, 1.0f, 0.5f, 10, 90.0f)->SetEase(Ease::Linear)->OnUpdate([&] {
            path.push_back(o->localPosition());
            far = std::max(far, glm::length(o->localPosition() - glm::vec3(1.0f, 2.0f, 0.0f)));
        });
        Steps(64);
        EXPECT_EQ(o->localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
        EXPECT_GT(far, 0.1f);
        // A shift of 0.5 on both x and y is 0.5 * sqrt(2), about 0.707, from the start, which is
        // the most the test allows.
        EXPECT_LE(far, 0.5f * std::sqrt(2.0f) + 1e-4f);
        GameObject::Destroy(o);
        return path;
    };
    auto a = run(7);
    auto b = run(7);
    auto c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    auto* r = Object("rotated");
    Tweens::ShakeRotation(r, 0.5f, 5.0f, 30, 90.0f, false);
    float widest = 0.0f;
    // The shake lasts 32 steps, so 31 steps stay within it. Angles just below 360 are small turns
    // the other way, 358 being 2 degrees, so the nearer side of the wrap is measured.
    for (int i = 0; i < 31; ++i) {
        Steps(1);
        float z = r->localEulerZ();
        widest = std::max(widest, std::min(z, 360.0f - z));
    }
    EXPECT_GT(widest, 0.5f);
    EXPECT_LE(widest, 5.0f + 1e-3f);
    Steps(2);
    EXPECT_NEAR(r->localEulerZ(), 0.0f, 1e-4f);
}

TEST_F(TweenTest, ShakeThroughAccessorsAndKilledMidway) {
    glm::vec3 anchored{100.0f, 50.0f, 0.0f};
    auto t = Tweens::Shake([&] { return anchored; }, [&](glm::vec3 v) { anchored = v; }, 100.0f,
                           glm::vec3(3.0f, 3.0f, 0.0f), 10, 90.0f, true, true)
                 ->SetEase(Ease::Linear);
    Steps(20);
    EXPECT_EQ(anchored, glm::round(anchored)) << "snapping";
    // 3 on x and 3 on y make about 4.24, which the limit of 5 leaves room for.
    EXPECT_LE(glm::length(anchored - glm::vec3(100.0f, 50.0f, 0.0f)), 5.0f);
    // Killed long before its 100 s are over, the shake leaves the value where the last step put it
    // and does not bring it back to the start.
    t->Kill();
    const glm::vec3 left = anchored;
    Steps(5);
    EXPECT_EQ(anchored, left);
}

TEST_F(TweenTest, PathThroughWaypoints) {
    auto* o = Object();
    // The object's own position at the origin is the start of the path, so the lengths are 1 + 1 +
    // 2 = 4. Time is shared out by length: a quarter of it reaches the first waypoint and half the
    // second.
    Tweens::LocalPath(o, {{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 0.0f}}, 1.0f)
        ->SetEase(Ease::Linear);
    Steps(16);  // a quarter of a length of 4
    EXPECT_NEAR(o->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(o->localPosition().y, 0.0f, 1e-5f);
    Steps(16);
    EXPECT_NEAR(o->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(o->localPosition().y, 1.0f, 1e-5f);
    Steps(32);
    EXPECT_EQ(o->localPosition(), glm::vec3(3.0f, 1.0f, 0.0f));

    auto* p = Object("curve");
    std::vector<glm::vec3> seen;
    Tweens::Path(p, {{1.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, 1.0f, PathType::CatmullRom)
        ->SetEase(Ease::Linear)
        ->OnUpdate([&] { seen.push_back(p->position()); });
    Steps(64);
    EXPECT_EQ(p->position(), glm::vec3(2.0f, 0.0f, 0.0f));
    // The samples are single steps along the curve and need not land on the waypoint, so only a
    // near pass is asked for. The limit of 1.2 allows a slight overshoot above it.
    float nearest = 10.0f, highest = 0.0f;
    for (auto& s : seen) {
        nearest = std::min(nearest, glm::length(s - glm::vec3(1.0f, 1.0f, 0.0f)));
        highest = std::max(highest, s.y);
    }
    EXPECT_LT(nearest, 0.05f) << "passes through the middle waypoint";
    EXPECT_GT(highest, 0.95f);
    EXPECT_LT(highest, 1.2f);
}

TEST_F(TweenTest, ActiveCountAndManagerCurrent) {
    EXPECT_EQ(TweenManager::Current(), &engine->tweens());
    auto* o = Object();
    Tweens::LocalMoveX(o, 1.0f, 0.5f);
    Tweens::LocalMoveY(o, 1.0f, 1.0f);
    auto s = Tweens::Sequence();
    s->Append(Tweens::Scale(o, 2.0f, 0.25f));
    EXPECT_EQ(engine->tweens().activeCount(), 3) << "a sequence counts once, its tweens not";
    // 40 steps are 0.625 s: the sequence ended at 0.25 s and the x move at 0.5 s, which leaves
    // only the y move.
    Steps(40);
    EXPECT_EQ(engine->tweens().activeCount(), 1);
    Steps(40);
    EXPECT_EQ(engine->tweens().activeCount(), 0);
}

// A null target is logged, but the call still returns a handle, so the rest of the chain can be
// written without a check. 200 steps are well past the two loops.
TEST_F(TweenTest, MissingTargetGivesAHarmlessTween) {
    auto t = Tweens::LocalMoveX(nullptr, 1.0f, 1.0f)->SetEase(Ease::Linear)->SetLoops(2);
    EXPECT_TRUE(log.Contains("LocalMoveX: no target"));
    Steps(200);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, CustomEaseCurve) {
    float v = 0.0f;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)->SetEase([](float t) {
        return t * t * t;
    });
    Steps(32);
    EXPECT_FLOAT_EQ(v, 0.125f);
    Steps(32);
    EXPECT_EQ(v, 1.0f);
}

// No fixture is used, since an engine would bring a manager of its own and Current could not be
// null at the end. kept and v are declared outside the block because they are used after the
// manager is gone.
TEST(TweenManagerTest, StandaloneManagerAndHandlesOutliveIt) {
    TweenHandle kept;
    float v = 0.0f;
    {
        TweenManager manager;
        EXPECT_EQ(TweenManager::Current(), &manager);
        kept = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                   ->SetEase(Ease::Linear);
        // A tween whose callback holds its own handle: released with the manager, so no leak.
        TweenHandle self;
        self = Tweens::To([&] { return v; }, [&](float) {}, 1.0f, 1.0f);
        // The callback copies the handle, so the tween and its callback keep each other alive
        // until the manager lets go of them.
        self->OnComplete([self] {});
        manager.Update(0.25f, 0.25f);
        EXPECT_FLOAT_EQ(v, 0.25f);
        // Update takes game time first and real time second. The tween is on game time, so a full
        // second of real time alone does not move it.
        manager.Update(0.0f, 1.0f);
        EXPECT_FLOAT_EQ(v, 0.25f);
        // Switching to real time half way keeps what has been played: 0.25 from before plus 0.25
        // now.
        kept->SetUpdate(true);
        manager.Update(0.0f, 0.25f);
        EXPECT_FLOAT_EQ(v, 0.5f);
    }
    EXPECT_EQ(TweenManager::Current(), nullptr);
    // The end of the manager does not kill the tween; the handle still reports it active, and Kill
    // must work without a manager.
    EXPECT_TRUE(kept->IsActive());
    kept->Kill();
    EXPECT_FALSE(kept->IsActive());
}

TEST(TweenManagerTest, TheNewestLiveManagerIsCurrent) {
    auto a = std::make_unique<TweenManager>();
    auto b = std::make_unique<TweenManager>();
    EXPECT_EQ(TweenManager::Current(), b.get());
    // Destroying the older manager must not clear or replace the current one, which is b.
    a.reset();  // the older one goes first
    EXPECT_EQ(TweenManager::Current(), b.get());
    b.reset();
    EXPECT_EQ(TweenManager::Current(), nullptr);
}

}  // namespace
}  // namespace lantern::test

// Sequences: append, join, insert, intervals and callbacks at their times, loops, killing, targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenStep.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Builds sequences, steps the engine a fixed number of frames and compares positions and callback
// times with the timeline that Append, Join and Insert should give. Steps advances 1/64 s at a
// time, so 32 steps are half a second. SetUp makes linear the default ease before a test creates
// tweens, which keeps expected values plain fractions, and TearDown sets OutQuad again. Later
// tests cover loops, killing, destroyed targets, real time and sequences inside sequences.
class SequenceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Tweens::SetDefaultEase(Ease::Linear);
    }
    void TearDown() override {
        Tweens::SetDefaultEase(Ease::OutQuad);
        EngineFixture::TearDown();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kStep);
    }
    // Seconds of game time, as the tween phase sees it.
    double Now() const { return engine->time().time(); }
    float x(GameObject* o) { return o->localPosition().x; }
    float y(GameObject* o) { return o->localPosition().y; }
};

// The end of the first move and the start of the second fall in the same step, at 1.0 s. At 80
// steps, 1.25 s, y is half way through its 0.5 s.
TEST_F(SequenceTest, AppendPlaysOneAfterAnother) {
    auto* o = GameObject::Create("o");
    double aDone = -1, bStart = -1;
    auto s = Tweens::Sequence();
    s->Append(Tweens::LocalMoveX(o, 1.0f, 1.0f)->OnComplete([&] {
         aDone = Now();
     }))->Append(Tweens::LocalMoveY(o, 2.0f, 0.5f)->OnStart([&] { bStart = Now(); }));
    EXPECT_FLOAT_EQ(s->Duration(), 1.5f);
    Steps(32);
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    EXPECT_EQ(y(o), 0.0f);
    Steps(48);
    EXPECT_EQ(x(o), 1.0f);
    EXPECT_FLOAT_EQ(y(o), 1.0f);
    EXPECT_DOUBLE_EQ(aDone, 1.0);
    EXPECT_DOUBLE_EQ(bStart, 1.0);
    Steps(16);
    EXPECT_EQ(y(o), 2.0f);
    EXPECT_FALSE(s->IsActive());
}

// A joined tween starts with the last appended one and adds no time unless it is longer. The last
// Join is shorter, so eye2 is done at 2.5 s while eye1 is half way.
TEST_F(SequenceTest, JoinRunsWithThePreviousAppend) {
    auto* eye1 = GameObject::Create("eye1");
    auto* eye2 = GameObject::Create("eye2");
    auto s = Tweens::Sequence();
    // open together, close together, open again: eye1 then eye2 joined with it
    s->Append(Tweens::LocalMoveY(eye1, 5.0f, 1.0f))
        ->Join(Tweens::LocalMoveY(eye2, -5.0f, 1.0f))
        ->Append(Tweens::LocalMoveY(eye1, 0.0f, 1.0f))
        ->Join(Tweens::LocalMoveY(eye2, 0.0f, 1.0f))
        ->Append(Tweens::LocalMoveY(eye1, 5.0f, 1.0f))
        ->Join(Tweens::LocalMoveY(eye2, -5.0f, 0.5f));
    EXPECT_FLOAT_EQ(s->Duration(), 3.0f);
    Steps(32);
    EXPECT_FLOAT_EQ(y(eye1), 2.5f);
    EXPECT_FLOAT_EQ(y(eye2), -2.5f);
    Steps(64);
    EXPECT_FLOAT_EQ(y(eye1), 2.5f);
    EXPECT_FLOAT_EQ(y(eye2), -2.5f);
    Steps(64);
    EXPECT_FLOAT_EQ(y(eye1), 2.5f);
    EXPECT_EQ(y(eye2), -5.0f);
    Steps(32);
    EXPECT_EQ(y(eye1), 5.0f);
}

// The inserted move runs from 0.5 s to 1.5 s, overlapping the appended one and stretching the
// sequence from 1.0 s to 1.5 s.
TEST_F(SequenceTest, InsertAtATime) {
    auto* o = GameObject::Create("o");
    auto s = Tweens::Sequence();
    s->Append(Tweens::LocalMoveX(o, 1.0f, 1.0f))->Insert(0.5f, Tweens::LocalMoveY(o, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(s->Duration(), 1.5f);
    Steps(16);
    EXPECT_EQ(y(o), 0.0f);
    Steps(32);
    EXPECT_FLOAT_EQ(x(o), 0.75f);
    EXPECT_FLOAT_EQ(y(o), 0.25f);
    Steps(48);
    EXPECT_EQ(x(o), 1.0f);
    EXPECT_EQ(y(o), 1.0f);
}

// Intervals add time and callbacks add none: 0.5 + 0.25 + 0.25 = 1.0 s. The inserted callback does
// not move the end, so the one appended after it lands at 1.0 s.
TEST_F(SequenceTest, IntervalsAndCallbacksAtTheirTimes) {
    auto* o = GameObject::Create("o");
    std::vector<std::pair<std::string, double>> calls;
    // The returned callback copies what, because that parameter is gone once mark returns.
    auto mark = [&](std::string what) { return [&, what] { calls.push_back({what, Now()}); }; };
    auto s = Tweens::Sequence();
    s->AppendCallback(mark("begin"))
        ->Append(Tweens::LocalMoveX(o, 1.0f, 0.5f))
        ->AppendInterval(0.25f)
        ->AppendCallback(mark("after interval"))
        ->Append(Tweens::LocalMoveX(o, 0.0f, 0.25f))
        ->InsertCallback(0.125f, mark("inserted"))
        ->AppendCallback(mark("end"))
        ->OnComplete(mark("complete"));
    EXPECT_FLOAT_EQ(s->Duration(), 1.0f);
    Steps(80);
    ASSERT_EQ(calls.size(), 5u);
    // A callback at time 0 waits for the first update, when the clock already reads one step.
    EXPECT_EQ(calls[0], std::make_pair(std::string("begin"), 1.0 / 64.0))
        << "first step of the sequence";
    EXPECT_EQ(calls[1], std::make_pair(std::string("inserted"), 0.125));
    EXPECT_EQ(calls[2], std::make_pair(std::string("after interval"), 0.75));
    EXPECT_EQ(calls[3], std::make_pair(std::string("end"), 1.0));
    EXPECT_EQ(calls[4], std::make_pair(std::string("complete"), 1.0));
    EXPECT_EQ(x(o), 0.0f);
}

// The second move reads its start from where the first left the object. Half way through the first
// move of the second loop, x is 2.0 + 0.6 * 0.5 = 2.3.
TEST_F(SequenceTest, SecondTweenStartsFromWhereTheFirstEnded) {
    auto* fog = GameObject::Create("fog");
    fog->SetLocalPosition({2.0f, 0.0f, 0.0f});
    auto s = Tweens::Sequence();
    s->Append(Tweens::MoveX(fog, 2.6f, 5.0f))->Append(Tweens::MoveX(fog, 2.0f, 5.0f))->SetLoops(-1);
    Steps(64 * 5);
    EXPECT_FLOAT_EQ(fog->position().x, 2.6f);
    Steps(64 * 5);
    EXPECT_EQ(fog->position().x, 2.0f);
    Steps(64 * 5 / 2);
    EXPECT_FLOAT_EQ(fog->position().x, 2.3f);
    EXPECT_TRUE(s->IsActive());
}

// One loop lasts 1 s. The nested tween's OnComplete runs once per loop, like OnStepComplete, while
// the sequence's own OnComplete waits for the third loop to end.
TEST_F(SequenceTest, RestartLoopsRewindAndFireCallbacksEveryLoop) {
    auto* o = GameObject::Create("o");
    int begins = 0, ends = 0, steps = 0, completes = 0, nestedCompletes = 0;
    auto s = Tweens::Sequence();
    s->AppendCallback([&] { ++begins; })
        ->Append(Tweens::LocalMoveX(o, 1.0f, 0.5f)->OnComplete([&] { ++nestedCompletes; }))
        ->Append(Tweens::LocalMoveY(o, 1.0f, 0.5f))
        ->AppendCallback([&] { ++ends; })
        ->SetLoops(3, LoopType::Restart)
        ->OnStepComplete([&] { ++steps; })
        ->OnComplete([&] { ++completes; });
    Steps(64 + 16);  // a quarter into the second loop
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    EXPECT_EQ(y(o), 0.0f) << "rewound to the start of the loop";
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(steps, 1);
    Steps(128);
    EXPECT_EQ(x(o), 1.0f);
    EXPECT_EQ(y(o), 1.0f);
    EXPECT_EQ(begins, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(nestedCompletes, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

// The second loop runs the timeline backwards: 80 steps put it at 0.75 s and 112 steps at 0.25 s,
// so y is undone before x. The callback is passed once in each direction.
TEST_F(SequenceTest, YoyoLoopsPlayBack) {
    auto* o = GameObject::Create("o");
    std::vector<std::string> calls;
    auto s = Tweens::Sequence();
    s->Append(Tweens::LocalMoveX(o, 1.0f, 0.5f))
        ->InsertCallback(0.25f, [&] { calls.push_back("mid"); })
        ->Append(Tweens::LocalMoveY(o, 1.0f, 0.5f))
        ->SetLoops(2, LoopType::Yoyo)
        ->OnComplete([&] { calls.push_back("complete"); });
    Steps(64 + 16);  // a quarter back: the second tween half undone
    EXPECT_EQ(x(o), 1.0f);
    EXPECT_FLOAT_EQ(y(o), 0.5f);
    Steps(32);
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    EXPECT_EQ(y(o), 0.0f);
    Steps(16);
    EXPECT_EQ(x(o), 0.0f);
    EXPECT_EQ(y(o), 0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"mid", "mid", "complete"}))
        << "callbacks fire both ways";
}

TEST_F(SequenceTest, EndlessSequenceOfLightPulses) {
    float intensity = 1.3f;
    auto get = [&] { return intensity; };
    auto set = [&](float v) { intensity = v; };
    auto s = Tweens::Sequence();
    s->Append(Tweens::To(get, set, 1.5f, 0.8f))
        ->Append(Tweens::To(get, set, 1.3f, 0.8f))
        ->SetLoops(-1);
    // Both bounds start outside the pulse's range, so the first sample replaces them. A move of
    // 0.8 s is 51.2 steps, so a turn can fall between steps: step 51 reads about 1.4992, hence the
    // tolerance.
    float lo = 10.0f, hi = 0.0f;
    for (int i = 0; i < 64 * 8; ++i) {
        Steps(1);
        lo = std::min(lo, intensity);
        hi = std::max(hi, intensity);
    }
    EXPECT_NEAR(lo, 1.3f, 1e-3f);
    EXPECT_NEAR(hi, 1.5f, 1e-3f);
    EXPECT_TRUE(s->IsActive());
}

// The ease bends the timeline as a whole: 0.5 s after the delay, in-quad gives 0.5 * 0.5 = 0.25,
// which the linear tween inside turns into x = 0.25.
TEST_F(SequenceTest, DelayAndEaseOfTheWholeSequence) {
    auto* o = GameObject::Create("o");
    auto s = Tweens::Sequence();
    s->Append(Tweens::LocalMoveX(o, 1.0f, 1.0f))->SetDelay(0.5f)->SetEase(Ease::InQuad);
    Steps(32);
    EXPECT_EQ(x(o), 0.0f);
    Steps(32);
    EXPECT_FLOAT_EQ(x(o), 0.25f);
    Steps(32);
    EXPECT_EQ(x(o), 1.0f);
}

// Kill(true) at 0.5 s plays the rest at once, including the callback at 1.0 s and the y move that
// has not begun.
TEST_F(SequenceTest, KillWithAndWithoutComplete) {
    auto* o = GameObject::Create("o");
    int calls = 0, completes = 0;
    auto s = Tweens::Sequence();
    s->Append(Tweens::LocalMoveX(o, 1.0f, 1.0f))
        ->AppendCallback([&] { ++calls; })
        ->Append(Tweens::LocalMoveY(o, 1.0f, 1.0f))
        ->OnComplete([&] { ++completes; });
    Steps(32);
    s->Kill(true);
    EXPECT_EQ(x(o), 1.0f);
    EXPECT_EQ(y(o), 1.0f);
    EXPECT_EQ(calls, 1) << "callbacks passed on the way to the end fire";
    EXPECT_EQ(completes, 1);

    auto* p = GameObject::Create("p");
    auto u = Tweens::Sequence();
    u->Append(Tweens::LocalMoveX(p, 1.0f, 1.0f))->OnComplete([&] { ++completes; });
    Steps(32);
    // A plain Kill leaves x where it was. The counter is shared with the first sequence, so it has
    // to stay at 1.
    u->Kill();
    Steps(64);
    EXPECT_FLOAT_EQ(x(p), 0.5f);
    EXPECT_EQ(completes, 1);
}

// An appended tween can no longer be killed through its own handle or its target: the first only
// logs, the second counts 0, and the move still finishes.
TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    auto* o = GameObject::Create("o");
    auto inner = Tweens::LocalMoveX(o, 1.0f, 1.0f);
    auto s = Tweens::Sequence();
    s->Append(inner);
    EXPECT_TRUE(inner->IsInSequence());
    inner->Kill();
    EXPECT_TRUE(log.Contains("belongs to a sequence"));
    EXPECT_EQ(Tweens::Kill(o), 0) << "the sequence has no target of its own";
    Steps(64);
    EXPECT_EQ(x(o), 1.0f);
    // A sequence with a target is killed through it.
    auto t = Tweens::Sequence()->Append(Tweens::LocalMoveX(o, 3.0f, 1.0f))->SetTarget(o);
    Steps(1);
    EXPECT_EQ(Tweens::Kill(o), 1);
    EXPECT_FALSE(t->IsActive());
    // Adding to a sequence that has started is refused.
    auto late = Tweens::Sequence();
    late->Append(Tweens::LocalMoveY(o, 1.0f, 1.0f));
    Steps(1);
    late->Append(Tweens::LocalMoveY(o, 2.0f, 1.0f));
    EXPECT_TRUE(log.Contains("the sequence has started"));
}

// Object b goes at 0.25 s, well before its own tween is due at 1.0 s, and that still ends the
// whole sequence without its callback or OnComplete.
TEST_F(SequenceTest, SequenceDiesWhenATargetOfItsTweensDies) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    int calls = 0;
    auto s = Tweens::Sequence();
    s->Append(Tweens::LocalMoveX(a, 1.0f, 1.0f))
        ->Append(Tweens::LocalMoveX(b, 1.0f, 1.0f))
        ->AppendCallback([&] { ++calls; })
        ->OnComplete([&] { ++calls; });
    Steps(16);
    GameObject::Destroy(b);
    Steps(200);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s->IsActive());
}

// Both callbacks sit at 0.5 s. Once the first kills the sequence, the second must not run although
// it is due in the same step.
TEST_F(SequenceTest, KillTheSequenceFromItsOwnCallback) {
    auto* o = GameObject::Create("o");
    int after = 0;
    SequenceHandle s = Tweens::Sequence();
    s->Append(Tweens::LocalMoveX(o, 1.0f, 0.5f))
        ->AppendCallback([&] { s->Kill(); })
        ->AppendCallback([&] { ++after; })
        ->Append(Tweens::LocalMoveY(o, 1.0f, 0.5f))
        ->OnComplete([&] { ++after; });
    Steps(64);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(y(o), 0.0f);
    EXPECT_FALSE(s->IsActive());

    // With complete: the rest plays out to the end at once, after the callback returns.
    auto* p = GameObject::Create("p");
    int completes = 0;
    SequenceHandle u = Tweens::Sequence();
    u->Append(Tweens::LocalMoveX(p, 1.0f, 0.5f))
        ->AppendCallback([&] {
            u->Kill(true);
            Tweens::LocalMoveY(p, -1.0f, 0.0f);  // made inside a callback: runs next update
        })
        ->Append(Tweens::LocalMoveY(p, 1.0f, 0.5f))
        ->OnComplete([&] { ++completes; });
    // Step 32 reaches the callback and forces y to 1. The zero-length move made during that update
    // is applied in step 33 and overwrites it with -1.
    Steps(32);
    EXPECT_EQ(y(p), 1.0f);
    EXPECT_EQ(completes, 1);
    Steps(1);
    EXPECT_EQ(y(p), -1.0f);
    s.reset();
    u.reset();
}

// SetUpdate(true) puts the interval and the move on real time: 48 steps are 0.75 s, the interval
// plus half the move.
TEST_F(SequenceTest, RealTimeSequenceUnderTimeScaleZero) {
    auto* o = GameObject::Create("o");
    engine->time().SetTimeScale(0.0f);
    auto s = Tweens::Sequence();
    s->AppendInterval(0.5f)->Append(Tweens::LocalMoveX(o, 1.0f, 0.5f))->SetUpdate(true);
    Steps(48);
    EXPECT_FLOAT_EQ(x(o), 0.5f);
}

// The inner sequence counts with its loops: 0.5 + 2 * 1.0 = 2.5 s. After 112 steps, 1.75 s, it is
// 1.25 s into its own time.
TEST_F(SequenceTest, NestedSequence) {
    auto* o = GameObject::Create("o");
    auto inner = Tweens::Sequence();
    inner->Append(Tweens::LocalMoveX(o, 1.0f, 0.5f))
        ->Append(Tweens::LocalMoveX(o, 0.0f, 0.5f))
        ->SetLoops(2);
    auto outer = Tweens::Sequence();
    int done = 0;
    outer->AppendInterval(0.5f)->Append(inner)->AppendCallback([&] { ++done; });
    EXPECT_FLOAT_EQ(outer->Duration(), 2.5f);
    Steps(32 + 16);
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    Steps(64);  // a quarter into the inner sequence's second loop
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    EXPECT_EQ(done, 0);
    Steps(48);
    EXPECT_EQ(x(o), 0.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, HandShakeCycles) {
    // Ten cycles of two 0.08-s moves each: the hands end 0.75 from where they started.
    auto* hand1 = GameObject::Create("hand1");
    auto* hand2 = GameObject::Create("hand2");
    const float x0 = 0.0f, x1 = 4.0f;
    hand2->SetLocalPosition({x1, 0.0f, 0.0f});
    auto s = Tweens::Sequence();
    for (int i = 0; i < 10; ++i) {
        s->Append(Tweens::LocalMoveX(hand1, x0 + 0.75f, 0.08f))
            ->Join(Tweens::LocalMoveX(hand2, x1 - 0.75f, 0.08f));
        s->Append(Tweens::LocalMoveX(hand1, x0 - 0.75f, 0.08f))
            ->Join(Tweens::LocalMoveX(hand2, x1 + 0.75f, 0.08f));
    }
    // Twenty slots of 0.08 s, which a float cannot hold exactly, are added up, so the length needs
    // a tolerance. The end positions must match exactly.
    EXPECT_NEAR(s->Duration(), 1.6f, 1e-5f);
    Frame(120);
    EXPECT_EQ(x(hand1), x0 - 0.75f);
    EXPECT_EQ(x(hand2), x1 + 0.75f);
}

// An endless tween would leave the sequence without an end, so it is cut to one loop on Append. x
// ends at 1, where four yoyo loops would have ended at 0.
TEST_F(SequenceTest, NestedTweensKeepTheLengthTheyWereAddedWith) {
    auto* o = GameObject::Create("o");
    auto endless = Tweens::LocalMoveX(o, 1.0f, 0.5f)->SetLoops(-1, LoopType::Yoyo);
    auto s = Tweens::Sequence();
    s->Append(endless);
    EXPECT_TRUE(log.Contains("cannot loop forever"));
    EXPECT_FLOAT_EQ(s->Duration(), 0.5f);
    endless->SetLoops(4);
    EXPECT_TRUE(log.Contains("SetLoops ignored"));
    EXPECT_FLOAT_EQ(s->Duration(), 0.5f);
    Steps(64);
    EXPECT_EQ(x(o), 1.0f);
    EXPECT_FALSE(s->IsActive());
}

}  // namespace
}  // namespace lantern::test

// Sequences awaiting tweens and signals: when the wait ends (completed, killed, the target gone, a
// tween of a sequence, one already over), and that nothing is left behind when the waiting
// sequence or the awaited thing is destroyed mid-wait (these run under the sanitizers too).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/co/Signal.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

constexpr float kStep = 1.0f / 64.0f;

struct Probe {
    bool done = false;
    std::uint64_t frame = 0;
};

class Host : public Component {};

Task AwaitTween(Probe* p, TweenHandle tween) {
    co_await tween;
    p->frame = Engine::Get().time().frameCount();
    p->done = true;
}

Task AwaitSignal(Probe* p, const Signal* signal) {
    co_await signal->Wait();
    p->frame = Engine::Get().time().frameCount();
    p->done = true;
}

// Only a named handle can be awaited: a helper's result awaited directly would be a temporary of
// the co_await expression, which g++ 12 destroys twice when the sequence goes mid-wait.
template <class H>
concept Awaitable = requires(H&& h) {
    operator co_await(std::forward<H>(h));
};
static_assert(Awaitable<TweenHandle&> && Awaitable<const SequenceHandle&>);
static_assert(!Awaitable<TweenHandle> && !Awaitable<SequenceHandle&&>);

class TweenAwaitTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        hostObject = GameObject::Create("host");
        host = hostObject->AddComponent<Host>();
        moved = GameObject::Create("moved");
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kStep);
    }
    GameObject* hostObject = nullptr;
    Host* host = nullptr;
    GameObject* moved = nullptr;
};

// How a tween of 8 frames ends, and in which frame the waiter goes on.
struct Ending {
    const char* name;
    // Called after two frames; returns the tween the waiter awaits.
    std::function<void(TweenHandle&, GameObject* moved)> end;
    int frames;  // the frame, counted from the start, in which the waiter goes on
};
void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

class TweenEndingTest : public TweenAwaitTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(TweenEndingTest, TheWaiterGoesOnInTheFrameAfterTheEnd) {
    const Ending& e = GetParam();
    TweenHandle tween = Tweens::LocalMoveX(moved, 1.0f, 8 * kStep)->SetEase(Ease::Linear);
    Probe p;
    host->StartCoroutine(AwaitTween(&p, tween));
    EXPECT_FALSE(p.done);
    Steps(2);
    e.end(tween, moved);
    const std::uint64_t start = engine->time().frameCount() - 2;
    Steps(e.frames - 3);
    EXPECT_FALSE(p.done) << "not before the frame after the end";
    Steps(1);
    EXPECT_TRUE(p.done);
    EXPECT_EQ(p.frame, start + e.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TweenEndingTest,
    ::testing::Values(
        // Frame 8 completes it in the tween phase; the waiter goes on in frame 9.
        Ending{"Completed", [](TweenHandle&, GameObject*) {}, 9},
        Ending{"Killed", [](TweenHandle& t, GameObject*) { t->Kill(); }, 3},
        Ending{"KilledAndCompleted", [](TweenHandle& t, GameObject*) { t->Complete(); }, 3},
        // The object goes at the end of frame 3; the tween learns of it in frame 4's tween phase.
        Ending{"TargetDestroyed", [](TweenHandle&, GameObject* o) { GameObject::Destroy(o); }, 5},
        Ending{"HandleDropped", [](TweenHandle& t, GameObject*) { t.reset(); }, 9}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(TweenAwaitTest, ATweenOfASequenceEndsWithTheSequence) {
    TweenHandle first = Tweens::LocalMoveX(moved, 1.0f, 2 * kStep);
    SequenceHandle seq = Tweens::Sequence()->Append(first)->AppendInterval(6 * kStep);
    Probe p;
    host->StartCoroutine(AwaitTween(&p, first));
    Steps(7);
    EXPECT_FALSE(p.done) << "its own part is over, the sequence is not";
    Steps(2);
    EXPECT_TRUE(p.done);
}

TEST_F(TweenAwaitTest, ATweenAlreadyOverOrNoneGoesOnAtOnce) {
    TweenHandle tween = Tweens::LocalMoveX(moved, 1.0f, kStep);
    Steps(2);
    ASSERT_FALSE(tween->IsActive());
    Probe over, none;
    host->StartCoroutine(AwaitTween(&over, tween));
    host->StartCoroutine(AwaitTween(&none, nullptr));
    EXPECT_TRUE(over.done);
    EXPECT_TRUE(none.done);
}

TEST_F(TweenAwaitTest, ASequenceDestroyedMidWaitLeavesTheTweenRunning) {
    for (bool byStop : {false, true}) {
        SCOPED_TRACE(byStop ? "stopped" : "owner destroyed");
        GameObject* object = GameObject::Create("waiter");
        auto* waiter = object->AddComponent<Host>();
        TweenHandle tween = Tweens::LocalMoveX(moved, 1.0f, 6 * kStep);
        int completed = 0;
        tween->OnComplete([&] { ++completed; });
        Probe p;
        waiter->StartCoroutine(AwaitTween(&p, tween));
        Steps(2);
        if (byStop)
            waiter->StopAllCoroutines();
        else
            GameObject::Destroy(object);
        Steps(8);
        EXPECT_FALSE(p.done);
        EXPECT_EQ(completed, 1) << "the tween does not care who waited on it";
        if (byStop) GameObject::Destroy(object);
        Steps(1);
    }
}

TEST_F(TweenAwaitTest, ASignalEndsTheWaitWhenFiredOrDestroyed) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "fired");
        auto signal = std::make_unique<Signal>();
        Probe p;
        host->StartCoroutine(AwaitSignal(&p, signal.get()));
        Steps(3);
        EXPECT_FALSE(p.done);
        if (destroy)
            signal.reset();
        else
            signal->Fire();
        const std::uint64_t frame = engine->time().frameCount();
        Steps(1);
        EXPECT_TRUE(p.done);
        EXPECT_EQ(p.frame, frame + 1);
    }
}

TEST_F(TweenAwaitTest, AFiredSignalIsDoneAtOnceAndWaitsOnItStayDone) {
    Signal signal;
    const SignalWait before = signal.Wait();
    EXPECT_FALSE(before.await_ready());
    signal.Fire();
    signal.Fire();
    EXPECT_TRUE(before.await_ready());
    EXPECT_TRUE(signal.Wait().await_ready());
    Probe p;
    host->StartCoroutine(AwaitSignal(&p, &signal));
    EXPECT_TRUE(p.done) << "no frame lost on a signal that has fired";
}

}  // namespace
}  // namespace lantern::test

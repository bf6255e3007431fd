// Resumable sequences: every wait kind, time scale 0, ownership (deactivate / destroy / disable),
// stopping from outside and from inside, sequences started from sequences.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/co/Scheduler.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Runs small coroutines on the engine's scheduler and checks in which frame and phase each one
// resumes and when its frame is destroyed. The coroutines report through Probe fields, shared
// counters and flags, or a global trace, while the tests advance the engine by hand. The step is
// 1/64 s, which binary floating point holds exactly, so 32 steps make exactly 0.5 s and times can
// be compared without tolerance. Later tests stop, start or deactivate from inside a running
// sequence or from a destructor, where the scheduler's own list changes under it.
constexpr float kStep = 1.0f / 64.0f;

// Component hooks and coroutines append to this one list, so it shows their order within a frame.
// SetUp empties it before each test.
std::vector<std::string> gTrace;

// An owner for sequences. Its hooks stay out of the trace until a test sets traceHooks, so setup
// frames can run unrecorded.
class Host : public Component {
public:
    void Update() override {
        if (traceHooks) gTrace.push_back("Update");
    }
    void LateUpdate() override {
        if (traceHooks) gTrace.push_back("LateUpdate");
    }
    void FixedUpdate() override {
        if (traceHooks) gTrace.push_back("FixedUpdate");
    }
    bool traceHooks = false;
};

// Tests keep this on the stack and coroutines write to it through a raw pointer, so a sequence
// must not resume after the test body has returned.
struct Probe {
    int step = 0;
    bool done = false;
    // Starts negative because 0 is a possible resume time.
    double resumedAt = -1.0;
    std::uint64_t frame = 0;
};

Engine& E() {
    return Engine::Get();
}

Task WaitGame(Probe* p, float seconds) {
    // Set before the first wait, so a test can see that starting a sequence runs its body at once.
    p->step = 1;
    co_await Wait{seconds};
    p->resumedAt = E().time().time();
    p->frame = E().time().frameCount();
    p->done = true;
}

Task WaitReal(Probe* p, float seconds) {
    p->step = 1;
    co_await WaitRealtime{seconds};
    // Reads the unscaled clock, because the game clock may be standing still when this resumes.
    p->resumedAt = E().time().unscaledTime();
    p->frame = E().time().frameCount();
    p->done = true;
}

Task Frames(Probe* p, int n) {
    // Step goes up after each wait, so it equals the number of frames on which the sequence was
    // resumed. With n at 0 it would finish without waiting.
    for (int i = 0; i < n; ++i) {
        co_await NextFrame{};
        ++p->step;
    }
    p->frame = E().time().frameCount();
    p->done = true;
}

Task AtEndOfFrame(Probe* p) {
    co_await EndOfFrame{};
    gTrace.push_back("EndOfFrame");
    p->frame = E().time().frameCount();
    p->done = true;
}

Task AtFixedStep(Probe* p) {
    co_await NextFixedStep{};
    gTrace.push_back("FixedStepWait");
    p->frame = E().time().frameCount();
    p->done = true;
}

Task WaitUntil(Probe* p, const bool* flag) {
    // Captures a raw pointer, which copies as plain bytes as the predicate rules below demand. The
    // flag has to outlive the wait.
    co_await Until{[flag] { return *flag; }};
    p->frame = E().time().frameCount();
    p->done = true;
}

// What an Until may carry: captures that copy as plain bytes, nothing that owns memory.
static_assert(UntilPredicate<decltype([p = static_cast<Probe*>(nullptr), n = 3] {
    return p != nullptr && n > 0;
})>);
static_assert(!UntilPredicate<decltype([s = std::string("x")] { return s.empty(); })>);
static_assert(!UntilPredicate<decltype([q = std::make_shared<int>(1)] { return *q > 0; })>);

// Counts how often the predicate was evaluated, which shows whether the scheduler still holds it
// after the sequence is gone.
struct Watch {
    int asked = 0;
    bool ready = false;
};

// A waiter that captures its own component, a pointer and a number.
class Waiter : public Component {
public:
    Task WaitFor(Probe* p, Watch* w, int after) {
        co_await Until{[this, w, after] {
            // Counted before the condition is tested, so a refused check is recorded too.
            ++w->asked;
            // Reaches into the component through the captured this, so asking after the
            // component's destruction would touch freed memory. That is why the scheduler must
            // drop the predicate with its sequence.
            return w->ready && w->asked > after && gameObject() != nullptr;
        }};
        p->done = true;
    }
};

// Step rises after the last wait, so it counts completed children and not started ones.
Task Child(Probe* p, std::vector<std::string>* order) {
    order->push_back("child begins");
    co_await Wait{0.25f};
    order->push_back("child waited");
    co_await NextFrame{};
    order->push_back("child ends");
    ++p->step;
}

Task Parent(Probe* p, std::vector<std::string>* order) {
    order->push_back("parent begins");
    // Awaiting a task runs it as part of the same sequence. When the child ends, the parent goes
    // on in the same frame.
    co_await Child(p, order);
    order->push_back("parent after child");
    co_await Child(p, order);
    p->resumedAt = E().time().time();
    p->done = true;
}

// Counts forever, one per frame; its guard notes when the sequence's frame is destroyed.
// (Shared flags: a sequence still running when the test ends is destroyed after the test body.)
struct Guard {
    std::shared_ptr<bool> flag;
    // Runs when the coroutine's frame is destroyed, whether the body ended or was cut off at a
    // wait.
    ~Guard() { *flag = true; }
};

using Count = std::shared_ptr<int>;
using Flag = std::shared_ptr<bool>;
Count NewCount() {
    return std::make_shared<int>(0);
}
Flag NewFlag() {
    return std::make_shared<bool>(false);
}

// Both shared pointers are taken by value, so the coroutine's frame holds its own references and
// they stay valid after the test's locals are gone.
Task Forever(Count count, Flag destroyed) {
    // Built when the body first runs. A task destroyed before that would never set the flag.
    Guard guard{destroyed};
    for (;;) {
        co_await NextFrame{};
        ++*count;
    }
}

class SchedulerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gTrace.clear();
        object = GameObject::Create("host");
        host = object->AddComponent<Host>();
    }
    // Steps the engine directly instead of using the fixture's 60 Hz frames, whose length is not
    // exact in binary.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kStep);
    }
    GameObject* object = nullptr;
    Host* host = nullptr;
};

TEST_F(SchedulerTest, GameTimeWait) {
    Probe p;
    host->StartCoroutine(WaitGame(&p, 0.5f));
    EXPECT_EQ(p.step, 1) << "runs up to its first wait at once";
    // 31 steps are 0.484375 s, just short of the wait; the 32nd reaches 0.5 exactly.
    Steps(31);
    EXPECT_FALSE(p.done);
    Steps(1);
    EXPECT_TRUE(p.done);
    EXPECT_DOUBLE_EQ(p.resumedAt, 0.5);
}

// A wait of zero must not resume inside StartCoroutine, or a loop around such a wait would never
// give the frame back.
TEST_F(SchedulerTest, ZeroWaitStillWaitsAFrame) {
    Probe p;
    host->StartCoroutine(WaitGame(&p, 0.0f));
    EXPECT_FALSE(p.done);
    Steps(1);
    EXPECT_TRUE(p.done);
}

TEST_F(SchedulerTest, GameTimeWaitStallsAtTimeScaleZeroRealTimeGoesOn) {
    Probe game, real, frames;
    host->StartCoroutine(WaitGame(&game, 0.25f));
    host->StartCoroutine(WaitReal(&real, 0.25f));
    host->StartCoroutine(Frames(&frames, 5));
    engine->time().SetTimeScale(0.0f);
    // One second of real time passes while game time stays at 0. The real-time wait resumes on the
    // 16th step, at 0.25 s.
    Steps(64);
    EXPECT_FALSE(game.done) << "game time does not pass";
    EXPECT_TRUE(real.done);
    EXPECT_DOUBLE_EQ(real.resumedAt, 0.25);
    EXPECT_TRUE(frames.done) << "frame waits go on";
    engine->time().SetTimeScale(1.0f);
    // The stalled wait kept its full 0.25 s, which is 16 steps at normal speed: 15 are too few and
    // one more completes it.
    Steps(15);
    EXPECT_FALSE(game.done);
    Steps(1);
    EXPECT_TRUE(game.done);
}

TEST_F(SchedulerTest, NextFrameResumesOncePerFrameAfterUpdate) {
    host->traceHooks = true;
    Probe p;
    host->StartCoroutine(Frames(&p, 3));
    const auto start = engine->time().frameCount();
    Steps(1);
    // One resume per step: a scheduler that resumed the sequence again within the same frame would
    // show a higher count.
    EXPECT_EQ(p.step, 1);
    Steps(2);
    EXPECT_TRUE(p.done);
    EXPECT_EQ(p.frame, start + 3);
}

TEST_F(SchedulerTest, EndOfFrameComesAfterLateUpdateOfTheSameFrame) {
    Steps(1);  // Start has run
    host->traceHooks = true;
    Probe p;
    host->StartCoroutine(AtEndOfFrame(&p));
    const auto frame = engine->time().frameCount();
    Steps(1);
    EXPECT_TRUE(p.done);
    EXPECT_EQ(p.frame, frame + 1);
    ASSERT_GE(gTrace.size(), 3u);
    // The trace is read from its back, since the end-of-frame phase comes after the hooks of that
    // frame.
    EXPECT_EQ(gTrace.back(), "EndOfFrame");
    EXPECT_EQ(gTrace[gTrace.size() - 2], "LateUpdate");
}

TEST_F(SchedulerTest, NextFixedStepComesAfterFixedUpdate) {
    Steps(1);
    host->traceHooks = true;
    Probe p;
    host->StartCoroutine(AtFixedStep(&p));
    // A step of 0.02 s is long enough for a fixed step to run. The trace is read from its front
    // because the fixed phase precedes Update.
    engine->Step(0.02f);
    EXPECT_TRUE(p.done);
    ASSERT_GE(gTrace.size(), 2u);
    EXPECT_EQ(gTrace[0], "FixedUpdate");
    EXPECT_EQ(gTrace[1], "FixedStepWait");
    // With time stopped there is no fixed step, so the wait stalls.
    Probe q;
    host->StartCoroutine(AtFixedStep(&q));
    engine->time().SetTimeScale(0.0f);
    Steps(10);
    EXPECT_FALSE(q.done);
    engine->time().SetTimeScale(1.0f);
    engine->Step(0.02f);
    EXPECT_TRUE(q.done);
}

// Covers two ways of losing a sequence in the middle of a wait: stopping it, and destroying the
// object that owns it.
TEST_F(SchedulerTest, ASequenceDestroyedWhileWaitingOnUntilDropsItsPredicate) {
    for (bool byStop : {false, true}) {
        SCOPED_TRACE(byStop ? "stopped" : "owner destroyed");
        Watch w;
        Probe p;
        // Hides the fixture's object of the same name, so the fixture's own host stays untouched.
        GameObject* object = GameObject::Create("Waiter");
        auto* waiter = object->AddComponent<Waiter>();
        waiter->StartCoroutine(waiter->WaitFor(&p, &w, 2));
        Steps(3);
        ASSERT_EQ(w.asked, 3) << "asked once a frame";
        if (byStop)
            waiter->StopAllCoroutines();
        else
            GameObject::Destroy(object);
        Steps(1);
        // Read after one more step, because destruction is deferred and the predicate may still be
        // asked during that frame.
        const int asked = w.asked;
        // With asked at 3 and a limit of 2, the predicate would now hold if it were evaluated once
        // more, so a leftover wait would set done.
        w.ready = true;
        Steps(3);
        EXPECT_EQ(w.asked, asked) << "never asked again";
        EXPECT_FALSE(p.done);
        if (byStop) GameObject::Destroy(object);
    }
}

TEST_F(SchedulerTest, UntilChecksFromTheNextFrame) {
    // The flag is true from the start, so a wait checked on the spot would finish inside
    // StartCoroutine.
    bool flag = true;
    Probe p;
    host->StartCoroutine(WaitUntil(&p, &flag));
    EXPECT_FALSE(p.done) << "not checked at once, even if it already holds";
    Steps(1);
    EXPECT_TRUE(p.done);

    flag = false;
    Probe q;
    host->StartCoroutine(WaitUntil(&q, &flag));
    engine->time().SetTimeScale(0.0f);
    Steps(5);
    EXPECT_FALSE(q.done);
    flag = true;
    const auto frame = engine->time().frameCount();
    Steps(1);
    EXPECT_TRUE(q.done) << "until is checked every frame, paused or not";
    EXPECT_EQ(q.frame, frame + 1);
}

TEST_F(SchedulerTest, NestedTaskRunsInsideTheSequence) {
    Probe p;
    std::vector<std::string> order;
    auto id = host->StartCoroutine(Parent(&p, &order));
    // Starting the parent runs straight through into the child and halts at the child's first
    // wait.
    EXPECT_EQ(order, (std::vector<std::string>{"parent begins", "child begins"}));
    EXPECT_EQ(engine->coroutines().Count(), 1) << "one sequence, however deep";
    Steps(16);  // 0.25 s
    EXPECT_EQ(order.back(), "child waited");
    // The first child resumes from its frame wait and ends. The parent continues and enters the
    // second child, all in this one step.
    Steps(1);
    EXPECT_EQ(order.back(), "child begins")
        << "the parent went on at once and started the second child";
    EXPECT_EQ(order[order.size() - 3], "child ends");
    EXPECT_EQ(order[order.size() - 2], "parent after child");
    // The second child needs 16 steps for its 0.25 s and one more for its frame wait.
    Steps(17);
    EXPECT_TRUE(p.done);
    EXPECT_EQ(p.step, 2);
    EXPECT_FALSE(engine->coroutines().IsRunning(id));
    EXPECT_EQ(engine->coroutines().Count(), 0);
}

TEST_F(SchedulerTest, DeactivatingTheObjectStopsItsSequences) {
    auto a = NewCount(), b = NewCount();
    auto aGone = NewFlag(), bGone = NewFlag();
    host->StartCoroutine(Forever(a, aGone));
    host->StartCoroutine(Forever(b, bGone));
    Steps(3);
    EXPECT_EQ(*a, 3);
    object->SetActive(false);
    // Checked without a step in between: deactivation destroys the coroutine frames before
    // SetActive returns.
    EXPECT_TRUE(*aGone);
    EXPECT_TRUE(*bGone);
    EXPECT_EQ(engine->coroutines().Count(), 0);
    object->SetActive(true);
    Steps(3);
    EXPECT_EQ(*a, 3) << "reactivation does not bring them back";
    EXPECT_EQ(*b, 3);
}

TEST_F(SchedulerTest, DeactivatingAParentStopsSequencesBelow) {
    auto* child = GameObject::Create("child", object);
    auto* childHost = child->AddComponent<Host>();
    auto n = NewCount();
    auto gone = NewFlag();
    childHost->StartCoroutine(Forever(n, gone));
    Steps(2);
    object->SetActive(false);
    EXPECT_TRUE(*gone);
    // Id 0 means the sequence was not started. The child itself was never deactivated, so its
    // parent's state must count.
    EXPECT_EQ(childHost->StartCoroutine(Forever(n, gone)), 0u) << "refused while inactive";
}

TEST_F(SchedulerTest, DestroyingTheObjectStopsItsSequences) {
    auto n = NewCount();
    auto gone = NewFlag();
    host->StartCoroutine(Forever(n, gone));
    Steps(2);
    GameObject::Destroy(object);
    EXPECT_FALSE(*gone) << "destruction waits for the end of the frame";
    Steps(1);
    EXPECT_TRUE(*gone);
    // Taken after the destroying frame, since the sequence may still have been resumed once during
    // it.
    const int seen = *n;
    Steps(3);
    EXPECT_EQ(*n, seen);
}

TEST_F(SchedulerTest, DestroyingTheComponentStopsItsSequences) {
    auto* other = object->AddComponent<Host>();
    auto n = NewCount(), m = NewCount();
    auto gone = NewFlag(), otherGone = NewFlag();
    host->StartCoroutine(Forever(n, gone));
    other->StartCoroutine(Forever(m, otherGone));
    Steps(1);
    GameObject::Destroy(host);
    Steps(1);
    EXPECT_TRUE(*gone);
    EXPECT_FALSE(*otherGone) << "the other component's sequence goes on";
    Steps(2);
    // The second component's sequence ran in all four steps: one before the destruction, one
    // during it and two after.
    EXPECT_EQ(*m, 4);
}

// Disabling and deactivating differ here: a disabled component keeps its sequences, an inactive
// object loses them.
TEST_F(SchedulerTest, DisablingTheComponentDoesNotStopItsSequences) {
    auto n = NewCount();
    auto gone = NewFlag();
    host->StartCoroutine(Forever(n, gone));
    host->SetEnabled(false);
    Steps(3);
    EXPECT_FALSE(*gone);
    EXPECT_EQ(*n, 3);
    host->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(*n, 4);
}

TEST_F(SchedulerTest, StopCoroutineAndStopAllFromOutside) {
    auto a = NewCount(), b = NewCount(), c = NewCount();
    auto aGone = NewFlag(), bGone = NewFlag(), cGone = NewFlag();
    auto ida = host->StartCoroutine(Forever(a, aGone));
    auto idb = host->StartCoroutine(Forever(b, bGone));
    auto* other = object->AddComponent<Host>();
    other->StartCoroutine(Forever(c, cGone));
    Steps(1);
    host->StopCoroutine(ida);
    EXPECT_TRUE(*aGone);
    EXPECT_FALSE(engine->coroutines().IsRunning(ida));
    EXPECT_TRUE(engine->coroutines().IsRunning(idb));
    // Stopping an ended or unknown id does nothing, so callers may keep an id longer than its
    // sequence lives.
    host->StopCoroutine(ida);  // twice: nothing
    host->StopCoroutine(12345);
    Steps(1);
    EXPECT_EQ(*a, 1);
    // The counters tell the stops apart: a ended after one step, b after two, and c goes on to
    // three.
    EXPECT_EQ(*b, 2);
    host->StopAllCoroutines();
    EXPECT_TRUE(*bGone);
    EXPECT_FALSE(*cGone) << "only this component's";
    Steps(1);
    EXPECT_EQ(*c, 3);
    EXPECT_EQ(engine->coroutines().Count(), 1);
}

// The id arrives by pointer because it is known only after StartCoroutine returns. Reading it
// after the first wait gives the caller time to store it.
Task StopsItself(Component* self, CoroutineId* id, int* after, Flag destroyed) {
    Guard guard{destroyed};
    co_await NextFrame{};
    // A sequence cannot be destroyed while its own body is running, so the stop takes effect when
    // it next suspends.
    self->StopCoroutine(*id);
    ++*after;  // runs on to the next wait
    co_await NextFrame{};
    ++*after;
}

Task StopsAllOfItsComponent(Component* self, int* after) {
    co_await NextFrame{};
    self->StopAllCoroutines();
    co_await NextFrame{};
    ++*after;
}

TEST_F(SchedulerTest, StopFromInsideTheSequenceItself) {
    CoroutineId id = 0;
    int after = 0;
    auto destroyed = NewFlag();
    id = host->StartCoroutine(StopsItself(host, &id, &after, destroyed));
    Steps(1);
    // The line after the stop still ran, giving 1. The second increment lies beyond the next wait
    // and is never reached.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(*destroyed);
    EXPECT_FALSE(engine->coroutines().IsRunning(id));
    Steps(3);
    EXPECT_EQ(after, 1);

    auto n = NewCount();
    int stopped = 0;
    auto gone = NewFlag();
    host->StartCoroutine(Forever(n, gone));
    host->StartCoroutine(StopsAllOfItsComponent(host, &stopped));
    // Both sequences belong to the host, so stopping all of them removes the one making the call
    // as well as its neighbour.
    Steps(3);
    EXPECT_TRUE(*gone);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(engine->coroutines().Count(), 0);
}

Task DeactivatesItsObject(GameObject* o, int* after) {
    co_await NextFrame{};
    // Deactivation stops the object's sequences, this one included, yet the body runs on to its
    // next wait.
    o->SetActive(false);
    ++*after;
    co_await NextFrame{};
    ++*after;
}

TEST_F(SchedulerTest, SequenceDeactivatingItsOwnObject) {
    int after = 0;
    auto n = NewCount();
    auto gone = NewFlag();
    host->StartCoroutine(DeactivatesItsObject(object, &after));
    host->StartCoroutine(Forever(n, gone));
    Steps(3);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(*gone);
    EXPECT_EQ(engine->coroutines().Count(), 0);
}

// Starts one sequence before its own first wait and another after it, to compare starting outside
// the frame phase with starting during it.
Task Starter(Component* self, Probe* inner, Count count, Flag gone, CoroutineId* innerId) {
    *innerId = self->StartCoroutine(Frames(inner, 2));
    EXPECT_EQ(inner->step, 0) << "the inner one ran to its first wait";
    co_await NextFrame{};
    *innerId = self->StartCoroutine(Forever(count, gone));
    // Long enough to keep the starter alive until the test stops it.
    co_await Wait{10.0f};
}

TEST_F(SchedulerTest, SequenceStartedFromInsideAnother) {
    Probe inner;
    auto count = NewCount();
    auto gone = NewFlag();
    CoroutineId innerId = 0;
    auto outer = host->StartCoroutine(Starter(host, &inner, count, gone, &innerId));
    EXPECT_EQ(engine->coroutines().Count(), 2);
    Steps(1);
    // The first inner sequence already waited when the step began, so it is resumed in that step.
    EXPECT_EQ(inner.step, 1);
    EXPECT_EQ(*count, 0) << "started during the frame phase: first resumed in the next";
    Steps(1);
    EXPECT_TRUE(inner.done);
    EXPECT_EQ(*count, 1);
    engine->coroutines().Stop(outer);
    Steps(1);
    // Count goes 0, 1, 2 over the three steps. Starting from inside another sequence creates no
    // ownership; the owner is still the component.
    EXPECT_EQ(*count, 2) << "stopping the starter leaves the started one running";
    EXPECT_TRUE(engine->coroutines().IsRunning(innerId));
}

TEST_F(SchedulerTest, SequenceWithoutOwnerLivesUntilStopped) {
    auto n = NewCount();
    auto gone = NewFlag();
    // With a null owner there is no component or object whose end could stop the sequence, so the
    // caller must keep the id and stop it.
    auto id = engine->coroutines().Start(nullptr, Forever(n, gone));
    GameObject::Destroy(object);
    Steps(3);
    EXPECT_EQ(*n, 3);
    engine->coroutines().Stop(id);
    EXPECT_TRUE(*gone);
}

// The co_return makes this a coroutine even though it never waits.
Task Empty() {
    co_return;
}

TEST_F(SchedulerTest, SequenceThatNeverWaitsEndsAtOnce) {
    auto id = host->StartCoroutine(Empty());
    // A real id comes back even though the sequence is already over, which sets it apart from the
    // 0 given for an empty task.
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(engine->coroutines().IsRunning(id));
    EXPECT_EQ(engine->coroutines().Count(), 0);
    EXPECT_EQ(host->StartCoroutine(Task()), 0u);
}

Task StartsWhileStopping(Component* self, Count n, Flag gone, Flag started) {
    // A local of the coroutine, so its destructor runs while the scheduler is destroying the
    // frame. That makes StartCoroutine re-enter the scheduler in the middle of a stop.
    struct Restart {
        Component* self;
        Count n;
        Flag gone;
        Flag started;
        ~Restart() {
            // A destructor run while the sequence is being stopped starts another one.
            *started = self->StartCoroutine(Forever(n, gone)) != 0;
        }
    } restart{self, n, gone, started};
    for (;;) co_await NextFrame{};
}

TEST_F(SchedulerTest, StoppingSequencesWhoseCleanupStartsOthers) {
    auto n = NewCount();
    auto gone = NewFlag(), started = NewFlag();
    // Twenty sequences each add another while being stopped, so the scheduler's list grows during
    // its own clean-up. Any reference held into that list across a destruction could then be left
    // dangling.
    for (int i = 0; i < 20; ++i) host->StartCoroutine(StartsWhileStopping(host, n, gone, started));
    Steps(1);
    host->StopAllCoroutines();
    EXPECT_TRUE(*started);
    Steps(2);
    // The new sequences must escape the stop that caused them: 20 of them resumed in two steps
    // give 40.
    EXPECT_EQ(*n, 2 * 20) << "the sequences started by the clean-ups run";
}

// A by-value parameter lives in the sequence's frame and is destroyed with it, after the end.
struct StartsOnDestruction {
    Component* self = nullptr;
    Count n;
    Flag gone;
    StartsOnDestruction(Component* s, Count c, Flag g)
        : self(s), n(std::move(c)), gone(std::move(g)) {}
    // Clears the source's pointer, so moving the argument into the coroutine's frame leaves one
    // holder that acts on destruction. Without this, each moved-from temporary would start a
    // sequence too.
    StartsOnDestruction(StartsOnDestruction&& o) noexcept
        : self(std::exchange(o.self, nullptr)), n(o.n), gone(o.gone) {}
    ~StartsOnDestruction() {
        if (self) self->StartCoroutine(Forever(n, gone));
    }
};

// The parameter is unnamed because only its destruction matters.
Task EndsAndStartsAnother(StartsOnDestruction /*cleanup*/) {
    co_await NextFrame{};
}

TEST_F(SchedulerTest, SequenceWhoseFrameStartsAnotherWhenItEnds) {
    auto n = NewCount();
    auto gone = NewFlag();
    for (int i = 0; i < 10; ++i)
        host->StartCoroutine(EndsAndStartsAnother(StartsOnDestruction(host, n, gone)));
    Steps(1);
    // The ten originals ended in this step and each left one successor, so the count is 10 again.
    // The successors are first resumed in the next step, which makes 2 x 10 = 20 at the end.
    EXPECT_EQ(engine->coroutines().Count(), 10);
    Steps(2);
    EXPECT_EQ(*n, 20);
}

TEST_F(SchedulerTest, AWaitOutsideARunningSequenceLeavesItSuspendedUntilItsTaskGoes) {
    log.Clear();
    auto n = NewCount();
    auto gone = NewFlag();
    Task loose = Forever(n, gone);
    // Runs the body to its first wait with no scheduler entry behind it. The wait must log and
    // stay suspended, since nothing could wake it later.
    loose.handle().resume();  // by hand, not through the scheduler
    EXPECT_FALSE(loose.done());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"wait awaited outside a running sequence"});
    Steps(3);
    EXPECT_EQ(*n, 0) << "nothing resumes it, and it did not run on past its wait";
    EXPECT_EQ(engine->coroutines().Count(), 0);
    // Assigning an empty task releases the old coroutine, which destroys its guard and sets the
    // flag.
    loose = Task();
    EXPECT_TRUE(*gone) << "its frame is freed with its task";
}

}  // namespace
}  // namespace lantern::test

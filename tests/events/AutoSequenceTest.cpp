// Automatic sequences: where a list starts, which of its events run, stop markers, the timed wait,
// queueing of sequences, and the flags they leave behind.
#include <gtest/gtest.h>

#include "events/EventFixture.h"
#include "platform/co/Scheduler.h"

namespace lantern::test {
namespace {

// Each event of these tests turns its own mark on when its actions run.
constexpr int Mark(int index) {
    // The offset keeps marks clear of the low switch numbers the tests use as conditions: event 5
    // may require switch 50, while its mark is 1005.
    return 1000 + index;
}

// The event's own mark is added to whatever changes the caller passes. A stop marker gets one too,
// so a test can see that its actions did not run.
AutoEventData Event(int index, SwitchList require, SwitchChanges more = {}, bool stop = false) {
    SwitchChanges changes = more;
    changes.Set(Mark(index), true);
    AutoEventData a = EventFixture::Auto(index, std::move(require), std::move(changes));
    a.isEmpty = stop;
    return a;
}

// One list run from a given set of switches. The list may name numbers that have no record, and
// ran may be shorter than the list.
struct SequenceCase {
    const char* name;
    std::vector<AutoEventData> records;
    std::vector<int> on;  // switches on before the run
    std::vector<int> list;
    std::vector<int> ran;  // events whose actions ran, in this order
    std::vector<std::string> logged;
    std::vector<std::string> notLogged;  // no line contains these
};
// GoogleTest finds this by its name and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoSequenceTest : public EventFixture, public ::testing::WithParamInterface<SequenceCase> {
protected:
    // The lines "自动事件" + n + "执行" of the events that ran.
    std::vector<std::string> RunLines() const {
        // Both kinds of line contain "执行". "自动事件7执行" is kept, while "自动事件从7开始执行" announces the
        // start and is dropped because of its "从".
        std::vector<std::string> out;
        for (const auto& line : LinesWith("执行"))
            if (line.rfind("自动事件", 0) == 0 && line.find("从") == std::string::npos)
                out.push_back(line);
        return out;
    }
};

TEST_P(AutoSequenceTest, RunsTheEventsFromTheLatestEnabledOne) {
    const SequenceCase& c = GetParam();
    for (const auto& r : c.records) Add(r);
    // Records and switches are in place before the run, because the sequence picks its starting
    // event from the switches.
    for (int s : c.on) data().SetSwitch(s, true);

    events->RunAutoEvent(c.list);
    // No case has a camera move or a timed wait, so half a second is enough for the whole list to
    // finish.
    Seconds(0.5f);

    std::vector<std::string> expected;
    for (int n : c.ran) expected.push_back("自动事件" + std::to_string(n) + "执行");
    EXPECT_EQ(RunLines(), expected) << "the events run, in order";
    for (const auto& r : c.records) {
        // The marks are checked in both directions: an event in ran must have turned its switch
        // on, and the others must have left theirs off.
        bool shouldRun = std::find(c.ran.begin(), c.ran.end(), r.index) != c.ran.end();
        EXPECT_EQ(data().GetSwitch(Mark(r.index)), shouldRun) << "actions of event " << r.index;
    }
    for (const auto& line : c.logged) EXPECT_TRUE(Logged(line)) << line;
    for (const auto& fragment : c.notLogged) EXPECT_TRUE(LinesWith(fragment).empty()) << fragment;
    EXPECT_FALSE(events->isRunAutoEvent) << "the interpreter is free again";
    EXPECT_FALSE(events->isRunEvent);
}

// In the first case switches 50 and 70 enable events 5 and 7, so the run starts at 7 and 5 is
// passed over although enabled. In the third only 5 is enabled at first; its changes turn 60 on,
// so 6 passes when its turn comes, while 7 stays closed. In the stop case event 5 turns 80 on,
// which makes marker 8 hold and ends the run before 6, although 80 would have enabled 6 as well.
INSTANTIATE_TEST_SUITE_P(
    Lists, AutoSequenceTest,
    ::testing::Values(
        SequenceCase{"StartsAtTheLastEnabled",
                     {Event(5, {50}), Event(6, {60}), Event(7, {70})},
                     {50, 70},
                     {5, 6, 7},
                     {7},
                     {"自动事件从7开始执行"},
                     {"自动事件5", "自动事件6"}},
        SequenceCase{"SkipsDisabledEventsAfterTheStart",
                     {Event(5, {50}), Event(6, {60}), Event(7, {70})},
                     {50, 60},
                     {5, 6, 7},
                     {6},
                     {"自动事件从6开始执行", "自动事件7开关未打开"},
                     {"自动事件5"}},
        SequenceCase{"AnEventEnablesTheNextOne",
                     {Event(5, {50}, {{60, true}}), Event(6, {60}), Event(7, {70})},
                     {50},
                     {5, 6, 7},
                     {5, 6},
                     {"自动事件从5开始执行", "自动事件7开关未打开"},
                     {}},
        SequenceCase{"NumbersWithoutARecordAreSkippedQuietly",
                     {Event(5, {50}, {{60, true}}), Event(6, {60})},
                     {50},
                     {5, 99, 6},
                     {5, 6},
                     {},
                     {"99"}},
        SequenceCase{"AStopMarkerWhoseSwitchesHoldEndsTheSequence",
                     {Event(5, {50}, {{80, true}}), Event(8, {80}, {}, true), Event(6, {80})},
                     {50},
                     {5, 8, 6},
                     {5},
                     {"8为中断事件"},
                     {"自动事件6", "自动事件8执行"}},
        SequenceCase{"AStopMarkerWhoseSwitchesFailIsSkipped",
                     {Event(5, {50}, {{60, true}}), Event(8, {80}, {}, true), Event(6, {60})},
                     {50},
                     {5, 8, 6},
                     {5, 6},
                     {"自动事件8开关未打开"},
                     {"为中断事件"}},
        SequenceCase{"AStopMarkerAtTheStartRunsNothing",
                     {Event(5, {50}), Event(8, {80}, {}, true)},
                     {50, 80},
                     {5, 8},
                     {},
                     {"8为中断事件"},
                     {"开始执行", "自动事件5"}}),
    [](const auto& info) { return std::string(info.param.name); });

class AutoSequenceFlowTest : public EventFixture {};

TEST_F(AutoSequenceFlowTest, AnEmptyListStartsNothing) {
    // Comparing the number of coroutines shows that none is started, not even one that ends at
    // once.
    const int before = engine->coroutines().Count();
    events->RunAutoEvent({});
    EXPECT_EQ(engine->coroutines().Count(), before);
    Seconds(0.1f);
    EXPECT_FALSE(events->isRunAutoEvent);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AutoSequenceFlowTest, NothingEnabledLogsAndLeavesOtherHoldersAlone) {
    Add(Event(5, {50}));
    // The sequence finds nothing to run, so it must not clear a flag that somebody else holds. The
    // dialog's lease stands for that holder.
    Lease dialog = events->Take(LeaseKind::RunEvent, "对话框");
    events->RunAutoEvent({5});
    Seconds(0.1f);
    EXPECT_TRUE(Logged("自动事件开关均未打开"));
    EXPECT_TRUE(events->isRunEvent) << "the dialog still holds the story";
    EXPECT_FALSE(events->isRunAutoEvent);
    dialog.Release();
    EXPECT_FALSE(events->isRunEvent);
    EXPECT_FALSE(data().GetSwitch(Mark(5)));
}

TEST_F(AutoSequenceFlowTest, ASecondSequenceWaitsUntilTheFirstHasEnded) {
    AddCamera();
    AutoEventData first = Event(5, {});
    // The camera move keeps the first sequence busy, so there is a stretch of time in which the
    // second could wrongly begin.
    first.cameraMove = CameraPan{2.0f, 0.5f, 0.5f};
    Add(first);
    Add(Event(6, {}));

    events->RunAutoEvent({5});
    events->RunAutoEvent({6});
    Seconds(0.5f);
    EXPECT_TRUE(events->isCameraMove);
    EXPECT_TRUE(LinesWith("自动事件6").empty()) << "the second sequence has not begun";
    // The test runs on until event 6 has acted, then looks at event 5's mark. Had the two
    // sequences overlapped, 6 could have finished during the pan.
    ASSERT_TRUE(RunUntil([&] { return data().GetSwitch(Mark(6)); }));
    EXPECT_TRUE(data().GetSwitch(Mark(5))) << "the first one finished its actions before";
    EXPECT_FALSE(events->isRunAutoEvent);
}

TEST_F(AutoSequenceFlowTest, ATimedWaitFollowsTheBlockingActionOfTheEventBefore) {
    AddCamera();
    // Switch 20 comes on only with the move's second group of actions. Event 2 requires it, so it
    // is closed when the list starts and the sequence begins at event 1.
    AutoEventData move = Event(1, {}, {{20, true}});
    move.cameraMove = CameraPan{3.0f, 1.0f, 1.0f};  // 3 s in all
    AutoEventData wait = Event(2, {20});
    wait.waitTime = 1.5f;
    Add(move);
    Add(wait);

    events->RunAutoEvent({1, 2});
    ASSERT_TRUE(RunUntil([&] { return events->isRunAutoEvent && !events->isCameraMove; }));
    ASSERT_TRUE(data().GetSwitch(20)) << "the move's second group has run";
    // Counted from the moment the camera stops, 1.4 s is still short of the 1.5 s wait, and the
    // further 0.2 s below brings it to 1.6 s.
    Seconds(1.4f);
    EXPECT_FALSE(data().GetSwitch(Mark(2)));
    EXPECT_TRUE(events->isRunEvent) << "the wait holds the flag";
    Seconds(0.2f);
    EXPECT_TRUE(data().GetSwitch(Mark(2))) << "1.5 s after the move ended";
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(AutoSequenceFlowTest, TimedWaitsStopWhileThePauseMenuIsOpen) {
    AutoEventData wait = Event(3, {});
    wait.waitTime = 1.0f;
    Add(wait);
    events->RunAutoEvent({3});
    // A few frames let the sequence enter its wait before time is stopped.
    Frame(3);
    engine->time().SetTimeScale(0.0f);
    // Three seconds are three times the length of the wait, so a wait that ignored the time scale
    // would be over by now.
    Seconds(3.0f);
    EXPECT_FALSE(data().GetSwitch(Mark(3)));
    engine->time().SetTimeScale(1.0f);
    Seconds(1.1f);
    EXPECT_TRUE(data().GetSwitch(Mark(3)));
}

TEST_F(AutoSequenceFlowTest, WaitingForTheFlagGoesOnWhilePaused) {
    Add(Event(4, {}));
    Lease dialog = events->Take(LeaseKind::RunEvent, "谜题的对话框");
    events->RunAutoEvent({4});
    Seconds(0.1f);
    ASSERT_TRUE(Logged("自动事件4执行"));
    // The event has logged its line but its actions are held back, because the dialog still has
    // the flag.
    EXPECT_FALSE(data().GetSwitch(Mark(4)));
    engine->time().SetTimeScale(0.0f);
    dialog.Release();
    // Time scale is still zero here. The wait watches the flag and not the game clock, so a couple
    // of frames are enough.
    Frame(2);
    EXPECT_TRUE(data().GetSwitch(Mark(4)));
}

TEST_F(AutoSequenceFlowTest, ASequenceStoppedHalfwayGivesTheInterpreterBack) {
    Add(Event(4, {}));
    Lease dialog = events->Take(LeaseKind::RunEvent, "对话框");
    events->RunAutoEvent({4});
    Seconds(0.1f);
    ASSERT_TRUE(events->isRunAutoEvent);
    // The sequence is stuck behind the dialog's lease and never reaches its own end. The flag is
    // read without a frame in between, so stopping has to clear it at once.
    events->StopAllCoroutines();
    EXPECT_FALSE(events->isRunAutoEvent);
}

}  // namespace
}  // namespace lantern::test

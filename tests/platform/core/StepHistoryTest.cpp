// The undo record: stepping back hands back the snapshot before the latest, never the last one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/StepHistory.h"

namespace lantern::test {
namespace {

// Exercises StepHistory with vector and int snapshots. Record appends one, and StepBack drops the
// latest and returns a pointer to the one before it, or null with nothing dropped when fewer than
// two are held. After three records, two steps therefore succeed and the third is refused.
TEST(StepHistoryTest, StepsBackOneSnapshotAtATimeAndNeverPastTheFirst) {
    StepHistory<std::vector<int>> history;
    EXPECT_FALSE(history.CanStepBack());
    EXPECT_EQ(history.StepBack(), nullptr);
    EXPECT_EQ(history.latest(), nullptr);

    for (int move = 1; move <= 3; ++move) history.Record({move, move * 10});
    ASSERT_EQ(history.size(), 3u);

    const std::vector<int>* back = history.StepBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, (std::vector<int>{2, 20}));
    back = history.StepBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, (std::vector<int>{1, 10}));

    EXPECT_FALSE(history.CanStepBack()) << "the state before the first move is not kept";
    EXPECT_EQ(history.StepBack(), nullptr);
    EXPECT_EQ(history.size(), 1u) << "a refused step drops nothing";
    EXPECT_EQ(*history.latest(), (std::vector<int>{1, 10}));
}

TEST(StepHistoryTest, ANewMoveAfterSteppingBackContinuesFromThere) {
    StepHistory<int> history;
    for (int move : {1, 2, 3}) history.Record(move);
    history.StepBack();
    history.Record(7);
    // Stepping back from 1, 2, 3 left 1, 2, so 7 was recorded after 2 and this step uncovers 2,
    // not the dropped 3.
    EXPECT_EQ(*history.StepBack(), 2);
    history.Clear();
    EXPECT_TRUE(history.empty());
    EXPECT_FALSE(history.CanStepBack());
}

}  // namespace
}  // namespace lantern::test

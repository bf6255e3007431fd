// The stops of a back-and-forth track: out to the last stop and back, again and again.
#include <gtest/gtest.h>

#include "platform/scene/BackAndForth.h"

namespace lantern {
namespace {

TEST(BackAndForthTrack, ABarGoesOutToTheEndAndBack) {
    const BackAndForth track(5);
    EXPECT_EQ(track.Period(), 8);
    const int expected[] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2};
    for (int count = 0; count < 11; ++count)
        EXPECT_EQ(track.StopAfter(count), expected[count]) << count;
    EXPECT_EQ(track.StopAfter(-1), 1) << "one step back from the first stop is the way back in";
    EXPECT_EQ(track.StopAfter(-3), 3);
}

TEST(BackAndForthTrack, ShortTracks) {
    EXPECT_EQ(BackAndForth(1).StopAfter(7), 0);
    EXPECT_EQ(BackAndForth(0).StopAfter(3), 0) << "no track is one stop";
    const int two[] = {0, 1, 0, 1};
    for (int count = 0; count < 4; ++count) EXPECT_EQ(BackAndForth(2).StopAfter(count), two[count]);
}

}  // namespace
}  // namespace lantern

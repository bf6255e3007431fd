// Turning a disc by hand: the swept angle keeps its sign and size all round the centre, angles wrap
// into one turn, the snap rounds to the nearer step; and the stops of a back-and-forth track.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/BackAndForth.h"
#include "platform/scene/Turning.h"

namespace lantern::turning {
namespace {

// Points placed at known angles around a centre are fed to the turning functions, and the results
// are compared with tables of expected degrees. This helper makes those points, counting
// counterclockwise from the x axis. Wrapping and snapping take plain degrees, and the track tests
// take step counts, so they need no points.
glm::vec2 At(float degrees, float radius = 1.0f) {
    const float a = glm::radians(degrees);
    return {radius * std::cos(a), radius * std::sin(a)};
}

TEST(Turning, TheSweptAngleFollowsThePointerAllRound) {
    const glm::vec2 centre(3.0f, -2.0f);
    struct Case {
        float from, to, swept;
    } cases[] = {{0, 30, 30},   {30, 0, -30},   {170, -170, 20}, {-170, 170, -20},
                 {90, 180, 90}, {270, 300, 30}, {45, 45, 0}};
    // The two radii differ to show that distance from the centre has no effect. From 170 to -170
    // the plain difference is -340, but the short way across the wrap is +20.
    for (const Case& c : cases)
        EXPECT_NEAR(SweptAngle(centre, centre + At(c.from, 2.0f), centre + At(c.to, 5.0f)), c.swept,
                    1e-3f)
            << c.from << " to " << c.to;
}

TEST(Turning, APointerOnTheCentreTurnsNothing) {
    EXPECT_EQ(SweptAngle({1, 1}, {1, 1}, {2, 1}), 0.0f);
    EXPECT_EQ(AngleBetween({1, 0}, {0, 0}), 0.0f);
}

TEST(Turning, AnglesWrapIntoOneTurn) {
    struct Case {
        float in, out;
    } cases[] = {{0, 0}, {359.5f, 359.5f}, {360, 0}, {-72, 288}, {-360, 0}, {725, 5}, {-1e-8f, 0}};
    // The upper bound is checked apart from the value because of -1e-8: adding 360 to it in float
    // rounds to exactly 360, which is outside the half-open range.
    for (const Case& c : cases) {
        EXPECT_NEAR(Wrap360(c.in), c.out, 1e-4f) << c.in;
        EXPECT_LT(Wrap360(c.in), 360.0f) << c.in;
    }
}

TEST(Turning, TheSnapGoesToTheNearerStepAndHalfGoesDown) {
    struct Case {
        float in, out;
    } cases[] = {{0, 0},     {17.9f, 0}, {18, 0},    {18.1f, 36}, {35, 36},  {-10, 360},
                 {-20, 324}, {200, 216}, {197, 180}, {359, 360},  {396, 36}, {-72, 288}};
    // With a step of 36 the halfway mark is 18, which still goes down to 0. The input is wrapped
    // before rounding but the result is not wrapped again: -10 becomes 350 and snaps to 360, while
    // 396 becomes 36.
    for (const Case& c : cases) EXPECT_NEAR(SnapToStep(c.in, 36.0f), c.out, 1e-3f) << c.in;
}

TEST(BackAndForthTrack, ABarGoesOutToTheEndAndBack) {
    const BackAndForth track(5);
    // Five stops take four moves out and four back. Count 5 is therefore 8 - 5 = stop 3, and -1 is
    // the same as 7, which is stop 1.
    EXPECT_EQ(track.Period(), 8);
    const int expected[] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2};
    for (int count = 0; count < 11; ++count)
        EXPECT_EQ(track.StopAfter(count), expected[count]) << count;
    EXPECT_EQ(track.StopAfter(-1), 1) << "one step back from the first stop is the way back in";
    EXPECT_EQ(track.StopAfter(-3), 3);
}

TEST(BackAndForthTrack, ShortTracks) {
    // One stop would give a period of 2 * (1 - 1) = 0, which cannot be divided by, so tracks this
    // short have to answer stop 0 for whatever count.
    EXPECT_EQ(BackAndForth(1).StopAfter(7), 0);
    EXPECT_EQ(BackAndForth(0).StopAfter(3), 0) << "no track is one stop";
    const int two[] = {0, 1, 0, 1};
    for (int count = 0; count < 4; ++count) EXPECT_EQ(BackAndForth(2).StopAfter(count), two[count]);
}

}  // namespace
}  // namespace lantern::turning

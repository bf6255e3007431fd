// Turning by dragging around a point: the signed turn between pointer vectors, a drag's steps
// adding up to the angle swept, snapping to a step, and the at-rest test of a tweened turn.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/DragRotation.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

using namespace DragRotation;

TEST(DragRotationTest, TheTurnBetweenTwoVectorsIsSignedAnticlockwise) {
    struct Case {
        glm::vec2 from, to;
        float degrees;
    };
    for (const Case& c :
         {Case{{1, 0}, {0, 1}, 90.0f}, Case{{1, 0}, {0, -1}, -90.0f}, Case{{0, 2}, {-3, 0}, 90.0f},
          Case{{1, 1}, {1, 1}, 0.0f}, Case{{1, 0}, {-1, 0.0001f}, 180.0f},
          Case{{0, 0}, {1, 0}, 0.0f}, Case{{1, 0}, {0, 0}, 0.0f}}) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        EXPECT_NEAR(TurnBetween(c.from, c.to), c.degrees, 0.01f);
    }
}

// A pointer carried around the centre in small steps turns the thing by the angle it swept,
// whatever the radius it is dragged at and wherever the centre is.
TEST(DragRotationTest, ADragsStepsAddUpToTheAngleSwept) {
    const glm::vec2 centre(960.0f, 540.0f);
    for (float radius : {40.0f, 300.0f}) {
        float turned = 0.0f;
        glm::vec2 p = centre + glm::vec2(radius, 0.0f);
        for (int i = 1; i <= 30; ++i) {
            const float a = glm::radians(-4.0f * static_cast<float>(i));  // clockwise
            const glm::vec2 next = centre + radius * glm::vec2(std::cos(a), std::sin(a));
            turned += TurnOfDrag(centre, p, next - p);
            p = next;
        }
        EXPECT_NEAR(turned, -120.0f, 0.01f) << radius;
    }
    EXPECT_EQ(TurnOfDrag(centre, centre, {5.0f, 0.0f}), 0.0f) << "a press on the centre";
}

TEST(DragRotationTest, SnappingDropsTheRemainderUnlessItPassesTheThreshold) {
    struct Case {
        float degrees, step, upAbove, snapped;
    };
    for (const Case& c : {Case{14.0f, 30.0f, 15.0f, 0.0f}, Case{15.0f, 30.0f, 15.0f, 0.0f},
                          Case{16.0f, 30.0f, 15.0f, 30.0f}, Case{22.5f, 45.0f, 22.0f, 45.0f},
                          Case{67.0f, 45.0f, 22.0f, 45.0f}, Case{-10.0f, 90.0f, 45.0f, 360.0f},
                          Case{-50.0f, 90.0f, 45.0f, 270.0f}, Case{400.0f, 90.0f, 45.0f, 0.0f},
                          Case{359.9f, 30.0f, 15.0f, 360.0f}}) {
        SCOPED_TRACE(testing::Message() << c.degrees << " by " << c.step);
        EXPECT_NEAR(SnapToStep(c.degrees, c.step, c.upAbove), c.snapped, 1e-4f);
        EXPECT_TRUE(OnStep(SnapToStep(c.degrees, c.step, c.upAbove), c.step));
    }
}

TEST(DragRotationTest, OnStepAllowsOnlyTheReadBackError) {
    struct Case {
        float degrees;
        bool onStep;
    };
    for (const Case& c :
         {Case{0.0f, true}, Case{270.0f, true}, Case{269.9999f, true}, Case{-90.0f, true},
          Case{360.0001f, true}, Case{269.9f, false}, Case{45.0f, false}, Case{0.01f, false}}) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(OnStep(c.degrees, 90.0f), c.onStep);
    }
    EXPECT_FALSE(OnStep(10.0f, 0.0f)) << "no step";
}

class DragRotationTweenTest : public EngineFixture {};

// A quarter turn tweened on an object is not on its step while it turns and is once it ends,
// read back through the object's rotation.
TEST_F(DragRotationTweenTest, AQuarterTurnIsAtRestOnlyOnceItEnds) {
    GameObject* disc = GameObject::Create("Disc");
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(OnStep(disc->localEulerZ(), 90.0f));
        Tweens::LocalRotate(disc, disc->localEulerZ() - 90.0f, 0.5f);
        Seconds(0.25f);
        EXPECT_FALSE(OnStep(disc->localEulerZ(), 90.0f));
        Seconds(0.3f);
        EXPECT_TRUE(OnStep(disc->localEulerZ(), 90.0f));
        EXPECT_NEAR(Wrap360(disc->localEulerZ() + 0.0005f), Wrap360(-90.0f * turn), 0.01f);
    }
}

}  // namespace
}  // namespace lantern::test

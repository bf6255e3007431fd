// Particle simulation (seeded, game time, lifetime, gravity) and line geometry, without GL.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace lantern {
namespace {

// The camera handed to Submit (lines and particles do not cull by it).
Camera& Cam() {
    // Calling this twice in a test creates two separate objects with a Camera of their own;
    // nothing is shared between calls.
    return *GameObject::Create("Camera")->AddComponent<Camera>();
}

class ParticleTest : public test::EngineFixture {
protected:
    // Systems made here stand on the same spot with the same rate and area, so two of them can
    // differ only by seed or by what a test sets afterwards. The bounds checked below are measured
    // from the position (1, 2).
    ParticleSystem* Make(std::uint32_t seed) {
        GameObject* o = GameObject::Create("Particles");
        o->SetLocalPosition({1, 2, 0});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->seed = seed;
        ps->emissionRate = 30.0f;
        ps->emissionArea = {1.0f, 0.5f};
        return ps;
    }
};

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    ParticleSystem* a = Make(7);
    ParticleSystem* b = Make(7);
    ParticleSystem* c = Make(8);
    // Half a second at 30 a second gives about 15 particles, comfortably over the 10 asked for, so
    // the comparison loop has something to compare.
    Seconds(0.5f);
    ASSERT_GT(a->particleCount(), 10);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
    }
    EXPECT_NE(a->particles()[0].position, c->particles()[0].position);
}

TEST_F(ParticleTest, EmitsAtItsRateInsideTheAreaAndStopsWithTheTimeScale) {
    ParticleSystem* ps = Make(1);
    // Without speed the particles stay where they were born, so their positions show the emission
    // area itself.
    ps->startSpeed = 0.0f;
    Seconds(1.0f);
    // 30 a second for one second; one more or less is allowed for where the frame steps fall.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    for (const auto& p : ps->particles()) {
        // The area is a full extent centred on the object: a width of 1.0 reaches 0.5 either side
        // of x = 1, and a height of 0.5 reaches 0.25 either side of y = 2.
        EXPECT_LE(std::abs(p.position.x - 1.0f), 0.5f);
        EXPECT_LE(std::abs(p.position.y - 2.0f), 0.25f);
    }
    engine->time().SetTimeScale(0.0f);
    // Taken by value, so the ages compared below are those from before the frozen second.
    auto before = ps->particles();
    Seconds(1.0f);
    ASSERT_EQ(ps->particles().size(), before.size());
    EXPECT_EQ(ps->particles()[0].age, before[0].age);
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetimeAndStopEndsEmission) {
    ParticleSystem* ps = Make(3);
    ps->startLifetime = 0.5f;
    // Without variation the lifetimes are exactly 0.5 s, which makes the moment of the last death
    // predictable.
    ps->lifetimeVariation = 0.0f;
    Seconds(0.4f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    // The last particle is born by 0.4 s and so dies by 0.9 s; the clock now reaches 0.95 s.
    Seconds(0.55f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Seconds(0.2f);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleTest, GravityPullsParticlesDownAndMaxParticlesCaps) {
    ParticleSystem* ps = Make(5);
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->maxParticles = 5;
    ps->emissionRate = 100.0f;
    // 50 particles would be emitted without the cap. It is reached after about 0.05 s, so the five
    // have been falling for some 0.45 s, long enough to pass a speed of 1.
    Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 5);
    for (const auto& p : ps->particles()) EXPECT_LT(p.velocity.y, -1.0f);
}

TEST_F(ParticleTest, StartColourAndFadeReachTheDrawnVertices) {
    ParticleSystem* ps = Make(9);
    ps->startColor = Color(1.0f, 0.5f, 0.0f, 0.8f);
    ps->startSpeed = 0.0f;
    Seconds(0.3f);
    DrawList list;
    ps->Submit(list, Cam());
    ASSERT_EQ(list.items().size(), 1u);
    // One item holds the whole system, with two triangles, so six vertices, for a particle.
    EXPECT_EQ(list.items()[0].vertexCount, std::uint32_t(ps->particleCount() * 6));
    const Vertex& v = list.vertices()[0];
    // The fade works on alpha alone, so green arrives exactly as set while alpha lies a little
    // under 0.8.
    EXPECT_FLOAT_EQ(v.color.g, 0.5f);
    EXPECT_LT(v.color.a, 0.8f);  // already older than its first frame
    EXPECT_GT(v.color.a, 0.5f);
}

class LineTest : public test::EngineFixture {};

TEST_F(LineTest, StripHasTwoTrianglesPerSegmentWithWidthAndColourAlongIt) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->startColor = Color(1, 0, 0);
    line->endColor = Color(0, 0, 1);
    DrawList list;
    line->Submit(list, Cam());
    ASSERT_EQ(list.items().size(), 1u);
    ASSERT_EQ(list.vertices().size(), 12u);
    const auto& v = list.vertices();
    // Six vertices make a segment. v[0] is at a segment's first point and v[1] at its second, so
    // v[7], which is 6 + 1, lies at the second point of the second segment, the end of the line.
    EXPECT_NEAR(std::abs(v[0].position.y), 0.1f, 1e-5f);  // start: half of 0.2
    EXPECT_NEAR(std::abs(v[7].position.y), 0.3f, 1e-5f);  // end: half of 0.6
    EXPECT_FLOAT_EQ(v[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(v[7].color.b, 1.0f);
    EXPECT_NEAR(v[1].color.r, 0.5f, 1e-5f);  // middle point
}

TEST_F(LineTest, LoopClosesAndTooFewPointsDrawNothing) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    DrawList list;
    // Two points at the same place make a segment without length, which has no direction to be
    // widened across.
    line->SetPositions({{0, 0, 0}, {0, 0, 0}});
    line->Submit(list, Cam());
    EXPECT_TRUE(list.items().empty());
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line->loop = true;
    // The list is used again, which works because the first Submit added nothing. The 18 vertices
    // are 3 × 6, the third segment running from (1, 1) back to (0, 0).
    line->Submit(list, Cam());
    EXPECT_EQ(list.vertices().size(), 18u);  // three segments
}

}  // namespace
}  // namespace lantern

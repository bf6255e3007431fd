// The sprite mask: a renderer drawn inside or outside the active mask's ellipse is cut into
// triangles that cover exactly that part of its quad, with texture coordinates that follow the
// quad; without an active mask it is drawn whole (outside) or not at all (inside). One picture
// through the GL renderer shows the cut.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GlFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace lantern {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Adds up the triangles, three vertices at a time, as half the cross product of two sides. The
// absolute value makes the winding irrelevant, and overlapping triangles count twice, so a cut
// that draws a place double shows as too large an area.
float Area(const DrawList& list) {
    float area = 0.0f;
    const auto& v = list.vertices();
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i + 1].position - v[i].position,
                        b = v[i + 2].position - v[i].position;
        area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
    }
    return area;
}

class SpriteMaskTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
    }
    // A square sprite `size` units wide at the origin.
    SpriteRenderer* Cover(float size, SpriteMaskInteraction interaction) {
        // Scaled by the sprite's own measured side, so the cover is `size` units wide whatever
        // density the picture was loaded at.
        GameObject* o = GameObject::Create("Cover");
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = SpriteAtlas::Get("Test", "WhiteSquare");
        const float side = r->sprite->size().x;
        o->SetLocalScale({size / side, size / side, 1});
        r->maskInteraction = interaction;
        return r;
    }
    // A circular mask of `radius` at `centre`.
    SpriteMask* Mask(glm::vec2 centre, float radius) {
        // The mask's ellipse fills the sprite's square, so the scale is worked out from the
        // diameter: with a side of 1, a radius of 0.5 needs a scale of 1. The scene keeps the
        // object, so a test may ignore the returned pointer.
        GameObject* o = GameObject::Create("Mask");
        o->SetLocalPosition({centre, 0});
        auto* m = o->AddComponent<SpriteMask>();
        m->sprite = SpriteAtlas::Get("Test", "WhiteSquare");
        const float side = m->sprite->size().x;
        o->SetLocalScale({2 * radius / side, 2 * radius / side, 1});
        return m;
    }
    // Submits straight into a fresh list, so a change to a mask or cover can be measured at once,
    // without running a frame.
    DrawList Drawn(SpriteRenderer* r) {
        DrawList list;
        r->Submit(list, *camera);
        return list;
    }
    Camera* camera = nullptr;
};

struct Cut {
    const char* name;
    SpriteMaskInteraction interaction;
    glm::vec2 centre;
    float radius;
    float area;  // of a 4 x 4 cover at the origin
    // GoogleTest finds this by argument lookup and prints the case's name in messages instead of
    // the raw bytes of the struct.
    friend void PrintTo(const Cut& c, std::ostream* os) { *os << c.name; }
};

class SpriteMaskCut : public SpriteMaskTest, public ::testing::WithParamInterface<Cut> {};

TEST_P(SpriteMaskCut, CoversExactlyTheWantedPartOfTheQuad) {
    const Cut& c = GetParam();
    SpriteRenderer* cover = Cover(4.0f, c.interaction);
    Mask(c.centre, c.radius);
    const DrawList list = Drawn(cover);
    // The outline is a 48-sided polygon inside the circle: its area is a little smaller.
    const float polygonShort = 1.0f - std::sin(2 * kPi / 48) / (2 * kPi / 48);
    // A polygon of 48 sides covers sin(a) / a of its circle, with a = 2π / 48, which is about 0.3
    // % short. Taking that share of the whole cover, 16 × 0.00286, allows about 0.046, more than
    // the shortfall of the circles that are cut here.
    EXPECT_NEAR(Area(list), c.area, 16.0f * polygonShort + 1e-3f);
    // The area alone would not notice triangles shifted outside the quad, so the vertices are held
    // to its bounds, 2 units either side.
    for (const Vertex& v : list.vertices()) {
        EXPECT_LE(std::abs(v.position.x), 2.0f + 1e-4f);
        EXPECT_LE(std::abs(v.position.y), 2.0f + 1e-4f);
    }
}

// π · 0.5², about 0.785. It stands above the suite because the list of cases uses its value, and
// globals with run-time values in a file are initialised in order.
const float kSmallCircle = kPi * 0.25f;  // radius 0.5
// A radius of 10 swallows the cover, whose corners lie 2.83 from the centre. The circle at (2, 0)
// has its centre on the right edge, so half of it, π / 2, is taken from the 16. The lambda makes
// the names the test names, so they must be unique and use just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteMaskCut,
    ::testing::Values(Cut{"inside_a_small_circle",
                          SpriteMaskInteraction::VisibleInsideMask,
                          {0, 0},
                          0.5f,
                          kSmallCircle},
                      Cut{"outside_a_small_circle",
                          SpriteMaskInteraction::VisibleOutsideMask,
                          {0, 0},
                          0.5f,
                          16.0f - kSmallCircle},
                      Cut{"outside_a_circle_larger_than_the_cover",
                          SpriteMaskInteraction::VisibleOutsideMask,
                          {0, 0},
                          10.0f,
                          0.0f},
                      Cut{"inside_a_circle_larger_than_the_cover",
                          SpriteMaskInteraction::VisibleInsideMask,
                          {0, 0},
                          10.0f,
                          16.0f},
                      Cut{"outside_a_circle_half_over_the_edge",
                          SpriteMaskInteraction::VisibleOutsideMask,
                          {2, 0},
                          1.0f,
                          16.0f - kPi / 2},
                      Cut{"outside_a_circle_away_from_the_cover",
                          SpriteMaskInteraction::VisibleOutsideMask,
                          {8, 8},
                          1.0f,
                          16.0f},
                      Cut{"not_masked", SpriteMaskInteraction::None, {0, 0}, 1.0f, 16.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteMaskTest, WithoutAnActiveMaskOutsideDrawsWholeAndInsideNothing) {
    SpriteRenderer* outside = Cover(4.0f, SpriteMaskInteraction::VisibleOutsideMask);
    SpriteRenderer* inside = Cover(4.0f, SpriteMaskInteraction::VisibleInsideMask);
    // Outside an absent mask is everywhere and inside it is nowhere, hence the whole 4 × 4 quad
    // for one cover and no vertices for the other.
    EXPECT_NEAR(Area(Drawn(outside)), 16.0f, 1e-3f);
    EXPECT_EQ(Drawn(inside).vertices().size(), 0u);

    SpriteMask* mask = Mask({0, 0}, 1.0f);
    mask->gameObject()->SetActive(false);
    EXPECT_NEAR(Area(Drawn(outside)), 16.0f, 1e-3f) << "a hidden mask cuts nothing";
    mask->gameObject()->SetActive(true);
    mask->SetEnabled(false);
    EXPECT_NEAR(Area(Drawn(outside)), 16.0f, 1e-3f) << "nor does a disabled one";
    mask->SetEnabled(true);
    // A circle of radius 1 takes away about 3.14, so at least 3 must be gone; this shows the mask
    // cuts again before it is destroyed.
    EXPECT_LT(Area(Drawn(outside)), 16.0f - 3.0f);
    GameObject::Destroy(mask->gameObject());
    // A frame is run between Destroy and the check, so the destruction has been carried out by the
    // time the cover is drawn.
    Frame();
    EXPECT_NEAR(Area(Drawn(outside)), 16.0f, 1e-3f) << "a destroyed mask is forgotten";
}

TEST_F(SpriteMaskTest, TextureCoordinatesFollowTheQuadAndAMirroredMaskStillCuts) {
    SpriteRenderer* cover = Cover(4.0f, SpriteMaskInteraction::VisibleOutsideMask);
    DrawList whole = Drawn(cover);
    ASSERT_EQ(whole.vertices().size(), 6u) << "no mask yet: one quad";
    // The uv of a point is the same affine map the whole quad uses.
    const glm::vec2 lo = whole.vertices()[0].uv;
    // The first vertex serves as the low corner; the largest uv over the quad gives the opposite
    // one, and the two fix the map from position to texture.
    glm::vec2 hi = lo;
    for (const Vertex& v : whole.vertices()) hi = glm::max(hi, v.uv);

    SpriteMask* mask = Mask({0.5f, -0.5f}, 1.0f);
    // A negative x scale mirrors the mask, which reverses the order its outline runs in. The cut
    // must not depend on that order, or it would keep the wrong side.
    mask->gameObject()->SetLocalScale(mask->gameObject()->localScale() * glm::vec3(-1, 1, 1));
    const DrawList cut = Drawn(cover);
    ASSERT_GT(cut.vertices().size(), 6u);
    // A circle of radius 1 lies wholly inside the cover here, so π is missing; the polygon's
    // shortfall of about 0.009 fits in the tolerance.
    EXPECT_NEAR(Area(cut), 16.0f - kPi, 0.05f);
    for (const Vertex& v : cut.vertices()) {
        // Turns a position from -2 to 2 into 0 to 1 across the quad: x = 0 gives 0.5, which must
        // land halfway between the two uv corners.
        const glm::vec2 t = (v.position + glm::vec2(2.0f)) / 4.0f;
        const glm::vec2 expected = lo + t * (hi - lo);
        EXPECT_NEAR(v.uv.x, expected.x, 1e-4f);
        EXPECT_NEAR(v.uv.y, expected.y, 1e-4f);
        // The sides of the polygon come nearer to the centre than its corners: their middles are
        // at cos(π / 48), about 0.998 of the radius, so that is the limit and not 1.
        EXPECT_GE(glm::length(v.position - glm::vec2(0.5f, -0.5f)),
                  1.0f * std::cos(kPi / 48) - 1e-4f)
            << "nothing is drawn inside the mask";
    }
}

class SpriteMaskPicture : public test::GlFixture {};

TEST_F(SpriteMaskPicture, ACoverDrawnOutsideTheMaskLeavesAHoleThatGrowsWithTheMask) {
    SpriteRenderer* cover = Square({0, 0, 0}, 2.0f, Color::White(), 0);
    cover->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    GameObject* hole = GameObject::Create("Hole");
    auto* mask = hole->AddComponent<SpriteMask>();
    mask->sprite = SpriteAtlas::Get("Test", "WhiteSquare");
    const float side = mask->sprite->size().x;
    hole->SetLocalScale({0.8f / side, 0.8f / side, 1});  // radius 0.4
    Frame();
    EXPECT_TRUE(test::Near(At(0, 0), {0, 0, 0}, 2)) << "the hole";
    // The point (0.7, 0.7) is 0.99 from the centre: outside the hole of 0.4 but inside the cover,
    // which reaches 1 along both axes.
    EXPECT_TRUE(test::Near(At(0.7f, 0.7f), {255, 255, 255}, 2)) << "the cover";
    // The radius is now 2, beyond the cover's corners at 1.41, so the cover is cut away entirely.
    hole->SetLocalScale({4.0f / side, 4.0f / side, 1});
    // The pixels come from a drawn frame, so the new scale shows up after another one has run.
    Frame();
    EXPECT_TRUE(test::Near(At(0.7f, 0.7f), {0, 0, 0}, 2)) << "the hole has opened past the corner";
}

}  // namespace
}  // namespace lantern

// Collider shapes in world space: point tests, bounds, shape-against-shape overlaps, sprite
// fitting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Builds colliders under various transforms and checks their world-space geometry against values
// worked out by hand. Small maker functions each create an object with one collider, and two
// tables run points and pairs of shapes through them, destroying the objects after each row. Edges
// count as part of a shape, so touching is an overlap.
class ShapeTest : public EngineFixture {};

// Builds an object with one collider.
using Maker = std::function<Collider2D*()>;

Collider2D* RotatedScaledBox() {
    // Local size 2 × 1 scaled by (2, 1) and turned 90°: x in [2.5, 3.5], y in [-1, 3].
    auto* o = GameObject::Create("box");
    o->SetPosition({3, 1, 0});
    o->SetEulerZ(90);
    // Scale applies before the turn: 2 × 1 becomes 4 × 1, and the quarter turn makes that 1 wide
    // and 4 high around (3, 1). Turning first would give a different box.
    o->SetLocalScale({2, 1, 1});
    auto* c = o->AddComponent<BoxCollider2D>();
    c->size = {2, 1};
    return c;
}

Collider2D* DiamondBox() {
    // A 2 × 2 box turned 45°: |x| + |y| <= sqrt(2).
    auto* o = GameObject::Create("diamond");
    o->SetEulerZ(45);
    auto* c = o->AddComponent<BoxCollider2D>();
    // The corners lie sqrt(2), about 1.414, from the centre, and the turn moves them onto the
    // axes.
    c->size = {2, 2};
    return c;
}

Collider2D* OffsetBoxTurnedAround() {
    // The offset turns with the object: (1, 0) becomes (-1, 0).
    auto* o = GameObject::Create("offset");
    o->SetEulerZ(180);
    auto* c = o->AddComponent<BoxCollider2D>();
    c->size = {1, 1};
    c->offset = {1, 0};
    return c;
}

Collider2D* BoxUnderScaledParent() {
    // A child box at local (1, 0) of a parent at (-5, 0) scaled 2: centre (-3, 0), size 2 × 2.
    auto* parent = GameObject::Create("parent");
    parent->SetPosition({-5, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("child", parent);
    // The position has to be local for the parent to act on it: -5 + 2 * 1 = -3. The parent's
    // scale also doubles the 1 × 1 box.
    child->SetLocalPosition({1, 0, 0});
    auto* c = child->AddComponent<BoxCollider2D>();
    c->size = {1, 1};
    return c;
}

Collider2D* ScaledCircle() {
    // Radius 1 at offset (0.5, 0), object at (2, 0) scaled (3, 1): centre (3.5, 0), radius 3.
    auto* o = GameObject::Create("circle");
    o->SetPosition({2, 0, 0});
    o->SetLocalScale({3, 1, 1});
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = 1;
    // The offset is scaled along with the object: 2 + 3 * 0.5 = 3.5. The radius cannot stretch
    // differently per axis, so it takes the larger scale, 3.
    c->offset = {0.5f, 0};
    return c;
}

std::vector<glm::vec2> UShape() {
    // Counter-clockwise outline of a base 3 wide and 1 high with two arms, each 1 wide, rising to
    // y = 3. The notch between them covers x 1 to 2 above y = 1.
    return {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
}

Collider2D* ConcavePolygon() {
    auto* o = GameObject::Create("u");
    auto* c = o->AddComponent<PolygonCollider2D>();
    c->points = UShape();
    return c;
}

Collider2D* ConcavePolygonClockwiseMoved() {
    // The same U, wound the other way, moved by the object (10, 0) and the offset (0, -1).
    auto* o = GameObject::Create("u2");
    o->SetPosition({10, 0, 0});
    auto* c = o->AddComponent<PolygonCollider2D>();
    // The copy is needed because each call to UShape returns a new vector, and both reverse
    // iterators must come from the same one.
    auto pts = UShape();
    c->points.assign(pts.rbegin(), pts.rend());
    // Object position and offset add up, so the base now covers x 10 to 13 and y -1 to 0, and the
    // notch starts at y = 0.
    c->offset = {0, -1};
    return c;
}

Collider2D* Box(glm::vec2 at, glm::vec2 size, float degrees = 0) {
    auto* o = GameObject::Create("b");
    o->SetPosition({at, 0});
    o->SetEulerZ(degrees);
    auto* c = o->AddComponent<BoxCollider2D>();
    c->size = size;
    return c;
}

Collider2D* Circle(glm::vec2 at, float radius) {
    auto* o = GameObject::Create("c");
    o->SetPosition({at, 0});
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = radius;
    return c;
}

struct PointCase {
    std::string name;
    // Holding the maker instead of a collider lets each row create its object only when its turn
    // comes.
    Maker make;
    glm::vec2 point;
    bool inside;
};

TEST_F(ShapeTest, PointInsideTable) {
    // Points sit just either side of an edge, so a small error in the transform flips a result.
    // The diamond excludes (0.9, 0.9) because 0.9 + 0.9 = 1.8 is more than 1.414, though an
    // unturned box would contain it. The circle reaches from x 0.5 to 6.5, and its point at y =
    // 2.9 would be outside if the radius used the y scale of 1.
    const std::vector<PointCase> cases = {
        {"rotated scaled box, near top", RotatedScaledBox, {3, 2.9f}, true},
        {"rotated scaled box, above top", RotatedScaledBox, {3, 3.1f}, false},
        {"rotated scaled box, near right", RotatedScaledBox, {3.4f, 1}, true},
        {"rotated scaled box, past right", RotatedScaledBox, {3.6f, 1}, false},
        {"rotated scaled box, on the edge", RotatedScaledBox, {3.5f, 0}, true},
        {"diamond, along x", DiamondBox, {1.3f, 0}, true},
        {"diamond, corner of the unturned box", DiamondBox, {0.9f, 0.9f}, false},
        {"diamond, centre", DiamondBox, {0, 0}, true},
        {"offset box turned around", OffsetBoxTurnedAround, {-1, 0}, true},
        {"offset box, old side", OffsetBoxTurnedAround, {1, 0}, false},
        {"box under scaled parent", BoxUnderScaledParent, {-2.1f, 0.9f}, true},
        {"box under scaled parent, outside", BoxUnderScaledParent, {-1.9f, 0}, false},
        {"scaled circle, far right", ScaledCircle, {6.4f, 0}, true},
        {"scaled circle, past right", ScaledCircle, {6.6f, 0}, false},
        {"scaled circle, up (radius uses the larger scale)", ScaledCircle, {3.5f, 2.9f}, true},
        {"scaled circle, old centre side", ScaledCircle, {-0.6f, 0}, false},
        {"U, left arm", ConcavePolygon, {0.5f, 2}, true},
        {"U, notch", ConcavePolygon, {1.5f, 2}, false},
        {"U, base", ConcavePolygon, {1.5f, 0.5f}, true},
        {"U, right arm", ConcavePolygon, {2.5f, 2.5f}, true},
        {"U, outside", ConcavePolygon, {4, 1}, false},
        {"U, bottom of the notch edge", ConcavePolygon, {1.5f, 1}, true},
        {"U clockwise moved, left arm", ConcavePolygonClockwiseMoved, {10.5f, 1}, true},
        {"U clockwise moved, notch", ConcavePolygonClockwiseMoved, {11.5f, 1}, false},
        {"U clockwise moved, base", ConcavePolygonClockwiseMoved, {11.5f, -0.5f}, true},
        {"U clockwise moved, below", ConcavePolygonClockwiseMoved, {11.5f, -1.5f}, false},
    };
    for (const auto& c : cases) {
        Collider2D* collider = c.make();
        EXPECT_EQ(collider->OverlapPoint(c.point), c.inside) << c.name;
        // While the collider is enabled, it and its world shape must give the same answer.
        EXPECT_EQ(collider->worldShape().Contains(c.point), c.inside) << c.name;
        // The box under a scaled parent is on a child object, so destroying only the collider's
        // own object would leave the parent behind. Climbing to the root removes the whole tree.
        GameObject* root = collider->gameObject();
        while (root->parent()) root = root->parent();
        engine->DestroyNow(root);
    }
}

TEST_F(ShapeTest, ADisabledColliderContainsNothing) {
    Collider2D* c = DiamondBox();
    // This box spans x 0 to 1 and overlaps the diamond, so the later false results come from
    // disabling alone.
    Collider2D* other = Box({0.5f, 0}, {1, 1});
    EXPECT_TRUE(c->OverlapPoint({0, 0}));
    EXPECT_TRUE(c->Overlaps(*other));
    c->SetEnabled(false);
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
    // The question is put to the enabled collider this time, so a disabled argument must count as
    // well as a disabled caller.
    EXPECT_FALSE(other->Overlaps(*c));
    EXPECT_TRUE(c->worldShape().Contains({0, 0})) << "the shape itself still answers";
    // Enabled again first, so that only the inactive object can explain the last result.
    c->SetEnabled(true);
    c->gameObject()->SetActive(false);
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
}

TEST_F(ShapeTest, BoundsFollowTheTransform) {
    Bounds2D b = DiamondBox()->bounds();
    EXPECT_NEAR(b.min.x, -std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(b.max.y, std::sqrt(2.0f), 1e-4);
    Bounds2D r = RotatedScaledBox()->bounds();
    EXPECT_NEAR(r.min.x, 2.5f, 1e-4);
    EXPECT_NEAR(r.max.x, 3.5f, 1e-4);
    EXPECT_NEAR(r.min.y, -1.0f, 1e-4);
    EXPECT_NEAR(r.max.y, 3.0f, 1e-4);
    Bounds2D c = ScaledCircle()->bounds();
    EXPECT_NEAR(c.center().x, 3.5f, 1e-4);
    // The size is the full diameter, 2 * 3, on y too, although the object's y scale is 1.
    EXPECT_NEAR(c.size().y, 6.0f, 1e-4);
}

// A shape for the overlap table: a box (size, turn), a circle (size.x is the radius) or the U.
struct ShapeDesc {
    enum class Kind { Box, Circle, U } kind;
    glm::vec2 at;
    // The default gives a 1 × 1 box or a circle of radius 1, which is why many table rows leave it
    // out.
    glm::vec2 size{1.0f};
    // Read for boxes only; Make ignores it for circles and the U.
    float degrees = 0.0f;
};

Collider2D* Make(const ShapeDesc& s) {
    switch (s.kind) {
        case ShapeDesc::Kind::Box:
            return Box(s.at, s.size, s.degrees);
        case ShapeDesc::Kind::Circle:
            return Circle(s.at, s.size.x);
        case ShapeDesc::Kind::U:
            break;
    }
    auto* c = GameObject::Create("u")->AddComponent<PolygonCollider2D>();
    c->points = UShape();
    // The outline starts at its own (0, 0), so `at` places the lower left corner of the U, whereas
    // for a box or circle it is the centre.
    c->gameObject()->SetPosition({s.at, 0});
    return c;
}

struct OverlapCase {
    std::string name;
    ShapeDesc a, b;
    bool overlap;
};

TEST_F(ShapeTest, ShapeOverlapTable) {
    using K = ShapeDesc::Kind;
    // Several rows defeat simpler tests. The diamond and the box at (1.3, 1.3) have overlapping
    // bounds, but the box's nearest corner (0.8, 0.8) sums to 1.6, beyond 1.414. The crossing bars
    // overlap with no corner of either inside the other. The circle at (1.4, 1.4) is about 0.57
    // from the corner (1, 1), more than its radius of 0.5. The box across the notch spans x 0.9 to
    // 2.1 and so enters each arm by 0.1.
    const std::vector<OverlapCase> cases = {
        {"boxes apart", {K::Box, {0, 0}}, {K::Box, {1.2f, 0}}, false},
        {"boxes touching", {K::Box, {0, 0}}, {K::Box, {1, 0}}, true},
        {"diamond tip into a box", {K::Box, {0, 0}, {2, 2}, 45}, {K::Box, {1.8f, 0}}, true},
        {"diamond beside a box corner",
         {K::Box, {0, 0}, {2, 2}, 45},
         {K::Box, {1.3f, 1.3f}},
         false},
        {"crossing bars, no corner in",
         {K::Box, {0, 0}, {4, 0.5f}},
         {K::Box, {0, 0}, {0.5f, 4}},
         true},
        {"box inside a box", {K::Box, {0, 0}, {4, 4}}, {K::Box, {0.5f, 0}}, true},
        {"circles apart", {K::Circle, {0, 0}}, {K::Circle, {2.1f, 0}}, false},
        {"circles overlapping", {K::Circle, {0, 0}}, {K::Circle, {1.9f, 0}}, true},
        {"circle on a box edge", {K::Circle, {0, 1.4f}, {0.5f, 0}}, {K::Box, {0, 0}, {2, 2}}, true},
        {"circle off a box corner",
         {K::Circle, {1.4f, 1.4f}, {0.5f, 0}},
         {K::Box, {0, 0}, {2, 2}},
         false},
        {"circle in the notch of a U", {K::Circle, {1.5f, 2.2f}, {0.4f, 0}}, {K::U, {0, 0}}, false},
        {"box across the notch of a U", {K::Box, {1.5f, 2.2f}, {1.2f, 0.4f}}, {K::U, {0, 0}}, true},
        {"box in the notch of a moved U",
         {K::Box, {11.5f, 2}, {0.8f, 0.8f}},
         {K::U, {10, 0}},
         false},
    };
    for (const auto& c : cases) {
        Collider2D* a = Make(c.a);
        Collider2D* b = Make(c.b);
        EXPECT_EQ(a->Overlaps(*b), c.overlap) << c.name;
        // Mixed pairs such as circle and box must agree whichever side is asked.
        EXPECT_EQ(b->Overlaps(*a), c.overlap) << c.name << " (reversed)";
        engine->DestroyNow(a->gameObject());
        engine->DestroyNow(b->gameObject());
    }
}

TEST_F(ShapeTest, CollidersAddedToASpriteFitThePicture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 200, 100};
    sprite->pivot = {0, 0};
    auto* o = GameObject::Create("picture");
    // The sprite is assigned before any collider is added, because a collider takes its size from
    // the picture when it is added.
    o->AddComponent<SpriteRenderer>()->sprite = sprite;
    auto* box = o->AddComponent<BoxCollider2D>();
    // 200 × 100 pixels become 2 × 1 units, that is 100 pixels to a unit. The pivot is the lower
    // left corner, so the picture's centre, and with it the offset, is half the size: (1, 0.5).
    EXPECT_FLOAT_EQ(box->size.x, 2.0f);
    EXPECT_FLOAT_EQ(box->size.y, 1.0f);
    EXPECT_FLOAT_EQ(box->offset.x, 1.0f);
    EXPECT_FLOAT_EQ(box->offset.y, 0.5f);
    EXPECT_TRUE(box->OverlapPoint({1.9f, 0.9f}));
    // A box centred on the object would have contained this point; the fitted one starts at x = 0.
    EXPECT_FALSE(box->OverlapPoint({-0.1f, 0.5f}));
    auto* circle = o->AddComponent<CircleCollider2D>();
    // Half of the picture's longer side, 2 / 2.
    EXPECT_FLOAT_EQ(circle->radius, 1.0f);

    auto* bare = GameObject::Create("bare")->AddComponent<BoxCollider2D>();
    EXPECT_EQ(bare->size, glm::vec2(1.0f)) << "without a sprite a box is 1 x 1";
}

}  // namespace
}  // namespace lantern::test

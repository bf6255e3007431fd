// Image meshes: simple quads, fills, sprite coordinates and preserved aspect.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "platform/ui/UIMesh.h"

namespace lantern::test {
namespace {

// Checks the triangles generated for UI images, first by calling the mesh functions directly and
// then through a canvas. The direct tests compare area, bounds, texture coordinates and winding
// with values worked out by hand for small rectangles. The canvas tests set up an image component,
// collect the draw list and look at the resulting items and their vertices in screen pixels.
struct Bounds {
    // The box starts inside out, so the first vertex sets both corners. With no vertices it stays
    // that way, which is why the table test skips the bounds of empty fills.
    glm::vec2 lo{1e9f}, hi{-1e9f};
};
Bounds BoundsOf(const std::vector<Vertex>& v) {
    Bounds b;
    for (const Vertex& x : v) b.lo = glm::min(b.lo, x.position), b.hi = glm::max(b.hi, x.position);
    return b;
}

TEST(FillTest, FillAmountsGiveTheExpectedTriangles) {
    // The rectangle is 100 × 50, so a full fill has area 5000 and an amount of 0.5 always gives
    // 2500. It is deliberately not square, so that a mix-up of width and height shows.
    const UIRect r{0, 0, 100, 50};
    const glm::vec4 uv{0, 0, 1, 1};
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Area tells apart fills that share the same bounds: three quarters of a sweep already
        // touches all four sides, but covers 3750 instead of 5000.
        float area;
        glm::vec2 lo, hi;  // bounds of the vertices (ignored when empty)
    };
    // A radial sweep is measured against the rectangle, not in true degrees: one eighth clockwise
    // from the bottom runs from (50, 0) exactly to the corner (0, 0). With the centre at (50, 25)
    // that is a triangle of 50 × 25 / 2 = 625. A true 45 degrees would stop at (25, 0) with half
    // that area. Clockwise from the bottom goes to the left side first, so half a sweep covers the
    // left half, and counter-clockwise the right.
    const Case cases[] = {
        {"horizontal 0", FillMethod::Horizontal, FillOrigin::Left, true, 0.0f, 0, {}, {}},
        {"horizontal 0.5 from left",
         FillMethod::Horizontal,
         FillOrigin::Left,
         true,
         0.5f,
         2500,
         {0, 0},
         {50, 50}},
        {"horizontal 0.5 from right",
         FillMethod::Horizontal,
         FillOrigin::Right,
         true,
         0.5f,
         2500,
         {50, 0},
         {100, 50}},
        {"horizontal 1",
         FillMethod::Horizontal,
         FillOrigin::Left,
         true,
         1.0f,
         5000,
         {0, 0},
         {100, 50}},
        {"vertical 0", FillMethod::Vertical, FillOrigin::Bottom, true, 0.0f, 0, {}, {}},
        {"vertical 0.5 from bottom",
         FillMethod::Vertical,
         FillOrigin::Bottom,
         true,
         0.5f,
         2500,
         {0, 0},
         {100, 25}},
        {"vertical 0.5 from top",
         FillMethod::Vertical,
         FillOrigin::Top,
         true,
         0.5f,
         2500,
         {0, 25},
         {100, 50}},
        {"vertical 1",
         FillMethod::Vertical,
         FillOrigin::Bottom,
         true,
         1.0f,
         5000,
         {0, 0},
         {100, 50}},
        {"radial 0", FillMethod::Radial360, FillOrigin::RadialBottom, true, 0.0f, 0, {}, {}},
        {"radial 1/8 bottom clockwise",
         FillMethod::Radial360,
         FillOrigin::RadialBottom,
         true,
         0.125f,
         625,
         {0, 0},
         {50, 25}},
        {"radial 0.25 top clockwise",
         FillMethod::Radial360,
         FillOrigin::RadialTop,
         true,
         0.25f,
         1250,
         {50, 25},
         {100, 50}},
        {"radial 0.5 bottom clockwise",
         FillMethod::Radial360,
         FillOrigin::RadialBottom,
         true,
         0.5f,
         2500,
         {0, 0},
         {50, 50}},
        {"radial 0.5 bottom counter-clockwise",
         FillMethod::Radial360,
         FillOrigin::RadialBottom,
         false,
         0.5f,
         2500,
         {50, 0},
         {100, 50}},
        {"radial 0.5 left clockwise",
         FillMethod::Radial360,
         FillOrigin::RadialLeft,
         true,
         0.5f,
         2500,
         {0, 25},
         {100, 50}},
        {"radial 0.5 right clockwise",
         FillMethod::Radial360,
         FillOrigin::RadialRight,
         true,
         0.5f,
         2500,
         {0, 0},
         {100, 25}},
        {"radial 0.75 bottom clockwise",
         FillMethod::Radial360,
         FillOrigin::RadialBottom,
         true,
         0.75f,
         3750,
         {0, 0},
         {100, 50}},
        {"radial 1",
         FillMethod::Radial360,
         FillOrigin::RadialBottom,
         true,
         1.0f,
         5000,
         {0, 0},
         {100, 50}},
    };
    for (const Case& c : cases) {
        std::vector<Vertex> v;
        uimesh::AddFilled(v, r, uv, c.method, c.origin, c.clockwise, c.amount, {1, 1, 1, 1});
        // The output is a plain triangle list, with three vertices for each triangle.
        EXPECT_EQ(v.size() % 3, 0u) << c.name;
        EXPECT_NEAR(uimesh::Area(v), c.area, 0.05f) << c.name;
        // Comparing with exactly zero is fine, since the value is a literal from the table. An
        // empty fill must add no vertices at all, not triangles of zero size.
        if (c.area == 0) {
            EXPECT_TRUE(v.empty()) << c.name << ": nothing drawn";
            continue;
        }
        Bounds b = BoundsOf(v);
        EXPECT_NEAR(b.lo.x, c.lo.x, 1e-3f) << c.name;
        EXPECT_NEAR(b.lo.y, c.lo.y, 1e-3f) << c.name;
        EXPECT_NEAR(b.hi.x, c.hi.x, 1e-3f) << c.name;
        EXPECT_NEAR(b.hi.y, c.hi.y, 1e-3f) << c.name;
        for (const Vertex& x : v) {
            // Texture coordinates follow the positions, and triangles are counter-clockwise.
            EXPECT_NEAR(x.uv.x, x.position.x / 100.0f, 1e-4f) << c.name;
            EXPECT_NEAR(x.uv.y, x.position.y / 50.0f, 1e-4f) << c.name;
        }
        for (std::size_t i = 0; i < v.size(); i += 3) {
            const glm::vec2 a = v[i].position, p = v[i + 1].position, q = v[i + 2].position;
            // The cross product of two edges is positive for a counter-clockwise triangle with y
            // upwards. Zero fails too, so slivers without area are caught, and the winding must
            // hold whichever way the sweep turns.
            EXPECT_GT((p.x - a.x) * (q.y - a.y) - (p.y - a.y) * (q.x - a.x), 0.0f)
                << c.name << " triangle " << i / 3;
        }
    }
}

TEST(FillTest, RadialSweepGrowsMonotonically) {
    // A 20 × 20 square around the origin, with an area of 400 when full.
    const UIRect r{-10, -10, 20, 20};
    float last = 0.0f;
    // Steps of 1/40 land exactly on the corners, at 5, 15, 25 and 35 steps, where the sweep moves
    // on to another side and a slip would make the area shrink.
    for (int i = 0; i <= 40; ++i) {
        std::vector<Vertex> v;
        uimesh::AddFilled(v, r, {0, 0, 1, 1}, FillMethod::Radial360, FillOrigin::RadialTop, true,
                          i / 40.0f, {1, 1, 1, 1});
        const float area = uimesh::Area(v);
        // The small allowance covers rounding between neighbouring steps.
        EXPECT_GE(area, last - 1e-3f) << i;
        last = area;
    }
    // After the loop this holds the area for amount 1.
    EXPECT_NEAR(last, 400.0f, 1e-3f);
}

TEST(FillTest, SpriteCoordinatesAndPreservedAspect) {
    Sprite s;
    s.texture = Texture::Create(200, 100);
    // The rectangle is x, y, width and height in pixels with y counted from the top. Across, that
    // gives 50 / 200 = 0.25 to 150 / 200 = 0.75. Upwards it is flipped: 1 - 50 / 100 = 0.5 to 1.
    s.rect = {50, 0, 100, 50};  // the top half's middle
    glm::vec4 uv = uimesh::SpriteUV(&s);
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.z, 0.75f);
    EXPECT_FLOAT_EQ(uv.y, 0.5f) << "v counts from the bottom";
    EXPECT_FLOAT_EQ(uv.w, 1.0f);
    // With no sprite the whole texture range is used.
    EXPECT_EQ(uimesh::SpriteUV(nullptr), glm::vec4(0, 0, 1, 1));

    // A 2:1 sprite in a 100 × 100 box: 100 × 50, centred or pushed by the pivot.
    UIRect centred = uimesh::PreserveAspect({0, 0, 100, 100}, {200, 100}, {0.5f, 0.5f});
    // The height left over is 50, and the pivot decides how much of it goes below: 50 × 0.5 = 25.
    // A pivot of 0 puts the image at the bottom.
    EXPECT_EQ(centred, (UIRect{0, 25, 100, 50}));
    UIRect low = uimesh::PreserveAspect({0, 0, 100, 100}, {200, 100}, {0.5f, 0.0f});
    EXPECT_EQ(low, (UIRect{0, 0, 100, 50}));
    // A sprite taller than wide is limited by the height instead, so the spare 50 is in the width
    // and x becomes 25.
    UIRect tall = uimesh::PreserveAspect({0, 0, 100, 100}, {50, 100}, {0.5f, 0.5f});
    EXPECT_EQ(tall, (UIRect{25, 0, 50, 100}));
}

// These tests need an engine and a canvas, unlike the ones above, which call the mesh functions
// alone.
class ImageMeshTest : public UiFixture {};

TEST_F(ImageMeshTest, FilledImageThroughTheCanvas) {
    engine->SetScreenSize(1920, 1080);
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage(canvas->gameObject(), "Bar", {0, 0}, {200, 100}, Color(1, 0, 0, 1));
    img->type = Image::Type::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = FillOrigin::Left;
    for (float amount : {0.0f, 0.5f, 1.0f}) {
        img->fillAmount = amount;
        // The list is collected again for each amount, because the mesh depends on it.
        DrawList list = Collect();
        if (amount == 0.0f) {
            EXPECT_TRUE(list.items().empty()) << "nothing at fill 0";
            continue;
        }
        // This has to stop the test on failure, since the first item is read right after.
        ASSERT_EQ(list.items().size(), 1u);
        const DrawItem& item = list.items()[0];
        EXPECT_TRUE(item.screenSpace);
        EXPECT_EQ(item.texture, nullptr) << "no sprite: solid colour";
        // A horizontal fill just cuts the quad short, so it stays two triangles at any amount
        // above 0.
        EXPECT_EQ(item.vertexCount, 6u);
        float maxX = 0;
        for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
            // An item does not own its vertices: it refers to a run in the list's shared array,
            // starting at its first vertex.
            const Vertex& v = list.vertices()[item.firstVertex + i];
            maxX = std::max(maxX, v.position.x);
            EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 1));
        }
        // Half full ends at 960 and full at 1060.
        EXPECT_NEAR(maxX, 860.0f + 200.0f * amount, 1e-3f)
            << "screen pixels, from the left edge at 860";
    }
}

TEST_F(ImageMeshTest, PreserveAspectAndNativeSize) {
    engine->SetScreenSize(1920, 1080);
    Canvas* canvas = MakeCanvas();
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Texture::Create(64, 32);
    sprite->rect = {0, 0, 64, 32};
    Image* img = MakeImage(canvas->gameObject(), "Icon", {0, 0}, {100, 100});
    img->sprite = sprite;
    img->preserveAspect = true;
    DrawList list = Collect();
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].texture, sprite->texture);
    float minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : list.vertices())
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    // The 64 × 32 sprite is twice as wide as high, so in the 100 × 100 box it keeps the width of
    // 100 and is 50 high.
    EXPECT_NEAR(maxY - minY, 50.0f, 1e-3f);
    img->SetNativeSize();
    // The native size comes from the sprite's pixel rectangle and replaces the 100 × 100 box.
    EXPECT_EQ(img->rectTransform()->size(), glm::vec2(64, 32));
}

}  // namespace
}  // namespace lantern::test

// Rectangle layout, canvas scaling, screen mapping and the transform/anchoredPosition model.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"

namespace lantern::test {
namespace {

// These are non-fatal checks, so one run reports both components, labelled by what.
void ExpectVec(glm::vec2 got, glm::vec2 want, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << what << " x";
    EXPECT_NEAR(got.y, want.y, tol) << what << " y";
}

// Position and size are compared separately, so a failure tells a moved rectangle from a resized
// one.
void ExpectRect(const UIRect& got, const UIRect& want, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << what << " x";
    EXPECT_NEAR(got.y, want.y, tol) << what << " y";
    EXPECT_NEAR(got.width, want.width, tol) << what << " width";
    EXPECT_NEAR(got.height, want.height, tol) << what << " height";
}

TEST(RectLayoutTest, AnchorsPivotsAndSizesGiveTheRectangle) {
    // Parent: 400 × 200 around its centre pivot.
    const UIRect parent{-200, -100, 400, 200};
    // localPosition is where the pivot lands, measured from the parent's pivot. rect is measured
    // from the rectangle's own pivot, so moving the object doesn't change it, as the first two
    // cases show.
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        glm::vec2 localPosition, size;
        UIRect rect;
    };
    // Size is the anchor span times the parent size, plus sizeDelta. The pivot lands at the point
    // that splits the anchor span by the pivot fraction, plus the anchored offset. For "left
    // column" the height is 200 - 10 = 190, x is -200 + 20 = -180, and y is the middle of the
    // span, 0. The rect then starts at -0.5 × 190 = -95.
    const Case cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50}},
        {"centred, moved",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {30, -20},
         {100, 50},
         {30, -20},
         {100, 50},
         {-50, -25, 100, 50}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {-190, -80},
         {100, 50},
         {0, 0, 100, 50}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {50, 50},
         {190, 90},
         {50, 50},
         {-50, -50, 50, 50}},
        {"stretched",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {0, 0},
         {400, 200},
         {-200, -100, 400, 200}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {5, 0},
         {-20, -40},
         {5, 0},
         {380, 160},
         {-190, -80, 380, 160}},
        {"top bar",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, 0},
         {0, 80},
         {0, 100},
         {400, 80},
         {-200, -80, 400, 80}},
        {"quarter anchor, left pivot",
         {.25f, .5f},
         {.25f, .5f},
         {0, .5f},
         {0, 0},
         {100, 20},
         {-100, 0},
         {100, 20},
         {0, -10, 100, 20}},
        {"left column",
         {0, 0},
         {0, 1},
         {0, .5f},
         {20, 0},
         {120, -10},
         {-180, 0},
         {120, 190},
         {0, -95, 120, 190}},
    };
    for (const Case& c : cases) {
        // Compute takes the pivot last, while Case lists it before the anchored position. All of
        // these are vec2, so a swapped pair would still compile. It is static and needs no object
        // or scene.
        RectLayout l = RectTransform::Compute(parent, c.anchorMin, c.anchorMax, c.anchored,
                                              c.sizeDelta, c.pivot);
        ExpectVec(l.localPosition, c.localPosition, std::string(c.name) + " local position");
        ExpectVec(l.size, c.size, std::string(c.name) + " size");
        ExpectRect(l.rect, c.rect, std::string(c.name) + " rect");
    }
}

TEST(CanvasScaleTest, ScaleFactorForWindowSizes) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio and match 1 the height ratio; between them the two are blended
    // geometrically. For 2560 × 1080 the ratios are 4/3 and 1, so match 0.5 gives sqrt(4/3), about
    // 1.155, where a plain average would give 1.167. A 16:9 window has equal ratios, so match
    // makes no difference there.
    const Case cases[] = {
        {{1920, 1080}, 1.0f, 1.0f},
        {{1920, 1080}, 0.0f, 1.0f},
        {{1280, 720}, 1.0f, 2.0f / 3.0f},
        {{1280, 720}, 0.0f, 2.0f / 3.0f},
        {{1280, 720}, 0.5f, 2.0f / 3.0f},
        {{3840, 2160}, 1.0f, 2.0f},
        {{2560, 1080}, 1.0f, 1.0f},
        {{2560, 1080}, 0.0f, 4.0f / 3.0f},
        {{2560, 1080}, 0.5f, std::sqrt(4.0f / 3.0f)},
        {{1280, 960}, 1.0f, 960.0f / 1080.0f},
        {{1280, 960}, 0.0f, 2.0f / 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {1920, 1080}, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Tests on this fixture start with a 1280 × 720 screen, where one canvas unit is 2/3 of a pixel,
// until they call SetScreenSize.
class CanvasLayoutTest : public UiFixture {};

TEST_F(CanvasLayoutTest, ScreenCanvasIsTheReferenceResolutionAtTwoThirdsScale) {
    Canvas* canvas = MakeCanvas();
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-6f);
    // The canvas size is the screen size divided by the scale: 1280 / (2/3) = 1920 and 720 / (2/3)
    // = 1080.
    ExpectVec(canvas->canvasSize(), {1920, 1080}, "canvas size at 1280x720");
    auto* rt = canvas->gameObject()->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr) << "a canvas brings its RectTransform";
    ExpectRect(rt->rect(), {-960, -540, 1920, 1080}, "canvas rect");
    // The root screen canvas drives its transform: world space below it is screen pixels.
    EXPECT_NEAR(canvas->gameObject()->position().x, 640.0f, 1e-4f);
    // The scale sits on the canvas object itself, so children inherit it and can keep their own
    // sizes in canvas units.
    EXPECT_NEAR(canvas->gameObject()->lossyScale().x, 2.0f / 3.0f, 1e-6f);

    // The new size has to reach the canvas at once, since the values are read with no frame in
    // between.
    engine->SetScreenSize(1920, 1080);
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-6f);
    ExpectVec(canvas->canvasSize(), {1920, 1080}, "canvas size at 1920x1080");

    // The height ratio is still 1, so the scale stays 1 and the extra 640 pixels become extra
    // canvas width.
    engine->SetScreenSize(2560, 1080);
    ExpectVec(canvas->canvasSize(), {2560, 1080}, "wider window, match height");
}

TEST_F(CanvasLayoutTest, SameLayoutAt1280x720And1920x1080) {
    Canvas* canvas = MakeCanvas();
    GameObject* root = canvas->gameObject();
    Image* centred = MakeImage(root, "Centred", {0, 0}, {300, 150});
    RectTransform* corner = MakeRect(root, "Corner", {0, 0}, {0, 0}, {0, 0}, {30, 60}, {150, 150});

    struct Case {
        glm::ivec2 screen;
        UIRect centred, corner;
    };
    // At 2/3 scale the image is 200 × 100 pixels around (640, 360), so it starts at (540, 310).
    // The corner's offset {30, 60} becomes {20, 40}. At 1920 × 1080 units and pixels are equal.
    const Case cases[] = {
        {{1280, 720}, {540, 310, 200, 100}, {20, 40, 100, 100}},
        {{1920, 1080}, {810, 465, 300, 150}, {30, 60, 150, 150}},
    };
    // The same two objects go through both sizes, so this also checks that existing rectangles are
    // laid out again after a resize.
    for (const Case& c : cases) {
        engine->SetScreenSize(c.screen.x, c.screen.y);
        const std::string at = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        ExpectRect(centred->rectTransform()->screenRect(), c.centred, "centred image at " + at);
        ExpectRect(corner->screenRect(), c.corner, "corner rect at " + at);
    }
}

TEST_F(CanvasLayoutTest, ContainsScreenPoint) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeImage(canvas->gameObject(), "Box", {0, 0}, {300, 150})->rectTransform();
    // On screen: 540..740 × 310..410.
    struct Case {
        glm::vec2 point;
        bool inside;
    };
    // The edges belong to the rectangle on both ends: (540, 310) and (740, 410) are inside, and
    // one pixel further out is not.
    const Case cases[] = {
        {{640, 360}, true},  {{541, 311}, true},  {{540, 310}, true},  {{740, 410}, true},
        {{539, 360}, false}, {{741, 360}, false}, {{640, 309}, false}, {{640, 411}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt->ContainsScreenPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;

    // Rotated 90°: the box stands upright, 100 × 200 pixels.
    rt->gameObject()->SetLocalEulerZ(90.0f);
    EXPECT_TRUE(rt->ContainsScreenPoint({640, 455}));
    EXPECT_FALSE(rt->ContainsScreenPoint({700, 360}));
}

TEST_F(CanvasLayoutTest, WorldPositionOfScreenUiIsScreenPixels) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect(canvas->gameObject(), "TopRight", {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {60, 60});
    // The pivot is the top-right corner, and its offset of -30 units is -20 pixels. The 60-unit
    // box is 40 pixels wide, so its left edge is at 1280 - 20 - 40 = 1220.
    const glm::vec3 p = rt->gameObject()->position();
    EXPECT_NEAR(p.x, 1280.0f - 20.0f, 1e-3f);
    EXPECT_NEAR(p.y, 720.0f - 20.0f, 1e-3f);
    // The array must hold four corners. Index 0 is the bottom-left and index 2 the diagonally
    // opposite top-right.
    glm::vec3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 1280.0f - 60.0f, 1e-3f) << "bottom-left";
    EXPECT_NEAR(corners[2].y, 700.0f, 1e-3f) << "top-right";
    // Placing it through the transform (as WorldToScreenPoint-driven code does) moves the
    // rectangle.
    rt->gameObject()->SetPosition({100, 100, 0});
    ExpectVec(rt->screenRect().min(), {60, 60}, "moved by world position");
}

TEST_F(CanvasLayoutTest, TransformMovesUpdateAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeImage(canvas->gameObject(), "Box", {10, 20}, {100, 100})->rectTransform();
    // With centred anchors under a centred canvas pivot the anchor is the local origin, so the two
    // positions have equal numbers.
    ExpectVec(glm::vec2(rt->gameObject()->localPosition()), {10, 20}, "local follows anchored");
    rt->gameObject()->SetLocalPosition({100, 50, 3});
    ExpectVec(rt->anchoredPosition(), {100, 50}, "anchored follows a transform move");
    EXPECT_FLOAT_EQ(rt->gameObject()->localPosition().z, 3.0f) << "z is left alone";
    rt->SetAnchoredPosition({-5, -6});
    ExpectVec(glm::vec2(rt->gameObject()->localPosition()), {-5, -6},
              "SetAnchoredPosition moves at once");
}

TEST_F(CanvasLayoutTest, AnchoredObjectsFollowAResizedParent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect(canvas->gameObject(), "TopRight", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
    // The anchor is the canvas corner at (960, 540) from the centre, and -10 on each axis gives
    // (950, 530).
    ExpectVec(glm::vec2(rt->gameObject()->localPosition()), {950, 530},
              "at 1920 x 1080 canvas units");
    engine->SetScreenSize(2560, 1080);
    ExpectVec(rt->anchoredPosition(), {-10, -10}, "anchored position kept");
    ExpectVec(glm::vec2(rt->gameObject()->localPosition()), {1270, 530},
              "re-placed for the wider canvas");
    // The scale is 1 here, so the left edge is 2560 - 10 - 50 = 2500 and the bottom edge 1080 - 10
    // - 50 = 1020.
    ExpectRect(rt->screenRect(), {2500, 1020, 50, 50}, "still 10 from the corner");

    // A move through the transform, then a resize: the move is kept relative to the anchor.
    rt->gameObject()->SetLocalPosition({1200, 500, 0});
    engine->SetScreenSize(1920, 1080);
    ExpectVec(rt->anchoredPosition(), {-80, -40}, "anchored from the move");
    ExpectVec(glm::vec2(rt->gameObject()->localPosition()), {880, 500},
              "placed for the narrower canvas");
}

TEST_F(CanvasLayoutTest, NewRectTransformAdoptsTheLocalPosition) {
    Canvas* canvas = MakeCanvas();
    auto* o = GameObject::Create("Plain", canvas->gameObject());
    // The position is set while this is still a plain object, so the RectTransform added next has
    // to take it over instead of resetting it.
    o->SetLocalPosition({40, 30, 0});
    auto* rt = o->AddComponent<RectTransform>();
    // New anchors change only the point the offset is measured from. The bottom-left corner is at
    // (-960, -540), so (40, 30) becomes (1000, 570).
    rt->SetAnchors({0, 0}, {0, 0});
    ExpectVec(rt->anchoredPosition(), {1000, 570}, "measured from the bottom-left anchor");
    ExpectVec(glm::vec2(o->localPosition()), {40, 30}, "not moved");
}

TEST_F(CanvasLayoutTest, SizeFollowsStretchAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel =
        MakeRect(canvas->gameObject(), "Panel", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -100});
    RectTransform* inner =
        MakeRect(panel->gameObject(), "Inner", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-20, 40});
    // The panel is 1920 - 100 by 1080 - 100. The inner bar stretches only in x, 1820 - 20 = 1800;
    // its y anchors coincide, so its height is the size delta, 40.
    ExpectVec(panel->size(), {1820, 980}, "panel");
    ExpectVec(inner->size(), {1800, 40}, "inner bar");
    // The panel leaves 50 units free on each side and the bar 10 more, so it starts 60 units, or
    // 40 pixels, from the left and bottom of the screen.
    ExpectRect(
        inner->screenRect(),
        {(50 + 10) * 2.0f / 3.0f, (50 + 10) * 2.0f / 3.0f, 1800 * 2.0f / 3.0f, 40 * 2.0f / 3.0f},
        "inner on screen", 1e-2f);
    // SetSize works back to the size delta that gives the wanted size under the current anchors:
    // 500 - 1820 = -1320.
    inner->SetSize({500, 40});
    EXPECT_NEAR(inner->sizeDelta().x, 500 - 1820, 1e-3f);
}

TEST_F(CanvasLayoutTest, WorldCanvasPlacesTheRectInTheWorld) {
    Canvas* canvas = MakeCanvas("Bubble");
    // The mode is switched first because a root screen canvas drives its own transform, while the
    // position and scale set below have to stay.
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    GameObject* co = canvas->gameObject();
    co->SetPosition({2, 1, 0});
    co->SetLocalScale({0.01f, 0.01f, 1});
    co->GetComponent<RectTransform>()->SetSizeDelta({400, 200});
    RectTransform* rt = MakeImage(co, "Box", {0, 0}, {100, 100})->rectTransform();
    // The box is 100 × 0.01 = 1 world unit wide around (2, 1), so it spans 1.5..2.5 by 0.5..1.5.
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 1.5f, 1e-4f);
    EXPECT_NEAR(c[0].y, 0.5f, 1e-4f);
    EXPECT_NEAR(c[2].x, 2.5f, 1e-4f);
    EXPECT_NEAR(c[2].y, 1.5f, 1e-4f);
    // Camera at the origin, half height 5.4 at 720 pixels: 66.67 pixels per unit.
    const float ppu = 720.0f / 10.8f;
    ExpectRect(rt->screenRect(), {640 + 1.5f * ppu, 360 + 0.5f * ppu, ppu, ppu},
               "through the camera", 1e-2f);
    // The box centre, world (2, 1), is about (773, 427) on screen. The world origin at (640, 360)
    // lies left of and below the box.
    EXPECT_TRUE(rt->ContainsScreenPoint({640 + 2 * ppu, 360 + ppu}));
    EXPECT_FALSE(rt->ContainsScreenPoint({640, 360}));
    // This counts pixels per canvas unit, not per world unit: 0.01 × 66.67 is about 0.667.
    EXPECT_NEAR(canvas->pixelsPerUnit(), 0.01f * ppu, 1e-4f);
    EXPECT_EQ(canvas->priority(), 100);
}

}  // namespace
}  // namespace lantern::test

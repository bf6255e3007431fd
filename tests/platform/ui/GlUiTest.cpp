// UI through the real GL renderer on a hidden offscreen window, checked by pixel probes: solid
// images, canvas-group fades, rich-text colours, crisp glyph edges and world-space canvases.
// Skips when no GL context can be made. Set LANTERN_UI_SCREENSHOT to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GlSceneFixture.h"

namespace lantern::test {
namespace {

// A 16:9 window a third of the reference size: one canvas unit is a third of a pixel.
class GlUiTest : public GlSceneFixture<640, 360> {
protected:
    void SetUp() override {
        SetUpScene(1.8f);  // 100 pixels per world unit
        // A skip or fatal failure inside a helper returns only from that helper, so SetUp has to
        // stop here by itself. Without an engine there is no scene to create objects in, and
        // canvas stays null.
        if (!engine) return;
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }

    // Pixel and Count read the image that StepAndRead fetched last, so a change to the scene shows
    // in them only after another Frame. A picture is written only when both the environment
    // variable and a name are given.
    void Frame(const char* screenshotName = nullptr) {
        StepAndRead();
        if (const char* dir = std::getenv("LANTERN_UI_SCREENSHOT"); dir && screenshotName) {
            std::filesystem::create_directories(dir);
            renderer->SaveScreenshot(std::string(dir) + "/" + screenshotName + ".png");
        }
    }
    // Signed ints let Near subtract two channels without wrapping below zero. y counts upwards
    // from the bottom of the window.
    glm::ivec3 Pixel(int x, int y) const { return glm::ivec3(RawPixel(x, y)); }
    // Pixels in [x0, x1) × [y0, y1) matching a predicate.
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        // The upper bounds are exclusive, so neighbouring regions such as x 250..320 and 320..390
        // share no pixel.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(Pixel(x, y))) ++n;
        return n;
    }

    // The new rectangle keeps its default centred anchors, so size is the full size and pos {0, 0}
    // lands at pixel (320, 180).
    RectTransform* Rect(GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        auto* rt = GameObject::Create("UI", parent)->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // Siblings draw in the order they are created, so a later Img call covers an earlier one.
    Image* Img(GameObject* parent, glm::vec2 pos, glm::vec2 size, Color c) {
        auto* img = Rect(parent, pos, size)->gameObject()->AddComponent<Image>();
        img->color = c;
        return img;
    }

    Canvas* canvas = nullptr;
};

// Each channel has to be within tol on its own, with the limit itself included. The slack absorbs
// rounding: half of 255 is 127.5, which may be stored as 127 or 128.
bool Near(glm::ivec3 got, glm::ivec3 want, int tol = 3) {
    return std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
           std::abs(got.b - want.b) <= tol;
}

TEST_F(GlUiTest, ImagesDrawAtTheirScreenRectanglesInHierarchyOrder) {
    // 300 × 300 canvas units at the centre: 100 × 100 pixels, 270..370 × 130..230.
    Image* back = Img(canvas->gameObject(), {0, 0}, {300, 300}, Color(1, 0, 0, 1));
    // 150 units right is 50 pixels, so blue covers x 345..395. Pixel 360 lies in both squares and
    // pixel 380 in blue alone.
    Img(canvas->gameObject(), {150, 0}, {150, 150}, Color(0, 0, 1, 1));
    Frame("images");
    EXPECT_TRUE(Near(Pixel(300, 180), {255, 0, 0})) << "red back";
    EXPECT_TRUE(Near(Pixel(360, 180), {0, 0, 255})) << "the later sibling on top";
    EXPECT_TRUE(Near(Pixel(380, 180), {0, 0, 255})) << "and past the back's edge";
    // Pixels 268 and 271 bracket the left edge at 270, so a shift of two pixels either way fails
    // one of the two checks.
    EXPECT_TRUE(Near(Pixel(268, 180), {0, 0, 0})) << "outside the rectangle";
    EXPECT_TRUE(Near(Pixel(271, 180), {255, 0, 0})) << "inside the left edge";

    // Pixel 300 is outside the blue square, so only the faded red and the black background mix
    // there.
    back->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Frame();
    EXPECT_TRUE(Near(Pixel(300, 180), {128, 0, 0}, 2)) << "half faded over black";
}

TEST_F(GlUiTest, ScreenUiIsDrawnOverTheWorld) {
    // This canvas is made after the screen canvas from SetUp. If creation order decided, green
    // would cover white at pixel 285.
    Canvas* world = GameObject::Create("World")->AddComponent<Canvas>();
    world->renderMode = Canvas::RenderMode::WorldSpace;
    world->gameObject()->SetLocalScale({0.01f, 0.01f, 1});
    world->gameObject()->GetComponent<RectTransform>()->SetSizeDelta({640, 360});
    Img(world->gameObject(), {0, 0}, {100, 100}, Color(0, 1, 0, 1));  // 1 world unit = 100 pixels
    // Screen pixels 245..295: over the left of the green square (270..370).
    Img(canvas->gameObject(), {-150, 0}, {150, 150}, Color(1, 1, 1, 1));
    Frame("world-and-screen");
    EXPECT_TRUE(Near(Pixel(340, 180), {0, 255, 0})) << "world canvas through the camera";
    EXPECT_TRUE(Near(Pixel(285, 180), {255, 255, 255})) << "screen UI on top";
    EXPECT_TRUE(Near(Pixel(250, 180), {255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(372, 180), {0, 0, 0})) << "the world square is 100 pixels wide";
    EXPECT_TRUE(Near(Pixel(368, 180), {0, 255, 0}));
}

TEST_F(GlUiTest, RichTextColoursAreVisibleOnScreen) {
    // The assertion ends the test at once when the font file is absent, before any glyph is looked
    // up.
    ASSERT_TRUE(std::filesystem::exists(FontSettings::kBuiltInDefault));
    // Font size 180 at 1/3 scale: 60-pixel glyphs, two of them centred: x 260..380.
    RectTransform* rt = Rect(canvas->gameObject(), {0, 0}, {1200, 300});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 180;
    text->alignment = TextAnchor::MiddleCenter;
    text->text = "<color=#FF0000>国</color><color=#0000FF>国</color>";
    Frame("rich-text");
    // The high threshold leaves out the faint antialiased edges, so only well-covered pixels
    // count. Black background passes neither test.
    auto red = [](glm::ivec3 p) { return p.r > 200 && p.g < 40 && p.b < 40; };
    auto blue = [](glm::ivec3 p) { return p.b > 200 && p.r < 40 && p.g < 40; };
    const int redLeft = Count(250, 140, 320, 220, red), redRight = Count(320, 140, 390, 220, red);
    const int blueLeft = Count(250, 140, 320, 220, blue),
              blueRight = Count(320, 140, 390, 220, blue);
    EXPECT_GT(redLeft, 200) << "the first glyph is red";
    EXPECT_GT(blueRight, 200) << "the second glyph is blue";
    EXPECT_EQ(redRight, 0);
    EXPECT_EQ(blueLeft, 0);
    // Crisp: the screen shows the glyph's bitmap texel for pixel (red = coverage over black).
    DrawList list;
    // Submitting again, without drawing, gives the quads behind the frame just read. Their first
    // vertex tells where on screen the first glyph's bitmap starts.
    canvas->Submit(list, *camera);
    ASSERT_EQ(list.items().size(), 1u);
    const Vertex& bottomLeft = list.vertices()[0];
    auto font = text->fontAtScale();
    // The font is rasterised at the on-screen size, 180 / 3 = 60, so one atlas texel maps to one
    // screen pixel and needs no resampling.
    ASSERT_EQ(font->pixelSize(), 60);
    const Glyph& g = font->GetGlyph(U'国');
    const Texture& page = *font->pages()[g.page];
    // The casts drop any fraction, so the check below is what proves that x lost nothing.
    const int x0 = int(bottomLeft.position.x), y0 = int(bottomLeft.position.y);
    EXPECT_FLOAT_EQ(bottomLeft.position.x, float(x0)) << "on a whole pixel";
    int mismatches = 0;
    for (int j = 0; j < g.height; ++j)
        for (int i = 0; i < g.width; ++i) {
            // The atlas is stored row by row with the page width as stride. Its rows run downwards
            // while screen y runs upwards, so row 0 of a glyph 50 high is compared with screen row
            // y0 + 49.
            const int coverage = page.data()[(g.atlasY + j) * page.width() + g.atlasX + i];
            if (std::abs(Pixel(x0 + i, y0 + g.height - 1 - j).r - coverage) > 2) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0) << "of " << g.width * g.height << " pixels";

    // Typewriter: only the first character.
    text->maxVisibleCharacters = 1;
    // The tags don't use up the limit of one: the red glyph inside the first pair still shows and
    // the blue one is gone.
    Frame();
    EXPECT_EQ(Count(320, 140, 390, 220, blue), 0);
    EXPECT_GT(Count(250, 140, 320, 220, red), 200);
    // One batch for the whole text.
    EXPECT_EQ(renderer->stats().batches, 1);
}

TEST_F(GlUiTest, DialogBoxKeepsWrappedTextInsideAndShowsTheColouredName) {
    ASSERT_TRUE(std::filesystem::exists(FontSettings::kBuiltInDefault));
    // A dialog box along the bottom: 1800 × 300 canvas units, 600 × 100 pixels, 20..620 × 10..110.
    auto* box = Rect(canvas->gameObject(), {0, 0}, {1800, 300});
    // Changing anchors leaves the object in place and rewrites anchoredPosition, so the position
    // is set last. 30 units above the bottom-centre anchor is 10 pixels.
    box->SetAnchors({0.5f, 0}, {0.5f, 0});
    box->SetPivot({0.5f, 0});
    box->SetAnchoredPosition({0, 30});
    box->gameObject()->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.15f, 1);
    auto* label = Rect(box->gameObject(), {0, 0}, {0, 0});
    label->StretchToParent();
    // Under stretched anchors the size delta is added to the parent's size: -60 leaves 30 units,
    // or 10 pixels, free on each side.
    label->SetSizeDelta({-60, -60});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->fontSize = 54;
    text->color = Color(0.9f, 0.9f, 0.9f, 1);
    text->text =
        "<color=#F8A15A>村长</color>   夜里不要出门。灯笼要一直亮着，直到天亮为止，"
        "不管你听见什么声音，都不要回头看。Remember: never look back.";
    Frame("dialog");
    // The label is 1740 units wide, about 32 full-width characters at size 54. The text has more
    // than 40, so it can't fit on one line.
    EXPECT_GE(text->lineCount(), 2) << "wrapped inside the box";
    // The box colour is about (26, 26, 38) and stays below the threshold, while the text at about
    // 230 and the orange name pass. Only glyph pixels count as ink.
    auto ink = [](glm::ivec3 p) { return p.r > 120 || p.g > 120; };
    EXPECT_EQ(Count(0, 0, 20, kHeight, ink) + Count(620, 0, kWidth, kHeight, ink), 0)
        << "nothing outside the box";
    EXPECT_EQ(Count(0, 112, kWidth, kHeight, ink), 0);
    // #F8A15A is (248, 161, 90). The upper limit on green keeps out the light grey body text,
    // whose three channels are equal.
    auto orange = [](glm::ivec3 p) { return p.r > 200 && p.g > 120 && p.g < 190 && p.b < 120; };
    EXPECT_GT(Count(20, 60, 120, 110, orange), 20) << "the speaker's name in its colour, top left";
}

}  // namespace
}  // namespace lantern::test

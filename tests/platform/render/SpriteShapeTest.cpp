// The parts a large picture is cut to: they hold every pixel that shows and the filter's reach
// around it, leave out the clear areas, and a cut sprite draws the very same picture as whole.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/GlFixture.h"
#include "platform/render/SpriteShape.h"

namespace lantern::test {
namespace {

struct Picture {
    int width, height;
    std::vector<std::uint8_t> rgba;
    Picture(int w, int h) : width(w), height(h), rgba(std::size_t(w) * h * 4, 0) {}
    void Set(int x, int y, std::uint8_t alpha) {
        std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
        p[0] = std::uint8_t(x * 7);
        p[1] = std::uint8_t(y * 13);
        p[2] = 200;
        p[3] = alpha;
    }
    void Fill(int x0, int y0, int x1, int y1, std::uint8_t alpha = 255) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, alpha);
    }
};

bool Covered(const std::vector<SpritePart>& parts, float x, float y) {
    for (const SpritePart& part : parts) {
        const glm::vec4& p = part.rect;
        if (x >= p.x && x < p.x + p.z && y >= p.y && y < p.y + p.w) return true;
    }
    return false;
}

// Whether every pixel the filter can reach from a fragment at (x, y) is opaque (edges clamped).
bool SamplesOpaque(const std::vector<std::uint8_t>& rgba, int w, int h, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
            if (rgba[(std::size_t(sy) * w + sx) * 4 + 3] != 255) return false;
        }
    return true;
}

TEST(SpriteShapeTest, PartsHoldEveryPixelThatShowsAndItsFilterReachWithoutOverlapping) {
    struct Case {
        const char* name;
        int width, height;
        void (*paint)(Picture&);
        float maxShare;  // of the picture's area the parts may take
    };
    const Case cases[] = {
        {"strip of rocks with gaps", 640, 40,
         [](Picture& p) {
             p.Fill(10, 20, 60, 40);
             p.Fill(300, 5, 330, 40, 128);
             p.Fill(600, 30, 640, 40);
         },
         0.25f},
        {"one faint pixel in a corner", 256, 256, [](Picture& p) { p.Set(255, 0, 1); }, 0.01f},
        {"shape crossing column edges", 200, 50, [](Picture& p) { p.Fill(15, 10, 17, 12); }, 0.01f},
        {"opaque picture", 300, 30, [](Picture& p) { p.Fill(0, 0, 300, 30); }, 1.0f},
        {"wall with windows", 320, 100,
         [](Picture& p) {
             p.Fill(0, 0, 320, 100);
             p.Fill(40, 20, 90, 60, 0);
             p.Fill(200, 30, 260, 50, 120);
         },
         1.0f},
        {"narrow picture", 10, 40, [](Picture& p) { p.Fill(4, 10, 5, 11); }, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(c.width, c.height);
        c.paint(pic);
        const auto parts = SpriteShape::VisibleParts(pic.rgba.data(), pic.width, pic.height);
        float area = 0.0f;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const glm::vec4& a = parts[i].rect;
            if (parts[i].opaque) {
                for (int y = int(a.y); y < int(a.y + a.w); ++y)
                    for (int x = int(a.x); x < int(a.x + a.z); ++x)
                        ASSERT_TRUE(SamplesOpaque(pic.rgba, c.width, c.height, x, y))
                            << "opaque part " << i << " at " << x << ", " << y;
            }
            EXPECT_GE(a.x, 0.0f);
            EXPECT_GE(a.y, 0.0f);
            EXPECT_LE(a.x + a.z, float(c.width));
            EXPECT_LE(a.y + a.w, float(c.height));
            area += a.z * a.w;
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const glm::vec4& b = parts[j].rect;
                const bool apart =
                    a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
                EXPECT_TRUE(apart) << "parts " << i << " and " << j << " overlap";
            }
        }
        EXPECT_LE(area, c.maxShare * float(c.width * c.height));
        // Every fragment centre within a pixel of a showing pixel's centre is drawn.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                if (pic.rgba[(std::size_t(y) * c.width + x) * 4 + 3] == 0) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int fx = x + dx, fy = y + dy;
                        if (fx < 0 || fy < 0 || fx >= c.width || fy >= c.height) continue;
                        EXPECT_TRUE(Covered(parts, fx + 0.5f, fy + 0.5f))
                            << "fragment " << fx << ", " << fy << " near pixel " << x << ", " << y;
                    }
            }
    }
}

TEST(SpriteShapeTest, AnOpaquePictureIsOneOpaqueRectangleAndAClearOneNone) {
    Picture opaque(100, 20);
    opaque.Fill(0, 0, 100, 20);
    const auto whole = SpriteShape::VisibleParts(opaque.rgba.data(), 100, 20);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].rect, glm::vec4(0, 0, 100, 20));
    EXPECT_TRUE(whole[0].opaque);
    Picture clear(100, 20);
    EXPECT_TRUE(SpriteShape::VisibleParts(clear.rgba.data(), 100, 20).empty());
    EXPECT_TRUE(SpriteShape::VisibleParts(nullptr, 0, 0).empty());
}

TEST(SpriteShapeTest, AWallWithAWindowIsMostlyOpaque) {
    Picture wall(320, 100);
    wall.Fill(0, 0, 320, 100);
    wall.Fill(40, 20, 90, 60, 0);
    float opaqueArea = 0.0f;
    for (const SpritePart& p : SpriteShape::VisibleParts(wall.rgba.data(), 320, 100))
        if (p.opaque) opaqueArea += p.rect.z * p.rect.w;
    EXPECT_GT(opaqueArea, 0.8f * 320 * 100);
}

class CutSpriteTest : public GlFixture {};

// The same picture drawn cut and whole, scaled off the pixel grid, flipped and turned, gives the
// same frame: the parts drop only what is clear.
TEST_F(CutSpriteTest, ACutSpriteDrawsTheSamePictureAsTheWholeOne) {
    Picture pic(256, 64);
    pic.Fill(5, 40, 70, 64);
    pic.Fill(120, 10, 124, 30, 90);
    for (int x = 180; x < 250; ++x) pic.Fill(x, 64 - (x - 180) / 2 - 1, x + 1, 64, std::uint8_t(x));
    auto tex = Texture::Create(pic.width, pic.height);
    tex->RestorePixels(std::vector<std::uint8_t>(pic.rgba));
    auto whole = std::make_shared<Sprite>();
    whole->texture = tex;
    whole->rect = {0, 0, float(pic.width), float(pic.height)};
    whole->pixelsPerUnit = 100.0f;
    whole->pivot = {0.3f, 0.6f};
    auto cut = std::make_shared<Sprite>(*whole);
    cut->parts = SpriteShape::VisibleParts(pic.rgba.data(), pic.width, pic.height);
    cut->cut = true;
    ASSERT_GT(cut->parts.size(), 1u);

    Square({0, 0, 0}, 4.0f, Color(0.2f, 0.5f, 0.3f), -1);  // something to blend over
    GameObject* o = GameObject::Create("Strip");
    o->SetLocalPosition({0.13f, -0.07f, 0});
    o->SetLocalScale({1.37f, 2.21f, 1});
    o->SetLocalRotation(glm::angleAxis(0.2f, glm::vec3(0, 0, 1)));
    auto* r = o->AddComponent<SpriteRenderer>();
    r->flipX = true;
    r->color = Color(1.0f, 0.9f, 0.8f, 0.85f);
    r->sprite = whole;
    Frame();
    const std::vector<std::uint8_t> wholeFrame = frame;
    r->sprite = cut;
    Frame();
    ASSERT_EQ(frame.size(), wholeFrame.size());
    int worst = 0, differing = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const int d = std::abs(int(frame[i]) - int(wholeFrame[i]));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    EXPECT_LE(worst, 1);
    EXPECT_LE(differing, 8);
    // The strip did draw: its opaque corner shows over the square.
    int shown = 0;
    for (std::size_t i = 0; i < frame.size(); i += 4) shown += frame[i + 2] > 120;
    EXPECT_GT(shown, 500);
}

// An opaque wall with a window, between a far layer and the things in front of it: drawn by its
// opaque parts first, it hides the far layer's pixels behind it and still shows the far layer
// through the window, under the translucent square in front, exactly as drawn whole.
TEST_F(CutSpriteTest, AnOpaqueWallHidesWhatIsBehindItAndShowsItThroughItsWindow) {
    Picture pic(256, 128);
    pic.Fill(0, 0, 256, 128);
    pic.Fill(60, 30, 120, 90, 0);
    pic.Fill(160, 40, 200, 80, 100);
    auto tex = Texture::Create(pic.width, pic.height);
    tex->RestorePixels(std::vector<std::uint8_t>(pic.rgba));
    auto whole = std::make_shared<Sprite>();
    whole->texture = tex;
    whole->rect = {0, 0, float(pic.width), float(pic.height)};
    whole->pixelsPerUnit = 100.0f;
    auto cut = std::make_shared<Sprite>(*whole);
    cut->parts = SpriteShape::VisibleParts(pic.rgba.data(), pic.width, pic.height);
    cut->cut = true;

    Square({0.2f, 0.1f, 0}, 3.0f, Color(0.9f, 0.3f, 0.1f), -2);         // the far layer
    Square({-0.5f, 0.2f, 0}, 0.8f, Color(0.1f, 0.8f, 0.2f, 0.5f), -1);  // behind the wall
    Square({0.4f, -0.3f, 0}, 0.7f, Color(0.2f, 0.2f, 0.9f, 0.6f), 1);   // in front of it
    GameObject* o = GameObject::Create("Wall");
    o->SetLocalScale({1.13f, 1.07f, 1});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = whole;
    Frame();
    const std::vector<std::uint8_t> wholeFrame = frame;
    r->sprite = cut;
    Frame();
    ASSERT_EQ(frame.size(), wholeFrame.size());
    int worst = 0;
    for (std::size_t i = 0; i < frame.size(); ++i)
        worst = std::max(worst, std::abs(int(frame[i]) - int(wholeFrame[i])));
    EXPECT_LE(worst, 1);
    // The far layer through the window, the wall itself, and the square in front over the wall.
    EXPECT_TRUE(Near(At(-0.5f, -0.25f), {230, 76, 25}, 8));
    EXPECT_TRUE(Near(At(-0.5f, 0.0f), {127, 140, 38}, 8));  // the square behind, over the far
    EXPECT_GT(At(0.9f, 0.5f).b, 150);
    EXPECT_GT(At(0.4f, -0.3f).b, 150);
}

// A mipmapped picture drawn much smaller than its pixels reads the blurred smaller levels, which
// reach beyond the parts: it is drawn whole, and looks as it did.
TEST_F(CutSpriteTest, AMipmappedPictureDrawnSmallKeepsItsWholeQuad) {
    Picture pic(256, 256);
    pic.Fill(100, 100, 104, 104);
    pic.Fill(0, 200, 256, 256);
    auto tex = Texture::Create(pic.width, pic.height);
    tex->RestorePixels(std::vector<std::uint8_t>(pic.rgba));
    tex->mipmaps = true;
    auto whole = std::make_shared<Sprite>();
    whole->texture = tex;
    whole->rect = {0, 0, 256, 256};
    auto cut = std::make_shared<Sprite>(*whole);
    cut->parts = SpriteShape::VisibleParts(pic.rgba.data(), pic.width, pic.height);
    cut->cut = true;
    GameObject* o = GameObject::Create("Small");
    o->SetLocalScale({0.15f, 0.15f, 1});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = whole;
    Frame();
    const std::vector<std::uint8_t> wholeFrame = frame;
    const int wholeItems = renderer->stats().items;
    r->sprite = cut;
    Frame();
    EXPECT_EQ(frame, wholeFrame);
    EXPECT_EQ(renderer->stats().items, wholeItems);
}

TEST_F(CutSpriteTest, AMaterialThatMovesTheTextureDrawsTheWholeQuad) {
    Picture pic(128, 32);
    pic.Fill(0, 0, 16, 32);
    auto tex = Texture::Create(pic.width, pic.height);
    tex->RestorePixels(std::vector<std::uint8_t>(pic.rgba));
    tex->wrap = Texture::Wrap::Repeat;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, 128, 32};
    sprite->parts = SpriteShape::VisibleParts(pic.rgba.data(), pic.width, pic.height);
    sprite->cut = true;
    auto* r = GameObject::Create("Scrolled")->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->material().lit = false;
    r->material().mainTextureOffset = {0.5f, 0.0f};  // the opaque band moves to the middle
    Frame();
    EXPECT_GT(At(0.06f, 0.0f).b, 150);
    EXPECT_LT(At(-0.3f, 0.0f).b, 30);
}

}  // namespace
}  // namespace lantern::test

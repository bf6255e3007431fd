// Sprite loading from assets/SpriteAtlas/Test: sizes, pivots, packing, placeholders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/ContentFixture.h"
#include "platform/render/SpriteAtlas.h"
#include "support/EngineFixture.h"

namespace lantern {
namespace {

class SpriteAtlasTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SpriteAtlas::ClearCache();
    }
};

TEST_F(SpriteAtlasTest, SvgIsRasterisedAtTwiceItsSizeAndKeepsOneUnitPerHundredPixels) {
    SpritePtr s = SpriteAtlas::Get("Test", "WhiteSquare");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->placeholder);
    EXPECT_FLOAT_EQ(s->rect.z, 200.0f);
    EXPECT_FLOAT_EQ(s->rect.w, 200.0f);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 200.0f);
    EXPECT_FLOAT_EQ(s->size().x, 1.0f);
    EXPECT_FLOAT_EQ(s->pivot.x, 0.5f);
    // The middle of the square is white and opaque.
    Color c = s->texture->GetPixel(int(s->rect.x + 100), int(s->rect.y + 100));
    EXPECT_NEAR(c.r, 1.0f, 0.01f);
    EXPECT_NEAR(c.a, 1.0f, 0.01f);
}

TEST_F(SpriteAtlasTest, SpritesAreCachedAndSmallOnesShareAPage) {
    SpritePtr a = SpriteAtlas::Get("Test", "WhiteSquare");
    SpritePtr b = SpriteAtlas::Get("Test", "Disc");
    EXPECT_EQ(a, SpriteAtlas::Get("Test", "WhiteSquare"));
    EXPECT_EQ(a, SpriteAtlas::GetByPath("Test/WhiteSquare"));
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_NE(a->rect.x, b->rect.x);
}

TEST_F(SpriteAtlasTest, SideFileSetsThePivotAndLargePicturesGetTheirOwnTexture) {
    SpritePtr corner = SpriteAtlas::Get("Test", "Corner");
    EXPECT_FLOAT_EQ(corner->pivot.x, 0.0f);
    EXPECT_FLOAT_EQ(corner->pivot.y, 0.0f);
    EXPECT_FLOAT_EQ(corner->size().x, 1.0f);
    EXPECT_FLOAT_EQ(corner->size().y, 0.5f);
    SpritePtr big = SpriteAtlas::Get("Test", "Backdrop");
    EXPECT_EQ(big->texture->width(), 1280);
    EXPECT_EQ(big->texture->height(), 720);
    EXPECT_FLOAT_EQ(big->size().x, 6.4f);
}

TEST_F(SpriteAtlasTest, PngIsTakenAtAHundredPixelsPerUnit) {
    SpritePtr s = SpriteAtlas::Get("Test", "Stripes");
    EXPECT_FALSE(s->placeholder);
    EXPECT_FLOAT_EQ(s->size().x, 0.64f);
    Color left = s->texture->GetPixel(int(s->rect.x + 5), int(s->rect.y + 5));
    Color right = s->texture->GetPixel(int(s->rect.x + 60), int(s->rect.y + 5));
    EXPECT_GT(left.r, 0.9f);
    EXPECT_GT(right.b, 0.9f);
}

TEST_F(SpriteAtlasTest, MissingSpriteIsAPlaceholderLoggedOnce) {
    SpritePtr s = SpriteAtlas::Get("Test", "NoSuchThing");
    SpriteAtlas::Get("Test", "NoSuchThing");
    EXPECT_TRUE(s->placeholder);
    EXPECT_FLOAT_EQ(s->size().x, 1.0f);
    EXPECT_EQ(log.Count("Test/NoSuchThing"), 1);
    EXPECT_FALSE(SpriteAtlas::Exists("Test", "NoSuchThing"));
    EXPECT_TRUE(SpriteAtlas::Exists("Test", "Disc"));
}

class SpriteAtlasFaultTest : public test::ContentFixture {};

struct SvgFault {
    const char* name;
    const char* text;
    const char* logged;  // "" when the picture is drawn
};

TEST_F(SpriteAtlasFaultTest, APictureTooLargeOrNotWellFormedIsAPlaceholderWithItsReason) {
    const SvgFault cases[] = {
        {"Fine",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><!-- a <b> -->)"
         R"(<rect width="4" height="4" fill="#fff"/></svg>)",
         ""},
        {"Huge", R"(<svg xmlns="http://www.w3.org/2000/svg" width="11700" height="11700"></svg>)",
         "SVG too large"},
        {"HugeViewBox", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e30 4"></svg>)",
         "SVG too large"},
        {"Unclosed",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><g>)"
         R"(<rect width="4" height="4"/></svg>)",
         "</svg> closes nothing open"},
        {"Cut", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width=")",
         "a tag that never ends"},
        {"NeverClosed", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)",
         "<svg> is never closed"},
    };
    const std::string assets = NewTemporaryDir("lantern-svg-");
    std::filesystem::create_directories(assets + "/SpriteAtlas/Faults");
    for (const SvgFault& c : cases)
        std::ofstream(assets + "/SpriteAtlas/Faults/" + c.name + ".svg") << c.text;
    UseAssets(assets);
    SpriteAtlas::ClearCache();
    for (const SvgFault& c : cases) {
        log.Clear();
        SpritePtr s = SpriteAtlas::Get("Faults", c.name);
        ASSERT_TRUE(s) << c.name;
        const bool drawn = std::string(c.logged).empty();
        EXPECT_EQ(s->placeholder, !drawn) << c.name;
        if (!drawn) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
            EXPECT_TRUE(log.Contains(std::string(c.name) + ".svg")) << c.name;
        }
    }
}

}  // namespace
}  // namespace lantern

namespace lantern {
namespace {

class SpriteAtlasMemoryTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SpriteAtlas::ClearCache();
    }
};

TEST_F(SpriteAtlasMemoryTest, ALargePictureIsKeptWhileInUseAndLetGoSomeLoadsAfterward) {
    std::weak_ptr<Texture> backdrop;
    {
        SpritePtr big = SpriteAtlas::Get("Test", "Backdrop");
        backdrop = big->texture;
        // Five other large pictures come and go while it is still shown: it stays.
        for (const char* page : {"3", "4", "5", "6", "7"}) SpriteAtlas::Get("Page", page);
        EXPECT_EQ(SpriteAtlas::Get("Test", "Backdrop"), big) << "the same sprite while in use";
    }
    // Shown no more, it is still among the few used last.
    EXPECT_FALSE(backdrop.expired());
    for (const char* page : {"3", "4", "5", "6", "7"}) SpriteAtlas::Get("Page", page);
    EXPECT_TRUE(backdrop.expired()) << "let go once the later large pictures pushed it out";
    SpritePtr again = SpriteAtlas::Get("Test", "Backdrop");
    EXPECT_FALSE(again->placeholder);
    EXPECT_EQ(again->texture->width(), 1280) << "read again when asked for";
}

TEST_F(SpriteAtlasMemoryTest, SmallSpritesStayOnTheirPage) {
    std::weak_ptr<const Sprite> small = SpriteAtlas::Get("Test", "Disc");
    for (const char* page : {"3", "4", "5", "6", "7"}) SpriteAtlas::Get("Page", page);
    EXPECT_FALSE(small.expired()) << "packed sprites are kept for good";
}

}  // namespace
}  // namespace lantern

// Sprite loading from assets/SpriteAtlas/Test: sizes, pivots, packing, placeholders, the density
// pictures are rasterised at and the picture cache on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../storage/StorageTestSupport.h"
#include "content/ContentFixture.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/storage/CacheDirectory.h"
#include "support/EngineFixture.h"

namespace lantern {
namespace {

// On a 3840 × 2160 screen pictures are rasterised at twice their size.
class SpriteAtlasTest : public test::EngineFixture {
protected:
    // The base comes first because it provides the engine. The cache is emptied after the size is
    // set, so the sprites a test asks for are loaded at this density.
    void SetUp() override {
        EngineFixture::SetUp();
        engine->SetScreenSize(3840, 2160);
        SpriteAtlas::ClearCache();
    }
};

TEST_F(SpriteAtlasTest, SvgIsRasterisedAtTheScreensDensityAndKeepsOneUnitPerHundredPixels) {
    SpritePtr s = SpriteAtlas::Get("Test", "WhiteSquare");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->placeholder);
    // A 100-pixel square at density 2 becomes 200 pixels at 200 pixels per unit. Both double
    // together, so it still measures 200 / 200 = 1 unit in the world.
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
    // Compares pointers: asking again, by folder and name or by the joined path, hands back the
    // very same sprite.
    EXPECT_EQ(a, SpriteAtlas::Get("Test", "WhiteSquare"));
    EXPECT_EQ(a, SpriteAtlas::GetByPath("Test/WhiteSquare"));
    // One texture with different rects means the two lie side by side on a shared page.
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_NE(a->rect.x, b->rect.x);
}

TEST_F(SpriteAtlasTest, SideFileSetsThePivotAndLargePicturesGetTheirOwnTexture) {
    SpritePtr corner = SpriteAtlas::Get("Test", "Corner");
    // The side file moves the pivot to (0, 0) from the centre that WhiteSquare has without one.
    EXPECT_FLOAT_EQ(corner->pivot.x, 0.0f);
    EXPECT_FLOAT_EQ(corner->pivot.y, 0.0f);
    EXPECT_FLOAT_EQ(corner->size().x, 1.0f);
    EXPECT_FLOAT_EQ(corner->size().y, 0.5f);
    SpritePtr big = SpriteAtlas::Get("Test", "Backdrop");
    // The texture is exactly as large as the picture, so nothing else is packed into it. 1280
    // pixels at 200 per unit make 6.4 units.
    EXPECT_EQ(big->texture->width(), 1280);
    EXPECT_EQ(big->texture->height(), 720);
    EXPECT_FLOAT_EQ(big->size().x, 6.4f);
}

TEST_F(SpriteAtlasTest, PngIsTakenAtAHundredPixelsPerUnit) {
    SpritePtr s = SpriteAtlas::Get("Test", "Stripes");
    EXPECT_FALSE(s->placeholder);
    // A PNG keeps its own pixels whatever the screen's density: 64 of them at 100 per unit make
    // 0.64 units, even on this doubled screen.
    EXPECT_FLOAT_EQ(s->size().x, 0.64f);
    Color left = s->texture->GetPixel(int(s->rect.x + 5), int(s->rect.y + 5));
    Color right = s->texture->GetPixel(int(s->rect.x + 60), int(s->rect.y + 5));
    EXPECT_GT(left.r, 0.9f);
    EXPECT_GT(right.b, 0.9f);
}

TEST_F(SpriteAtlasTest, DensityFollowsTheScreenInQuarterSteps) {
    struct Case {
        int width, height;
        float pixels;  // of the 100-pixel square
    };
    // The density is the larger of width / 1920 and height / 1080, rounded up to a quarter: 1280 /
    // 1920 = 0.67 becomes 0.75, 320 / 1920 = 0.17 becomes 0.25, and 2560 / 1920 = 1.33 becomes 1.5
    // although the height alone would give 1.
    const Case cases[] = {
        {1920, 1080, 100.0f},  // the reference screen
        {1280, 720, 75.0f},    // two thirds, rounded up to three quarters
        {320, 180, 25.0f},     // the smallest step
        {2560, 1080, 150.0f},  // wider than the reference: the width decides
    };
    for (const Case& c : cases) {
        // The cache is not cleared between cases: a new screen size by itself must bring a sprite
        // of the new density.
        engine->SetScreenSize(c.width, c.height);
        SpritePtr s = SpriteAtlas::Get("Test", "WhiteSquare");
        EXPECT_FLOAT_EQ(s->rect.z, c.pixels) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(s->pixelsPerUnit, c.pixels) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(s->size().x, 1.0f) << "the same world size at every density";
    }
}

TEST_F(SpriteAtlasTest, PagesAreAsTallAsTheirContentAndKeepWhatTheyHoldAsTheyGrow) {
    SpritePtr square = SpriteAtlas::Get("Test", "WhiteSquare");
    // Read before the other sprites are loaded, while the page holds the square alone.
    const int first = square->texture->height();
    EXPECT_LT(first, 2048) << "a page starts small";
    EXPECT_GE(first, int(square->rect.y + square->rect.w));
    SpritePtr disc = SpriteAtlas::Get("Test", "Disc");
    SpritePtr corner = SpriteAtlas::Get("Test", "Corner");
    SpritePtr backdrop = SpriteAtlas::Get("Test", "Backdrop");  // a texture of its own
    // The square was handed out before the corner was packed, yet both name one texture: a page
    // grows without leaving earlier sprites behind on an old one.
    ASSERT_EQ(square->texture, corner->texture);
    EXPECT_GE(square->texture->height(), int(corner->rect.y + corner->rect.w));
    // Growing must carry the old pixels over at the same coordinates, since the square's rect
    // still points to them.
    Color c = square->texture->GetPixel(int(square->rect.x + 100), int(square->rect.y + 100));
    EXPECT_NEAR(c.r, 1.0f, 0.01f) << "the square is still there after the page grew";
    EXPECT_NEAR(c.a, 1.0f, 0.01f);
    EXPECT_FALSE(backdrop->texture->mipmaps) << "a screen-sized picture needs no mipmaps";
}

class PictureCacheTest : public test::EngineFixture {
protected:
    // The full-size reference screen gives density 1, so the square is cached as 100 × 100. The
    // folder is set before the cache is emptied, so the first load of a test already goes through
    // it.
    void SetUp() override {
        EngineFixture::SetUp();
        engine->SetScreenSize(1920, 1080);
        CacheDirectory::Set(dir.path());
        SpriteAtlas::ClearCache();
    }
    // Runs before the member dir is destroyed, so the cache folder setting does not outlast the
    // temporary folder it points to.
    void TearDown() override {
        CacheDirectory::Set("");
        SpriteAtlas::ClearCache();
        EngineFixture::TearDown();
    }
    // The one cached file of the 100 × 100 square.
    std::string SquareFile() {
        // Found by the size at the end of its name, as the rest of the name is not predicted here.
        // The result is empty if there is no such file, which callers assert against.
        for (const std::string& name : test::ListDir(dir / "pictures"))
            if (name.ends_with("-100x100.rgba")) return dir / ("pictures/" + name);
        return {};
    }
    test::TempDir dir;
};

TEST_F(PictureCacheTest, ARasterIsKeptOnDiskAndTakenFromThereNextTime) {
    SpriteAtlas::Get("Test", "WhiteSquare");
    const std::string file = SquareFile();
    ASSERT_FALSE(file.empty()) << "written on first use";
    // A header of 16 bytes, then four bytes for a pixel: 40016 in total.
    EXPECT_EQ(std::filesystem::file_size(file), 16u + 100u * 100u * 4u);
    // Paint the cached pixels red: a later run shows them, so it did not rasterise again.
    std::string bytes = test::ReadText(file);
    // Starts after the header, which must stay valid for the file to be accepted. The length 4 is
    // given because the text holds zero bytes, which would otherwise end it early.
    for (std::size_t i = 16; i < bytes.size(); i += 4) bytes.replace(i, 4, "\xff\x00\x00\xff", 4);
    test::WriteText(file, bytes);
    // Forgets the sprites in memory but leaves the files, so the next Get has to go to the disk.
    SpriteAtlas::ClearCache();
    SpritePtr s = SpriteAtlas::Get("Test", "WhiteSquare");
    Color c = s->texture->GetPixel(int(s->rect.x + 50), int(s->rect.y + 50));
    EXPECT_NEAR(c.r, 1.0f, 0.01f);
    EXPECT_NEAR(c.g, 0.0f, 0.01f);
}

TEST_F(PictureCacheTest, ADamagedFileIsIgnoredAndMadeAgain) {
    SpriteAtlas::Get("Test", "WhiteSquare");
    const std::string file = SquareFile();
    ASSERT_FALSE(file.empty());
    struct Case {
        const char* what;
        std::size_t keep;  // bytes of the good file kept
        std::string extra;
    };
    // Against the full 40016 bytes these are 4016, 16, 0 and 40020 long: a file must match the
    // size it claims in both directions, too long being as bad as too short.
    const Case cases[] = {{"cut short", 16 + 4000, ""},
                          {"header only", 16, ""},
                          {"empty", 0, ""},
                          {"longer than it says", 16 + 40000, "junk"}};
    // Read before the loop spoils the file; every case starts from these bytes.
    const std::string good = test::ReadText(file);
    for (const Case& c : cases) {
        test::WriteText(file, good.substr(0, c.keep) + c.extra);
        SpriteAtlas::ClearCache();
        SpritePtr s = SpriteAtlas::Get("Test", "WhiteSquare");
        // Row 90 is chosen because the 4000 pixel bytes of the short file cover just ten rows of
        // 400, so this pixel would be missing had the damaged file been used.
        Color px = s->texture->GetPixel(int(s->rect.x + 50), int(s->rect.y + 90));
        EXPECT_NEAR(px.g, 1.0f, 0.01f) << c.what << ": rasterised again";
        // Making the picture again gives the same bytes, so the rewritten file can be compared
        // whole.
        EXPECT_EQ(test::ReadText(file), good) << c.what << ": the file is whole again";
    }
}

TEST_F(PictureCacheTest, EachSizeHasAFileOfItsOwn) {
    SpriteAtlas::Get("Test", "WhiteSquare");
    // At density 0.75 the square is 75 × 75. Its file is added beside the 100 × 100 one instead of
    // replacing it.
    engine->SetScreenSize(1280, 720);
    SpriteAtlas::Get("Test", "WhiteSquare");
    int squares = 0;
    for (const std::string& name : test::ListDir(dir / "pictures"))
        if (name.ends_with("-100x100.rgba") || name.ends_with("-75x75.rgba")) ++squares;
    EXPECT_EQ(squares, 2);
}

TEST_F(SpriteAtlasTest, MissingSpriteIsAPlaceholderLoggedOnce) {
    SpritePtr s = SpriteAtlas::Get("Test", "NoSuchThing");
    // The second request must be answered without a second message in the log, or a sprite missing
    // from a scene would log at each use.
    SpriteAtlas::Get("Test", "NoSuchThing");
    EXPECT_TRUE(s->placeholder);
    EXPECT_FLOAT_EQ(s->size().x, 1.0f);
    EXPECT_EQ(log.Count("Test/NoSuchThing"), 1);
    // Asked after the placeholder was handed out, so a remembered placeholder must not count as an
    // existing picture.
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
    // "Fine" has a tag inside a comment, which the check for open and closed tags must skip.
    // "HugeViewBox" has no width or height, so its size comes from the viewBox, with a number far
    // beyond what an int holds.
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
    // The stream is a temporary that closes at the end of its statement, so the files are complete
    // before the assets folder is switched and read.
    for (const SvgFault& c : cases)
        std::ofstream(assets + "/SpriteAtlas/Faults/" + c.name + ".svg") << c.text;
    UseAssets(assets);
    SpriteAtlas::ClearCache();
    for (const SvgFault& c : cases) {
        // Cleared for each case, so a reason found below was logged for this picture and not for
        // an earlier one.
        log.Clear();
        SpritePtr s = SpriteAtlas::Get("Faults", c.name);
        ASSERT_TRUE(s) << c.name;
        // An empty reason marks a picture that must be drawn; the others must give a placeholder
        // and log both the reason and the file's name.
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

// Rasterised at twice their size, the test's backdrop and the close-up pages are large pictures.
class SpriteAtlasMemoryTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->SetScreenSize(3840, 2160);
        SpriteAtlas::ClearCache();
    }
};

TEST_F(SpriteAtlasMemoryTest, ALargePictureIsKeptWhileInUseAndLetGoSomeLoadsAfterward) {
    // A weak pointer watches the texture without keeping it alive, so it expires as soon as the
    // atlas and the sprites let go.
    std::weak_ptr<Texture> backdrop;
    {
        // The sprite is held in this inner scope alone. While it is, loading other large pictures
        // must not push it out; past the closing brace the atlas is the one left holding it.
        SpritePtr big = SpriteAtlas::Get("Test", "Backdrop");
        backdrop = big->texture;
        // Five other large pictures come and go while it is still shown: it stays.
        for (const char* page : {"3", "4", "5", "6", "7"}) SpriteAtlas::Get("Page", page);
        EXPECT_EQ(SpriteAtlas::Get("Test", "Backdrop"), big) << "the same sprite while in use";
    }
    // Shown no more, it is still among the few used last.
    EXPECT_FALSE(backdrop.expired());
    // The same five pages again, each sprite dropped at once. The backdrop was last used before
    // them, so these later loads are enough to displace it.
    for (const char* page : {"3", "4", "5", "6", "7"}) SpriteAtlas::Get("Page", page);
    EXPECT_TRUE(backdrop.expired()) << "let go once the later large pictures pushed it out";
    SpritePtr again = SpriteAtlas::Get("Test", "Backdrop");
    EXPECT_FALSE(again->placeholder);
    EXPECT_EQ(again->texture->width(), 1280) << "read again when asked for";
}

TEST_F(SpriteAtlasMemoryTest, SmallSpritesStayOnTheirPage) {
    // The returned sprite is a temporary that is gone after this line, so from here on the atlas
    // alone keeps it alive.
    std::weak_ptr<const Sprite> small = SpriteAtlas::Get("Test", "Disc");
    for (const char* page : {"3", "4", "5", "6", "7"}) SpriteAtlas::Get("Page", page);
    EXPECT_FALSE(small.expired()) << "packed sprites are kept for good";
}

}  // namespace
}  // namespace lantern

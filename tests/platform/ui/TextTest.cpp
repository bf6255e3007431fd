// Fonts, glyph atlases and Text meshes with the real CJK font.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "UiTestSupport.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace lantern::test {
namespace {

// Checks the path from font file to drawn text with a real CJK font. The font tests ask Font for
// glyphs and look at the atlas pages they land on, the font cache and the fallback for a missing
// file. The text tests put a Text on a canvas, change its fields and call Collect again, which
// returns the vertices a frame would draw. A drawn character gives six vertices, so vertex counts
// and indices tell which characters are visible. Expected sizes depend on the screen: canvas units
// equal pixels at 1920 × 1080 and are 2/3 of a pixel at 1280 × 720.
bool FontInstalled() {
    return std::filesystem::exists(FontSettings::kBuiltInDefault);
}

// Sums the atlas bytes inside the glyph's rectangle, one byte per pixel. A sum above 255 means
// more ink than a single full pixel could give, so a blank or almost blank bitmap fails.
int Coverage(const Font& font, const Glyph& g) {
    const Texture& page = *font.pages()[g.page];
    int sum = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            sum += page.data()[(g.atlasY + y) * page.width() + g.atlasX + x];
    return sum;
}

TEST(FontTest, ChineseGlyphsHaveCoverage) {
    ASSERT_TRUE(FontInstalled()) << "fonts-wqy-microhei is needed";
    auto font = Font::Get("", 32);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->lineHeight(), 30);
    EXPECT_GT(font->ascent(), 0);
    for (char32_t c : utf8::Decode("夜里的灯笼亮了。Lantern")) {
        EXPECT_TRUE(font->HasGlyph(c)) << "U+" << std::hex << uint32_t(c);
        const Glyph& g = font->GetGlyph(c);
        // The sample has no spaces, so each of its characters must have a bitmap; the test stops
        // here because Coverage reads the page and rectangle of a rendered glyph.
        ASSERT_TRUE(g.rendered) << "U+" << std::hex << uint32_t(c);
        EXPECT_GT(g.advance, 0);
        EXPECT_GT(Coverage(*font, g), 255) << "U+" << std::hex << uint32_t(c);
    }
    const Glyph& zhong = font->GetGlyph(U'中');
    EXPECT_EQ(zhong.advance, 32) << "ideographs are one em wide";
    EXPECT_GT(zhong.top, 20);
    EXPECT_FALSE(font->GetGlyph(U' ').rendered) << "spaces have no bitmap";
    EXPECT_EQ(font->pages().size(), 1u) << "one shared page";
    // The comparison is between pointers: the same size returns the same Font object, another size
    // a different one.
    EXPECT_EQ(Font::Get("", 32), font) << "cached per file and size";
    EXPECT_NE(Font::Get("", 20), font);
}

TEST(FontTest, ManyGlyphsStartANewPage) {
    ASSERT_TRUE(FontInstalled());
    auto font = Font::Get("", 100);
    ASSERT_NE(font, nullptr);
    // Roughly 10 × 10 glyphs of ~100 px fit a 1024 page.
    for (char32_t c = 0x4E00; c < 0x4E00 + 150; ++c) font->GetGlyph(c);
    EXPECT_GE(font->pages().size(), 2u);
    const Glyph& last = font->GetGlyph(0x4E00 + 149);
    // Pages fill in order, so the newest glyph sits on the last page.
    EXPECT_EQ(last.page, int(font->pages().size()) - 1);
    EXPECT_GT(Coverage(*font, last), 255);
}

TEST(FontTest, MissingFileFallsBackToFontconfig) {
    LogCapture log;
    // Keeps the expected warning off the console; the capture still receives it, as the check on
    // the log below relies on.
    Log::SetStderr(false);
    int face = -1;
    const std::string file = FontSettings::Resolve("/nonexistent/font.ttf", face);
    EXPECT_FALSE(file.empty()) << "fontconfig finds a font for zh-cn";
    EXPECT_TRUE(std::filesystem::exists(file));
    auto font = Font::Get("/nonexistent/font.ttf", 24);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->GetGlyph(U'中').rendered) << "a CJK-capable match: " << font->file();
    EXPECT_TRUE(log.Contains("font /nonexistent/font.ttf is missing; using "));
    Log::SetStderr(true);
}

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, as it provides the engine and screen size that the canvas
        // is made with. A fatal failure in SetUp keeps the test body from running, so the bodies
        // can use canvas without checking it.
        UiFixture::SetUp();
        ASSERT_TRUE(FontInstalled());
        canvas = MakeCanvas();
    }
    Text* MakeText(const std::string& s, glm::vec2 size, int fontSize = 40) {
        // Both anchors are the parent's centre, so the size delta is the full size of the
        // rectangle, in canvas units.
        RectTransform* rt = MakeRect(canvas->gameObject(), "Text", glm::vec2(.5f), glm::vec2(.5f),
                                     glm::vec2(.5f), {0, 0}, size);
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
    Canvas* canvas = nullptr;
};

TEST_F(TextTest, GlyphsAreRasterisedAtTheScreenSizeAndLandOnPixels) {
    Text* t = MakeText("灯笼", {400, 100}, 48);
    auto font = t->fontAtScale();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->pixelSize(), 32) << "48 × 2/3 on a 1280 × 720 window";
    DrawList list = Collect();
    ASSERT_EQ(list.items().size(), 1u) << "both glyphs from one atlas page in one item";
    const DrawItem& item = list.items()[0];
    EXPECT_TRUE(item.screenSpace);
    EXPECT_EQ(item.vertexCount, 12u);
    EXPECT_EQ(item.texture, font->pages()[0]);
    ASSERT_NE(item.material, nullptr);
    EXPECT_FALSE(item.material->lit) << "UI is unlit";
    for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
        const glm::vec2 p = list.vertices()[item.firstVertex + i].position;
        EXPECT_NEAR(p.x, std::round(p.x), 1e-3f) << "whole pixels";
        EXPECT_NEAR(p.y, std::round(p.y), 1e-3f) << "whole pixels";
    }
    // A quad is exactly the glyph's bitmap size in screen pixels (texels map one to one).
    const Vertex* v = &list.vertices()[item.firstVertex];
    // The first vertex is a corner shared by both measurements: the second vertex lies across the
    // width from it and the third across the height.
    const Glyph& g = font->GetGlyph(U'灯');
    EXPECT_NEAR(v[1].position.x - v[0].position.x, float(g.width), 1e-3f);
    EXPECT_NEAR(v[2].position.y - v[0].position.y, float(g.height), 1e-3f);
    // The uv span times the page size gives texels, which must equal the bitmap's width for an
    // unscaled copy.
    EXPECT_NEAR((v[1].uv.x - v[0].uv.x) * Font::kPageSize, float(g.width), 1e-2f);

    engine->SetScreenSize(1920, 1080);
    EXPECT_EQ(t->fontAtScale()->pixelSize(), 48) << "full size at 1920 × 1080";
}

TEST_F(TextTest, RichTextColoursTheVertices) {
    Text* t = MakeText("<color=#FF0000>红</color>白<color=#00FF0080>绿</color>", {400, 100});
    t->color = Color(1, 1, 1, 0.5f);
    DrawList list = Collect();
    ASSERT_EQ(list.items().size(), 1u);
    const auto& v = list.vertices();
    ASSERT_EQ(v.size(), 18u);
    // Vertices 0, 6 and 12 are the first ones of the three characters; the tags themselves produce
    // no quads.
    EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 0.5f)) << "tag colour, alpha × text alpha";
    EXPECT_EQ(v[6].color, glm::vec4(1, 1, 1, 0.5f)) << "the text's own colour";
    EXPECT_NEAR(v[12].color.g, 1.0f, 1e-6f);
    // The tag's alpha 0x80 is 128/255, about 0.502, and times the text's 0.5 gives about 0.251,
    // hence the wider tolerance.
    EXPECT_NEAR(v[12].color.a, 0.25f, 0.01f);
    EXPECT_EQ(t->characterCount(), 3);
}

TEST_F(TextTest, TypewriterShowsTheFirstCharacters) {
    Text* t = MakeText("<color=#007DC1>崇明</color>   走吧\n快", {600, 200});
    // Two coloured characters, three spaces, two more characters, the line feed and the last
    // character make 9; only the five that are not blank draw a quad.
    EXPECT_EQ(t->characterCount(), 9);
    auto quads = [&] { return Collect().vertices().size() / 6; };
    EXPECT_EQ(quads(), 5u);
    t->maxVisibleCharacters = 0;
    EXPECT_EQ(quads(), 0u);
    t->maxVisibleCharacters = 2;
    EXPECT_EQ(quads(), 2u);
    t->maxVisibleCharacters = 6;
    // The first six are 崇明, three spaces and 走, so three quads remain.
    EXPECT_EQ(quads(), 3u) << "spaces count but draw nothing";
    // Positions do not move as characters appear.
    const float x = Collect().vertices()[12].position.x;
    // -1 shows the whole text, unlike 0, which hides it all. Vertex 12 starts the third quad, 走,
    // in both cases.
    t->maxVisibleCharacters = -1;
    EXPECT_FLOAT_EQ(Collect().vertices()[12].position.x, x);
}

TEST_F(TextTest, WrapsAndMeasures) {
    engine->SetScreenSize(1920, 1080);  // one canvas unit per pixel
    Text* t = MakeText("一二三四五六七八九十", {200, 100}, 40);
    // The preferred width is that of the text on one line, so the 200 wide rectangle does not
    // limit it, though it does allow only five characters a line.
    EXPECT_NEAR(t->preferredWidth(), 400.0f, 1e-3f) << "ten ideographs of 40";
    EXPECT_EQ(t->lineCount(), 2);
    EXPECT_EQ(t->lines(), (std::vector<std::string>{"一二三四五", "六七八九十"}));
    const float line = float(t->fontAtScale()->lineHeight());
    EXPECT_NEAR(t->preferredHeight(), 2 * line, 1e-3f);
    t->lineSpacing = 1.5f;
    // The spacing scales the step between lines but not the first line: 1 + 1.5 = 2.5 line
    // heights.
    EXPECT_NEAR(t->preferredHeight(), 2.5f * line, 1e-3f);
    t->wrap = false;
    EXPECT_EQ(t->lineCount(), 1);
    t->text = "first line\nsecond";
    // Line feeds still break lines with wrapping off.
    EXPECT_EQ(t->lineCount(), 2);
    t->text = "";
    EXPECT_EQ(t->preferredHeight(), 0.0f);
    EXPECT_EQ(t->preferredWidth(), 0.0f);
}

TEST_F(TextTest, ATextBeingTypedBreaksAsItsWholeWill) {
    engine->SetScreenSize(1920, 1080);
    Text* t = MakeText("一二三四快", {200, 100}, 40);
    EXPECT_EQ(t->lines(), (std::vector<std::string>{"一二三四快"})) << "alone it fits one line";
    t->typedTowards = "一二三四快。";
    // The whole text needs 240 of 200. The stop may not start a line and 快。 may not stand alone,
    // so 四 moves down too, and the typed part already breaks there.
    EXPECT_EQ(t->lines(), (std::vector<std::string>{"一二三", "四快"}))
        << "where the stop will take them";
    EXPECT_EQ(Collect().vertices().size() / 6, 5u) << "only what is typed is drawn";
    // Quad 4, counted from 0, is 快, the last character typed so far.
    const float y = Collect().vertices()[4 * 6].position.y;
    t->text = "一二三四快。";
    EXPECT_EQ(t->lines(), (std::vector<std::string>{"一二三", "四快。"}));
    EXPECT_FLOAT_EQ(Collect().vertices()[4 * 6].position.y, y) << "快 stays where it was";
    // typedTowards is still set, but the new text is no beginning of it, so it has no effect on
    // the layout.
    t->text = "别的话";
    EXPECT_EQ(t->lines(), (std::vector<std::string>{"别的话"})) << "not its beginning: alone";
}

TEST_F(TextTest, AlignmentPlacesTheBlock) {
    engine->SetScreenSize(1920, 1080);
    Text* t = MakeText("中", {400, 200}, 40);
    // Rect on screen: x 760..1160, y 440..640.
    auto bounds = [&] {
        // Collects anew on each call, so a changed alignment shows up. The box encloses the
        // glyph's quad, not its line, which is why the checks below allow a few pixels, and more
        // of them vertically. Screen y grows upwards, so the upper edge is hi.y.
        DrawList list = Collect();
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const Vertex& v : list.vertices())
            lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        return std::make_pair(lo, hi);
    };
    t->alignment = TextAnchor::UpperLeft;
    auto [lo, hi] = bounds();
    EXPECT_NEAR(lo.x, 760.0f, 6.0f);
    EXPECT_NEAR(hi.y, 640.0f, 12.0f);
    t->alignment = TextAnchor::MiddleCenter;
    std::tie(lo, hi) = bounds();
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 960.0f, 3.0f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 540.0f, 8.0f);
    t->alignment = TextAnchor::LowerRight;
    std::tie(lo, hi) = bounds();
    EXPECT_NEAR(hi.x, 1160.0f, 6.0f);
    EXPECT_NEAR(lo.y, 440.0f, 12.0f);
}

TEST_F(TextTest, WholeCanvasOfTextSharesOnePage) {
    for (int i = 0; i < 8; ++i) {
        Text* t = MakeText("第" + std::to_string(i) + "行：灯笼", {600, 60}, 30);
        // Centres run from -240 to 180 in steps of 60, the height of each rectangle, so the rows
        // touch without overlapping.
        t->rectTransform()->SetAnchoredPosition({0, i * 60.0f - 240.0f});
    }
    DrawList list = Collect();
    // Each Text submits an item of its own; sharing happens through the texture, not by merging
    // them here.
    ASSERT_EQ(list.items().size(), 8u);
    std::set<const Texture*> textures;
    for (const DrawItem& item : list.items()) textures.insert(item.texture.get());
    EXPECT_EQ(textures.size(), 1u) << "consecutive items share the atlas texture, so they batch";
}

}  // namespace
}  // namespace lantern::test

// Offscreen pictures of the GL renderer, checked by probing pixels: lights, sorting, blending,
// materials, placeholders, batching, screen-space items and screenshots.
#include <cstdio>
#include <filesystem>

#include "GlFixture.h"
#include "platform/render/Drawable.h"
#include "platform/render/LineRenderer.h"

namespace lantern {
namespace {

using test::Near;

// Adds nothing to the fixture; it gives these tests a suite name and SortingTest a base to share.
class GlRendererTest : public test::GlFixture {};

TEST_F(GlRendererTest, ClearsToTheCameraBackground) {
    // Nothing is drawn, so a corner pixel shows the bare clear colour: 0.2, 0.4 and 0.6 of 255 are
    // 51, 102 and 153.
    camera->backgroundColor = Color(0.2f, 0.4f, 0.6f);
    Frame();
    EXPECT_EQ(frameW, kWidth);
    EXPECT_EQ(frameH, kHeight);
    EXPECT_TRUE(Near(Pixel(5, 5), {51, 102, 153}, 1));
}

TEST_F(GlRendererTest, LitSpriteTakesTheGlobalLightColourAndUnlitOnesDoNot) {
    // A white sprite shows the light's colour itself: 0.5 of 255 rounds to 128 and 0.25 to 64.
    GlobalLight(Color(1.0f, 0.5f, 0.25f));
    Square({-1.0f, 0, 0}, 0.5f, Color::White());
    auto* unlitShader = Square({0, 0, 0}, 0.5f, Color::White());
    // There are two ways to be unlit, and both must ignore the light: a material with the unlit
    // shader here, and the lit flag cleared on the sprite's own material below.
    unlitShader->SetSharedMaterial(std::make_shared<Material>("Sprite-Unlit"));
    auto* unlitFlag = Square({1.0f, 0, 0}, 0.5f, Color::White());
    unlitFlag->material().lit = false;
    Frame();
    EXPECT_TRUE(Near(At(-1.0f, 0), {255, 128, 64}));
    EXPECT_TRUE(Near(At(0, 0), {255, 255, 255}));
    EXPECT_TRUE(Near(At(1.0f, 0), {255, 255, 255}));
}

TEST_F(GlRendererTest, GlobalLightIntensityScalesAndNoGlobalLightMeansFullBrightness) {
    Square({0, 0, 0}, 1.0f, Color(0.8f, 0.8f, 0.8f));
    Frame();
    EXPECT_TRUE(Near(At(0, 0), {204, 204, 204}));
    // Half intensity halves the grey from 0.8 * 255 = 204 to 102.
    Light2D* g = GlobalLight(Color::White(), 0.5f);
    Frame();
    EXPECT_TRUE(Near(At(0, 0), {102, 102, 102}));
    // With its object inactive the light no longer counts, and the scene returns to full
    // brightness rather than going dark.
    g->gameObject()->SetActive(false);
    Frame();
    EXPECT_TRUE(Near(At(0, 0), {204, 204, 204}));
}

TEST_F(GlRendererTest, PointLightIsBrightAtTheCentreDarkerAtHalfRadiusAndNothingBeyond) {
    // The zero-strength global light is needed: with no global light at all the scene is drawn at
    // full brightness, and a point light could not be told from its surroundings.
    GlobalLight(Color::Black(), 0.0f);
    // At 3.2 units the square covers the whole 320 x 240 view, so wherever a pixel is read there
    // is a white surface for the light to fall on.
    Square({0, 0, 0}, 3.2f, Color::White());
    PointLight({0, 0}, 1.0f);
    Frame();
    glm::ivec4 centre = At(0, 0), half = At(0.5f, 0), beyond = At(1.1f, 0);
    EXPECT_GT(centre.r, 245);
    EXPECT_LT(half.r, centre.r - 60);
    EXPECT_GT(half.r, 10);
    EXPECT_LE(beyond.r, 1);
    // Smooth: along the radius the light only falls, a few levels per pixel at most.
    int prev = Pixel(160, 120).r, biggestStep = 0;
    // The walk runs from the centre at pixel 160 to 269, past the light's edge at 260, so a jump
    // at the rim would be caught too. One level of rise is allowed for rounding.
    for (int px = 161; px < 270; ++px) {
        int v = Pixel(px, 120).r;
        EXPECT_LE(v, prev + 1) << "at pixel " << px;
        biggestStep = std::max(biggestStep, prev - v);
        prev = v;
    }
    // A fall from 255 to 0 over 100 pixels averages about 2.6 levels a pixel; 8 leaves room for a
    // curve but not for a visible ring.
    EXPECT_LE(biggestStep, 8);
}

TEST_F(GlRendererTest, InnerRadiusIsFullStrengthAndLightsAddUp) {
    GlobalLight(Color::Black(), 0.0f);
    Square({0, 0, 0}, 3.2f, Color::White());
    PointLight({-0.8f, 0}, 0.6f, 0.3f, Color(1, 0, 0));
    PointLight({0.8f, 0}, 0.6f, 0.0f, Color(0, 0, 1));
    PointLight({0.8f, 0}, 0.6f, 0.0f, Color(0, 1, 0));
    Frame();
    // This point is 0.25 from the light's centre, within its inner radius of 0.3, so there is no
    // falloff yet.
    EXPECT_TRUE(Near(At(-0.8f + 0.25f, 0), {255, 0, 0}));
    // Blue and green lights share this spot, and each must arrive in full. The red light ends at x
    // = -0.2, so no red may show.
    glm::ivec4 mixed = At(0.8f, 0);
    EXPECT_GT(mixed.g, 245);
    EXPECT_GT(mixed.b, 245);
    EXPECT_LE(mixed.r, 1);
}

TEST_F(GlRendererTest, ManyPointLightsOnScreenAllShine) {
    GlobalLight(Color::Black(), 0.0f);
    Square({0, 0, 0}, 3.2f, Color::White());
    // A grid of 6 by 4 lights, 0.54 and 0.6 apart. With a radius of 0.2 no two overlap, so each
    // spot can be bright only through its own light.
    std::vector<glm::vec2> spots;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col)
            spots.push_back({-1.35f + col * 0.54f, -0.9f + row * 0.6f});
    for (glm::vec2 p : spots) PointLight(p, 0.2f);
    Frame();
    EXPECT_EQ(renderer->stats().pointLights, 24);
    for (glm::vec2 p : spots) EXPECT_GT(At(p.x, p.y).r, 240) << p.x << ", " << p.y;
    // The middle of a grid cell is about 0.4 from its four nearest lights, twice their radius.
    EXPECT_LE(At(-1.35f + 0.27f, -0.9f + 0.3f).r, 1);  // between the lights
}

TEST_F(GlRendererTest, DisabledAndDestroyedLightsGiveNoLight) {
    GlobalLight(Color::Black(), 0.0f);
    Square({0, 0, 0}, 3.2f, Color::White());
    Light2D* a = PointLight({-0.8f, 0}, 0.5f);
    Light2D* b = PointLight({0.8f, 0}, 0.5f);
    // One light is switched off as a component and the other goes with its object; both must drop
    // out of the lighting.
    a->SetEnabled(false);
    GameObject::Destroy(b->gameObject());
    // Frame(2) steps once before the frame that is read, so the pixels are those of the second
    // frame after the change.
    Frame(2);
    EXPECT_LE(At(-0.8f, 0).r, 1);
    EXPECT_LE(At(0.8f, 0).r, 1);
}

// The sort keys of two overlapping sprites, a and b, and whether b should cover a. Since b is
// created second, cases with equal keys also test the order of creation.
struct SortCase {
    const char* name;
    int orderA, orderB;
    float zA, zB;
    const char* layerA;
    const char* layerB;
    bool bOnTop;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.name;
}

class SortingTest : public GlRendererTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingTest, DecidesWhichSpriteIsOnTop) {
    const SortCase& c = GetParam();
    // Both sprites have the same size and centre and are opaque, so the middle pixel shows only
    // the upper one: red for a, blue for b.
    auto* a = Square({0, 0, c.zA}, 1.0f, Color(1, 0, 0), c.orderA);
    auto* b = Square({0, 0, c.zB}, 1.0f, Color(0, 0, 1), c.orderB);
    a->sortingLayerName = c.layerA;
    b->sortingLayerName = c.layerB;
    Frame();
    if (c.bOnTop)
        EXPECT_TRUE(Near(At(0, 0), {0, 0, 255}));
    else
        EXPECT_TRUE(Near(At(0, 0), {255, 0, 0}));
}

// Together the cases rank the keys: layer first, then order, then depth, then creation. Order 5 in
// Default loses to order 0 in Foreground, and order 0 in Background loses to -5 in Default. Of two
// depths the smaller z is nearer. The names become part of the test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortingTest,
    ::testing::Values(SortCase{"HigherOrderOnTop", 1, 2, 0, 0, "Default", "Default", true},
                      SortCase{"LowerOrderBelow", 2, 1, 0, 0, "Default", "Default", false},
                      SortCase{"NearerDepthOnTop", 0, 0, 0.0f, -1.0f, "Default", "Default", true},
                      SortCase{"FurtherDepthBelow", 0, 0, -1.0f, 0.0f, "Default", "Default", false},
                      SortCase{"SameKeysLaterWins", 0, 0, 0, 0, "Default", "Default", true},
                      SortCase{"LayerBeatsOrder", 5, 0, 0, 0, "Default", "Foreground", true},
                      SortCase{"BackgroundLayerUnder", 0, -5, 0, 0, "Background", "Default", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlRendererTest, AlphaBlendsOverWhatIsBelow) {
    Square({0, 0, 0}, 2.0f, Color::White(), 0);
    // Half red over white keeps red at 255 and halves the other two channels to 128. A quarter of
    // blue over white leaves 0.75 * 255 = 191 in red and green.
    Square({-0.5f, 0, 0}, 0.5f, Color(1, 0, 0, 0.5f), 1);
    Square({0.7f, 0, 0}, 0.3f, Color(0, 0, 1, 0.25f), 1);
    Square({1.4f, 0, 0}, 0.2f, Color(0, 1, 0, 0.5f), 1);  // over the black background
    Frame();
    EXPECT_TRUE(Near(At(-0.5f, 0), {255, 128, 128}, 2));
    EXPECT_TRUE(Near(At(0.7f, 0), {191, 191, 255}, 2));
    EXPECT_TRUE(Near(At(1.4f, 0), {0, 128, 0}, 2));
}

TEST_F(GlRendererTest, MaterialTextureOffsetScrollsARepeatingTexture) {
    GameObject* o = GameObject::Create("Stripes");
    o->SetLocalScale({2.5f, 2.5f, 1});  // 0.64 units -> 1.6 units wide
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = SpriteAtlas::Get("Test", "Stripes");
    r->material().lit = false;
    Frame();
    // The sprite spans -0.8 to 0.8, so these points lie in the middle of its left and right
    // halves, a quarter and three quarters across the texture.
    const float leftQuarter = -0.4f, rightQuarter = 0.4f;
    EXPECT_TRUE(Near(At(leftQuarter, 0), {255, 0, 0}));
    EXPECT_TRUE(Near(At(rightQuarter, 0), {0, 0, 255}));
    // Half a texture of offset swaps the halves: the left point now samples 0.75, which is blue,
    // and the right one 1.25, which wraps round to 0.25, red.
    r->material().mainTextureOffset = {0.5f, 0};
    Frame();
    EXPECT_TRUE(Near(At(leftQuarter, 0), {0, 0, 255}));
    EXPECT_TRUE(Near(At(rightQuarter, 0), {255, 0, 0}));
    r->material().mainTextureOffset = {0, 0};
    r->material().mainTextureScale = {2, 1};  // two repeats: red, blue, red, blue
    Frame();
    // Each repeat is 0.8 wide and each band 0.4, so the first three bands are centred on -0.6,
    // -0.2 and 0.2.
    EXPECT_TRUE(Near(At(-0.6f, 0), {255, 0, 0}));
    EXPECT_TRUE(Near(At(-0.2f, 0), {0, 0, 255}));
    EXPECT_TRUE(Near(At(0.2f, 0), {255, 0, 0}));
}

TEST_F(GlRendererTest, APictureOfItsOwnLetsItsPixelsGoOnceDrawnAndIsReadAgainForANewRenderer) {
    GameObject* o = GameObject::Create("Stripes");
    o->SetLocalScale({2.5f, 2.5f, 1});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = SpriteAtlas::Get("Test", "Stripes");
    r->material().lit = false;
    const std::shared_ptr<Texture> texture = r->sprite->texture;
    // The pixels must be there beforehand, or finding them gone after the frame would prove
    // nothing.
    ASSERT_TRUE(texture->hasPixels());
    Frame();
    EXPECT_FALSE(texture->hasPixels()) << "only the renderer keeps them once drawn";
    EXPECT_TRUE(Near(At(-0.4f, 0), {255, 0, 0}));
    // A renderer that has never had them reads the picture again.
    auto fresh = std::make_unique<GlRenderer>(false);
    ASSERT_TRUE(fresh->ok());
    // The fixture's pointer is set before the move empties fresh, and must follow the change of
    // renderer, since the tests read their statistics through it.
    renderer = fresh.get();
    engine->SetRenderer(std::move(fresh));
    Frame();
    EXPECT_TRUE(Near(At(-0.4f, 0), {255, 0, 0}));
    EXPECT_TRUE(Near(At(0.4f, 0), {0, 0, 255}));
    // The second upload ends as the first did: the pixels read again for the new renderer are let
    // go too.
    EXPECT_FALSE(texture->hasPixels());
    // Packed pages keep their pixels once drawn: later sprites are copied into them.
    SpriteRenderer* square = Square({0, 0, 0}, 0.2f, Color::White(), 1);
    Frame();
    EXPECT_TRUE(square->sprite->texture->hasPixels());
}

TEST_F(GlRendererTest, MissingSpriteDrawsTheCheckerPlaceholder) {
    GameObject* o = GameObject::Create("Missing");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = SpriteAtlas::Get("Test", "DoesNotExist");
    Frame();
    // One world unit, four checks across: magenta at the top-left check, black next to it.
    EXPECT_TRUE(Near(At(-0.375f, 0.375f), {255, 0, 255}));
    EXPECT_TRUE(Near(At(-0.125f, 0.375f), {0, 0, 0}));
    EXPECT_TRUE(Near(At(-0.125f, 0.125f), {255, 0, 255}));
    EXPECT_TRUE(Near(At(0.375f, -0.375f), {255, 0, 255}));
    EXPECT_TRUE(Near(At(0.7f, 0), {0, 0, 0}));  // nothing outside the unit square
    // One warning for the missing sprite, naming its atlas and sprite.
    EXPECT_EQ(log.Count("sprite missing: Test/DoesNotExist"), 1);
}

TEST_F(GlRendererTest, FlipMirrorsTheSpriteAroundItsPivot) {
    GameObject* o = GameObject::Create("Corner");
    o->SetLocalScale({1.2f, 1.2f, 1});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = SpriteAtlas::Get("Test", "Corner");  // pivot bottom left; red quarter top left
    r->material().lit = false;
    Frame();
    // With its pivot at the bottom left, the unflipped sprite lies wholly right of and above the
    // origin, which is why the probe at x = -0.3 finds nothing.
    EXPECT_TRUE(Near(At(0.15f, 0.45f), {192, 48, 48}));
    EXPECT_TRUE(Near(At(0.9f, 0.15f), {48, 96, 192}));
    EXPECT_TRUE(Near(At(-0.3f, 0.3f), {0, 0, 0}));
    r->flipX = true;
    Frame();
    // The red quarter moves from x = 0.15 to -0.15, mirrored about the pivot and not about the
    // sprite's middle, and the place it covered before is left empty.
    EXPECT_TRUE(Near(At(-0.15f, 0.45f), {192, 48, 48}));
    EXPECT_TRUE(Near(At(0.3f, 0.3f), {0, 0, 0}));
}

TEST_F(GlRendererTest, SpritesSharingTextureAndMaterialAreOneDrawCall) {
    auto shared = std::make_shared<Material>("Sprite-Lit");
    for (int i = 0; i < 40; ++i) {
        // Orders 0, 1 and 2 alternate, as do squares and discs, so neither a differing order nor a
        // differing sprite may split the batch while texture and material are the same.
        auto* r = Square({-1.4f + 0.07f * i, (i % 2) * 0.5f, 0}, 0.1f, Color::White(), i % 3);
        r->SetSharedMaterial(shared);
        if (i % 2) r->sprite = SpriteAtlas::Get("Test", "Disc");  // same atlas page
    }
    Frame();
    EXPECT_EQ(renderer->stats().items, 40);
    EXPECT_EQ(renderer->drawCalls(), 1);
    // Own material copies cannot share a call.
    auto* own = Square({0, -0.8f, 0}, 0.1f, Color::White(), 1);
    // Writing through material() gives this sprite a material of its own. Its order of 1 lies
    // between the shared sprites' orders 0 and 2, so it cuts their run in two: two calls for them
    // and one for itself.
    own->material().SetFloat("_Anything", 1.0f);
    Frame();
    EXPECT_EQ(renderer->drawCalls(), 3);  // the order-0 run, the copy, then orders 1 and 2
}

// Submits one screen-space quad in pixels, as the UI does.
class ScreenQuad : public Drawable {
public:
    // Opposite corners in pixels, counted from the bottom left of the screen.
    glm::vec2 lo{0}, hi{0};
    Color color = Color::White();
    // Left, bottom, width and height in pixels; the zero default leaves the quad uncut.
    glm::vec4 clip{0.0f};
    // The camera is not used because the corners are already pixels. Corners and texture
    // coordinates are listed in the same order round the quad, starting at lo, and must stay
    // paired.
    void Submit(DrawList& list, const Camera&) override {
        glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        DrawItem item;
        item.screenSpace = true;
        // The layer alone puts the quad over the world, whatever sorting order the world's sprites
        // have.
        item.sortingLayer = SortingLayers::IndexOf("UI");
        item.clip = clip;
        list.AddQuad(item, corners, uvs, color.vec());
    }
};

TEST_F(GlRendererTest, ScreenSpaceItemsUsePixelsAndDrawOverTheWorldUnlit) {
    GlobalLight(Color::Black(), 0.0f);  // the world is dark; the UI is not lit
    // An order of 1000 shows that no sorting order lifts a world sprite above the UI layer. It is
    // unlit so that it stays white in the dark and can be seen beside the quads.
    Square({0, 0, 0}, 1.0f, Color::White(), 1000)->material().lit = false;
    auto* ui = GameObject::Create("UI")->AddComponent<ScreenQuad>();
    ui->lo = {150, 110};
    ui->hi = {200, 160};
    ui->color = Color(0, 1, 0);
    auto* later = GameObject::Create("UI2")->AddComponent<ScreenQuad>();
    later->lo = {190, 150};
    later->hi = {210, 170};
    later->color = Color(1, 0, 1);
    Frame();
    EXPECT_TRUE(Near(Pixel(155, 115), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(195, 155), {255, 0, 255}));  // submitted later, on top
    // Just left of the first quad, but inside the world square, which covers pixels 110 to 210
    // across and 70 to 170 up.
    EXPECT_TRUE(Near(Pixel(145, 115), {255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(5, 5), {0, 0, 0}));
}

TEST_F(GlRendererTest, ClipRectangleCutsScreenItems) {
    auto* ui = GameObject::Create("UI")->AddComponent<ScreenQuad>();
    ui->lo = {0, 0};
    ui->hi = {320, 240};
    // The quad fills the screen, but only x 100 to 140 and y 50 to 80 may show. The probes at x =
    // 95 and y = 85 lie 5 pixels outside.
    ui->clip = {100, 50, 40, 30};
    Frame();
    EXPECT_TRUE(Near(Pixel(120, 60), {255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(95, 60), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(120, 85), {0, 0, 0}));
}

TEST_F(GlRendererTest, WrittenTextureIsUploadedWhenItsVersionChanges) {
    auto tex = Texture::Create(256, 256);
    tex->Fill(Color(1, 0, 0));
    tex->Apply();
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, 256, 256};
    // 256 pixels at 256 per unit make the sprite one world unit in size, so y = 0.25 and -0.25 are
    // the middles of its halves.
    sprite->pixelsPerUnit = 256;
    auto* r = GameObject::Create("Written")->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->material().lit = false;
    Frame();
    EXPECT_TRUE(Near(At(0, 0), {255, 0, 0}));
    // Kept now because the count is for a single frame: the next frame brings it back to 0.
    int uploads = renderer->stats().textureUploads;
    Frame();
    EXPECT_EQ(renderer->stats().textureUploads, 0);  // unchanged: not sent again
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) tex->SetPixel(x, y, Color(0, 1, 0));  // top half
    // However many pixels were written, one Apply leads to one upload in the next frame.
    tex->Apply();
    Frame();
    EXPECT_EQ(renderer->stats().textureUploads, 1);
    EXPECT_GE(uploads, 1);
    EXPECT_TRUE(Near(At(0, 0.25f), {0, 255, 0}));
    EXPECT_TRUE(Near(At(0, -0.25f), {255, 0, 0}));
}

TEST_F(GlRendererTest, MaterialPropertiesReachTheShaderAsUniforms) {
    auto wave = Texture::Create(4, 4);
    wave->Fill(Color(0, 0, 0.6f));
    auto* r = Square({0, 0, 0}, 1.0f, Color::White());
    Material& m = r->material();
    // Each channel checks a different kind of property: red is the float, 0.4 * 255 = 102; green
    // comes from the vector, 0.8 giving 204; blue comes from the texture, 0.6 giving 153.
    m.SetShader("Test-Properties");
    m.SetFloat("_EffectAmount", 0.4f);
    m.SetVector("_Tint", {0.0f, 0.8f, 0.0f, 1.0f});
    m.SetTexture("_WaveTex", wave);
    Frame();
    EXPECT_TRUE(Near(At(0, 0), {102, 204, 153}, 2));
}

TEST_F(GlRendererTest, ShaderThatFailsOrIsMissingLogsOnceAndDrawsWithTheDefault) {
    auto* broken = Square({-0.8f, 0, 0}, 0.5f, Color(0, 1, 0));
    broken->material().SetShader("Test-Broken");
    auto* missing = Square({0.8f, 0, 0}, 0.5f, Color(0, 0, 1));
    missing->material().SetShader("No-Such-Shader");
    // Three frames draw both sprites again and again, so a message logged per draw would be
    // counted more than once below.
    Frame(3);
    EXPECT_TRUE(Near(At(-0.8f, 0), {0, 255, 0}));
    EXPECT_TRUE(Near(At(0.8f, 0), {0, 0, 255}));
    EXPECT_EQ(log.Count("shader Test-Broken: fragment shader does not compile"), 1);
    EXPECT_EQ(log.Count("shader not found: No-Such-Shader"), 1);
}

TEST_F(GlRendererTest, LineRendererDrawsItsWidthInWorldOrLocalSpace) {
    GameObject* o = GameObject::Create("Line");
    // In world space this height must not count: the line is expected at y = 0 although its object
    // is at 0.5.
    o->SetLocalPosition({0, 0.5f, 0});
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {0, 0, 0}, {1, -0.5f, 0}});
    // A width of 0.2 reaches 0.1 to each side of the points, so 0.08 is inside and 0.15 outside.
    line->SetWidth(0.2f);
    line->SetColor(Color(1, 1, 0));
    Frame();
    EXPECT_TRUE(Near(At(-0.5f, 0), {255, 255, 0}));
    EXPECT_TRUE(Near(At(-0.5f, 0.08f), {255, 255, 0}));
    EXPECT_TRUE(Near(At(-0.5f, 0.15f), {0, 0, 0}));
    EXPECT_TRUE(Near(At(0.5f, -0.25f), {255, 255, 0}));
    line->useWorldSpace = false;  // now offset by the object's position
    Frame();
    EXPECT_TRUE(Near(At(-0.5f, 0), {0, 0, 0}));
    EXPECT_TRUE(Near(At(-0.5f, 0.5f), {255, 255, 0}));
}

TEST_F(GlRendererTest, ResizingKeepsThePictureCentred) {
    Square({0, 0, 0}, 0.4f, Color::White());
    engine->SetScreenSize(200, 100);
    Frame();
    EXPECT_EQ(frameW, 200);
    EXPECT_EQ(frameH, 100);
    // The view is 2.4 units tall: 100 / 2.4 pixels per unit, centred.
    EXPECT_TRUE(Near(Pixel(100, 50), {255, 255, 255}));
    // The square's half side is 0.2 * 41.7, about 8.3 pixels, so 7 above the centre is inside and
    // 10 is outside.
    EXPECT_TRUE(Near(Pixel(100, 50 + 10), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(100, 50 + 7), {255, 255, 255}));
}

TEST_F(GlRendererTest, ScreenshotIsAnOpaquePngOfTheLastFrame) {
    // A background with alpha 0 and a translucent square would leave holes in the file if the
    // frame's own alpha were saved.
    camera->backgroundColor = Color(0.1f, 0.2f, 0.3f, 0.0f);
    Square({0, 0, 0}, 1.0f, Color(1, 1, 1, 0.3f));
    Frame();
    std::string path =
        (std::filesystem::temp_directory_path() / "lantern-render-shot.png").string();
    // A picture left by an earlier run could otherwise be loaded in place of the new one.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    auto png = Texture::LoadFile(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), kWidth);
    EXPECT_EQ(png->height(), kHeight);
    int notOpaque = 0;
    for (int y = 0; y < png->height(); ++y)
        for (int x = 0; x < png->width(); ++x)
            if (png->GetPixel(x, y).a != 1.0f) ++notOpaque;
    EXPECT_EQ(notOpaque, 0);
    // Row 0 of the file is the top of the picture: the middle is the square over the background.
    EXPECT_NEAR(png->GetPixel(160, 120).r * 255, 0.3f * 255 + 0.7f * 0.1f * 255, 2);
    // Row 5 is 115 pixels above the middle and the square ends at 50, so this is pure background.
    // Reading both rows also shows that the picture has its expected size and layout.
    EXPECT_NEAR(png->GetPixel(160, 5).b * 255, 0.3f * 255, 2);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace lantern

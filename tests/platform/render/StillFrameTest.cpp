// A resting renderer draws a frame only when it would differ from the last one it drew: each
// change that reaches the picture makes one new frame, and a shader that reads the time keeps
// drawing.
#include <functional>

#include "GlFixture.h"
#include "platform/render/Material.h"

namespace lantern {
namespace {

using test::Near;

// Counts drawn frames through Drew(), which steps the engine by a sixtieth of a second and asks
// the renderer whether that step drew. SetUp turns the skipping of still frames on and leaves one
// grey square under a white global light. A test first has to see a drawn frame and then a skipped
// one, since only from that resting state does a further drawn frame prove that its own change was
// noticed. The table of changes runs through the parameterised subclass, and the plain tests cover
// in-place texture writes, time-reading shaders, forced frames and skipping switched off.
class StillFrameTest : public test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it is checked here
        // before the renderer is touched.
        if (IsSkipped()) return;
        renderer->SetSkipStillFrames(true);
        square = Square({0, 0, 0}, 1.0f, Color(0.8f, 0.8f, 0.8f));
        light = GlobalLight(Color::White());
    }
    bool Drew() {
        engine->Step(1.0f / 60.0f);
        return renderer->drewLastFrame();
    }
    SpriteRenderer* square = nullptr;
    Light2D* light = nullptr;
};

TEST_F(StillFrameTest, AStillPictureIsDrawnOnceAndStaysOnScreen) {
    EXPECT_TRUE(Drew());
    EXPECT_FALSE(Drew());
    EXPECT_FALSE(Drew());
    frame = renderer->ReadFrame(frameW, frameH);
    // White light leaves the square's colour as it is: 0.8 * 255 = 204. The frame is read after
    // two skipped steps, so the earlier picture must still be there.
    EXPECT_TRUE(Near(At(0, 0), {204, 204, 204}));
}

struct Change {
    const char* name;
    std::function<void(SpriteRenderer&, Light2D&, Camera&)> apply;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class StillFrameChangeTest : public StillFrameTest, public ::testing::WithParamInterface<Change> {};

TEST_P(StillFrameChangeTest, DrawsOneNewFrameForEachChange) {
    ASSERT_TRUE(Drew());
    ASSERT_FALSE(Drew());
    GetParam().apply(*square, *light, *camera);
    EXPECT_TRUE(Drew());
    // The second step must rest again: the changed scene is now the one that later frames are
    // compared with.
    EXPECT_FALSE(Drew());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StillFrameChangeTest,
    ::testing::Values(
        Change{"Moved",
               [](SpriteRenderer& s, Light2D&, Camera&) {
                   s.gameObject()->SetLocalPosition({0.01f, 0, 0});
               }},
        Change{"Recoloured", [](SpriteRenderer& s, Light2D&, Camera&) { s.color.a = 0.5f; }},
        Change{"Hidden",
               [](SpriteRenderer& s, Light2D&, Camera&) { s.gameObject()->SetActive(false); }},
        Change{"LightDimmed", [](SpriteRenderer&, Light2D& l, Camera&) { l.intensity = 0.9f; }},
        Change{"CameraPanned",
               [](SpriteRenderer&, Light2D&, Camera& c) {
                   c.gameObject()->SetLocalPosition({0.1f, 0, -10});
               }},
        Change{"BackgroundChanged",
               [](SpriteRenderer&, Light2D&, Camera& c) { c.backgroundColor = Color(0, 0, 1); }},
        Change{"MaterialPropertySet",
               [](SpriteRenderer& s, Light2D&, Camera&) {
                   s.material().SetFloat("_EffectAmount", 0.3f);
               }},
        Change{"TextureRewritten",
               [](SpriteRenderer& s, Light2D&, Camera&) {
                   auto tex = Texture::Create(2, 2);
                   tex->Fill(Color(1, 0, 0));
                   // Works on a copy, so the sprite the square had is not altered. Two pixels at
                   // two pixels per unit make it one unit wide.
                   auto sprite = std::make_shared<Sprite>(*s.sprite);
                   sprite->texture = tex;
                   sprite->rect = {0, 0, 2, 2};
                   sprite->pixelsPerUnit = 2;
                   s.sprite = sprite;
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StillFrameTest, ATextureWrittenInPlaceIsDrawnAgain) {
    auto tex = Texture::Create(2, 2);
    tex->Fill(Color(1, 0, 0));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, 2, 2};
    sprite->pixelsPerUnit = 2;
    square->sprite = sprite;
    // With a white tint the pixel read back is the texture's own colour; the 0.8 grey from SetUp
    // would turn 255 into 204.
    square->color = Color::White();
    ASSERT_TRUE(Drew());
    ASSERT_FALSE(Drew());
    // Sprite, texture object and size all stay the same, so only the new pixels can give the
    // change away.
    tex->Fill(Color(0, 1, 0));
    tex->Apply();
    EXPECT_TRUE(Drew());
    frame = renderer->ReadFrame(frameW, frameH);
    EXPECT_TRUE(Near(At(0, 0), {0, 255, 0}));
}

TEST_F(StillFrameTest, AShaderThatReadsTheTimeDrawsEveryFrame) {
    square->material().SetShader("Sprite-OldFilm");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Drew()) << "frame " << i;
}

TEST_F(StillFrameTest, AnInvalidatedFrameIsDrawnThoughNothingChanged) {
    ASSERT_TRUE(Drew());
    ASSERT_FALSE(Drew());
    renderer->Invalidate();
    EXPECT_TRUE(Drew());
    // Invalidate is good for one frame, not for a lasting return to drawing.
    EXPECT_FALSE(Drew());
}

TEST_F(StillFrameTest, WithoutRestingEveryFrameIsDrawn) {
    renderer->SetSkipStillFrames(false);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Drew()) << "frame " << i;
}

}  // namespace
}  // namespace lantern

// The clipping rectangle of a subtree of sprites, as the GL renderer draws it: a sprite half past
// the rectangle's edge is cut there, one wholly outside is not drawn, one beyond the subtree is
// left alone, and the rectangle follows its object.
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "platform/render/ClipRect.h"

namespace lantern {
namespace {

class ClipRectTest : public test::GlFixture {
protected:
    // A board 1 unit wide and high at the origin, clipping what lies on it.
    ClipRect* Board() {
        GameObject* board = GameObject::Create("Board");
        ClipRect* clip = board->AddComponent<ClipRect>();
        clip->size = {1.0f, 1.0f};
        return clip;
    }
    static bool Red(glm::ivec4 p) { return p.r > 200 && p.g < 40 && p.b < 40; }
    static bool Black(glm::ivec4 p) { return p.r < 10 && p.g < 10 && p.b < 10; }
};

TEST_F(ClipRectTest, SpritesUnderTheBoardShowOnlyInsideIt) {
    ClipRect* clip = Board();
    SpriteRenderer* half = Square({0.5f, 0.0f, 0.0f}, 0.6f, Color(1, 0, 0, 1));  // 0.2 .. 0.8
    half->gameObject()->SetParent(clip->gameObject(), false);
    SpriteRenderer* outside = Square({-1.0f, 0.0f, 0.0f}, 0.4f, Color(1, 0, 0, 1));
    outside->gameObject()->SetParent(clip->gameObject(), false);
    Square({0.0f, -0.9f, 0.0f}, 0.2f, Color(1, 0, 0, 1));
    Frame();
    EXPECT_TRUE(Red(At(0.3f, 0.0f))) << "inside the board";
    EXPECT_TRUE(Red(At(0.45f, 0.0f)));
    EXPECT_TRUE(Black(At(0.55f, 0.0f))) << "past its edge, cut";
    EXPECT_TRUE(Black(At(0.75f, 0.0f)));
    EXPECT_TRUE(Black(At(-1.0f, 0.0f))) << "wholly outside: not drawn";
    EXPECT_TRUE(Red(At(0.0f, -0.9f))) << "a sprite not under the board is not clipped";

    // The board moves and its rectangle with it.
    clip->gameObject()->SetLocalPosition({0.3f, 0.0f, 0.0f});
    Frame();
    EXPECT_TRUE(Red(At(0.75f, 0.0f)));
    EXPECT_TRUE(Black(At(0.85f, 0.0f))) << "the child moved along: 0.5 .. 1.1, cut at 0.8";

    clip->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Red(At(0.95f, 0.0f))) << "a disabled clip clips nothing";
}

}  // namespace
}  // namespace lantern

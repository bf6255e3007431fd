// Point queries, the collider registry, and which collider's object the pointer raycaster picks.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/PointerEvents.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Places 2 × 2 boxes in the world and checks which of them a point finds, either directly through
// Physics2D or through the pointer raycaster. The raycaster takes screen points, so SetUp fixes
// the screen size and creates the main camera that Hit converts with. Creation order matters in
// these tests, because the later box wins when nothing else separates two.
class QueryTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->SetScreenSize(1280, 720);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 5.4f;
    }
    // A 2 × 2 box at `at`, optionally drawn with a sprite renderer of the given layer and order.
    GameObject* Piece(const char* name, glm::vec3 at, const char* layer = nullptr, int order = 0) {
        auto* o = GameObject::Create(name);
        o->SetPosition(at);
        // Without a layer the piece has a collider but no renderer, and `order` is ignored.
        if (layer) {
            auto* r = o->AddComponent<SpriteRenderer>();
            r->sortingLayerName = layer;
            r->sortingOrder = order;
        }
        o->AddComponent<BoxCollider2D>()->size = {2, 2};
        return o;
    }
    GameObject* Hit(glm::vec2 world) {
        return engine->pointer().Raycast(Camera::main()->WorldToScreenPoint({world, 0}));
    }
};

TEST_F(QueryTest, OverlapPointSeesEnabledCollidersOnly) {
    auto* a = Piece("a", {0, 0, 0});
    auto* b = Piece("b", {1, 0, 0});
    // a spans x -1 to 1 and b spans 0 to 2, so 0.5 lies in both and -0.5 only in a.
    auto all = Physics2D::OverlapPointAll({0.5f, 0});
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPointAll({-0.5f, 0}).size(), 1u);
    EXPECT_TRUE(Physics2D::OverlapPointAll({5, 5}).empty());
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0})->gameObject(), b) << "later-created on top";

    // Disabling the component and deactivating its object both take a collider out of the
    // registry, and undoing either puts it back.
    b->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0}).size(), 1u);
    a->SetActive(false);
    EXPECT_TRUE(Physics2D::OverlapPointAll({0.5f, 0}).empty());
    EXPECT_TRUE(engine->physics().colliders().empty());
    a->SetActive(true);
    b->GetComponent<BoxCollider2D>()->SetEnabled(true);
    EXPECT_EQ(engine->physics().colliders().size(), 2u);
    GameObject::Destroy(a);
    // Destroy is carried out during a frame, so one must run before the registry is counted.
    Frame();
    ASSERT_EQ(engine->physics().colliders().size(), 1u);
    EXPECT_EQ(engine->physics().colliders()[0]->gameObject(), b);
}

TEST_F(QueryTest, RaycasterPicksTheTopmostByLayerOrderDepthAndAge) {
    // low spans x -1 to 1 and high -0.5 to 1.5, so 0.2 is contested while -0.8 belongs to low
    // alone.
    auto* low = Piece("low", {0, 0, 0}, "Default", 5);
    auto* high = Piece("high", {0.5f, 0, 0}, "Default", 1);
    EXPECT_EQ(Hit({0.2f, 0}), low) << "higher sorting order wins over creation";
    high->GetComponent<SpriteRenderer>()->sortingLayerName = "Foreground";
    EXPECT_EQ(Hit({0.2f, 0}), high) << "a higher sorting layer wins over the order";
    EXPECT_EQ(Hit({-0.8f, 0}), low) << "only low covers this point";

    // These two have no renderer and differ only in z. near is created first, so creation order
    // alone would have picked far.
    auto* near = Piece("near", {10, 0, -1});
    auto* far = Piece("far", {10, 0, 1});
    EXPECT_EQ(Hit({10, 0}), near) << "smaller z is nearer";
    auto* older = Piece("older", {-10, 0, 0});
    auto* newer = Piece("newer", {-10, 0, 0});
    EXPECT_EQ(Hit({-10, 0}), newer) << "the later-created on equal terms";
    newer->SetActive(false);
    EXPECT_EQ(Hit({-10, 0}), older) << "inactive objects never hit";
    (void)far;
    EXPECT_EQ(Hit({30, 30}), nullptr);
}

TEST_F(QueryTest, UnsortedPiecesCountAsDefaultLayerOrderZero) {
    auto* plain = Piece("plain", {0, 0, 0});
    // Order 100 and a later creation both favour this piece, yet it loses, because the layer is
    // compared before either of them.
    auto* behind = Piece("behind", {0, 0, 0}, "Background", 100);
    EXPECT_EQ(Hit({0, 0}), plain);
    auto* above = Piece("above", {0, 0, 0}, "Default", 1);
    EXPECT_EQ(Hit({0, 0}), above);
    (void)behind;
}

TEST_F(QueryTest, RaycasterFollowsTheCamera) {
    auto* target = Piece("t", {20, 0, 0});
    // This is the middle of the 1280 × 720 screen, which looks at the camera's own position. The
    // target spans x 19 to 21, so it is hit only once the camera has moved to 20.
    glm::vec2 centre(640, 360);
    EXPECT_EQ(engine->pointer().Raycast(centre), nullptr);
    Camera::main()->gameObject()->SetPosition({20, 0, 0});
    EXPECT_EQ(engine->pointer().Raycast(centre), target);
    EXPECT_EQ(Physics2D::RaycastScreen(centre), target);
}

TEST_F(QueryTest, NoCameraNoHits) {
    Piece("t", {0, 0, 0});
    // DestroyNow acts at once, with no frame in between. The test then calls Raycast directly, as
    // Hit would dereference the missing camera.
    engine->DestroyNow(Camera::main()->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(engine->pointer().Raycast({640, 360}), nullptr);
}

}  // namespace
}  // namespace lantern::test

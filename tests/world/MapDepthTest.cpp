// A map's far and near layers: built with the map when its atlas holds them, the far one hung
// from the background's top edge behind the world and the near one standing on its bottom edge in
// front of it, passing slower and faster than it as
// the camera follows the player, and gone on a map without them.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/ParallaxLayer.h"
#include "platform/render/SpriteRenderer.h"
#include "world/MapDepth.h"
#include "world/WorldFixture.h"

namespace lantern::test {
namespace {

class MapDepthTest : public WorldFixture {
protected:
    GameObject* Layer(const std::string& name) {
        for (const auto& child : map->gameObject()->children())
            if (child->name() == name && !child->IsDestroyPending()) return child.get();
        return nullptr;
    }
};

// The village street is drawn with both layers.
constexpr int kStreet = 20;

TEST_F(MapDepthTest, FarHangsBehindAndNearStandsBeforeTheWorldAtTheBackgroundsEdges) {
    BuildWorld(false);
    AddMap(1).mapImageIndex = kStreet;
    Enter(1, {0.0f, -1.0f});
    const SpriteRenderer& background = *map->backgroundMap;
    const float top = background.boundsCenter().y + background.boundsSize().y / 2.0f;
    const float bottom = background.boundsCenter().y - background.boundsSize().y / 2.0f;
    struct Want {
        std::string name;
        float factor;
        int order;
        bool hung;
    };
    for (const Want& want :
         {Want{MapDepth::FarName(kStreet), MapDepth::kFarFactor, -1100, true},
          Want{MapDepth::NearName(kStreet), MapDepth::kNearFactor, 250, false}}) {
        GameObject* layer = Layer(want.name);
        ASSERT_NE(layer, nullptr) << want.name;
        auto* sprite = layer->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sortingOrder, want.order) << want.name;
        const float half = sprite->boundsSize().y / 2.0f;
        if (want.hung)
            EXPECT_NEAR(sprite->boundsCenter().y + half, top, 1e-3f) << want.name;
        else
            EXPECT_NEAR(sprite->boundsCenter().y - half, bottom, 1e-3f) << want.name;
        EXPECT_LT(sprite->boundsSize().y, background.boundsSize().y)
            << want.name << " is only as tall as it is seen";
        auto* parallax = layer->GetComponent<ParallaxLayer>();
        ASSERT_NE(parallax, nullptr);
        EXPECT_FLOAT_EQ(parallax->factor, want.factor);
    }
    EXPECT_LT(background.sortingOrder, 200) << "the player is drawn between the layers";
    EXPECT_GT(background.sortingOrder, -1100);
}

TEST_F(MapDepthTest, FarPassesSlowerAndNearFasterThanTheWorldAsTheCameraFollows) {
    BuildWorld(false);
    AddMap(1).mapImageIndex = kStreet;
    Enter(1, {0.0f, -1.0f});
    GameObject* far = Layer(MapDepth::FarName(kStreet));
    GameObject* near = Layer(MapDepth::NearName(kStreet));
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near, nullptr);
    GameObject* eye = Camera::main()->gameObject();
    const float camera0 = eye->position().x, far0 = far->position().x, near0 = near->position().x;
    PlacePlayer(12.0f);
    Frame();
    const float moved = eye->position().x - camera0;
    ASSERT_GT(moved, 5.0f) << "the camera follows the player";
    // Seen from the camera, the world slides back by `moved`; a layer by its factor of it.
    EXPECT_NEAR(far->position().x - far0, moved * (1.0f - MapDepth::kFarFactor), 1e-3f);
    EXPECT_NEAR(near->position().x - near0, moved * (1.0f - MapDepth::kNearFactor), 1e-3f);
}

TEST_F(MapDepthTest, AMapWithoutLayersHasNoneAndTheOldOnesGo) {
    BuildWorld(false);
    AddMap(1).mapImageIndex = kStreet;
    AddMap(2);  // background picture 1 has no layers
    Enter(1, {0.0f, -1.0f});
    ASSERT_NE(Layer(MapDepth::FarName(kStreet)), nullptr);
    Enter(2, {0.0f, -1.0f});
    EXPECT_EQ(Layer(MapDepth::FarName(kStreet)), nullptr);
    EXPECT_EQ(Layer(MapDepth::NearName(kStreet)), nullptr);
    EXPECT_EQ(map->gameObject()->GetComponentInChildren<ParallaxLayer>(), nullptr);
}

}  // namespace
}  // namespace lantern::test

// A parallax layer travels with the main camera by the share its factor leaves: a far layer
// passes slower than the world, a near one faster, and one of factor 1 stays where it is.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/Camera.h"
#include "platform/render/ParallaxLayer.h"
#include "support/EngineFixture.h"

namespace lantern {
namespace {

// A layer's settings, the camera's x and the x the layer should end at: originX + (cameraX -
// originX) * (1 - factor).
struct Depth {
    const char* name;
    float factor, originX, cameraX;
    float wantX;
    friend void PrintTo(const Depth& d, std::ostream* os) { *os << d.name; }
};

class ParallaxPlacement : public test::EngineFixture,
                          public ::testing::WithParamInterface<Depth> {};

TEST_P(ParallaxPlacement, FollowsTheCameraByItsShare) {
    const Depth& d = GetParam();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->AddComponent<Camera>();
    eye->SetPosition({d.cameraX, 0.5f, -10.0f});
    GameObject* o = GameObject::Create("Layer");
    // The starting x of 99 is far from every wanted result: the layer is placed outright from its
    // origin, not moved from where it stood.
    o->SetPosition({99.0f, -2.0f, 0.0f});
    auto* layer = o->AddComponent<ParallaxLayer>();
    layer->factor = d.factor;
    layer->originX = d.originX;
    Frame();
    EXPECT_FLOAT_EQ(o->position().x, d.wantX);
    EXPECT_FLOAT_EQ(o->position().y, -2.0f) << "only the sideways motion is shared";
    // The static formula must agree with what the component did in the frame.
    EXPECT_FLOAT_EQ(ParallaxLayer::PlacedX(d.originX, d.factor, d.cameraX), d.wantX);
}

// With origin 2, camera 6 and factor 0.5 the layer covers half of the 4 units between them and
// lands on 4. A factor above 1 leaves a negative share: 8 * (1 - 1.25) = -2, against the camera's
// motion.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParallaxPlacement,
    ::testing::Values(Depth{"camera_at_the_origin", 0.5f, 0.0f, 0.0f, 0.0f},
                      Depth{"far_passes_at_half_speed", 0.5f, 0.0f, 8.0f, 4.0f},
                      Depth{"near_passes_faster", 1.25f, 0.0f, 8.0f, -2.0f},
                      Depth{"world_layer_stays", 1.0f, 3.0f, -7.0f, 3.0f},
                      Depth{"sky_rides_with_the_camera", 0.0f, 0.0f, -7.0f, -7.0f},
                      Depth{"origin_off_centre", 0.5f, 2.0f, 6.0f, 4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class ParallaxLayerTest : public test::EngineFixture {};

TEST_F(ParallaxLayerTest, KeepsUpWithACameraMovedEarlierInTheFrame) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->AddComponent<Camera>();
    GameObject* o = GameObject::Create("Far");
    o->AddComponent<ParallaxLayer>()->factor = 0.5f;
    // The camera jumps both ways, and each time the layer must be in place within the same frame:
    // 1, 3, then -2. A layer one frame late would show the previous value.
    for (float x : {2.0f, 6.0f, -4.0f}) {
        eye->SetPosition({x, 0.0f, -10.0f});
        Frame();
        EXPECT_FLOAT_EQ(o->position().x, x * 0.5f) << "camera at " << x;
    }
}

TEST_F(ParallaxLayerTest, WithoutACameraTheLayerStaysPut) {
    GameObject* o = GameObject::Create("Far");
    o->SetPosition({5.0f, 1.0f, 0.0f});
    o->AddComponent<ParallaxLayer>()->factor = 0.5f;
    // Several frames, so that a slow drift would show as well as a single jump.
    Frame(3);
    EXPECT_EQ(o->position(), glm::vec3(5.0f, 1.0f, 0.0f));
}

}  // namespace
}  // namespace lantern

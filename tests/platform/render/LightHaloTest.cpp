// The glow of a point light follows the light: its size from the outer radius, its tint from the
// colour and its alpha from the intensity, frame by frame; a halo without its light or picture, or
// with no size of its own, leaves the object as it is.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/Light2D.h"
#include "platform/render/LightHalo.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace lantern {
namespace {

// Settings of the light and halo, then the scale and alpha they should give. The scale is the
// outer radius over spriteRadius, and the alpha is the intensity times strength, held to the range
// 0 to 1.
struct Glow {
    const char* name;
    float outerRadius, intensity, spriteRadius, strength;
    float scale, alpha;
    friend void PrintTo(const Glow& g, std::ostream* os) { *os << g.name; }
};

class LightHaloGlow : public test::EngineFixture, public ::testing::WithParamInterface<Glow> {};

TEST_P(LightHaloGlow, SpansTheLightAndShinesWithIt) {
    const Glow& g = GetParam();
    GameObject* o = GameObject::Create("Flame");
    auto* light = o->AddComponent<Light2D>();
    light->color = {1.0f, 0.7f, 0.3f, 1.0f};
    light->pointLightOuterRadius = g.outerRadius;
    light->intensity = g.intensity;
    auto* sprite = o->AddComponent<SpriteRenderer>();
    auto* halo = o->AddComponent<LightHalo>();
    halo->spriteRadius = g.spriteRadius;
    halo->strength = g.strength;
    // The halo does its work as the frame runs, so all settings must be made before this.
    Frame();
    EXPECT_FLOAT_EQ(o->localScale().x, g.scale);
    EXPECT_FLOAT_EQ(o->localScale().y, g.scale);
    // Only width and height follow the light; depth keeps its scale of 1.
    EXPECT_FLOAT_EQ(o->localScale().z, 1.0f);
    EXPECT_FLOAT_EQ(sprite->color.r, 1.0f);
    EXPECT_FLOAT_EQ(sprite->color.g, 0.7f);
    EXPECT_FLOAT_EQ(sprite->color.b, 0.3f);
    EXPECT_FLOAT_EQ(sprite->color.a, g.alpha);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LightHaloGlow,
    ::testing::Values(Glow{"as_drawn", 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                      Glow{"wider_light", 1.6f, 0.8f, 0.8f, 1.0f, 2.0f, 0.8f},
                      Glow{"strength_scales_alpha", 1.0f, 0.8f, 1.0f, 0.5f, 1.0f, 0.4f},
                      Glow{"bright_light_clamps", 1.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                      Glow{"negative_radius_is_none", -1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
                      Glow{"light_off", 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class LightHaloTest : public test::EngineFixture {};

TEST_F(LightHaloTest, FollowsATweenOfTheLightEveryFrame) {
    GameObject* o = GameObject::Create("Flame");
    auto* light = o->AddComponent<Light2D>();
    o->AddComponent<SpriteRenderer>();
    o->AddComponent<LightHalo>();
    // The first frame applies the starting values, so the checks below show that later changes are
    // picked up too. The halo keeps its defaults, under which scale equals radius and alpha equals
    // intensity.
    Frame();
    light->pointLightOuterRadius = 1.3f;
    Frame();
    EXPECT_FLOAT_EQ(o->localScale().x, 1.3f);
    light->pointLightOuterRadius = 1.6f;
    light->intensity = 0.25f;
    Frame();
    EXPECT_FLOAT_EQ(o->localScale().x, 1.6f);
    EXPECT_FLOAT_EQ(o->GetComponent<SpriteRenderer>()->color.a, 0.25f);
}

// Three objects each lack one thing: the light, the sprite, or a usable sprite radius.
TEST_F(LightHaloTest, LeavesTheObjectAloneWithoutWhatItNeeds) {
    GameObject* noLight = GameObject::Create("NoLight");
    auto* sprite = noLight->AddComponent<SpriteRenderer>();
    noLight->AddComponent<LightHalo>();
    GameObject* noSprite = GameObject::Create("NoSprite");
    // A radius of 2 would show as a scale of 2, so an unchanged scale of 1 means the halo really
    // did nothing.
    noSprite->AddComponent<Light2D>()->pointLightOuterRadius = 2.0f;
    noSprite->AddComponent<LightHalo>();
    GameObject* noSize = GameObject::Create("NoSize");
    noSize->AddComponent<Light2D>()->pointLightOuterRadius = 2.0f;
    noSize->AddComponent<SpriteRenderer>();
    // The scale is divided by this radius, so zero has no usable result and the object must keep
    // its own scale.
    noSize->AddComponent<LightHalo>()->spriteRadius = 0.0f;
    Frame(2);
    for (GameObject* o : {noLight, noSprite, noSize})
        EXPECT_EQ(o->localScale(), glm::vec3(1.0f)) << o->name();
    EXPECT_EQ(sprite->color, Color::White());
}

}  // namespace
}  // namespace lantern

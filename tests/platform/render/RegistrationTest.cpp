// Lights, lines and particle systems made by name from template JSON, with their fields filled.
#include <nlohmann/json.hpp>

#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/res/ComponentRegistry.h"
#include "support/EngineFixture.h"

namespace lantern {
namespace {

class RegistrationTest : public test::EngineFixture {
protected:
    // Takes the same road as template loading: the component is added by its type name, then Bind
    // fills its fields from the JSON and returns how many faults it met. The cast gives null if
    // the name is unknown or makes another class. ASSERT cannot be used in a function that returns
    // a value, so a null is recorded, binding is skipped, and the caller gets the null to check.
    template <class T>
    T* Make(const char* type, const char* json, int expectedFaults = 0) {
        GameObject* o = GameObject::Create(type);
        auto* c = dynamic_cast<T*>(ComponentRegistry::Add(*o, type));
        EXPECT_TRUE(c) << type;
        if (c) {
            EXPECT_EQ(ComponentRegistry::Bind(*c, nlohmann::json::parse(json), o, "test"),
                      expectedFaults);
        }
        return c;
    }
};

TEST_F(RegistrationTest, Light2DFields) {
    auto* l = Make<Light2D>("Light2D",
                            R"({"lightType": "Global", "color": "FF8000", "intensity": 0.5,
                                "pointLightInnerRadius": 0.5, "pointLightOuterRadius": 3.27,
                                "falloffIntensity": 0.25})");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->lightType, Light2D::Type::Global);
    // The hex pair 80 is 128 of 255, about 0.502, hence the tolerance instead of an exact 0.5.
    EXPECT_NEAR(l->color.g, 128 / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(l->intensity, 0.5f);
    EXPECT_FLOAT_EQ(l->pointLightInnerRadius, 0.5f);
    EXPECT_FLOAT_EQ(l->pointLightOuterRadius, 3.27f);
    EXPECT_FLOAT_EQ(l->falloffIntensity, 0.25f);
    // An enum field takes its number as well as its name; 1 stands for Point.
    auto* p = Make<Light2D>("Light2D", R"({"lightType": 1})");
    EXPECT_EQ(p->lightType, Light2D::Type::Point);
    // An unknown enum name counts as one fault, which has to be announced to Make or its own check
    // fails. The component is still returned.
    auto* bad = Make<Light2D>("Light2D", R"({"lightType": "Spot"})", 1);
    EXPECT_EQ(bad->lightType, Light2D::Type::Point);  // left at its default
}

TEST_F(RegistrationTest, LineRendererFields) {
    auto* l =
        Make<LineRenderer>("LineRenderer",
                           R"({"positions": [[0, 0], [1, 2, 3]], "width": 0.3, "color": "00FF00",
                                     "useWorldSpace": false, "loop": true, "sortingOrder": 4,
                                     "material": {"shader": "Sprite-Unlit"}})");
    ASSERT_TRUE(l);
    // A point may leave out z: [0, 0] counts as a position beside the three-part [1, 2, 3].
    ASSERT_EQ(l->positionCount(), 2);
    EXPECT_EQ(l->GetPosition(1), glm::vec3(1, 2, 3));
    // The one key "width" fills both ends of the line, and "color" reaches the end colour in the
    // same way.
    EXPECT_FLOAT_EQ(l->startWidth, 0.3f);
    EXPECT_FLOAT_EQ(l->endWidth, 0.3f);
    EXPECT_EQ(l->endColor, Color(0, 1, 0));
    EXPECT_FALSE(l->useWorldSpace);
    EXPECT_TRUE(l->loop);
    EXPECT_EQ(l->sortingOrder, 4);
    // The nested object becomes a material of the line's own making; it is asserted first because
    // the next line reads through it.
    ASSERT_TRUE(l->sharedMaterial());
    EXPECT_EQ(l->sharedMaterial()->shader(), "Sprite-Unlit");
}

TEST_F(RegistrationTest, ParticleSystemFields) {
    auto* p =
        Make<ParticleSystem>("ParticleSystem",
                             R"({"startColor": [1, 0, 0, 0.5], "startLifetime": 3, "startSpeed": 2,
                                       "startSize": 0.2, "emissionRate": 40, "maxParticles": 64,
                                       "emissionArea": [2, 1], "gravityModifier": 0.5, "seed": 99,
                                       "loop": false, "duration": 2, "sprite": "Test/Disc"})");
    ASSERT_TRUE(p);
    // Here the colour is a list of four channels, where the tests above give it as hex text.
    EXPECT_EQ(p->startColor, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(p->startLifetime, 3.0f);
    EXPECT_FLOAT_EQ(p->startSpeed, 2.0f);
    EXPECT_FLOAT_EQ(p->emissionRate, 40.0f);
    EXPECT_EQ(p->maxParticles, 64);
    EXPECT_EQ(p->emissionArea, glm::vec2(2, 1));
    EXPECT_FLOAT_EQ(p->gravityModifier, 0.5f);
    EXPECT_EQ(p->seed, 99u);
    EXPECT_FALSE(p->loop);
    // The text is a folder and a picture name, and binding turns it into the loaded sprite, whose
    // name is that same path.
    ASSERT_TRUE(p->sprite);
    EXPECT_EQ(p->sprite->name, "Test/Disc");
}

}  // namespace
}  // namespace lantern

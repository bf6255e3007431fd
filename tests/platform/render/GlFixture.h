// An engine with the real GL renderer on a hidden offscreen window: 320 x 240 pixels and a camera
// of orthographic size 1.2 at the origin, so one world unit is 100 pixels and world (x, y) is pixel
// (160 + 100x, 120 + 100y) from the bottom left. Skips when no GL context can be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/GlSceneFixture.h"

namespace lantern::test {

class GlFixture : public GlSceneFixture<320, 240> {
protected:
    void SetUp() override { SetUpScene(1.2f); }

    void Frame(int n = 1) {
        for (int i = 1; i < n; ++i) engine->Step(1.0f / 60.0f);
        StepAndRead();
    }

    // The pixel at world (x, y).
    glm::ivec4 At(float x, float y) const { return Pixel(int(160 + 100 * x), int(120 + 100 * y)); }
    // The pixel at (px, py) from the bottom left.
    glm::ivec4 Pixel(int px, int py) const { return RawPixel(px, py); }

    SpriteRenderer* Square(glm::vec3 pos, float size, Color color, int order = 0) {
        GameObject* o = GameObject::Create("Square");
        o->SetLocalPosition(pos);
        o->SetLocalScale({size, size, 1});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = SpriteAtlas::Get("Test", "WhiteSquare");
        r->color = color;
        r->sortingOrder = order;
        return r;
    }
    Light2D* GlobalLight(Color color, float intensity = 1.0f) {
        auto* l = GameObject::Create("Global Light")->AddComponent<Light2D>();
        l->lightType = Light2D::Type::Global;
        l->color = color;
        l->intensity = intensity;
        return l;
    }
    Light2D* PointLight(glm::vec2 pos, float outer, float inner = 0.0f,
                        Color color = Color::White(), float intensity = 1.0f) {
        GameObject* o = GameObject::Create("Point Light");
        o->SetLocalPosition({pos, 0});
        auto* l = o->AddComponent<Light2D>();
        l->lightType = Light2D::Type::Point;
        l->pointLightOuterRadius = outer;
        l->pointLightInnerRadius = inner;
        l->color = color;
        l->intensity = intensity;
        return l;
    }
};

// Channels within `tol` of the expected colour (0..255).
inline ::testing::AssertionResult Near(glm::ivec4 got, glm::ivec3 want, int tol = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tol)
            return ::testing::AssertionFailure()
                   << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                   << ", " << want.g << ", " << want.b << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace lantern::test

// The glow a point light shows over unlit pictures (see LightHalo.h).
#include "platform/render/LightHalo.h"

#include <algorithm>

#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

// Looks the two components up once and keeps the pointers, then applies the glow at once so that
// it has its size and tint before the first regular LateUpdate.
void LightHalo::Start() {
    light_ = gameObject()->GetComponent<Light2D>();
    sprite_ = gameObject()->GetComponent<SpriteRenderer>();
    LateUpdate();
}

void LightHalo::LateUpdate() {
    // Also guards the division below against a zero radius.
    if (!light_ || !sprite_ || spriteRadius <= 0.0f) return;
    // An outer radius of 3 over a spriteRadius of 1.5 gives scale 2; a negative outer radius
    // counts as 0.
    const float scale = std::max(0.0f, light_->pointLightOuterRadius) / spriteRadius;
    gameObject()->SetLocalScale({scale, scale, 1.0f});
    const float alpha = std::clamp(light_->intensity * strength, 0.0f, 1.0f);
    sprite_->color = {light_->color.r, light_->color.g, light_->color.b, alpha};
}

}  // namespace lantern

LANTERN_COMPONENT_BIND(lantern::LightHalo, [](lantern::FieldBinder<lantern::LightHalo>& b) {
    b.Field("spriteRadius", &lantern::LightHalo::spriteRadius);
    b.Field("strength", &lantern::LightHalo::strength);
});

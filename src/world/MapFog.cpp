// The drifting fog layer: the texture offset of its picture moves a little every fixed step.
#include "world/MapFog.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

namespace {
constexpr float kDriftPerStep = 0.0003f;
}

void MapFog::Bind(FieldBinder<MapFog>& b) {
    b.Field("fog", &MapFog::fog);
}

void MapFog::Awake() {
    if (!fog) fog = gameObject()->GetComponent<SpriteRenderer>();
}

void MapFog::FixedUpdate() {
    SpriteRenderer* renderer = fog.get();
    if (!renderer) return;
    Material& material = renderer->material();
    material.mainTextureOffset = glm::vec2(material.mainTextureOffset.x + kDriftPerStep, 0.0f);
}

LANTERN_COMPONENT(MapFog);

}  // namespace lantern

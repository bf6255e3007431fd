// The screen image's water (see WaterWave.h).
#include "platform/ui/WaterWave.h"

#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace lantern {

// An image drawing with the shared UI material gets one of its own, so the waves reach only it.
Material* WaterWave::WaterMaterial() {
    auto* image = gameObject()->GetComponent<Image>();
    if (!image) return nullptr;
    if (!image->material) image->material = Graphic::DefaultMaterial()->Clone();
    return image->material.get();
}

// The image's corners are in the space its vertices are drawn in: screen pixels on a screen
// canvas, world units on a world one.
bool WaterWave::WaterRect(glm::vec4& rect) const {
    auto* image = gameObject()->GetComponent<Image>();
    RectTransform* transform = image ? image->rectTransform() : nullptr;
    if (!transform) return false;
    glm::vec3 corners[4];
    transform->GetWorldCorners(corners);
    const glm::vec2 low(corners[0]), high(corners[2]);
    rect = glm::vec4(low, high - low);
    return true;
}

}  // namespace lantern

LANTERN_COMPONENT_BIND(lantern::WaterWave, [](lantern::FieldBinder<lantern::WaterWave>& b) {
    b.Field("radius", static_cast<int lantern::WaterWave::*>(&lantern::WaterWave::radius));
    b.Field("decrement", static_cast<float lantern::WaterWave::*>(&lantern::WaterWave::decrement));
    b.Field("strength", static_cast<float lantern::WaterWave::*>(&lantern::WaterWave::strength));
});

// A scenery layer that follows the camera by a share of its motion (see ParallaxLayer.h).
#include "platform/render/ParallaxLayer.h"

#include "platform/render/Camera.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

float ParallaxLayer::PlacedX(float originX, float factor, float cameraX) {
    return originX + (cameraX - originX) * (1.0f - factor);
}

void ParallaxLayer::LateUpdate() {
    Camera* camera = Camera::main();
    if (!camera) return;
    glm::vec3 p = gameObject()->position();
    p.x = PlacedX(originX, factor, camera->gameObject()->position().x);
    gameObject()->SetPosition(p);
}

}  // namespace lantern

LANTERN_COMPONENT_BIND(lantern::ParallaxLayer, [](lantern::FieldBinder<lantern::ParallaxLayer>& b) {
    b.Field("factor", &lantern::ParallaxLayer::factor);
    b.Field("originX", &lantern::ParallaxLayer::originX);
});

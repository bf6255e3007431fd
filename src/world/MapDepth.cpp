// The far and near layers of a map (see MapDepth.h).
#include "world/MapDepth.h"

#include "platform/render/Camera.h"
#include "platform/render/ParallaxLayer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace lantern {

namespace {

void AddLayer(GameObject* mapRoot, const std::string& name, float factor, int order,
              const SpriteRenderer& background, bool hung) {
    // Tested before the object is created, so a map without this picture gets no empty child.
    if (!SpriteAtlas::Exists("Map", name)) return;
    GameObject* layer = GameObject::Create(name, mapRoot);
    auto* sprite = layer->AddComponent<SpriteRenderer>();
    sprite->sprite = SpriteAtlas::Get("Map", name);
    sprite->sortingOrder = order;
    auto* parallax = layer->AddComponent<ParallaxLayer>();
    parallax->factor = factor;
    parallax->originX = background.boundsCenter().x;
    // Placed at once, so the first frame of the map already shows it where the camera looks.
    const Camera* camera = Camera::main();
    // Without a camera the layer is placed as if the camera looked at the background's centre.
    const float cameraX = camera ? camera->gameObject()->position().x : parallax->originX;
    // The sprite must be set by now, because the layer's height is read from its bounds.
    layer->SetPosition(glm::vec3(ParallaxLayer::PlacedX(parallax->originX, factor, cameraX),
                                 MapDepth::LayerY(background, sprite->boundsSize().y, hung), 0.0f));
}

}  // namespace

float MapDepth::LayerY(const SpriteRenderer& background, float layerHeight, bool hung) {
    const float half = background.boundsSize().y / 2.0f;
    const float centre = background.boundsCenter().y;
    // The layer's edge is laid on the background's edge. With a background centred at 0 and 10
    // high and a layer 4 high, hung gives 0 + 5 - 2 = 3, so its top is at 5; standing gives 0 - 5
    // + 2 = -3, so its bottom is at -5.
    return hung ? centre + half - layerHeight / 2.0f : centre - half + layerHeight / 2.0f;
}

void MapDepth::Build(GameObject* mapRoot, int imageIndex, const SpriteRenderer& background) {
    if (!mapRoot) return;
    // The far layer is hung and the near one stands; either may be absent without affecting the
    // other.
    AddLayer(mapRoot, FarName(imageIndex), kFarFactor, kFarOrder, background, true);
    AddLayer(mapRoot, NearName(imageIndex), kNearFactor, kNearOrder, background, false);
}

}  // namespace lantern

// Base of components that draw: each frame the renderer asks every active one to add its items.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"

namespace lantern {

class Camera;

class Drawable : public Component {
public:
    virtual void Submit(DrawList& list, const Camera& camera) = 0;
    void Awake() override;
    void OnDestroy() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

}  // namespace lantern

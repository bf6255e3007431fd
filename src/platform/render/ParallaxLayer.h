// Depth for side-scrolling scenery: an object that travels with the main camera by a share of the
// camera's sideways motion, so a far layer seems to pass slower than the world and a near one
// faster. The layer sits at `originX` while the camera is centred there. It places itself in
// LateUpdate, so it must be made after whatever moves the camera there (objects made later update
// later in a frame) to show no lag.
#pragma once

#include "platform/scene/Component.h"

namespace lantern {

class ParallaxLayer : public Component {
public:
    // How much the layer moves with the world: 1 keeps it in place in the world, 0 carries it with
    // the camera; between them it reads as far away, above 1 as nearer than the world.
    float factor = 1.0f;
    float originX = 0.0f;

    // The layer's x for a camera centred at cameraX.
    static float PlacedX(float originX, float factor, float cameraX);

    void LateUpdate() override;
};

}  // namespace lantern

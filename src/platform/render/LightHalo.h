// The visible glow of a point light over pictures its light does not reach (unlit ones, such as a
// puzzle's): the sprite of the light's object, a soft disc, is scaled every frame so that it spans
// the light's outer radius and tinted with the light's colour, its alpha following the light's
// intensity. A tween of the radius or the intensity (a flame's flicker, a fade) shows in the glow.
#pragma once

#include "platform/scene/Component.h"

namespace lantern {

class Light2D;
class SpriteRenderer;

class LightHalo : public Component {
public:
    // The radius of the disc drawn in the sprite, in world units at scale 1.
    float spriteRadius = 1.0f;
    // The glow's alpha at intensity 1.
    float strength = 1.0f;

    void Start() override;
    void LateUpdate() override;

private:
    Light2D* light_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
};

}  // namespace lantern

// A clipping rectangle for the sprites below an object: every sprite renderer on the object or
// under it draws only inside the rectangle, `size` in the object's local units centred on its
// position moved by `offset`. A piece sliding past the edge of a board is cut there instead of
// showing outside it. The rectangle is upright in the world (the object's rotation is ignored);
// the nearest clip above a sprite is the one that counts.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace lantern {

class GameObject;

class ClipRect : public Component {
public:
    glm::vec2 size{0.0f};
    glm::vec2 offset{0.0f};

    // The rectangle in world units (x, y, width, height); width 0 while `size` is not positive.
    glm::vec4 WorldRect() const;
    // The nearest enabled clip on `object` or above it, or none.
    static const ClipRect* Above(const GameObject* object);

    void Awake() override;
    void OnDestroy() override;

private:
    // Without any clip in the scenes, sprites do not look for one.
    inline static int live_ = 0;
    bool counted_ = false;
};

}  // namespace lantern

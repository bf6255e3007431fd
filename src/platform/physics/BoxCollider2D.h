// A rectangle centred on `offset` in the object's local space; rotated and scaled with the object
// it becomes any parallelogram in the world.
#pragma once

#include "platform/physics/Collider2D.h"

namespace lantern {

class BoxCollider2D : public Collider2D {
public:
    // Local size. A box still of size zero when it wakes is fitted to the object's sprite (or made
    // 1 × 1 when there is none), so a box added at run time covers the picture.
    glm::vec2 size{0.0f};

    // Size and offset from the rectangle of the object's sprite; false (nothing changed) without
    // one.
    bool FitToSprite();

    void Awake() override;

protected:
    void BuildWorldShape(Shape2D& out) const override;
};

}  // namespace lantern

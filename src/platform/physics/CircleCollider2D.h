// A circle centred on `offset` in the object's local space. Its world radius is `radius` times the
// larger of the object's x and y scale, so a circle stays a circle under uneven scale.
#pragma once

#include "platform/physics/Collider2D.h"

namespace lantern {

class CircleCollider2D : public Collider2D {
public:
    // Local radius. A circle still of radius zero when it wakes is fitted to the object's sprite
    // (half its larger side, or 0.5 when there is none).
    float radius = 0.0f;

    bool FitToSprite();

    void Awake() override;

protected:
    void BuildWorldShape(Shape2D& out) const override;
};

}  // namespace lantern

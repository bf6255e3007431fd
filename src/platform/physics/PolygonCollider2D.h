// A simple polygon (convex or concave, either winding) given by its corners in the object's local
// space, moved by `offset`.
#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace lantern {

class PolygonCollider2D : public Collider2D {
public:
    // Local corners in order around the edge. A polygon still without points when it wakes gets the
    // rectangle of the object's sprite (or a 1 × 1 square when there is none).
    std::vector<glm::vec2> points;

    void Awake() override;

protected:
    void BuildWorldShape(Shape2D& out) const override;
};

}  // namespace lantern

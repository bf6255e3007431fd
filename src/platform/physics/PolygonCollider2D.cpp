// Polygon shape: transformed corners.
#include "platform/physics/PolygonCollider2D.h"

namespace lantern {

// Supplies default corners on waking only when none were set, and turns local corners into world
// ones whenever a shape is built.
void PolygonCollider2D::Awake() {
    if (!points.empty()) return;
    glm::vec2 center(0.0f), size(1.0f);
    // On false the centre and size keep their defaults, giving corners at ±0.5.
    SpriteRect(center, size);
    const glm::vec2 h = size * 0.5f;
    points = {center + glm::vec2(-h.x, -h.y), center + glm::vec2(h.x, -h.y), center + h,
              center + glm::vec2(-h.x, h.y)};
}

void PolygonCollider2D::BuildWorldShape(Shape2D& out) const {
    out.points.clear();
    out.points.reserve(points.size());
    for (glm::vec2 p : points) out.points.push_back(ToWorld(p + offset));
    out.FinishPolygon();
}

}  // namespace lantern

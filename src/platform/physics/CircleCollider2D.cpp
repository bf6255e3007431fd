// Circle shape: transformed centre, radius scaled by the larger axis scale.
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace lantern {

// Keeps a local circle and hands it on as a world circle. FitToSprite overwrites radius and
// offset, while Awake treats a zero radius as unset and keeps an offset that isn't zero.
bool CircleCollider2D::FitToSprite() {
    glm::vec2 center, size;
    if (!SpriteRect(center, size)) return false;
    radius = std::max(size.x, size.y) * 0.5f;
    offset = center;
    return true;
}

void CircleCollider2D::Awake() {
    if (radius != 0.0f) return;
    glm::vec2 center, size;
    if (SpriteRect(center, size)) {
        radius = std::max(size.x, size.y) * 0.5f;
        if (offset == glm::vec2(0.0f)) offset = center;
    } else {
        radius = 0.5f;
    }
}

void CircleCollider2D::BuildWorldShape(Shape2D& out) const {
    const glm::vec3 s = gameObject()->lossyScale();
    // Absolute values keep the radius from turning negative on a mirrored object: radius 0.5 under
    // scale (-3, 2) gives 1.5.
    out.SetCircle(ToWorld(offset), radius * std::max(std::fabs(s.x), std::fabs(s.y)));
}

}  // namespace lantern

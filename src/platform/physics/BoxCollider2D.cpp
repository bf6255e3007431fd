// Box shape: four transformed corners.
#include "platform/physics/BoxCollider2D.h"

namespace lantern {

// Keeps a local rectangle and hands it on as a world polygon, its corners running anticlockwise
// from the lower left in local space. FitToSprite overwrites size and offset, while Awake treats a
// zero size as unset.
bool BoxCollider2D::FitToSprite() {
    glm::vec2 center, spriteSize;
    if (!SpriteRect(center, spriteSize)) return false;
    size = spriteSize;
    offset = center;
    return true;
}

void BoxCollider2D::Awake() {
    if (size != glm::vec2(0.0f)) return;
    glm::vec2 center, spriteSize;
    if (SpriteRect(center, spriteSize)) {
        size = spriteSize;
        // An offset already set is kept; only a zero one takes the sprite's centre.
        if (offset == glm::vec2(0.0f)) offset = center;
    } else {
        size = glm::vec2(1.0f);
    }
}

void BoxCollider2D::BuildWorldShape(Shape2D& out) const {
    const glm::vec2 h = size * 0.5f;
    out.points.assign(
        {ToWorld(offset + glm::vec2(-h.x, -h.y)), ToWorld(offset + glm::vec2(h.x, -h.y)),
         ToWorld(offset + glm::vec2(h.x, h.y)), ToWorld(offset + glm::vec2(-h.x, h.y))});
    out.FinishPolygon();
}

}  // namespace lantern

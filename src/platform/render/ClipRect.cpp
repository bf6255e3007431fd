// The clipping rectangle of a subtree of sprites.
#include "platform/render/ClipRect.h"

#include <cmath>

#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

// Turns a clip component into an upright world rectangle and finds the nearest enabled one up the
// parent chain; Awake and OnDestroy keep the count that lets that search end at once when no clip
// lives.
glm::vec4 ClipRect::WorldRect() const {
    if (size.x <= 0.0f || size.y <= 0.0f) return glm::vec4(0.0f);
    const glm::mat4& m = gameObject()->localToWorld();
    // Column lengths give the scale without the rotation: a size of 2 by 4 under scale 3 gives a
    // half of 3 by 6.
    const glm::vec2 scale(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
    const glm::vec2 centre = glm::vec2(m * glm::vec4(offset, 0.0f, 1.0f));
    const glm::vec2 half = size * scale * 0.5f;
    return {centre - half, half * 2.0f};
}

void ClipRect::Awake() {
    if (!counted_) ++live_;
    counted_ = true;
}

void ClipRect::OnDestroy() {
    if (counted_) --live_;
    counted_ = false;
}

const ClipRect* ClipRect::Above(const GameObject* object) {
    if (live_ == 0) return nullptr;
    for (const GameObject* o = object; o; o = o->parent())
        if (const ClipRect* clip = o->GetComponent<ClipRect>(); clip && clip->enabled())
            return clip;
    return nullptr;
}

}  // namespace lantern

LANTERN_COMPONENT_BIND(lantern::ClipRect, [](lantern::FieldBinder<lantern::ClipRect>& b) {
    b.Field("size", &lantern::ClipRect::size);
    b.Field("offset", &lantern::ClipRect::offset);
});

// The ring's four edges.
#include "platform/ui/FocusRing.h"

#include <algorithm>

#include "platform/ui/UIMesh.h"

namespace lantern {

// Draws a hollow frame as four quads laid along the inside of its rectangle's edges.
FocusRing::FocusRing() {
    color = kLampColor;
    raycastTarget = false;
}

void FocusRing::PopulateMesh(const UIDrawContext& ctx, std::vector<UIMeshPart>& out) {
    const UIRect& r = ctx.rect;
    // Half the shorter side caps the thickness, so opposite edges never overlap: a 6 by 40
    // rectangle gets 3.
    const float t = std::min({kThickness, r.width * 0.5f, r.height * 0.5f});
    if (t <= 0.0f) return;
    UIMeshPart part;
    const glm::vec4 uv = uimesh::SpriteUV(nullptr);
    const glm::vec4 c = color.vec();
    uimesh::AddQuad(part.vertices, {r.x, r.y, r.width, t}, uv, c);
    uimesh::AddQuad(part.vertices, {r.x, r.y + r.height - t, r.width, t}, uv, c);
    // The side edges stop short of the horizontal ones, so the translucent colour is not blended
    // twice at the corners.
    uimesh::AddQuad(part.vertices, {r.x, r.y + t, t, r.height - 2 * t}, uv, c);
    uimesh::AddQuad(part.vertices, {r.x + r.width - t, r.y + t, t, r.height - 2 * t}, uv, c);
    out.push_back(std::move(part));
}

}  // namespace lantern

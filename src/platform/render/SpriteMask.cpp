// The sprite mask's outline and the cutting of a quad by it (see SpriteMask.h).
#include "platform/render/SpriteMask.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

namespace {

// Keeps a list of the live masks and cuts quads by the outline of one of them. Each mask enters
// the list when constructed and leaves it when destroyed, and the first usable entry is the one a
// masked sprite follows. SpriteRenderer::Submit asks that mask for its world-space outline and
// hands it, with each quad, to AddMaskedQuad, which clips against one outline edge at a time and
// adds triangles to the draw list. The clipping takes the left of an edge as inside, so the
// outline must be convex and counter-clockwise.
std::vector<SpriteMask*>& Masks() {
    static std::vector<SpriteMask*> masks;
    return masks;
}

using Polygon = std::vector<glm::vec2>;

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The part of a convex polygon on the left of the line a -> b (or on its right for `outer`).
Polygon ClipByLine(const Polygon& poly, glm::vec2 a, glm::vec2 b, bool outer) {
    Polygon out;
    if (poly.empty()) return out;
    const glm::vec2 dir = b - a;
    auto side = [&](glm::vec2 p) {
        const float s = Cross(dir, p - a);
        return outer ? -s : s;
    };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 p = poly[i];
        const glm::vec2 q = poly[(i + 1) % poly.size()];
        const float sp = side(p), sq = side(q);
        if (sp >= 0.0f) out.push_back(p);
        // An edge that changes side adds its crossing point: with sp = 3 and sq = -1 it lies 3/4
        // of the way from p to q. The signs differ here, so the divisor cannot be zero.
        if ((sp >= 0.0f) != (sq >= 0.0f)) out.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    return out.size() >= 3 ? out : Polygon();
}

// Signed area by the shoelace sum: positive for counter-clockwise corners, negative for clockwise
// ones.
float Area(const Polygon& poly) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i)
        twice += Cross(poly[i], poly[(i + 1) % poly.size()]);
    return 0.5f * twice;
}

}  // namespace

SpriteMask::SpriteMask() {
    Masks().push_back(this);
}

SpriteMask::~SpriteMask() {
    // Active() dereferences every pointer it visits, so a destroyed mask must not stay listed.
    std::erase(Masks(), this);
}

const SpriteMask* SpriteMask::Active() {
    for (const SpriteMask* mask : Masks())
        if (mask->sprite && mask->enabled() && mask->gameObject() &&
            mask->gameObject()->activeInHierarchy())
            return mask;
    return nullptr;
}

std::vector<glm::vec2> SpriteMask::Outline() const {
    std::vector<glm::vec2> outline;
    if (!sprite || !gameObject()) return outline;
    const glm::vec2 size = sprite->size();
    // The ellipse is centred on the rectangle, not the pivot: a 2 x 1 sprite with pivot (0, 0)
    // gives (1, 0.5).
    const glm::vec2 centre = (glm::vec2(0.5f) - sprite->pivot) * size;
    const glm::mat4& m = gameObject()->localToWorld();
    outline.reserve(kSegments);
    for (int i = 0; i < kSegments; ++i) {
        const float t = 2.0f * std::numbers::pi_v<float> * float(i) / float(kSegments);
        const glm::vec2 local = centre + 0.5f * size * glm::vec2(std::cos(t), std::sin(t));
        outline.push_back(glm::vec2(m * glm::vec4(local, 0.0f, 1.0f)));
    }
    // A mirrored transform turns the outline clockwise.
    if (Area(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
    return outline;
}

void AddMaskedQuad(DrawList& list, const DrawItem& base, const glm::vec2 corners[4],
                   const glm::vec2 uvs[4], glm::vec4 color, const std::vector<glm::vec2>& outline,
                   SpriteMaskInteraction interaction) {
    // An outline of fewer than three points counts as no mask, which is how the empty one from
    // Submit ends up here.
    if (interaction == SpriteMaskInteraction::None || outline.size() < 3) {
        if (interaction != SpriteMaskInteraction::VisibleInsideMask)
            list.AddQuad(base, corners, uvs, color);
        return;
    }
    // Texture coordinates are affine over the quad (a transformed rectangle).
    const glm::vec2 ex = corners[1] - corners[0], ey = corners[3] - corners[0];
    const float det = Cross(ex, ey);
    // A quad squashed to a line has no area to draw, and uvAt would divide by zero.
    if (std::abs(det) < 1e-12f) return;
    auto uvAt = [&](glm::vec2 p) {
        const glm::vec2 d = p - corners[0];
        const float a = Cross(d, ey) / det, b = Cross(ex, d) / det;
        return uvs[0] + a * (uvs[1] - uvs[0]) + b * (uvs[3] - uvs[0]);
    };
    Polygon quad(corners, corners + 4);
    // Only the winding changes; uvAt still reads the untouched corners, so the texture does not
    // flip.
    if (det < 0.0f) std::reverse(quad.begin(), quad.end());

    std::vector<Vertex> vertices;
    auto emit = [&](const Polygon& piece) {
        // A fan from the first corner, valid because clipping keeps pieces convex; an empty piece
        // adds nothing.
        for (std::size_t i = 1; i + 1 < piece.size(); ++i)
            for (glm::vec2 p : {piece[0], piece[i], piece[i + 1]})
                vertices.push_back({p, uvAt(p), color});
    };
    const std::size_t n = outline.size();
    if (interaction == SpriteMaskInteraction::VisibleInsideMask) {
        Polygon inside = quad;
        for (std::size_t i = 0; i < n && !inside.empty(); ++i)
            inside = ClipByLine(inside, outline[i], outline[(i + 1) % n], false);
        emit(inside);
    } else {
        // Outside a convex outline: the part beyond edge i of what lies inside edges 0 to i-1;
        // the pieces do not overlap and together cover the quad less the ellipse.
        Polygon rest = quad;
        for (std::size_t i = 0; i < n && !rest.empty(); ++i) {
            const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
            emit(ClipByLine(rest, a, b, true));
            rest = ClipByLine(rest, a, b, false);
        }
    }
    if (!vertices.empty()) list.AddTriangles(base, vertices);
}

}  // namespace lantern

LANTERN_COMPONENT_BIND(lantern::SpriteMask, [](lantern::FieldBinder<lantern::SpriteMask>& b) {
    b.Field("sprite", &lantern::SpriteMask::sprite);
});

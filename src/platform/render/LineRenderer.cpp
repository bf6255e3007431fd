// Line strip geometry: two vertices per point, offset along the mitred normal.
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

namespace {
// A mitre longer than this many half widths is cut (sharp turns would spike otherwise).
constexpr float kMiterLimit = 3.0f;

// Turns a vector a quarter turn counterclockwise, keeping its length: (1, 0) becomes (0, 1), the
// left side of the direction of travel.
glm::vec2 Perp(glm::vec2 d) {
    return {-d.y, d.x};
}
// Gives zero for a vector too short to have a direction, instead of dividing by almost nothing;
// the join code in Submit tests for that zero.
glm::vec2 SafeNormalize(glm::vec2 v) {
    float l = glm::length(v);
    return l > 1e-6f ? v / l : glm::vec2(0.0f);
}
}  // namespace

// An index out of range is ignored; the list grows only through SetPositionCount or SetPositions.
void LineRenderer::SetPosition(int index, glm::vec3 p) {
    if (index >= 0 && index < positionCount()) positions_[index] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[index] : glm::vec3(0.0f);
}

void LineRenderer::Submit(DrawList& list, const Camera&) {
    // Drop repeated points: they have no direction.
    std::vector<glm::vec2> pts;
    std::vector<float> zs;
    pts.reserve(positions_.size());
    const glm::mat4& m = gameObject()->localToWorld();
    for (const glm::vec3& p : positions_) {
        glm::vec3 w = useWorldSpace ? p : glm::vec3(m * glm::vec4(p, 1.0f));
        // Compares x and y only, with the last point kept, so points that differ in z alone also
        // collapse into one.
        if (!pts.empty() && glm::length(glm::vec2(w) - pts.back()) < 1e-6f) continue;
        pts.push_back(glm::vec2(w));
        zs.push_back(w.z);
    }
    bool closed = loop && pts.size() > 2;
    // A loop whose last point repeats its first would get a closing segment of no length.
    if (closed && glm::length(pts.front() - pts.back()) < 1e-6f) pts.pop_back();
    const std::size_t n = pts.size();
    if (n < 2) return;

    // Distance along the line, for width and colour.
    std::vector<float> along(n + 1, 0.0f);
    // On a closed line the extra step i == n measures the segment back to the first point, through
    // i % n; an open line stops before it.
    for (std::size_t i = 1; i <= n; ++i) {
        if (i == n && !closed) break;
        along[i] = along[i - 1] + glm::length(pts[i % n] - pts[i - 1]);
    }
    const float total = closed ? along[n] : along[n - 1];
    if (total <= 0.0f) return;

    auto segDir = [&](std::size_t i) { return SafeNormalize(pts[(i + 1) % n] - pts[i]); };
    // A closed strip visits the first point twice: once at t = 0 and again at t = 1 with the end
    // width and colour.
    const std::size_t stripPoints = closed ? n + 1 : n;
    std::vector<glm::vec2> left(stripPoints), right(stripPoints);
    std::vector<glm::vec4> colors(stripPoints);
    for (std::size_t k = 0; k < stripPoints; ++k) {
        std::size_t i = k % n;
        // With points at distances 0, 1 and 4, the middle one has t = 0.25; widths 0.2 to 0.6 give
        // it width 0.3, so half is 0.15.
        float t = along[k] / total;
        float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        glm::vec2 normal;
        float scale = 1.0f;
        bool hasPrev = closed || i > 0;
        bool hasNext = closed || i + 1 < n;
        if (hasPrev && hasNext) {
            glm::vec2 n0 = Perp(segDir((i + n - 1) % n)), n1 = Perp(segDir(i));
            normal = SafeNormalize(n0 + n1);
            // A line that doubles straight back has opposite normals that sum to zero; the
            // outgoing segment's normal stands in.
            if (normal == glm::vec2(0.0f)) normal = n1;
            float c = glm::dot(normal, n1);
            // Dividing by the cosine keeps the strip's width constant through the bend: a
            // right-angle turn has c of about 0.707 and scale 1.414. Sharper turns stop at the
            // limit, which also keeps c near zero out of the division.
            scale = c > 1.0f / kMiterLimit ? 1.0f / c : kMiterLimit;
        } else {
            // The ends of an open line have one neighbour, so they are cut square to their only
            // segment.
            normal = Perp(hasNext ? segDir(i) : segDir(i - 1));
        }
        left[k] = pts[i] + normal * half * scale;
        right[k] = pts[i] - normal * half * scale;
        colors[k] = Color::Lerp(startColor, endColor, t).vec();
    }

    std::vector<Vertex> verts;
    verts.reserve((stripPoints - 1) * 6);
    for (std::size_t k = 0; k + 1 < stripPoints; ++k) {
        // Each segment becomes a quad of two triangles sharing the diagonal a to c. Texture
        // coordinates run from 0 to 1 on every segment, so a texture repeats per segment rather
        // than stretching along the line.
        Vertex a{right[k], {0, 0}, colors[k]}, b{right[k + 1], {1, 0}, colors[k + 1]};
        Vertex c{left[k + 1], {1, 1}, colors[k + 1]}, d{left[k], {0, 1}, colors[k]};
        verts.insert(verts.end(), {a, b, c, a, c, d});
    }
    DrawItem base;
    base.sortingLayer = SortingLayers::IndexOf(sortingLayerName);
    base.order = sortingOrder;
    // The whole line sorts by the z of its first point; the other z values have no effect.
    base.depth = zs.front();
    base.material = material_.get();
    list.AddTriangles(base, verts);
}

}  // namespace lantern

LANTERN_COMPONENT_BIND(lantern::LineRenderer, [](lantern::FieldBinder<lantern::LineRenderer>& b) {
    using lantern::LineRenderer;
    b.Property<std::vector<glm::vec3>>("positions", [](LineRenderer& l, std::vector<glm::vec3> p) {
        l.SetPositions(std::move(p));
    });
    b.Field("startWidth", &LineRenderer::startWidth);
    b.Field("endWidth", &LineRenderer::endWidth);
    // Writes both startWidth and endWidth, so whichever of the three is applied last wins.
    b.Property<float>("width", [](LineRenderer& l, float w) { l.SetWidth(w); });
    b.Field("startColor", &LineRenderer::startColor);
    b.Field("endColor", &LineRenderer::endColor);
    b.Property<lantern::Color>("color", [](LineRenderer& l, lantern::Color c) { l.SetColor(c); });
    b.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    b.Field("loop", &LineRenderer::loop);
    b.Field("sortingLayerName", &LineRenderer::sortingLayerName);
    b.Field("sortingOrder", &LineRenderer::sortingOrder);
    b.Property<lantern::MaterialPtr>("material", [](LineRenderer& l, lantern::MaterialPtr m) {
        l.SetSharedMaterial(std::move(m));
    });
});

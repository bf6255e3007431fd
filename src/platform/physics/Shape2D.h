// World-space 2D shapes and the tests between them: a circle, or a simple polygon of any winding
// (concave ones included). Colliders turn themselves into one of these through their transform.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace lantern {

// An axis-aligned rectangle in world units.
struct Bounds2D {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 extents() const { return (max - min) * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool Intersects(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

struct Shape2D {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Polygon;
    glm::vec2 center{0.0f};         // circle
    float radius = 0.0f;            // circle
    std::vector<glm::vec2> points;  // polygon, in order around its edge
    Bounds2D bounds;

    void SetCircle(glm::vec2 c, float r);
    // Takes the polygon from `points` (already filled) and computes the bounds.
    void FinishPolygon();

    // Points on the edge count as inside.
    bool Contains(glm::vec2 p) const;
    // True when the shapes share at least one point (touching counts).
    bool Overlaps(const Shape2D& other) const;
};

// Even-odd point-in-polygon test, with points on an edge counted inside.
bool PolygonContains(const std::vector<glm::vec2>& polygon, glm::vec2 p);
// Whether segments ab and cd share a point.
bool SegmentsIntersect(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);

}  // namespace lantern

// Point and overlap tests between circles and simple polygons.
#include "platform/physics/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {
// Answers point and overlap questions for world-space circles and polygons. Overlaps rejects empty
// polygons and separate bounds first, then picks the test for that pair of kinds, built on segment
// distance, segment crossing and even-odd containment. Kind and bounds must be set through
// SetCircle or FinishPolygon beforehand, since the quick rejections rely on them.
constexpr float kEdgeTolerance = 1e-5f;

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

int Side(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    float c = Cross(b - a, p - a);
    // The cross product grows with both lengths, so the tolerance is scaled by them and the result
    // depends on the angle, not on size. The floor keeps the scale above zero when p equals a.
    float scale = std::max(glm::length(b - a) * glm::length(p - a), 1e-12f);
    if (std::fabs(c) <= 1e-6f * scale) return 0;
    return c > 0.0f ? 1 : -1;
}

bool WithinBox(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return p.x >= std::min(a.x, b.x) - kEdgeTolerance &&
           p.x <= std::max(a.x, b.x) + kEdgeTolerance &&
           p.y >= std::min(a.y, b.y) - kEdgeTolerance && p.y <= std::max(a.y, b.y) + kEdgeTolerance;
}

bool PolygonsOverlap(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    if (a.size() < 2 || b.size() < 2) return false;
    // Either an edge of one crosses an edge of the other, or one lies wholly inside the other.
    for (std::size_t i = 0; i < a.size(); ++i) {
        glm::vec2 a0 = a[i], a1 = a[(i + 1) % a.size()];
        for (std::size_t j = 0; j < b.size(); ++j)
            if (SegmentsIntersect(a0, a1, b[j], b[(j + 1) % b.size()])) return true;
    }
    // With no edges meeting, each polygon is wholly inside or wholly outside the other, so one
    // corner of each is enough.
    return PolygonContains(b, a[0]) || PolygonContains(a, b[0]);
}

bool CirclePolygonOverlap(glm::vec2 c, float r, const std::vector<glm::vec2>& poly) {
    if (poly.empty()) return false;
    // Catches a small circle deep inside the polygon, where every edge is farther away than the
    // radius.
    if (PolygonContains(poly, c)) return true;
    for (std::size_t i = 0; i < poly.size(); ++i)
        if (DistanceToSegment(c, poly[i], poly[(i + 1) % poly.size()]) <= r + kEdgeTolerance)
            return true;
    return false;
}
}  // namespace

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

bool SegmentsIntersect(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    int d1 = Side(c, d, a), d2 = Side(c, d, b), d3 = Side(a, b, c), d4 = Side(a, b, d);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    // Touching or collinear: an end point lies on the other segment.
    return (d1 == 0 && WithinBox(c, d, a)) || (d2 == 0 && WithinBox(c, d, b)) ||
           (d3 == 0 && WithinBox(a, b, c)) || (d4 == 0 && WithinBox(a, b, d));
}

bool PolygonContains(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    const std::size_t n = polygon.size();
    if (n == 0) return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        glm::vec2 a = polygon[i], b = polygon[j];
        if (DistanceToSegment(p, a, b) <= kEdgeTolerance) return true;
        // A corner level with p counts as not above it, so an outline passing through that height
        // at a corner is counted once. Horizontal edges are skipped, which keeps the divisor below
        // from being zero. For a square from (0, 0) to (2, 2) and p = (1, 1), only the right edge
        // lies beyond p: one toggle, inside.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

void Shape2D::SetCircle(glm::vec2 c, float r) {
    kind = Kind::Circle;
    center = c;
    // A negative radius would swap the min and max of the bounds and break the bounds test.
    radius = std::fabs(r);
    points.clear();
    bounds = {c - glm::vec2(radius), c + glm::vec2(radius)};
}

void Shape2D::FinishPolygon() {
    kind = Kind::Polygon;
    if (points.empty()) {
        bounds = {};
        return;
    }
    bounds = {points[0], points[0]};
    for (glm::vec2 p : points) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

bool Shape2D::Contains(glm::vec2 p) const {
    if (kind == Kind::Circle) return glm::length(p - center) <= radius + kEdgeTolerance;
    if (points.empty()) return false;
    const glm::vec2 slack(kEdgeTolerance);
    if (!Bounds2D{bounds.min - slack, bounds.max + slack}.Contains(p)) return false;
    return PolygonContains(points, p);
}

bool Shape2D::Overlaps(const Shape2D& o) const {
    // An empty polygon has zero bounds, which would otherwise pass for a point at the origin.
    if (kind == Kind::Polygon && points.empty()) return false;
    if (o.kind == Kind::Polygon && o.points.empty()) return false;
    if (!bounds.Intersects(o.bounds)) return false;
    if (kind == Kind::Circle && o.kind == Kind::Circle)
        return glm::length(center - o.center) <= radius + o.radius + kEdgeTolerance;
    if (kind == Kind::Circle) return CirclePolygonOverlap(center, radius, o.points);
    if (o.kind == Kind::Circle) return CirclePolygonOverlap(o.center, o.radius, points);
    return PolygonsOverlap(points, o.points);
}

}  // namespace lantern

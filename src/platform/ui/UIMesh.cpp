// Quads, linear fills and radial fills.
#include "platform/ui/UIMesh.h"

#include <algorithm>
#include <cmath>

namespace lantern::uimesh {

namespace {
// Appends triangles for whole and partly filled rectangles to the caller's list. Shapes are worked
// out in a unit square with (0, 0) at the bottom left, and At maps each point to a position and a
// texture coordinate together, so a partial fill crops the picture instead of squeezing it. Linear
// fills are one smaller quad; radial fills are a fan of triangles around the centre.
constexpr float kPi = 3.14159265358979323846f;

Vertex At(const UIRect& r, glm::vec4 uv, glm::vec2 n, glm::vec4 color) {
    return {{r.x + n.x * r.width, r.y + n.y * r.height},
            {uv.x + n.x * (uv.z - uv.x), uv.y + n.y * (uv.w - uv.y)},
            color};
}

void AddNormalisedQuad(std::vector<Vertex>& out, const UIRect& r, glm::vec4 uv, glm::vec2 lo,
                       glm::vec2 hi, glm::vec4 color) {
    const Vertex bl = At(r, uv, lo, color), br = At(r, uv, {hi.x, lo.y}, color),
                 tr = At(r, uv, hi, color), tl = At(r, uv, {lo.x, hi.y}, color);
    // Six separate vertices, since there is no index list; both triangles run counter-clockwise,
    // as the radial fan does.
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

// Where a ray from the centre of the unit square at `angle` leaves it.
glm::vec2 EdgePoint(float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    // Scales the direction until its longer component is 0.5, the distance from centre to edge. At
    // 0° this gives (1, 0.5), at 45° the corner (1, 1). The longer component is at least about
    // 0.7, so the division is never by zero.
    const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + d * t;
}
}  // namespace

glm::vec4 SpriteUV(const Sprite* sprite) {
    if (!sprite || !sprite->texture || sprite->rect.z <= 0 || sprite->rect.w <= 0)
        return {0, 0, 1, 1};
    const float w = float(sprite->texture->width()), h = float(sprite->texture->height());
    const glm::vec4 r = sprite->rect;
    // The sprite's rectangle counts pixels from the top, v runs from the bottom. In a texture 100
    // high, y = 10 and height 20 give v from 0.7 to 0.9.
    return {r.x / w, 1.0f - (r.y + r.w) / h, (r.x + r.z) / w, 1.0f - r.y / h};
}

void AddQuad(std::vector<Vertex>& out, const UIRect& r, glm::vec4 uv, glm::vec4 color) {
    AddNormalisedQuad(out, r, uv, {0, 0}, {1, 1}, color);
}

void AddFilled(std::vector<Vertex>& out, const UIRect& r, glm::vec4 uv, FillMethod method,
               int origin, bool clockwise, float amount, glm::vec4 color) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    switch (method) {
        case FillMethod::Horizontal:
            // An amount of 0.25 from the right keeps x from 0.75 to 1.
            if (origin == FillOrigin::Right)
                AddNormalisedQuad(out, r, uv, {1.0f - amount, 0}, {1, 1}, color);
            else
                AddNormalisedQuad(out, r, uv, {0, 0}, {amount, 1}, color);
            return;
        case FillMethod::Vertical:
            if (origin == FillOrigin::Top)
                AddNormalisedQuad(out, r, uv, {0, 1.0f - amount}, {1, 1}, color);
            else
                AddNormalisedQuad(out, r, uv, {0, 0}, {1, amount}, color);
            return;
        case FillMethod::Radial360:
            break;
    }
    // A full fill needs only two triangles, where the fan would take five.
    if (amount >= 1.0f) {
        AddQuad(out, r, uv, color);
        return;
    }
    // Start direction: bottom, right, top, left.
    static constexpr float kStart[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2.0f * kPi;
    // Boundary: the start point, every corner strictly inside the sweep, the end point.
    std::vector<glm::vec2> boundary{EdgePoint(start)};
    // Corners lie at 45° + 90° i from the x axis; each is kept when its offset along the sweep is
    // inside it.
    std::vector<std::pair<float, glm::vec2>> corners;
    for (int i = 0; i < 4; ++i) {
        const float corner = 0.25f * kPi + 0.5f * kPi * float(i);
        // Angle from the start to the corner, in the sweep's direction. fmod keeps the sign of its
        // input and the product can be as low as -2.25π, so 4π is added, not 2π. From the bottom,
        // clockwise, the bottom-left corner (1.25π) gives -1.75π + 4π = 2.25π, hence 0.25π: an
        // eighth of the turn.
        const float offset = std::fmod((corner - start) * dir + 4.0f * kPi, 2.0f * kPi);
        if (offset > 0.0f && offset < sweep) corners.push_back({offset, EdgePoint(corner)});
    }
    // The loop visits corners counter-clockwise from the top right, which is not sweep order;
    // unsorted, the fan would cross itself.
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& c : corners) boundary.push_back(c.second);
    boundary.push_back(EdgePoint(start + dir * sweep));
    const glm::vec2 centre(0.5f);
    for (std::size_t i = 0; i + 1 < boundary.size(); ++i) {
        glm::vec2 a = boundary[i], b = boundary[i + 1];
        const float cross =
            (a.x - centre.x) * (b.y - centre.y) - (a.y - centre.y) * (b.x - centre.x);
        // Skips a sliver without area, as when the sweep ends at a corner that was also kept.
        if (std::abs(cross) < 1e-9f) continue;
        if (cross < 0) std::swap(a, b);  // counter-clockwise triangles
        out.push_back(At(r, uv, centre, color));
        out.push_back(At(r, uv, a, color));
        out.push_back(At(r, uv, b, color));
    }
}

UIRect PreserveAspect(const UIRect& r, glm::vec2 spriteSize, glm::vec2 pivot) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    UIRect out = r;
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = r.width / r.height;
    // The sprite is wider than the rectangle, so the width stays and the height shrinks: 200 × 100
    // in 100 × 100 becomes 100 × 50, moved up by 25 at pivot 0.5.
    if (spriteRatio > rectRatio) {
        out.height = r.width / spriteRatio;
        out.y += (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * spriteRatio;
        out.x += (r.width - out.width) * pivot.x;
    }
    return out;
}

float Area(const std::vector<Vertex>& t) {
    float sum = 0.0f;
    // Written as i + 2 < size because size() - 2 would wrap around on an empty list.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
        sum += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    return sum;
}

}  // namespace lantern::uimesh

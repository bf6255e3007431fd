// The visible rectangles of a picture (see SpriteShape.h).
#include "platform/render/SpriteShape.h"

#include <algorithm>

namespace lantern {

namespace {

bool Shows(const std::uint8_t* rgba, int width, int x, int y) {
    return rgba[(std::size_t(y) * width + x) * 4 + 3] != 0;
}

}  // namespace

std::vector<glm::vec4> SpriteShape::VisibleParts(const std::uint8_t* rgba, int width, int height) {
    std::vector<glm::vec4> parts;
    if (!rgba || width <= 0 || height <= 0) return parts;
    const int columns = std::clamp(width / kMinColumnWidth, 1, kMaxColumns);
    // A fragment in [c0, c1) can be reached by the filter from pixels c0 - 1 to c1 of the row.
    std::vector<int> top(std::size_t(width), height), bottom(std::size_t(width), -1);
    for (int x = 0; x < width; ++x) {
        int y0 = 0;
        while (y0 < height && !Shows(rgba, width, x, y0)) ++y0;
        if (y0 == height) continue;
        int y1 = height - 1;
        while (!Shows(rgba, width, x, y1)) --y1;
        top[std::size_t(x)] = y0;
        bottom[std::size_t(x)] = y1;
    }
    for (int c = 0; c < columns; ++c) {
        const int c0 = int(std::int64_t(width) * c / columns);
        const int c1 = int(std::int64_t(width) * (c + 1) / columns);
        int x0 = width, x1 = -1, y0 = height, y1 = -1;
        for (int x = std::max(0, c0 - 1); x <= std::min(width - 1, c1); ++x) {
            if (bottom[std::size_t(x)] < 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, top[std::size_t(x)]);
            y1 = std::max(y1, bottom[std::size_t(x)]);
        }
        if (x1 < 0) continue;
        // Pixel i reaches fragments in (i - 0.5, i + 1.5): one pixel out on each side.
        const int left = std::max(c0, x0 - 1), right = std::min(c1, x1 + 2);
        const int up = std::max(0, y0 - 1), down = std::min(height, y1 + 2);
        if (right > left && down > up)
            parts.emplace_back(float(left), float(up), float(right - left), float(down - up));
    }
    // Columns that keep the whole picture's height side by side draw as one rectangle.
    std::vector<glm::vec4> merged;
    for (const glm::vec4& p : parts) {
        if (!merged.empty()) {
            glm::vec4& last = merged.back();
            if (last.y == p.y && last.w == p.w && last.x + last.z == p.x) {
                last.z += p.z;
                continue;
            }
        }
        merged.push_back(p);
    }
    return merged;
}

}  // namespace lantern

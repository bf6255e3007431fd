// The visible rectangles of a picture (see SpriteShape.h).
#include "platform/render/SpriteShape.h"

#include <algorithm>

namespace lantern {

namespace {

bool Shows(const std::uint8_t* rgba, int width, int x, int y) {
    return rgba[(std::size_t(y) * width + x) * 4 + 3] != 0;
}

bool RowOpaque(const std::uint8_t* rgba, int width, int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
        if (rgba[(std::size_t(y) * width + x) * 4 + 3] != 255) return false;
    return true;
}

}  // namespace

std::vector<SpritePart> SpriteShape::VisibleParts(const std::uint8_t* rgba, int width, int height) {
    std::vector<SpritePart> parts;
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
        if (right <= left || down <= up) continue;
        // Fragments of row y sample rows y - 1 to y + 1 and pixels c0 - 1 to c1 (clamped at the
        // picture's edges): opaque when all of those are.
        const int fx0 = std::max(0, c0 - 1), fx1 = std::min(width - 1, c1);
        int run0 = 0, run1 = 0;
        if (left == c0 && right == c1) {
            std::vector<char> solidRows(std::size_t(height), 0);
            for (int y = up; y < down; ++y)
                solidRows[std::size_t(y)] = RowOpaque(rgba, width, y, fx0, fx1);
            for (int y = up; y < down;) {
                auto safe = [&](int row) {
                    return solidRows[std::size_t(std::clamp(row, 0, height - 1))] != 0;
                };
                if (!(safe(y - 1) && safe(y) && safe(y + 1))) {
                    ++y;
                    continue;
                }
                int end = y;
                while (end < down && safe(end - 1) && safe(end) && safe(end + 1)) ++end;
                if (end - y > run1 - run0) run0 = y, run1 = end;
                y = end;
            }
        }
        auto add = [&](int y0, int y1, bool opaque) {
            if (y1 > y0)
                parts.push_back(
                    {glm::vec4(float(left), float(y0), float(right - left), float(y1 - y0)),
                     opaque});
        };
        if (run1 > run0) {
            add(up, run0, false);
            add(run0, run1, true);
            add(run1, down, false);
        } else {
            add(up, down, false);
        }
    }
    // Parts of the same rows side by side draw as one rectangle.
    std::vector<SpritePart> merged;
    for (const SpritePart& p : parts) {
        bool joined = false;
        for (auto it = merged.rbegin(); it != merged.rend() && !joined; ++it) {
            glm::vec4& last = it->rect;
            if (last.x + last.z < p.rect.x) break;
            if (it->opaque == p.opaque && last.y == p.rect.y && last.w == p.rect.w &&
                last.x + last.z == p.rect.x) {
                last.z += p.rect.z;
                joined = true;
            }
        }
        if (!joined) merged.push_back(p);
    }
    return merged;
}

}  // namespace lantern

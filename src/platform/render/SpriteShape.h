// Where a large picture can show: it is cut into columns, and each column keeps only the rectangle
// around its pixels that are not fully clear, so a sprite's quad can be drawn as those few
// rectangles and the clear parts of a wide strip or a tall layer cost no fill. The rectangles are
// widened by a pixel around every such pixel (linear filtering reaches one pixel out), never
// overlap, and together cover every point where the picture samples as not fully clear. Within a
// column, the longest run of rows that samples fully opaque everywhere (a pixel in from any
// pixel that is not) is a part of its own, marked opaque: it hides whatever lies behind it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace lantern {

struct SpritePart {
    glm::vec4 rect{0.0f};  // x, y, width, height in pixels, y from the top
    bool opaque = false;   // samples fully opaque everywhere
};

class SpriteShape {
public:
    // The parts of an RGBA picture of `width` x `height` with straight alpha. A picture with no
    // clear edge to cut gives the whole picture in one or a few parts; a fully clear one none.
    static std::vector<SpritePart> VisibleParts(const std::uint8_t* rgba, int width, int height);

    // Below this width a picture is one column; wider ones get at most kMaxColumns.
    static constexpr int kMinColumnWidth = 16;
    static constexpr int kMaxColumns = 32;
};

}  // namespace lantern

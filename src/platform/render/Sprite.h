// A rectangle of a texture with a pivot, drawn at 100 pixels per world unit unless it says
// otherwise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/SpriteShape.h"
#include "platform/render/Texture.h"

namespace lantern {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    glm::vec4 rect{0.0f};         // x, y, width, height in texture pixels (y from the top)
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom left of the rectangle
    float pixelsPerUnit = 100.0f;
    bool placeholder = false;  // drawn in place of a missing picture
    // When `cut`, only these parts of rect are drawn (in its pixels from its top left; none for a
    // fully clear picture): the rest of it is clear.
    bool cut = false;
    std::vector<SpritePart> parts;

    // Size in world units.
    glm::vec2 size() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace lantern

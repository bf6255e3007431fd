// The natural size of an SVG picture, read from its text: the game rasterises it at this size
// (times its density) and the content checker measures sprites by it, so both read it the same way.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace lantern {

// The root element's width and height attributes in pixels ("120" or "120px", rounded), else its
// viewBox size; nothing when neither gives a positive size (other units, %, mm, are not pixels).
std::optional<glm::ivec2> SvgSize(const std::string& text);

}  // namespace lantern

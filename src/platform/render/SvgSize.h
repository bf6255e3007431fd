// The natural size of an SVG picture, read from its text, and the faults for which the game will
// not draw one: the game rasterises at this size (times its density) and the content checker
// measures and checks sprites by the same reading, so both give one verdict.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace lantern {

// The root element's width and height attributes in pixels ("120" or "120px", rounded), else its
// viewBox size; nothing when neither gives a positive size (other units, %, mm, are not pixels).
std::optional<glm::ivec2> SvgSize(const std::string& text);

// Why the game draws a placeholder instead of the SVG `text` read from `path`, as the line it
// logs: elements that do not nest (a tag left open, closed twice or under another name, a tag,
// comment or declaration that never ends), or a declared size over 8,192 px a side or 16 M px in
// all. Nothing when the picture may be drawn.
std::optional<std::string> SvgRefusal(const std::string& path, const std::string& text);

}  // namespace lantern

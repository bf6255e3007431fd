// The program's icon is square; the title picture is not. SquareSvg widens (or heightens) an SVG
// document's canvas to a square with the drawing centred, leaving the drawing itself untouched.
#pragma once

#include <optional>
#include <string>

namespace lantern::icon {

// The document with its root element's width, height and viewBox made square; nothing (with the
// reason in `error`) when the root element has neither a viewBox nor plain width and height.
std::optional<std::string> SquareSvg(const std::string& svgText, std::string& error);

}  // namespace lantern::icon

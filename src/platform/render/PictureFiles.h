// Pictures made outside the frame loop: an SVG document drawn at a chosen size, and a texture
// written as a PNG file (the program's icon is made this way from the title picture).
#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace lantern {

// The SVG document `svgText` drawn to fit `width` × `height`, its aspect kept and centred on a
// transparent ground; null when it does not parse or the size is not positive.
std::shared_ptr<Texture> RasteriseSvg(const std::string& svgText, int width, int height);

// Writes `texture` as a PNG file; false, with the reason in `error`, when it cannot be written.
bool WritePng(const Texture& texture, const std::string& path, std::string& error);

}  // namespace lantern

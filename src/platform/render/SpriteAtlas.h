// Sprites by atlas and name: the folder assets/SpriteAtlas/<atlas>/ holds one SVG or PNG file per
// sprite, named after it. Loaded on first request and kept (a large one only while it is in use
// and for the next few large ones loaded; it is read again when asked for later); a missing
// sprite gives a visible placeholder (and one log line).
//
// SVG is rasterised at the screen's density (100 SVG pixels make one world unit, shown as 100
// screen pixels on a 1920 × 1080 screen; pixelsPerUnit follows the raster), and the pixels are kept
// in the picture cache for later runs; PNG is taken at 100 pixels per unit. A side file <name>.json
// may say
// {"pivot": [x, y], "pixelsPerUnit": N, "wrap": "repeat", "packed": false} (pivot 0..1 from the
// bottom left, N in the file's own pixels; "repeat" gives a texture of its own that repeats, for
// materials that scroll it by offset); the pivot is centred otherwise. Pictures up to 512 pixels
// are packed into shared pages of their atlas (one texture, so they batch, as tall as their
// content); larger ones get a texture of their own, without mipmaps. Always use `Sprite::rect` to
// address a sprite's pixels in its texture.
#pragma once

#include <string>

#include "platform/render/Sprite.h"

namespace lantern {

class SpriteAtlas {
public:
    static SpritePtr Get(const std::string& atlas, const std::string& name);
    // "Atlas/Name" form used by templates and scene files.
    static SpritePtr GetByPath(const std::string& path);
    static bool Exists(const std::string& atlas, const std::string& name);
    // A one-unit magenta/black checker, what missing sprites draw.
    static SpritePtr Placeholder();
    static void ClearCache();
};

}  // namespace lantern

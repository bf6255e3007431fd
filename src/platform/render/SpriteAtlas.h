// Sprites by atlas and name: the folder assets/SpriteAtlas/<atlas>/ holds one SVG or PNG file per
// sprite, named after it. Loaded on first request and kept; a missing sprite gives a visible
// placeholder (and one log line).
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
    static void ClearCache();
};

}  // namespace lantern

// The assets folder as the game finds things in it: tables at Json/<name>.json, sprites at
// SpriteAtlas/<atlas>/<name>.svg or .png, clips at Audio/BGM|SE/<name>.ogg, .wav or .synth, object
// templates at Prefabs/<path>.json. Read straight from disk, without starting the engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace lantern::lint {

class AssetFolder {
public:
    explicit AssetFolder(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    bool IsFolder() const;

    // The files under `folder` (recursively) whose names end in `extension`, as paths relative to
    // the root ("SpriteAtlas/Map/1.svg"), sorted.
    std::vector<std::string> Files(const std::string& folder, const std::string& extension) const;
    // The text of a file by its path relative to the root; nothing if it is missing or unreadable.
    std::optional<std::string> Text(const std::string& relative) const;

    // The text of table `name`, or nothing if the file is missing or unreadable.
    std::optional<std::string> TableText(const std::string& name) const;

    bool SpriteExists(const std::string& atlas, const std::string& name) const;
    // The sprite's width in world units, as the game draws it: the SVG's width attribute (else its
    // viewBox) or the PNG's header width, over the pixels per unit of its side file (100 unless
    // the side file says otherwise). Nothing when the file is missing or its size cannot be read.
    std::optional<float> SpriteWidth(const std::string& atlas, const std::string& name) const;
    // Its width and height in world units, read the same way.
    std::optional<glm::vec2> SpriteSize(const std::string& atlas, const std::string& name) const;

    enum class ClipFolder { BGM, SE };
    // A clip name may carry its extension; otherwise .ogg, .wav and .synth are tried.
    bool ClipExists(ClipFolder folder, const std::string& name) const;

    enum class TemplateState { Missing, Unreadable, Present };
    // `path` as game code passes it: "UI/DialogPanel" or "Prefabs/UI/DialogPanel". Unreadable
    // when the game's template reader refuses it (ParseLimitedJson) or it is no JSON object.
    TemplateState Template(const std::string& path) const;

private:
    std::string root_;
};

}  // namespace lantern::lint

// Sprite lookup (interim: every sprite is a placeholder until the atlas loader lands).
#include "platform/render/SpriteAtlas.h"

namespace lantern {

SpritePtr SpriteAtlas::Get(const std::string& atlas, const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = atlas + "/" + name;
    sprite->texture = Texture::Create(1, 1);
    sprite->rect = {0, 0, 100, 100};
    sprite->placeholder = true;
    return sprite;
}

SpritePtr SpriteAtlas::GetByPath(const std::string& path) {
    auto slash = path.find('/');
    if (slash == std::string::npos) return Get("", path);
    return Get(path.substr(0, slash), path.substr(slash + 1));
}

bool SpriteAtlas::Exists(const std::string&, const std::string&) { return false; }
void SpriteAtlas::ClearCache() {}

}  // namespace lantern

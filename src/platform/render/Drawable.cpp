// Registry of live drawables, in the order they woke.
#include "platform/render/Drawable.h"

#include <algorithm>

#include "platform/render/DrawableRegistry.h"

namespace lantern {

void Drawable::Awake() {
    DrawableRegistry::Add(this);
}
void Drawable::OnDestroy() {
    DrawableRegistry::Remove(this);
}

namespace {
std::vector<Drawable*>& Live() {
    static std::vector<Drawable*> live;
    return live;
}
}  // namespace

void DrawableRegistry::Add(Drawable* d) {
    Live().push_back(d);
}
void DrawableRegistry::Remove(Drawable* d) {
    std::erase(Live(), d);
}
const std::vector<Drawable*>& DrawableRegistry::All() {
    return Live();
}

}  // namespace lantern

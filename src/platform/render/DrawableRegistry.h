// The drawables that have woken and not been destroyed.
#pragma once

#include <vector>

namespace lantern {

class Drawable;

class DrawableRegistry {
public:
    static void Add(Drawable* d);
    static void Remove(Drawable* d);
    static const std::vector<Drawable*>& All();
};

}  // namespace lantern

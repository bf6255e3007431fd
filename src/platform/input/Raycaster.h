// A source of pointer targets. UI canvases and the 2D collision world each provide one; pointer
// dispatch asks them in priority order (UI before world) for the topmost object under a point.
#pragma once

#include <glm/glm.hpp>

namespace lantern {

class GameObject;

class Raycaster {
public:
    virtual ~Raycaster() = default;
    // Higher priority is asked first (screen UI 200, world-space UI 100, colliders 0).
    virtual int priority() const = 0;
    // The topmost object under the screen point (pixels from the bottom left), or null.
    virtual GameObject* Raycast(glm::vec2 screen) = 0;
};

}  // namespace lantern

// Delivers pointer click, down, up and drag events to the topmost receiver under the pointer:
// raycasters are asked in priority order (UI graphics before world colliders), and the event goes
// to the nearest object, from the hit one up through its parents, with a handler for it.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Ref.h"

namespace lantern {

class Input;
class GameObject;
class Raycaster;

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left
    glm::vec2 delta{0.0f};          // movement since the last pointer event
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    Ref<GameObject> pointerPress;   // receiver of the down event
    Ref<GameObject> pointerDrag;    // receiver of the drag events
    bool dragging = false;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

class PointerEvents {
public:
    void AddRaycaster(Raycaster* raycaster);
    void RemoveRaycaster(Raycaster* raycaster);
    // The topmost object under a screen point over all raycasters, or null.
    GameObject* Raycast(glm::vec2 screen) const;

    void Process(const Input& input);

private:
    std::vector<Raycaster*> raycasters_;
};

}  // namespace lantern

// Delivers pointer click, down, up and drag events to the topmost receiver under the pointer:
// raycasters are asked in priority order (UI graphics before world colliders), and the event goes
// to the nearest object, from the hit one up through its parents, with a handler for it.
//
// Each frame the raw pointer events are replayed in order. A press finds the press receiver (the
// nearest down handler, else the nearest up handler), the click receiver and the drag receiver
// (the nearest object with any of the three drag handlers). Once the held pointer has moved 10
// pixels from where it went down, a drag begins if there is a drag receiver: OnBeginDrag, then
// OnDrag on that move and every later one, and OnEndDrag after the release. The release sends
// OnPointerUp to the press receiver, then OnPointerClick if no drag began and the pointer is
// released over the same click receiver it went down on. An event reaches the active and enabled
// components of the receiver that implement its handler; a receiver destroyed or deactivated
// since the press gets nothing more.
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
    glm::vec3 worldPosition{0.0f};  // `position` through the main camera (z 0)
    Ref<GameObject> pointerPress;   // receiver of the down event
    Ref<GameObject> pointerDrag;    // receiver of the drag events
    Ref<GameObject> hit;  // what the raycast of this event hit (a receiver may be above it)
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
    // Moving the held pointer this far (pixels) from the press position begins a drag.
    static constexpr float kDragThreshold = 10.0f;

    void AddRaycaster(Raycaster* raycaster);
    void RemoveRaycaster(Raycaster* raycaster);
    // The topmost object under a screen point over all raycasters, or null.
    GameObject* Raycast(glm::vec2 screen) const;

    // Replays the frame's raw pointer events; the engine calls it once per frame.
    void Process(const Input& input);

    // Screen pixels to the world through the main camera (z 0), and back. Without a camera the
    // values pass through unchanged.
    static glm::vec3 ScreenToWorld(glm::vec2 screen);
    static glm::vec2 WorldToScreen(glm::vec3 world);

    bool pressed() const { return pressed_; }
    bool dragging() const { return data_.dragging; }

private:
    void Move(glm::vec2 screen);
    void Down(glm::vec2 screen);
    void Up(glm::vec2 screen);
    void Track(glm::vec2 screen);
    void DropLostReceivers();
    void Clear();

    std::vector<Raycaster*> raycasters_;
    PointerEventData data_;
    Ref<GameObject> clickReceiver_;
    glm::vec2 last_{0.0f};
    bool hasLast_ = false;
    bool pressed_ = false;
};

}  // namespace lantern

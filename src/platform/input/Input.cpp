// Applies queued raw input to the per-frame state.
#include "platform/input/Input.h"

namespace lantern {

// Gathers raw events from any thread under a mutex and turns them into the state of one frame.
// BeginFrame takes the whole queue, resets the down and up flags of the frame before, then applies
// the events in order. Held keys, positions and the axis carry over until an event changes them.
void Input::Queue(const InputEvent& event) {
    std::lock_guard lock(mutex_);
    queue_.push_back(event);
}

void Input::BeginFrame() {
    frameEvents_.clear();
    {
        std::lock_guard lock(mutex_);
        // Swapping holds the lock only briefly; events queued from here on wait for the next
        // frame.
        frameEvents_.swap(queue_);
    }
    pointerDown_ = pointerUp_ = false;
    keysDown_.clear();
    keysUp_.clear();
    for (const auto& e : frameEvents_) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                pointerDown_ = pointerHeld_ = true;
                pointerPos_ = pointerDownPos_ = e.position;
                break;
            case InputEvent::Type::PointerUp:
                pointerUp_ = true;
                pointerHeld_ = false;
                pointerPos_ = pointerUpPos_ = e.position;
                break;
            case InputEvent::Type::PointerMove:
                pointerPos_ = e.position;
                break;
            case InputEvent::Type::KeyDown:
                // A repeated KeyDown for a key already held is not a new press.
                if (!keysHeld_.count(e.key)) keysDown_.insert(e.key);
                keysHeld_.insert(e.key);
                break;
            case InputEvent::Type::KeyUp:
                keysUp_.insert(e.key);
                keysHeld_.erase(e.key);
                break;
            case InputEvent::Type::Axis:
                axis_ = e.value;
                break;
        }
    }
}

}  // namespace lantern

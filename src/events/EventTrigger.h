// A click receiver for any object: one replaceable action run when the object is clicked (through
// its collider or UI graphic). EventManager::AddEventTriggerFun gives it to the objects it wires.
#pragma once

#include <functional>

#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"

namespace lantern {

class EventTrigger : public Component, public IPointerClickHandler {
public:
    using Action = std::function<void()>;

    // Makes `action` the only click handler (an empty one leaves the object inert).
    void SetClick(Action action) { click_ = std::move(action); }
    void Clear() { click_ = nullptr; }
    bool HasClick() const { return static_cast<bool>(click_); }

    void OnPointerClick(const PointerEventData& e) override;

private:
    Action click_;
};

}  // namespace lantern

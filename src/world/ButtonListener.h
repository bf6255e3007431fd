// The press state of one walk button: true between a pointer going down on it and going up.
// The keyboard and a gamepad press the same buttons (PlayerController reads only isPress).
#pragma once

#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"

namespace lantern {

class ButtonListener : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool isPress = false;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
};

}  // namespace lantern

// The press state of one walk button.
#include "world/ButtonListener.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

void ButtonListener::OnPointerDown(const PointerEventData&) {
    isPress = true;
}

void ButtonListener::OnPointerUp(const PointerEventData&) {
    isPress = false;
}

LANTERN_COMPONENT(ButtonListener);

}  // namespace lantern

// Button clicks.
#include "platform/ui/Button.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

// Clicks from OnPointerClick and direct calls both pass through here, so one interactable check
// covers the two.
void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Bind(FieldBinder<Button>& b) {
    b.Inherit<Selectable>();
}

LANTERN_COMPONENT(Button)

}  // namespace lantern

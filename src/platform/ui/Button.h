// A clickable control: a pointer click (press and release over it) calls the `onClick` handlers
// while the button is interactable. The game replaces a button's handlers with
// `onClick.SetListener(...)` (all others removed) or clears them with
// `onClick.RemoveAllListeners()`.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace lantern {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Calls the handlers as a click would (nothing while not interactable).
    void Press();
    void OnPointerClick(const PointerEventData& e) override;

    static void Bind(FieldBinder<Button>& b);
};

}  // namespace lantern

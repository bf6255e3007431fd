// Interactability and tint states.
#include "platform/ui/Selectable.h"

#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace lantern {

// Picks one of three tints from the control's current state instead of tracking changes: pointer
// events set pressed_, RefreshTint reads it together with IsInteractable, and LateUpdate repeats
// this, which picks up a CanvasGroup or a field that was changed elsewhere.
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Combined(gameObject()).interactable;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::RefreshTint() {
    Graphic* g = target();
    if (!g) return;
    // Tested before pressed_, so a control switched off while held down shows disabledColor and
    // not pressedColor.
    if (!IsInteractable())
        g->SetTint(disabledColor);
    else if (pressed_)
        g->SetTint(pressedColor);
    else
        g->SetTint(normalColor);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    // Like the engines the content comes from: a disabled control leaves its graphic untinted.
    pressed_ = false;
    // Set directly, because RefreshTint would pick disabledColor whenever IsInteractable is false.
    if (Graphic* g = target()) g->SetTint(normalColor);
}

void Selectable::LateUpdate() {
    RefreshTint();
}

void Selectable::Bind(FieldBinder<Selectable>& b) {
    b.Field("interactable", &Selectable::interactable);
    b.Field("targetGraphic", &Selectable::targetGraphic);
    b.Field("normalColor", &Selectable::normalColor);
    b.Field("pressedColor", &Selectable::pressedColor);
    b.Field("disabledColor", &Selectable::disabledColor);
}

}  // namespace lantern

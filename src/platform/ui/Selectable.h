// Base of the UI controls (Button, Toggle, Slider): whether they can be used, and the colour tint
// of their target graphic for the normal, pressed and disabled states. A control is interactable
// when `interactable` is set, it is active and enabled, and no CanvasGroup above it has
// interactable off. The tint multiplies the target graphic's colour (Graphic::SetTint), so fades of
// the colour itself keep working; it is refreshed on pointer down/up and every frame after the
// updates (LateUpdate). A disabled control component (not a deactivated object) puts the normal
// colour back.
#pragma once

#include "platform/input/PointerEvents.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Graphic;
template <class T>
class FieldBinder;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // The graphic tinted; unset: the first Graphic on this object (looked up when needed).
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Graphic* target() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Template fields: interactable, targetGraphic, normalColor, pressedColor, disabledColor.
    static void Bind(FieldBinder<Selectable>& b);

protected:
    void RefreshTint();

private:
    bool pressed_ = false;
};

}  // namespace lantern

// A value between `minValue` and `maxValue` (whole numbers only if `wholeNumbers`) set by dragging:
// a pointer press on the slider moves the value to the point (a press on the handle keeps the
// offset to the handle's centre, so grabbing it does not jump), and dragging follows the pointer
// along the slide area, the parent rectangle of the handle (else of the fill, else the slider's own
// rectangle). `onValueChanged(value)` runs when the value changes.
//
// Visuals: `fillRect` is stretched from the start to the value (its anchors), or, when it carries a
// Filled Image, its fillAmount is set instead; `handleRect` is anchored at the value.
#pragma once

#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace lantern {

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // The value a screen point maps to, as a press or drag would set it (no offset).
    float ValueAtScreenPoint(glm::vec2 screen) const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override;

    void UpdateVisuals();

    // Template fields: the Selectable ones, minValue, maxValue, wholeNumbers, direction, fillRect,
    // handleRect, value (clamped when the slider is enabled).
    static void Bind(FieldBinder<Slider>& b);

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    RectTransform* slideArea() const;
    bool NormalizedAt(glm::vec2 screen, glm::vec2 offset, float& t) const;
    void UpdateDrag(glm::vec2 screen);

    float value_ = 0.0f;
    glm::vec2 grabOffset_{0.0f};  // pointer minus handle centre, slide area units
};

}  // namespace lantern

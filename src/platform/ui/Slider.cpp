// Slider values, pointer mapping and visuals.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIBindings.h"

namespace lantern {

namespace {
// Turns pointer positions into a value, and the value into anchors or a fill amount. A press or
// drag goes through NormalizedAt, which gives a fraction of the slide area, then through
// SetNormalizedValue and SetValue to Set, which clamps, stores, redraws and notifies. OnEnable and
// the bound "value" field write value_ themselves, without notifying. The four directions are
// reduced to an axis and a flip, used alike for input and for drawing.
bool Horizontal(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::Clamp(float v) const {
    // std::clamp needs lo <= hi, so the limits are sorted first: minValue 10 with maxValue 0
    // clamps to 0..10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping, so with wholeNumbers a drag from 3.1 to 3.4 stays at 3 and notifies
    // nobody. The visuals are still redone, since the limits or direction may have changed.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    // Invoked last, so a handler finds the new value and the visuals already in place.
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Limits in reverse order work too, as both differences change sign: from 10 to 0, a value of
    // 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

RectTransform* Slider::slideArea() const {
    for (RectTransform* rt : {handleRect.get(), fillRect.get()})
        if (rt && rt->gameObject()->parent())
            if (auto* area = rt->gameObject()->parent()->GetComponent<RectTransform>()) return area;
    return gameObject()->GetComponent<RectTransform>();
}

bool Slider::NormalizedAt(glm::vec2 screen, glm::vec2 offset, float& t) const {
    RectTransform* area = slideArea();
    glm::vec2 local;
    if (!area || !area->ScreenToLocalPoint(screen, local)) return false;
    local -= offset;
    const UIRect r = area->rect();
    const int axis = Horizontal(direction) ? 0 : 1;
    const float length = axis == 0 ? r.width : r.height;
    // On failure t is left alone, and the callers keep the current value.
    if (length <= 0.0f) return false;
    // With r.x = -100 and a width of 200, local.x = 50 gives 150 / 200 = 0.75; RightToLeft turns
    // that into 0.25.
    t = std::clamp(((axis == 0 ? local.x : local.y) - (axis == 0 ? r.x : r.y)) / length, 0.0f,
                   1.0f);
    if (Reversed(direction)) t = 1.0f - t;
    return true;
}

float Slider::ValueAtScreenPoint(glm::vec2 screen) const {
    float t = 0.0f;
    if (!NormalizedAt(screen, glm::vec2(0.0f), t)) return value_;
    return Clamp(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateDrag(glm::vec2 screen) {
    float t = 0.0f;
    if (NormalizedAt(screen, grabOffset_, t)) SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Cleared on each usable press, so a press beside the handle does not inherit the offset of an
    // earlier grab.
    grabOffset_ = glm::vec2(0.0f);
    RectTransform* handle = handleRect.get();
    RectTransform* area = slideArea();
    if (handle && area && handle->ContainsScreenPoint(e.position)) {
        // Keep the offset between the pointer and the handle's centre.
        glm::vec2 pointer, centre;
        if (area->ScreenToLocalPoint(e.position, pointer) &&
            area->ScreenToLocalPoint(handle->LocalToScreenPoint(handle->rect().center()), centre))
            grabOffset_ = pointer - centre;
        if (Horizontal(direction))
            grabOffset_.y = 0.0f;
        else
            grabOffset_.x = 0.0f;
        return;
    }
    UpdateDrag(e.position);
}

void Slider::OnBeginDrag(const PointerEventData&) {}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = Horizontal(direction) ? 0 : 1;
    const bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        Image* image = fill->gameObject()->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->fillAmount = t;
        } else {
            glm::vec2 amin = fill->anchorMin(), amax = fill->anchorMax();
            // At t = 0.3 a reversed fill spans anchors 0.7 to 1, a normal one 0 to 0.3. The other
            // axis keeps its anchors.
            if (reversed)
                amin[axis] = 1.0f - t, amax[axis] = 1.0f;
            else
                amin[axis] = 0.0f, amax[axis] = t;
            fill->SetAnchors(amin, amax);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 amin = handle->anchorMin(), amax = handle->anchorMax();
        amin[axis] = amax[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::Bind(FieldBinder<Slider>& b) {
    b.Inherit<Selectable>();
    b.Field("minValue", &Slider::minValue);
    b.Field("maxValue", &Slider::maxValue);
    b.Field("wholeNumbers", &Slider::wholeNumbers);
    b.Field("direction", &Slider::direction);
    b.Field("fillRect", &Slider::fillRect);
    b.Field("handleRect", &Slider::handleRect);
    // Stored unclamped, so the result does not depend on whether the limits are bound before or
    // after it.
    b.Property<float>("value", [](Slider& s, float v) { s.value_ = v; });
}

LANTERN_COMPONENT(Slider)

}  // namespace lantern

// Toggles and their exclusive groups.
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/res/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

namespace lantern {

// Switches a toggle and keeps its group exclusive. The setters and a click all go through Set,
// which stores the state, updates the graphic, lets the group turn the others off and then runs
// the toggle's own handlers. A group lists toggles by raw pointer and only while they are enabled,
// so enabling registers a toggle, and disabling, destroying or regrouping it takes it out again.
// Template fields write the state directly, without handlers; OnEnable then brings the graphic and
// the group into line.
void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    // The last toggle of a group that may not be empty stays on.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled() && g->AnyTogglesOn() &&
        g->ActiveToggles().size() == 1)
        return;
    isOn_ = on;
    RefreshGraphic();
    // The new state is stored before the group is told, so handlers of the toggles being turned
    // off already see this one as on.
    if (on && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = group;
    // A disabled toggle only remembers its group here; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.get()) g->SetVisibility(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        // If several toggles of a group start on, the last one enabled stays on, and the handlers
        // of those it turns off do run.
        if (isOn_) g->NotifyToggleOn(this);
    }
    RefreshGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff;
    // Lifts the rule in Set that keeps the last toggle on: with A and B on, A would go off and B,
    // then the only one, would refuse.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (Toggle* t : copy) t->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end())
        toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase(toggles_, toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Handlers may enable or disable toggles, which changes toggles_, so the loop runs over a
    // copy.
    auto copy = toggles_;
    for (Toggle* t : copy) {
        if (t == toggle || !t->isOn()) continue;
        // Written directly, not through Set, whose last-toggle rule could refuse when `toggle` is
        // not registered.
        t->isOn_ = false;
        t->RefreshGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
    toggles_.clear();
}

void Toggle::Bind(FieldBinder<Toggle>& b) {
    b.Inherit<Selectable>();
    b.Field("graphic", &Toggle::graphic);
    b.Property<bool>("isOn", [](Toggle& t, bool on) { t.isOn_ = on; });
    b.Property<Ref<ToggleGroup>>("group", [](Toggle& t, Ref<ToggleGroup> g) { t.group_ = g; });
}

void ToggleGroup::Bind(FieldBinder<ToggleGroup>& b) {
    b.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

LANTERN_COMPONENT(Toggle)
LANTERN_COMPONENT(ToggleGroup)

}  // namespace lantern

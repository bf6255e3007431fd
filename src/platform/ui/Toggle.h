// An on/off control: a click flips `isOn` (while interactable) and calls `onValueChanged(isOn)`;
// the `graphic` (a check mark) is shown only while on. Toggles of one ToggleGroup are exclusive:
// turning one on turns the others off, and a click on the one that is on leaves it on unless the
// group `allowSwitchOff`.
#pragma once

#include <vector>

#include "platform/scene/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace lantern {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;  // shown while on

    bool isOn() const { return isOn_; }
    // Sets the state; handlers run when it changes. In a group, turning on turns the others off.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Template fields: the Selectable ones, graphic, isOn, group.
    static void Bind(FieldBinder<Toggle>& b);

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void RefreshGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // The first toggle that is on, or null.
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

    // Called by Toggle.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify = true);

    void OnDestroy() override;

    static void Bind(FieldBinder<ToggleGroup>& b);

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace lantern

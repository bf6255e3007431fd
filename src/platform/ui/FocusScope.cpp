// The stack of focus scopes, the keys' meanings and what each does to a panel's controls.
#include "platform/ui/FocusScope.h"

#include <algorithm>

#include "platform/input/PointerEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace lantern {

namespace {

// A focused slider moves a tenth of its range a press (one step of a whole-number slider).
constexpr float kSliderSteps = 10.0f;

// The scope last seen on top, to tell when another comes up.
FocusScope* lastTop = nullptr;

bool IsShown(const Selectable* control) {
    return control && control->gameObject() && control->gameObject()->activeInHierarchy();
}

}  // namespace

NavAction NavActionOf(Key key) {
    switch (key) {
        case Key::Up:
        case Key::W:
        case Key::PadUp:
            return NavAction::Up;
        case Key::Down:
        case Key::S:
        case Key::PadDown:
            return NavAction::Down;
        case Key::Left:
        case Key::PadLeft:
            return NavAction::Left;
        case Key::Right:
        case Key::PadRight:
            return NavAction::Right;
        case Key::Return:
        case Key::Space:
        case Key::E:
        case Key::PadA:
            return NavAction::Confirm;
        case Key::Escape:
        case Key::Backspace:
        case Key::PadB:
            return NavAction::Back;
        default:
            // PadStart, Tab and PadY end up here; Offer and Dispatch test those by key instead.
            return NavAction::None;
    }
}

std::vector<Selectable*> FocusScope::Controls() const {
    std::vector<Selectable*> controls;
    if (!items) return controls;
    for (Selectable* control : items())
        if (IsShown(control) && control->IsInteractable()) controls.push_back(control);
    return controls;
}

// A remembered control that is missing from the current list is not forgotten: the first control
// stands in for it, focused_ stays as it was, and the remembered one has the focus again once it
// is back in the list.
Selectable* FocusScope::focused() const {
    const std::vector<Selectable*> controls = Controls();
    if (controls.empty()) return nullptr;
    Selectable* current = focused_.get();
    if (std::find(controls.begin(), controls.end(), current) != controls.end()) return current;
    return controls.front();
}

void FocusScope::Focus(Selectable* control) {
    focused_ = Ref<Selectable>(control);
}

void FocusScope::Enter() {
    entered_ = true;
    // Dispatch restarts the settle time only when the top scope changes, so entering a scope that
    // is already on top has to restart it here. now_ is the time of the latest Dispatch.
    topSince_ = now_;
    SetKeyboardMode(true);
    // Entered, it is the screen the player turned to: on top of those shown before.
    stack_.erase(std::remove(stack_.begin(), stack_.end(), this), stack_.end());
    stack_.push_back(this);
}

// The scope keeps its place in the stack; a modal one goes on taking keys, since TakesKeys needs
// only one of the two flags.
void FocusScope::Leave() {
    entered_ = false;
}

bool FocusScope::TakesKeys() const {
    return isActiveAndEnabled() && (modal || entered_);
}

void FocusScope::SetKeyboardMode(bool on) {
    keyboardMode_ = on;
}

void FocusScope::Move(int step) {
    const std::vector<Selectable*> controls = Controls();
    if (controls.empty()) return;
    const auto at = std::find(controls.begin(), controls.end(), focused());
    const int count = int(controls.size());
    // Adding count keeps the remainder from going negative, so the focus wraps at both ends: with
    // three controls, a step of -1 from index 0 gives (0 - 1 + 3) % 3 = 2.
    const int index = (int(at - controls.begin()) + step + count) % count;
    Focus(controls[index]);
}

// The scope keeps its default modal setting, so it takes keys as soon as it is active, without
// Enter. The result is null when the panel is.
FocusScope* FocusScope::Add(GameObject* panel, std::function<std::vector<Selectable*>()> items,
                            std::function<void()> onBack) {
    if (!panel) return nullptr;
    auto* scope = panel->AddComponent<FocusScope>();
    scope->items = std::move(items);
    scope->onBack = std::move(onBack);
    return scope;
}

bool FocusScope::Click(GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    const std::vector<IPointerClickHandler*> receivers =
        object->GetComponents<IPointerClickHandler>();
    if (receivers.empty()) return false;
    PointerEventData data;
    data.hit = Ref<GameObject>(object);
    data.pointerPress = data.hit;
    for (IPointerClickHandler* receiver : receivers) receiver->OnPointerClick(data);
    return true;
}

void FocusScope::Press(Selectable* control) {
    // A key press is a click on the control: a button's handlers, a toggle's flip.
    Click(control->gameObject());
}

void FocusScope::Nudge(Selectable* control, int step) {
    auto* slider = dynamic_cast<Slider*>(control);
    if (!slider) return;
    const float range = slider->maxValue - slider->minValue;
    // A slider from 0 to 5 moves by 0.5 a press, or by 1 with whole numbers.
    const float delta = slider->wholeNumbers ? 1.0f : range / kSliderSteps;
    slider->SetValue(slider->value() + delta * float(step));
}

// The result tells Dispatch whether to consume the key, so a press that only shows the ring or
// falls within the settle time still returns true.
bool FocusScope::Handle(NavAction action, float now) {
    if (action == NavAction::None) return false;
    if (action == NavAction::Back) {
        // Back is handled before the focus is looked up, so it works in a scope without controls,
        // and it does not wait for the settle time.
        if (!onBack) return false;
        SetKeyboardMode(true);
        onBack();
        return true;
    }
    Selectable* current = focused();
    if (action == NavAction::Confirm) {
        if (!current) {
            if (!onConfirm) return false;
            if (now - topSince_ >= kSettleSeconds) onConfirm();
            return true;
        }
        if (!keyboardMode_) {
            SetKeyboardMode(true);
            return true;
        }
        // For a scope on top since 10.0, a press at 10.1 is swallowed and one at 10.3 clicks the
        // control.
        if (now - topSince_ >= kSettleSeconds) Press(current);
        return true;
    }
    if (!current) return false;
    const bool along = axis == Axis::Vertical
                           ? (action == NavAction::Up || action == NavAction::Down)
                           : (action == NavAction::Left || action == NavAction::Right);
    const bool forward = action == NavAction::Down || action == NavAction::Right;
    // Only a vertical list has a spare direction for sliders; in a horizontal one Left and Right
    // already move the focus, and Up and Down are refused.
    const bool sideways =
        axis == Axis::Vertical && (action == NavAction::Left || action == NavAction::Right);
    if (!along && !(sideways && dynamic_cast<Slider*>(current))) return false;
    // The first key of keyboard play shows where the focus is before moving it.
    if (!keyboardMode_) {
        SetKeyboardMode(true);
        return true;
    }
    if (along)
        Move(forward ? 1 : -1);
    else
        Nudge(current, forward ? 1 : -1);
    return true;
}

// A passThrough scope is never returned, so it shows no ring and does not restart the settle time
// of the scope below it when it appears.
FocusScope* FocusScope::Top() {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if ((*it)->TakesKeys() && !(*it)->passThrough) return *it;
    return nullptr;
}

bool FocusScope::Offer(Key key, NavAction action, float now) {
    // Start has no NavAction, so Handle would refuse it; it must be caught here, before the action
    // is looked at.
    if (key == Key::PadStart && onStart) {
        SetKeyboardMode(true);
        onStart();
        return true;
    }
    if (key == Key::Space && !takesSpace) return false;
    return Handle(action, now);
}

void FocusScope::Dispatch(Input& input, float now) {
    now_ = now;
    // This comes before the keys, so a navigation key in the same frame as a pointer press can
    // turn keyboard mode back on.
    if (input.GetPointerDown()) SetKeyboardMode(false);
    FocusScope* top = Top();
    if (top != lastTop) {
        // The time restarts for a newly shown scope and also for one uncovered when the scope
        // above it goes away.
        if (top) top->topSince_ = now;
        lastTop = top;
    }
    for (const InputEvent& event : input.frameEvents()) {
        if (event.type != InputEvent::Type::KeyDown || !input.GetKeyDown(event.key)) continue;
        const NavAction action = NavActionOf(event.key);
        bool taken = false;
        bool reachedGame = true;
        for (auto it = stack_.rbegin(); it != stack_.rend() && !taken; ++it) {
            FocusScope* scope = *it;
            if (!scope->TakesKeys()) continue;
            taken = scope->Offer(event.key, action, now);
            // A scope without passThrough ends the search even if it refused the key. The refused
            // key is not consumed; only the switch to keyboard mode below is skipped.
            if (!scope->passThrough) {
                reachedGame = false;
                break;
            }
        }
        if (taken) {
            input.Consume(event.key);
        } else if (reachedGame) {
            // The key opens a screen (the pause menu, the bag), which then shows its focus.
            if (event.key == Key::PadStart || event.key == Key::Tab || event.key == Key::PadY ||
                action == NavAction::Back)
                SetKeyboardMode(true);
        }
    }
}

void FocusScope::OnEnable() {
    // Removing any earlier entry first keeps each scope in the stack once, and a scope shown again
    // moves to the top.
    stack_.erase(std::remove(stack_.begin(), stack_.end(), this), stack_.end());
    stack_.push_back(this);
}

void FocusScope::OnDisable() {
    stack_.erase(std::remove(stack_.begin(), stack_.end(), this), stack_.end());
    // With lastTop cleared, a scope that is hidden and shown again between two Dispatch calls
    // still counts as new on top and gets a fresh settle time.
    if (lastTop == this) lastTop = nullptr;
    entered_ = false;
    DropRing();
}

void FocusScope::OnDestroy() {
    // stack_ and lastTop hold plain pointers, so both must let go of the scope before its memory
    // does.
    stack_.erase(std::remove(stack_.begin(), stack_.end(), this), stack_.end());
    if (lastTop == this) lastTop = nullptr;
    DropRing();
}

void FocusScope::DropRing() {
    if (GameObject* ring = ring_.get()) GameObject::Destroy(ring);
    ring_.Reset();
    ringOn_.Reset();
}

void FocusScope::PlaceRing() {
    // The target is null in pointer mode, under another top scope or with nothing to focus, and
    // the ring is then removed.
    Selectable* target = (keyboardMode_ && Top() == this) ? focused() : nullptr;
    // Nothing changes while the ring is already on the target. Testing ring_ as well rebuilds a
    // ring that has gone while its target stayed the same.
    if (target == ringOn_.get() && (!target || ring_)) return;
    DropRing();
    if (!target) return;
    // As a child of the control, the ring follows its position and size without further updates.
    GameObject* ring = GameObject::Create("FocusRing", target->gameObject());
    auto* rect = ring->AddComponent<RectTransform>();
    rect->StretchToParent();
    // The size is added to the stretched parent's, so the margin counts twice: a 200 by 60 control
    // gets a 216 by 76 ring, 8 units out on each side.
    rect->SetSizeDelta(glm::vec2(2.0f * FocusRing::kMargin));
    ring->AddComponent<FocusRing>();
    ring_ = Ref<GameObject>(ring);
    ringOn_ = Ref<Selectable>(target);
}

// Checking every frame lets Focus, SetKeyboardMode and changes of the top scope only alter state;
// none of them has to touch the ring.
void FocusScope::LateUpdate() {
    PlaceRing();
}

}  // namespace lantern

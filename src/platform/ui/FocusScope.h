// Keyboard and gamepad control of the screens: a FocusScope on a panel lists its controls in order;
// while it is the top scope, the arrows / d-pad move a focus ring over them, Return, Space, E or
// pad A press the focused control (a button's click, a toggle's flip), Left / Right move a focused
// slider, and Escape, Backspace or pad B call the panel's back handler. The engine hands each
// frame's key presses to the top scope before any update runs; a press the scope takes is kept
// from the game (so Escape closing a page does not also open the pause menu).
//
// Scopes stack in the order they were shown (or entered): the last that takes keys is on top. A
// modal scope takes keys whenever it is shown; any other only once entered (the bag, opened by its
// key). The ring shows only in keyboard mode, which a navigation key turns on and a pointer press
// turns off, so play by mouse and touch looks as it did. A confirm key while the ring is hidden
// only shows it, and a scope ignores confirm keys for a moment after it comes on top, so a key
// meant for the screen before (a dialog line, a closed pop-up) never presses a control of this one.
#pragma once

#include <functional>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Selectable;

enum class NavAction { None, Up, Down, Left, Right, Confirm, Back };

// The navigation meaning of a key (None for the others).
NavAction NavActionOf(Key key);

class FocusScope : public Component {
public:
    enum class Axis { Vertical, Horizontal };

    // Seconds after coming on top during which confirm keys are taken but do nothing.
    static constexpr float kSettleSeconds = 0.25f;

    Axis axis = Axis::Vertical;
    bool modal = true;
    // The controls in order, asked again for every key (controls hidden or not interactable are
    // skipped); without it the scope has no focus and takes only the back key.
    std::function<std::vector<Selectable*>()> items;
    // The back key; unset, the key is not taken. The owner refuses by doing nothing.
    std::function<void()> onBack;
    // A scope laid over play as a hint (the tutorial's pages) passes the keys it does not take to
    // the scope below it, or to the game.
    bool passThrough = false;
    // Space is also the dialog's key: a scope that comes up in the middle of a conversation (the
    // item box) leaves it alone, so tapping through the lines never closes what they bring.
    bool takesSpace = true;
    // Also called for the confirm key when the scope has no control to focus (a page, a puzzle).
    std::function<void()> onConfirm;
    // The pad's Start key, which opened the screen this scope belongs to (the pause menu), closes
    // it again; unset, the key is not taken.
    std::function<void()> onStart;

    // The focused control, or none.
    Selectable* focused() const;
    // Moves the focus to `control` (one of the items); the ring shows it in keyboard mode.
    void Focus(Selectable* control);
    // A scope that is not modal takes keys from now until Leave, and shows its ring.
    void Enter();
    void Leave();
    bool entered() const { return entered_; }
    bool TakesKeys() const;

    // Applies one action at real time `now`; true if the scope took it.
    bool Handle(NavAction action, float now);

    // Adds a modal scope to `panel`, or nothing without one.
    static FocusScope* Add(GameObject* panel, std::function<std::vector<Selectable*>()> items,
                           std::function<void()> onBack = {});
    // Clicks `object` as a tap on it would (its buttons and other click receivers, whatever their
    // own rules then do); false if it is missing, hidden or receives no clicks.
    static bool Click(GameObject* object);

    // The top scope taking keys (passing over hints), or none.
    static FocusScope* Top();
    // Gives the frame's key presses to the top scope and removes the ones it took from `input`;
    // a pointer press leaves keyboard mode. Called by the engine after the input is applied.
    static void Dispatch(Input& input, float now);
    static bool keyboardMode() { return keyboardMode_; }
    static void SetKeyboardMode(bool on);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    std::vector<Selectable*> Controls() const;
    bool Offer(Key key, NavAction action, float now);
    void Move(int step);
    void Press(Selectable* control);
    void Nudge(Selectable* control, int step);
    void PlaceRing();
    void DropRing();

    Ref<Selectable> focused_;
    Ref<GameObject> ring_;
    Ref<Selectable> ringOn_;
    bool entered_ = false;
    float topSince_ = 0.0f;

    static inline std::vector<FocusScope*> stack_;
    static inline bool keyboardMode_ = false;
    static inline float now_ = 0.0f;
};

}  // namespace lantern

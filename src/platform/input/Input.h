// Input state of the current frame. The platform (or a test) queues raw events; the engine applies
// them at the start of each frame. Screen positions are pixels with the origin at the bottom left.
#pragma once

#include <glm/glm.hpp>
#include <mutex>
#include <set>
#include <vector>

namespace lantern {

enum class Key {
    Escape,
    Space,
    Return,
    Tab,
    Backspace,
    A,
    D,
    E,
    W,
    S,
    Left,
    Right,
    Up,
    Down,
    F1,
    F11,
    // Gamepad buttons arrive as keys too, so the game maps them like the keyboard.
    PadA,
    PadB,
    PadX,
    PadY,
    PadStart,
    PadBack,
    PadLeft,
    PadRight,
    PadUp,
    PadDown,
};

struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Axis };
    Type type;
    glm::vec2 position{0.0f};  // pointer events
    Key key = Key::Escape;     // key events
    float value = 0.0f;        // Axis: horizontal stick, -1 to 1
};

class Input {
public:
    // Thread-safe: platform and tests queue events at any time.
    void Queue(const InputEvent& event);
    void PointerDown(glm::vec2 pos) { Queue({InputEvent::Type::PointerDown, pos}); }
    void PointerUp(glm::vec2 pos) { Queue({InputEvent::Type::PointerUp, pos}); }
    void PointerMove(glm::vec2 pos) { Queue({InputEvent::Type::PointerMove, pos}); }
    void KeyDown(Key k) { Queue({InputEvent::Type::KeyDown, {}, k}); }
    void KeyUp(Key k) { Queue({InputEvent::Type::KeyUp, {}, k}); }
    void SetAxis(float value) { Queue({InputEvent::Type::Axis, {}, Key::Escape, value}); }

    // Applies queued events; a press and release queued for the same frame both count in it.
    void BeginFrame();

    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointerUp() const { return pointerUp_; }
    bool GetPointer() const { return pointerHeld_; }
    glm::vec2 pointerPosition() const { return pointerPos_; }
    glm::vec2 pointerDownPosition() const { return pointerDownPos_; }
    glm::vec2 pointerUpPosition() const { return pointerUpPos_; }

    bool GetKeyDown(Key k) const { return keysDown_.count(k) > 0; }
    bool GetKeyUp(Key k) const { return keysUp_.count(k) > 0; }
    bool GetKey(Key k) const { return keysHeld_.count(k) > 0; }
    float axis() const { return axis_; }
    // Takes a key's press of this frame from the game (the focused screen answered it).
    void Consume(Key k) { keysDown_.erase(k); }
    // The raw events applied this frame, in order (pointer dispatch replays them).
    const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }

private:
    std::mutex mutex_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> frameEvents_;
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    glm::vec2 pointerPos_{0.0f}, pointerDownPos_{0.0f}, pointerUpPos_{0.0f};
    std::set<Key> keysDown_, keysUp_, keysHeld_;
    float axis_ = 0.0f;
};

}  // namespace lantern

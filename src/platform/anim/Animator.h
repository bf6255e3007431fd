// Plays an AnimatorController on its object: picks the state from boolean parameters, advances the
// state's clip (speed × state speed × time), shows sprite frames and curve values, and sends the
// clip's events.
//
// - Automatic advance: once per frame in LateUpdate (after every Update, sequence and tween of
//   the frame, so a parameter set anywhere earlier in the frame is seen that frame), by game time
//   (or real time with `unscaledTime`), unless `manualUpdate` is set.
// - `Update(dt)` advances by `dt` on request, whether the object is active or not and whatever
//   `manualUpdate` says (used to offset copies of one animation, and for manual stepping).
// - Parameters take effect at the next advance: the chosen state is re-evaluated then, and a change
//   of state restarts the new state's clip from 0. Play(name) jumps to a state now; it stays until
//   the parameters choose a different state than they did before.
// - A looping clip wraps; a non-looping one holds its last pose.
// - Events: each event fires once per pass through the clip, when the play position crosses its
//   time (an event at 0 fires on the first advance after the clip starts, one at the very end of a
//   non-looping clip when the end is reached). They are delivered, in component order, to every
//   component of the animator's object that implements AnimationEventReceiver (the engine's
//   equivalent of a named method on the object), then to `onEvent` if set:
//
//       class PlayerAudio : public Component, public AnimationEventReceiver {
//           void OnAnimationEvent(const std::string& name) override {
//               if (name == "PlayerWalkSE") PlayerWalkSE();
//           }
//       };
// - State and parameters are kept while the object is inactive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class GameObject;
class SpriteRenderer;

// Implemented by components that receive animation events (see above).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

class Animator : public Component {
public:
    float speed = 1.0f;
    bool manualUpdate = false;
    bool unscaledTime = false;
    std::function<void(const std::string& name)> onEvent;

    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller);

    const AnimatorControllerPtr& controller() const { return controller_; }
    // Sets the controller and starts over: parameters to their defaults, the chosen state from 0.
    void SetController(AnimatorControllerPtr controller);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // false for a parameter never set nor declared

    using Component::Update;
    // Advances by `dt` seconds (times `speed`) now.
    void Update(float dt);
    // Enters `state` now, from the start of its clip; false if there is no such state.
    bool Play(const std::string& state);

    const std::string& currentStateName() const;
    bool IsInState(const std::string& state) const { return currentStateName() == state; }
    int currentStateIndex() const { return state_; }
    // Seconds into the current clip (wrapped for looping clips) and that as a fraction of its
    // length.
    float stateTime() const;
    float normalizedTime() const;
    // Whole passes through a looping clip since the state was entered.
    int loopCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Binding {
        std::string path;
        bool wantsRenderer = false;
        Ref<GameObject> object;
        Ref<SpriteRenderer> renderer;
        int lastFrame = -1;
    };

    void Prepare();
    void Enter(int state);
    void Bind();
    void Resolve(Binding& binding) const;
    void Apply(float clipTime);
    void FireEvents(const AnimationClip& clip, double from, double to);
    void Send(const std::string& name);
    GameObject* Resolve(const std::string& path) const;

    AnimatorControllerPtr controller_;
    std::vector<std::pair<std::string, bool>> values_;
    int state_ = -1;
    int chosen_ = -1;  // what the parameters chose at the last advance
    double time_ = 0.0;
    bool prepared_ = false;
    bool live_ = false;  // between OnEnable and OnDisable
    std::vector<Binding> spriteBindings_;
    std::vector<Binding> curveBindings_;
};

}  // namespace lantern

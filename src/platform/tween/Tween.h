// A tween: a value driven from its start to its end over a duration, with easing, loops, a delay,
// callbacks and a real-time flag; and a sequence, a timeline of tweens and callbacks that is itself
// a tween. Create them with the helpers of Tweens.h, which hand back a shared handle whose setters
// chain:
//
//     Tweens::LocalMoveX(player, 3.0f, 2.0f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo)
//         ->SetDelay(1.0f)->OnComplete([] { ... })->SetUpdate(true);
//
// Rules the engine keeps:
// - A new tween (or sequence) waits for the next TweenManager::Update (the engine's tween phase,
//   after Update and the sequences of the frame) and is advanced by that frame's delta; live tweens
//   advance once per frame in creation order. Start values are read when the delay has passed.
// - A tween with a target (a GameObject or Component: the object helpers set it, getter/setter
//   tweens take it through SetTarget) dies silently with it: no callback runs once the target is
//   destroyed. A sequence dies the same way when its own target or the target of any tween in it
//   is destroyed.
// - The end value is reached exactly (ease(1) == 1 and the last step sets the end value itself);
//   a back-and-forth (Yoyo) loop ends exactly on the start value.
// - Loops: `SetLoops(n)` plays n times, -1 forever (complete never fires); the delay comes once.
// - Kill(false) stops where it is; Kill(true) jumps to the end of the last loop (for an endless
//   tween: to the end of the loop it is in) and fires OnStepComplete and OnComplete, then OnKill.
//   Both are safe from inside the tween's own callbacks; tweens created in callbacks start on the
//   next Update.
// - Tweens in a sequence belong to it: they are not advanced, killed or paused on their own, and
//   Tweens::Kill(target) matches the sequence's own target (SetTarget), not those of its tweens.
//   A sequence is linear unless SetEase is called on it (the default easing is for tweens).
// - A sequence can await a tween: `co_await tween;` goes on in the first frame after the tween has
//   completed, been killed or died with its target (a tween of a sequence: when the sequence
//   has). Await a named handle; awaiting a helper's result directly does not compile, since g++
//   12 would destroy that temporary handle twice if the sequence were destroyed while waiting.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

#include "platform/co/Signal.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace lantern {

class GameObject;
class Component;
class Tween;
class TweenSequence;
class TweenManager;

using TweenHandle = std::shared_ptr<Tween>;
using SequenceHandle = std::shared_ptr<TweenSequence>;

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop plays backwards (start -> end -> start ...)
};

// A weak handle to what a tween animates; reads dead once the object or component is destroyed.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(GameObject* object);
    TweenTarget(Component* component);
    bool empty() const { return key_ == nullptr; }
    bool alive() const;
    const void* key() const { return key_; }

private:
    Ref<GameObject> object_;
    Ref<Component> component_;
    const void* key_ = nullptr;
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    Tween();
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. They chain, and are meant to be made before the tween starts.
    TweenHandle SetEase(Ease ease);
    TweenHandle SetEase(
        std::function<float(float)> curve);  // custom: maps 0..1, should keep 0 and 1
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle SetDelay(float seconds);
    TweenHandle SetUpdate(bool realTime);  // true: unscaled time, runs on while the time scale is 0
    TweenHandle SetTarget(GameObject* object);
    TweenHandle SetTarget(Component* component);
    TweenHandle SetRelative(
        bool relative = true);                // value tweens: the end is an offset from the start
    TweenHandle OnStart(Callback callback);   // once, when the delay has passed
    TweenHandle OnUpdate(Callback callback);  // after every step that changed the value
    TweenHandle OnStepComplete(Callback callback);  // at the end of each loop
    TweenHandle OnComplete(Callback callback);      // at the end of the last loop
    TweenHandle OnKill(Callback callback);  // killed or completed (not when its target died)

    // Control.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause() { playing_ = false; }
    void Play() { playing_ = true; }
    void TogglePause() { playing_ = !playing_; }

    // State.
    bool IsActive() const;   // not killed, not completed, target alive
    bool IsPlaying() const;  // active and not paused (also while waiting for its delay)
    bool IsComplete() const { return complete_; }
    bool IsStarted() const { return started_; }
    bool IsInSequence() const { return parent_ != nullptr; }
    float Duration(bool includeLoops = false) const;  // -1 with loops included when endless
    float Delay() const { return static_cast<float>(delay_); }
    float Elapsed() const;  // time played since the delay passed, all loops
    int Loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    int CompletedLoops() const;
    bool IsRealTime() const { return realTime_; }
    const void* targetKey() const { return target_.key(); }
    // The wait for this tween's end (done at once when it is no longer active).
    SignalWait Ended() const;

protected:
    friend class TweenManager;
    friend class TweenSequence;

    // Reads start values (called once, when the delay has passed).
    virtual void Startup() {}
    // Shows the timeline position `t` (0..1, before easing) of loop `loop`.
    virtual void Render(int loop, double t, bool silent) = 0;
    // Sequences need the end of each loop they pass; plain tweens only the final position.
    virtual bool NeedsEveryLoop() const { return false; }
    virtual void BeginLoop(int /*loop*/, bool /*forward*/, bool /*silent*/) {}
    virtual void Rewind() {}
    virtual bool TargetsAlive() const;
    virtual void Release();  // drops callbacks and accessors (breaks reference cycles)

    float Eased(double t) const;
    double FullDuration() const;  // delay + all loops; infinite when endless
    // Moves to `local` seconds (delay included) along this tween's own timeline.
    void Goto(double local, bool forward, bool silent);
    // The manager's step for a top-level tween.
    void Advance(double dt);
    void CompleteNow();
    void FireKill();
    void MarkEnded();
    bool Fire(const Callback& callback, bool silent);  // false when the tween was killed by it
    void SetDuration(double seconds) { duration_ = seconds < 0.0 ? 0.0 : seconds; }
    bool linear() const { return ease_ == Ease::Linear && !curve_; }
    double loopSeconds() const { return loopSeconds_; }
    double duration() const { return duration_; }

    TweenTarget target_;
    bool relative_ = false;

private:
    double delay_ = 0.0;
    double duration_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    std::function<float(float)> curve_;
    bool realTime_ = false;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    double local_ = 0.0;        // position on the timeline, delay included
    double loopSeconds_ = 0.0;  // what Render shows, in seconds of one loop (before easing)
    int loop_ = 0;              // the loop being played
    bool started_ = false;
    bool playing_ = true;
    bool complete_ = false;
    bool killed_ = false;
    bool diedWithTarget_ = false;
    bool completeKillPending_ = false;
    int updating_ = 0;
    TweenSequence* parent_ = nullptr;
    bool registered_ = false;
    Signal ended_;
};

// A timeline of tweens and callbacks. Build it before it starts (it starts on the next Update).
class TweenSequence : public Tween {
public:
    TweenSequence();

    // Adds at the end of the timeline.
    SequenceHandle Append(const TweenHandle& tween);
    // Adds at the start time of the tween appended, joined or inserted last (runs with it).
    SequenceHandle Join(const TweenHandle& tween);
    // Adds at `atTime` seconds from the start (the sequence grows if it ends later).
    SequenceHandle Insert(float atTime, const TweenHandle& tween);
    SequenceHandle AppendInterval(float seconds);
    SequenceHandle PrependInterval(float seconds);  // shifts everything added so far
    SequenceHandle AppendCallback(Callback callback);
    SequenceHandle InsertCallback(float atTime, Callback callback);

    // The settings of Tween, returning the sequence so that Append can follow.
    SequenceHandle SetEase(Ease ease);
    SequenceHandle SetLoops(int loops, LoopType type = LoopType::Restart);
    SequenceHandle SetDelay(float seconds);
    SequenceHandle SetUpdate(bool realTime);
    SequenceHandle SetTarget(GameObject* object);
    SequenceHandle SetTarget(Component* component);
    SequenceHandle OnStart(Callback callback);
    SequenceHandle OnUpdate(Callback callback);
    SequenceHandle OnStepComplete(Callback callback);
    SequenceHandle OnComplete(Callback callback);
    SequenceHandle OnKill(Callback callback);

    int size() const { return static_cast<int>(items_.size()); }

protected:
    void Render(int loop, double t, bool silent) override;
    bool NeedsEveryLoop() const override { return true; }
    void BeginLoop(int loop, bool forward, bool silent) override;
    void Rewind() override;
    bool TargetsAlive() const override;
    void Release() override;

private:
    struct Item {
        double time = 0.0;
        TweenHandle tween;  // null for a callback
        Callback callback;
    };
    bool CanAdd(const TweenHandle& tween, const char* what);
    SequenceHandle Self();
    void Add(double at, const TweenHandle& tween);
    void RenderSpan(double from, double to, bool silent);

    std::vector<Item> items_;
    double lastInsert_ = 0.0;
    double position_ = 0.0;  // eased position on the timeline, seconds
    bool loopStart_ = true;  // the next forward span includes callbacks at its very start
};

template <std::derived_from<Tween> T>
SignalWait operator co_await(const std::shared_ptr<T>& tween) {
    return tween ? tween->Ended() : SignalWait{};
}
template <std::derived_from<Tween> T>
SignalWait operator co_await(std::shared_ptr<T>&& tween) = delete;

}  // namespace lantern

// The timeline of one tween (delay, loops, callbacks, killing) and of sequences.
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace lantern {

// ---- TweenTarget ----

TweenTarget::TweenTarget(GameObject* object) {
    // A null object leaves key_ null, for which alive() is false; TargetsAlive() therefore asks
    // empty() first.
    if (!object) return;
    object_ = Ref<GameObject>(object);
    key_ = object;
}

TweenTarget::TweenTarget(Component* component) {
    if (!component) return;
    component_ = Ref<Component>(component);
    key_ = component;
}

bool TweenTarget::alive() const {
    if (!key_) return false;
    // The constructors set at most one of the two references. For a target that was an object,
    // component_ was never set, so once object_ tests false the answer is false.
    return object_ ? true : static_cast<bool>(component_);
}

// ---- Tween ----

Tween::Tween() : ease_(Tweens::DefaultEase()) {}
Tween::~Tween() = default;

TweenHandle Tween::SetEase(Ease ease) {
    ease_ = ease;
    // Eased() prefers curve_ to ease_, so an old curve would hide the new ease.
    curve_ = nullptr;
    return shared_from_this();
}

TweenHandle Tween::SetEase(std::function<float(float)> curve) {
    // An empty function brings back ease_, which is left as it was.
    curve_ = std::move(curve);
    return shared_from_this();
}

TweenHandle Tween::SetLoops(int loops, LoopType type) {
    if (parent_) {  // its length in the sequence is fixed once added
        Log::Write("SetLoops ignored: the tween already belongs to a sequence");
        return shared_from_this();
    }
    // Any negative count becomes -1, the mark for endless, and 0 becomes 1, so loops_ is never 0.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return shared_from_this();
}

// Inside a sequence the call is logged and ignored, because the sequence's length already includes
// the delay. After the start it is ignored without a message. A negative delay counts as 0.
TweenHandle Tween::SetDelay(float seconds) {
    if (parent_)
        Log::Write("SetDelay ignored: the tween already belongs to a sequence");
    else if (!started_)
        delay_ = std::max(0.0, static_cast<double>(seconds));
    return shared_from_this();
}

TweenHandle Tween::SetUpdate(bool realTime) {
    realTime_ = realTime;
    return shared_from_this();
}

TweenHandle Tween::SetTarget(GameObject* object) {
    target_ = TweenTarget(object);
    return shared_from_this();
}

TweenHandle Tween::SetTarget(Component* component) {
    target_ = TweenTarget(component);
    return shared_from_this();
}

TweenHandle Tween::SetRelative(bool relative) {
    relative_ = relative;
    return shared_from_this();
}

// Each event has one callback: a second call replaces the first one.
TweenHandle Tween::OnStart(Callback callback) {
    onStart_ = std::move(callback);
    return shared_from_this();
}
TweenHandle Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return shared_from_this();
}
TweenHandle Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return shared_from_this();
}
TweenHandle Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}
TweenHandle Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return shared_from_this();
}

bool Tween::IsActive() const {
    // A child may be complete while its sequence plays on and may still be played backwards, so
    // the sequence's state decides, not its own flags.
    if (parent_) return parent_->IsActive();
    return !killed_ && !complete_ && TargetsAlive();
}

bool Tween::IsPlaying() const {
    return IsActive() && (parent_ ? parent_->playing_ : playing_);
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(duration_);
    // -1 stands for endless. Otherwise the delay is left out: 2 seconds with 3 loops give 6,
    // whatever the delay.
    if (loops_ < 0) return -1.0f;
    return static_cast<float>(duration_ * loops_);
}

float Tween::Elapsed() const {
    // local_ also counts the delay: at 1.5 with a delay of 0.5 this gives 1.0, and during the
    // delay 0.
    return static_cast<float>(std::max(0.0, local_ - delay_));
}

int Tween::CompletedLoops() const {
    // loop_ counts from 0 and stays on the last loop at the end: after 3 loops it is 2, while the
    // answer is 3.
    return complete_ ? loops_ : loop_;
}

bool Tween::TargetsAlive() const {
    return target_.empty() || target_.alive();
}

SignalWait Tween::Ended() const {
    if (!IsActive()) return {};
    // A child is ended by its sequence, so the wait is on the outermost one's signal.
    if (parent_) return parent_->Ended();
    return ended_.Wait();
}

void Tween::MarkEnded() {
    // Set before the signal fires, so code woken by it already finds the tween inactive.
    killed_ = true;
    ended_.Fire();
}

void Tween::Release() {
    // Dropped by its manager: nothing will advance it again.
    ended_.Fire();
    // Frees what the callbacks captured, which may include a handle to this very tween that would
    // keep it alive.
    onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
    curve_ = nullptr;
}

float Tween::Eased(double t) const {
    const float f = static_cast<float>(t);
    // Written as a negation so that NaN also gives 0. The two ends are answered here, so a custom
    // curve is never asked for them and cannot miss them.
    if (!(f > 0.0f)) return 0.0f;
    if (f >= 1.0f) return 1.0f;
    return curve_ ? curve_(f) : EaseValue(ease_, f);
}

double Tween::FullDuration() const {
    // Infinity works as the upper bound of the clamp in Goto(), leaving an endless tween
    // unlimited.
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
    return delay_ + duration_ * loops_;
}

// Returns false once the tween is killed, whether or not the callback ran. Callers must then stop,
// since the callback may have killed the tween.
bool Tween::Fire(const Callback& callback, bool silent) {
    if (silent || !callback) return !killed_;
    Callback copy = callback;  // the callback may replace itself
    copy();
    return !killed_;
}

// Moves to an absolute time, counted from the start of the delay: starts the tween if needed,
// finds the loop, walks through the loops passed, renders, then reports updates and completion.
// Callbacks and rendering may run user code that kills the tween, so killed_ is checked after each
// such step.
void Tween::Goto(double local, bool forward, bool silent) {
    const double full = FullDuration();
    local = std::clamp(local, 0.0, full);
    local_ = local;
    const double p = local - delay_;
    if (p < 0.0) {
        // Before the start (only reached backwards, inside a sequence playing back).
        if (started_ && !forward) {
            loop_ = 0;
            complete_ = false;
            loopSeconds_ = 0.0;
            Render(0, 0.0, silent);
        }
        return;
    }
    if (!target_.empty() && !target_.alive()) return;  // its owner notices and drops it
    if (!started_) {
        // Going backwards never starts a tween: one that has not run has nothing to undo.
        if (!forward) return;
        // Set before the callback. A silent start still runs Startup(), and OnStart is then not
        // made up for later.
        started_ = true;
        Startup();
        if (!Fire(onStart_, silent)) return;
    }

    // Which loop, and where in it.
    int loop = 0;
    double t = 1.0;
    bool end = false;
    // Without a length there is no position to divide: a finite tween is at its end at once, and
    // an endless one stays in loop 0 without ending.
    if (duration_ <= 0.0) {
        end = loops_ >= 0;
        loop = end ? loops_ - 1 : 0;
    } else {
        const double q = p / duration_;
        // With duration 2 and 3 loops, p = 5 gives q = 2.5: loop 2, t = 0.5. At p = 6, q = 3 would
        // name a fourth loop, so the last loop is taken at its end instead.
        if (loops_ >= 0 && q >= static_cast<double>(loops_)) {
            loop = loops_ - 1;
            end = true;
        } else {
            const double whole = std::floor(q);
            // Converting a double that does not fit into int is undefined, so very long runs stop
            // counting here.
            loop = whole >= static_cast<double>(std::numeric_limits<int>::max() - 1)
                       ? std::numeric_limits<int>::max() - 1
                       : static_cast<int>(whole);
            t = std::clamp(q - whole, 0.0, 1.0);
        }
    }
    auto backwards = [this](int l) { return loopType_ == LoopType::Yoyo && (l % 2) == 1; };
    // Seconds into the loop, kept exact for sequences (t * duration would round).
    auto show = [&](int l, double tt, double seconds) {
        loopSeconds_ = seconds;
        Render(l, tt, silent);
    };

    if (loop != loop_) {
        if (forward && loop > loop_) {
            // Sequences finish every loop they pass (callbacks and nested tweens); at most a few.
            int from = loop_;
            // Limits the catch-up after a big step: from loop 0 to 20, `from` is 12, so only loops
            // 12 to 19 are rendered, while OnStepComplete still fires for all 20 passed.
            if (NeedsEveryLoop() && loop - from > 8) from = loop - 8;
            for (int j = loop_; j < loop; ++j) {
                if (NeedsEveryLoop() && j >= from) {
                    // A loop is left at its own end, which for a backwards yoyo loop is position
                    // 0.
                    show(j, backwards(j) ? 0.0 : 1.0, backwards(j) ? 0.0 : duration_);
                    if (killed_) return;
                }
                if (!Fire(onStepComplete_, silent)) return;
                loop_ = j + 1;
                // Tests j + 1 so that the first loop to be rendered is also begun: with `from` at
                // 12, loop 12 is begun while j is 11.
                if (NeedsEveryLoop() && j + 1 >= from) {
                    BeginLoop(j + 1, true, silent);
                    if (killed_) return;
                }
            }
        } else if (!forward && loop < loop_) {
            // The mirror of the way forward: each loop left is shown at its start and the one
            // before is entered from its end. No step callbacks fire in this direction.
            for (int j = loop_; j > loop; --j) {
                if (NeedsEveryLoop()) {
                    show(j, backwards(j) ? 1.0 : 0.0, backwards(j) ? duration_ : 0.0);
                    if (killed_) return;
                    BeginLoop(j - 1, false, silent);
                    if (killed_) return;
                }
                loop_ = j - 1;
            }
            // Lets completion be reported again when the tween next runs forward to its end.
            complete_ = false;
        }
        loop_ = loop;
    }

    // At the end the duration itself is used, since the subtraction could round. For a yoyo with
    // duration 2 and p = 2.5, loop 1 has t = 0.25 and inLoop = 0.5, shown as 0.75 and 1.5 seconds.
    const double inLoop = end ? duration_ : std::clamp(p - loop * duration_, 0.0, duration_);
    if (backwards(loop))
        show(loop, 1.0 - t, duration_ - inLoop);
    else
        show(loop, t, inLoop);
    if (killed_) return;
    if (!Fire(onUpdate_, silent)) return;
    // The complete_ test keeps a repeated move to the end from reporting twice. The last loop's
    // OnStepComplete fires here, because the walk above covers only loops left behind.
    if (end && forward && !complete_) {
        complete_ = true;
        if (!Fire(onStepComplete_, silent)) return;
        if (!Fire(onComplete_, silent)) return;
    }
}

void Tween::Advance(double dt) {
    if (killed_ || complete_) return;
    if (!TargetsAlive()) {
        // A tween whose target is gone ends without rendering and without OnKill.
        MarkEnded();
        diedWithTarget_ = true;
        return;
    }
    // While this is above zero, Goto() is running, and Kill(true) from a callback waits instead of
    // entering it again.
    ++updating_;
    Goto(local_ + dt, true, false);
    --updating_;
    if (killed_) return;
    if (completeKillPending_) {
        completeKillPending_ = false;
        // The wait is over: a Kill(true) made during the step is carried out here.
        if (!complete_ && TargetsAlive()) CompleteNow();
        if (killed_) return;
    } else if (!complete_) {
        return;
    }
    // Reached by a normal finish as well as by a deferred kill, so OnKill also follows completion.
    // Ending comes first, which makes a Kill() inside that callback do nothing.
    MarkEnded();
    if (TargetsAlive())
        FireKill();
    else
        diedWithTarget_ = true;
}

void Tween::CompleteNow() {
    ++updating_;
    // Makes FullDuration() finite: in loop 4 with duration 2 and no delay, loops_ becomes 5 and
    // the tween moves to 10.
    if (loops_ < 0) loops_ = loop_ + 1;  // an endless tween ends with the loop it is in
    Goto(FullDuration(), true, false);
    --updating_;
}

void Tween::FireKill() {
    if (onKill_) {
        Callback copy = onKill_;
        copy();
    }
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (parent_) {
        Log::Write("Kill ignored: the tween belongs to a sequence (kill the sequence)");
        return;
    }
    // With the target gone, `complete` is ignored and OnKill does not run, as in Advance().
    if (!TargetsAlive()) {
        MarkEnded();
        diedWithTarget_ = true;
        return;
    }
    if (complete && !complete_) {
        if (updating_ > 0) {  // from inside its own callbacks: finish once the step unwinds
            // Advance() picks this up after Goto() returns. A Kill(false) is not deferred: it
            // marks the tween at once, and Goto() stops at its next check of killed_.
            completeKillPending_ = true;
            return;
        }
        CompleteNow();
        // A callback run by the completion may have killed the tween already; going on would fire
        // OnKill twice.
        if (killed_) return;
    }
    MarkEnded();
    FireKill();
}

// ---- TweenSequence ----

TweenSequence::TweenSequence() {
    // Assigned directly because SetEase() calls shared_from_this(), which cannot work before a
    // shared_ptr owns the object.
    ease_ = Ease::Linear;
}

SequenceHandle TweenSequence::Self() {
    return std::static_pointer_cast<TweenSequence>(shared_from_this());
}

bool TweenSequence::CanAdd(const TweenHandle& tween, const char* what) {
    if (started_) {
        Log::Line("sequence ", what, " ignored: the sequence has started");
        return false;
    }
    // Callers adding an interval or a callback pass null, so only the check for a started sequence
    // applies to them.
    if (!tween) return true;
    // One parent per tween, and never the sequence itself. A tween that already ran on its own has
    // a position that would not fit the sequence's time.
    if (tween.get() == this || tween->parent_ || tween->started_ || tween->killed_) {
        Log::Line("sequence ", what,
                  " ignored: the tween is already playing, killed or in a sequence");
        return false;
    }
    return true;
}

void TweenSequence::Add(double at, const TweenHandle& tween) {
    at = std::max(0.0, at);
    // From here on the tween answers IsActive() through the sequence and refuses Kill(),
    // SetLoops() and SetDelay().
    tween->parent_ = this;
    // Must come before FullDuration() is used below, or the sequence would become infinitely long.
    if (tween->loops_ < 0) {
        Log::Write("a tween in a sequence cannot loop forever; it plays once");
        tween->loops_ = 1;
    }
    items_.push_back(Item{at, tween, nullptr});
    // The length only grows: in a sequence of 3 seconds, a child of 1.5 placed at 1 ends at 2.5
    // and changes nothing, while at 2 it stretches the sequence to 3.5.
    SetDuration(std::max(duration(), at + tween->FullDuration()));
    // The start used by Join(): append 2 seconds, then 1 second, and a joined tween starts at 2
    // along with the second.
    lastInsert_ = at;
}

SequenceHandle TweenSequence::Append(const TweenHandle& tween) {
    if (tween && CanAdd(tween, "Append")) Add(duration(), tween);
    return Self();
}

SequenceHandle TweenSequence::Join(const TweenHandle& tween) {
    if (tween && CanAdd(tween, "Join")) Add(lastInsert_, tween);
    return Self();
}

SequenceHandle TweenSequence::Insert(float atTime, const TweenHandle& tween) {
    if (tween && CanAdd(tween, "Insert")) Add(atTime, tween);
    return Self();
}

SequenceHandle TweenSequence::AppendInterval(float seconds) {
    // An interval is only added length with no item, so the next Append() starts later.
    if (CanAdd(nullptr, "AppendInterval")) SetDuration(duration() + std::max(0.0f, seconds));
    return Self();
}

SequenceHandle TweenSequence::PrependInterval(float seconds) {
    if (CanAdd(nullptr, "PrependInterval") && seconds > 0.0f) {
        // The items and lastInsert_ move together, so a later Join() still lines up with the tween
        // it follows.
        for (auto& item : items_) item.time += seconds;
        lastInsert_ += seconds;
        SetDuration(duration() + seconds);
    }
    return Self();
}

SequenceHandle TweenSequence::AppendCallback(Callback callback) {
    // Adds no length, so a tween appended next starts at the same time. Items are visited in list
    // order, so going forward the callback runs before it.
    if (CanAdd(nullptr, "AppendCallback"))
        items_.push_back(Item{duration(), nullptr, std::move(callback)});
    return Self();
}

SequenceHandle TweenSequence::InsertCallback(float atTime, Callback callback) {
    if (CanAdd(nullptr, "InsertCallback")) {
        const double at = std::max(0.0f, atTime);
        items_.push_back(Item{at, nullptr, std::move(callback)});
        SetDuration(std::max(duration(), at));
    }
    return Self();
}

// This setter and those below repeat the Tween ones only to return a SequenceHandle, so that
// Append() and the like can follow in a chain.
SequenceHandle TweenSequence::SetEase(Ease ease) {
    Tween::SetEase(ease);
    return Self();
}
SequenceHandle TweenSequence::SetLoops(int loops, LoopType type) {
    Tween::SetLoops(loops, type);
    return Self();
}
SequenceHandle TweenSequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return Self();
}
SequenceHandle TweenSequence::SetUpdate(bool realTime) {
    Tween::SetUpdate(realTime);
    return Self();
}
SequenceHandle TweenSequence::SetTarget(GameObject* object) {
    Tween::SetTarget(object);
    return Self();
}
SequenceHandle TweenSequence::SetTarget(Component* component) {
    Tween::SetTarget(component);
    return Self();
}
SequenceHandle TweenSequence::OnStart(Callback callback) {
    Tween::OnStart(std::move(callback));
    return Self();
}
SequenceHandle TweenSequence::OnUpdate(Callback callback) {
    Tween::OnUpdate(std::move(callback));
    return Self();
}
SequenceHandle TweenSequence::OnStepComplete(Callback callback) {
    Tween::OnStepComplete(std::move(callback));
    return Self();
}
SequenceHandle TweenSequence::OnComplete(Callback callback) {
    Tween::OnComplete(std::move(callback));
    return Self();
}
SequenceHandle TweenSequence::OnKill(Callback callback) {
    Tween::OnKill(std::move(callback));
    return Self();
}

bool TweenSequence::TargetsAlive() const {
    if (!Tween::TargetsAlive()) return false;
    // One child with a lost target makes the whole sequence count as dead, and Advance() then ends
    // it.
    for (const auto& item : items_)
        if (item.tween && !item.tween->TargetsAlive()) return false;
    return true;
}

void TweenSequence::Release() {
    Tween::Release();
    // Children may hold captures of their own, so the release goes down through nested sequences.
    for (auto& item : items_) {
        item.callback = nullptr;
        if (item.tween) item.tween->Release();
    }
}

void TweenSequence::Render(int, double t, bool silent) {
    const double span = duration();
    double to;
    // A linear sequence takes the exact seconds stored by Goto(), so rounding cannot push it just
    // short of an item's time.
    if (linear()) {
        to = std::clamp(loopSeconds(), 0.0, span);
    } else {
        const float e = Eased(t);
        // An ease that overshoots is held within the sequence: a value of 1.1 shows the end, -0.1
        // the start.
        to = e >= 1.0f ? span : (e <= 0.0f ? 0.0 : span * static_cast<double>(e));
    }
    RenderSpan(position_, to, silent);
}

void TweenSequence::RenderSpan(double from, double to, bool silent) {
    if (to >= from) {
        // Forward spans leave out `from` and include `to`, so steps 0.9, 1.0, 1.1 fire a callback
        // at 1.0 once. A callback at 0 would never be inside such a span, so the first span of a
        // loop includes its start.
        const bool includeStart = loopStart_;
        loopStart_ = false;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Item& item = items_[i];
            if (!item.tween) {
                if ((from < item.time || (includeStart && item.time == from)) && item.time <= to) {
                    if (!silent && item.callback) {
                        Callback copy = item.callback;
                        copy();
                    }
                    if (killed_) return;
                }
                continue;
            }
            Tween& child = *item.tween;
            if (to < item.time) continue;
            const double full = child.FullDuration();
            // A child passed in one big step is still finished: starting at 1 with length 2, a
            // move to 5 gives 4, capped to 2.
            const double local = std::min(to - item.time, full);
            // Skips a child that is already there. At its full length it must also be complete, or
            // its ending would be missed.
            if (child.started_ && child.local_ == local && (local < full || child.complete_))
                continue;
            child.Goto(local, true, silent);
            if (killed_) return;
        }
    } else {
        // Last item first, so where several tweens change the same value, the earliest one has the
        // final say when going back.
        for (std::size_t i = items_.size(); i-- > 0;) {
            Item& item = items_[i];
            if (!item.tween) {
                // Here `to` is included and `from` is not, so a callback fired on arriving at a
                // point does not fire again on turning round there.
                if (item.time < from && item.time >= to) {
                    if (!silent && item.callback) {
                        Callback copy = item.callback;
                        copy();
                    }
                    if (killed_) return;
                }
                continue;
            }
            Tween& child = *item.tween;
            if (!child.started_) continue;
            // A time before the child's start becomes 0, which shows it at its beginning.
            const double local = std::clamp(to - item.time, 0.0, child.FullDuration());
            if (child.local_ == local) continue;
            child.Goto(local, false, silent);
            if (killed_) return;
        }
    }
    position_ = to;
}

void TweenSequence::Rewind() {
    for (std::size_t i = items_.size(); i-- > 0;) {
        Tween* child = items_[i].tween.get();
        if (!child || !child->started_) continue;
        // A nested sequence resets its own items here; if it needs every loop, the Render() below
        // is skipped for it. Other children are drawn at their start without callbacks.
        child->Rewind();
        if (!child->NeedsEveryLoop()) child->Render(0, 0.0, true);
        // started_ is left set, so a child's OnStart does not fire again in each loop.
        child->local_ = 0.0;
        child->loop_ = 0;
        child->complete_ = false;
    }
    position_ = 0.0;
    // Lets callbacks at time 0 fire again in the new loop.
    loopStart_ = true;
}

void TweenSequence::BeginLoop(int, bool forward, bool silent) {
    if (loopType() == LoopType::Yoyo) return;  // the next loop goes on from where this one turned
    if (forward) {
        Rewind();
    } else {
        // Going back into the previous loop: show it at its end.
        loopStart_ = false;
        // Silent whatever the argument says: this only places the items at their end, leaving
        // position_ at the full length, and the callbacks fire as the way back passes them.
        RenderSpan(0.0, duration(), true);
        (void)silent;
    }
}

}  // namespace lantern

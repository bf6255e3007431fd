// State choice, clip playback, poses and events.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

// Plays a controller's states on an object by keeping a state index and an elapsed time, and
// turning them into poses and event calls. An advance picks the state from the parameters, moves
// the time on, sends the events in the span just covered and then writes the pose for the new
// time. Entering a state resets the time, rebuilds the bindings from tracks to scene objects and
// shows the first pose, so the bindings match the clip being played. Parameter values live here,
// because the controller is const and can be shared between animators.
Animator::Animator(AnimatorControllerPtr controller) : controller_(std::move(controller)) {}

// Values given through SetBool before this call are dropped, so set parameters after it. Clearing
// prepared_ is what lets OnEnable, Update or Play set up the new controller later.
void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_ = chosen_ = -1;
    time_ = 0.0;
    prepared_ = false;
    spriteBindings_.clear();
    curveBindings_.clear();
    // Templates set the controller before the tree wakes; OnEnable prepares then.
    if (controller_ && live_) Prepare();
}

// Works before Prepare, which keeps values already present, and also for names the controller
// doesn't declare.
void Animator::SetBool(const std::string& name, bool value) {
    for (auto& v : values_)
        if (v.first == name) {
            v.second = value;
            return;
        }
    values_.emplace_back(name, value);
}

// A value in values_ wins over the declared default. The defaults are needed here only until
// Prepare has copied them.
bool Animator::GetBool(const std::string& name) const {
    for (const auto& v : values_)
        if (v.first == name) return v.second;
    if (controller_)
        for (const auto& p : controller_->parameters)
            if (p.first == name) return p.second;
    return false;
}

void Animator::Prepare() {
    prepared_ = true;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        bool set = false;
        // Only parameters without a value get their default, so a SetBool made before the first
        // advance counts in the first choice.
        for (const auto& v : values_) set |= v.first == p.first;
        if (!set) values_.push_back(p);
    }
    chosen_ = controller_->Choose([this](const std::string& n) { return GetBool(n); });
    Enter(chosen_);
}

// Leaves chosen_ alone, which is how the jump outlasts the next advance. Preparing comes first, as
// a later Prepare would enter the parameters' state over this one.
bool Animator::Play(const std::string& state) {
    if (!controller_) return false;
    if (!prepared_) Prepare();
    const int i = controller_->FindState(state);
    if (i < 0) return false;
    Enter(i);
    return true;
}

// Bind has to run before Apply, which writes through the bindings. A state of -1 leaves no
// bindings and changes no pose; entering the current state again restarts it.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0.0;
    Bind();
    Apply(0.0f);
}

GameObject* Animator::Resolve(const std::string& path) const {
    GameObject* self = gameObject();
    if (!self || path.empty()) return self;
    return self->Find(path);
}

// lastFrame returns to -1 so that the next frame is written even if its number equals the one last
// shown. When the object isn't found both refs stay empty, and Apply looks again at its next pose.
void Animator::Resolve(Binding& b) const {
    b.object.Reset();
    b.renderer.Reset();
    b.lastFrame = -1;
    if (GameObject* o = Resolve(b.path)) {
        b.object = Ref<GameObject>(o);
        if (b.wantsRenderer)
            if (auto* r = o->GetComponent<SpriteRenderer>()) b.renderer = Ref<SpriteRenderer>(r);
    }
}

// Makes one binding per track in the clip's own order, because Apply pairs binding i with track i.
void Animator::Bind() {
    spriteBindings_.clear();
    curveBindings_.clear();
    if (!controller_ || state_ < 0) return;
    const AnimationClipPtr& clip = controller_->states[state_].clip;
    if (!clip) return;
    auto bind = [this](const std::string& path, bool renderer) {
        Binding b;
        b.path = path;
        b.wantsRenderer = renderer;
        Resolve(b);
        return b;
    };
    for (const auto& track : clip->sprites) spriteBindings_.push_back(bind(track.path, true));
    // The colours come last in AnimProperty, so this comparison finds the curves that need a
    // SpriteRenderer. A new property that isn't a colour must go before ColorR, for this test and
    // the one in Apply.
    for (const auto& curve : clip->curves)
        curveBindings_.push_back(bind(curve.path, curve.property >= AnimProperty::ColorR));
}

// time_ is never wrapped, so the position is worked out on demand. With a length of 0.5 and time_
// at 1.25, a looping clip gives 0.25 and a non-looping one 0.5.
float Animator::stateTime() const {
    if (!controller_ || state_ < 0 || !controller_->states[state_].clip) return 0.0f;
    const AnimationClip& clip = *controller_->states[state_].clip;
    const double len = clip.Length();
    if (len <= 0.0) return 0.0f;
    if (clip.loop) return static_cast<float>(std::fmod(time_, len));
    return static_cast<float>(std::min(time_, len));
}

float Animator::normalizedTime() const {
    if (!controller_ || state_ < 0 || !controller_->states[state_].clip) return 0.0f;
    const float len = controller_->states[state_].clip->Length();
    return len > 0.0f ? stateTime() / len : 0.0f;
}

// Relies on the unwrapped time_: 1.25 seconds in a looping clip of 0.5 gives 2.
int Animator::loopCount() const {
    if (!controller_ || state_ < 0 || !controller_->states[state_].clip) return 0;
    const AnimationClip& clip = *controller_->states[state_].clip;
    const double len = clip.Length();
    if (!clip.loop || len <= 0.0) return 0;
    return static_cast<int>(std::floor(time_ / len));
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    if (!controller_ || state_ < 0) return none;
    return controller_->states[state_].name;
}

void Animator::Update(float dt) {
    if (!controller_) return;
    if (!prepared_) {
        Prepare();
    } else {
        const int chosen = controller_->Choose([this](const std::string& n) { return GetBool(n); });
        // Compares with the previous choice, not with state_. If the parameters chose state 2 and
        // Play went to 0, a repeated choice of 2 leaves 0 playing, while a choice of 1 ends it.
        if (chosen != chosen_) {
            chosen_ = chosen;
            Enter(chosen);
        }
    }
    if (state_ < 0) return;
    AnimationClipPtr clip = controller_->states[state_].clip;  // kept alive through the events
    if (!clip) return;
    double step = static_cast<double>(dt) * speed * controller_->states[state_].speed;
    // The negated test catches NaN as well as negative steps. Time therefore never runs backwards
    // and FireEvents gets from < to. A zero step still reaches Apply.
    if (!(step > 0.0)) step = 0.0;
    const double from = time_;
    time_ += step;
    const int state = state_;
    if (step > 0.0 && !clip->events.empty()) FireEvents(*clip, from, time_);
    // An event may have changed the state (Play), which then shows its own start.
    if (state_ == state && controller_) Apply(stateTime());
}

// prepared_ survives OnDisable, so enabling again resumes at the stored state and time.
void Animator::OnEnable() {
    live_ = true;
    if (controller_ && !prepared_) Prepare();  // the first pose shows before the first frame
}

void Animator::OnDisable() {
    live_ = false;
}

void Animator::LateUpdate() {
    if (manualUpdate) return;
    const Time& time = Engine::Get().time();
    Update(unscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

// Spans are half-open, so an event on the boundary between two advances belongs to the later one.
// A receiver may call Play, and a changed state_ drops the remaining events of this clip.
void Animator::FireEvents(const AnimationClip& clip, double from, double to) {
    auto keep = shared_from_this();  // a receiver may destroy us
    const double len = clip.Length();
    const int state = state_;
    if (!clip.loop || len <= 0.0) {
        for (const auto& e : clip.events) {
            const double t = std::min<double>(e.time, len);
            // An event at the end has its own test so that it fires in the advance that reaches
            // the end. With len 1, going from 0.95 to 1.0 sends it; from 1.0 on, from < len fails
            // and it stays silent.
            const bool crossed = t < len ? (from <= t && t < to) : (from < len && to >= len);
            if (crossed) Send(e.function);
            if (state_ != state) return;
        }
        return;
    }
    // From the pass before: an event at the very end of a pass lies at the start of the next.
    auto first = std::max(0LL, static_cast<long long>(std::floor(from / len)) - 1);
    // With len 1, an event at 1.0 and a step from 2.0 to 2.1, last is 2 and first is 1. Pass 1
    // puts the event at 2.0, inside the span; pass 2 puts it at 3.0, outside.
    const auto last = static_cast<long long>(std::floor(to / len));
    first = std::max(first, last - 100);  // a huge step: only the latest passes
    for (long long k = first; k <= last; ++k) {
        const double base = static_cast<double>(k) * len;
        for (const auto& e : clip.events) {
            const double t = base + std::min<double>(e.time, len);
            if (from <= t && t < to) Send(e.function);
            if (state_ != state) return;
        }
    }
}

void Animator::Send(const std::string& name) {
    GameObject* self = gameObject();
    if (self) {
        const auto components = self->components();  // receivers may add or remove components
        for (const auto& c : components) {
            // The copied list can still hold a component that an earlier receiver destroyed.
            if (c->IsDestroyed()) continue;
            if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.get()))
                receiver->OnAnimationEvent(name);
        }
    }
    if (onEvent) {
        // Calling a copy keeps the running function alive if the listener replaces or clears
        // onEvent.
        auto listener = onEvent;
        listener(name);
    }
}

void Animator::Apply(float t) {
    if (!controller_ || state_ < 0) return;
    const AnimationClipPtr& clip = controller_->states[state_].clip;
    if (!clip) return;
    for (std::size_t i = 0; i < clip->sprites.size() && i < spriteBindings_.size(); ++i) {
        const SpriteTrack& track = clip->sprites[i];
        Binding& b = spriteBindings_[i];
        if (!b.renderer) Resolve(b);  // the object or its renderer came later, or was replaced
        SpriteRenderer* r = b.renderer.get();
        const int frame = track.FrameAt(t);
        if (!r || frame < 0) continue;
        // Comparing the sprite too puts the frame back after other code has changed it.
        if (frame != b.lastFrame || r->sprite != track.frames[frame]) {
            r->sprite = track.frames[frame];
            b.lastFrame = frame;
        }
    }
    for (std::size_t i = 0; i < clip->curves.size() && i < curveBindings_.size(); ++i) {
        const AnimationCurve& curve = clip->curves[i];
        Binding& b = curveBindings_[i];
        if (b.wantsRenderer ? !b.renderer : !b.object) Resolve(b);
        const float v = curve.Evaluate(t);
        if (curve.property >= AnimProperty::ColorR) {
            SpriteRenderer* r = b.renderer.get();
            if (!r) continue;
            // Only colour properties get here, so the default case is ColorA.
            switch (curve.property) {
                case AnimProperty::ColorR:
                    r->color.r = v;
                    break;
                case AnimProperty::ColorG:
                    r->color.g = v;
                    break;
                case AnimProperty::ColorB:
                    r->color.b = v;
                    break;
                default:
                    r->color.a = v;
                    break;
            }
            continue;
        }
        GameObject* o = b.object.get();
        if (!o) continue;
        switch (curve.property) {
            case AnimProperty::LocalPositionX:
            case AnimProperty::LocalPositionY: {
                // Reading the current position and replacing one axis lets separate x and y curves
                // work together and keeps z.
                glm::vec3 p = o->localPosition();
                (curve.property == AnimProperty::LocalPositionX ? p.x : p.y) = v;
                o->SetLocalPosition(p);
                break;
            }
            case AnimProperty::LocalEulerZ:
                o->SetLocalEulerZ(v);
                break;
            case AnimProperty::LocalScaleX:
            case AnimProperty::LocalScaleY: {
                glm::vec3 s = o->localScale();
                (curve.property == AnimProperty::LocalScaleX ? s.x : s.y) = v;
                o->SetLocalScale(s);
                break;
            }
            default:
                break;
        }
    }
}

// Templates: {"type": "Animator", "controller": {the controller JSON} or "Animators/X.json",
//             "speed": 1, "manualUpdate": false, "unscaledTime": false}
LANTERN_COMPONENT_BIND(Animator, [](FieldBinder<Animator>& b) {
    b.Field("speed", &Animator::speed);
    b.Field("manualUpdate", &Animator::manualUpdate);
    b.Field("unscaledTime", &Animator::unscaledTime);
    b.Custom("controller", [](Animator& a, const nlohmann::json& j, BindContext& ctx) {
        std::vector<std::string> problems;
        AnimatorControllerPtr controller;
        if (j.is_string())
            controller = AnimatorController::Load(j.get<std::string>(), &problems);
        else if (j.is_object())
            controller = AnimatorController::FromJson(j, &problems);
        else if (!j.is_null())
            problems.push_back("expected a controller object or a file name");
        // Problems are passed on even when a controller was still produced from the readable
        // parts.
        for (const auto& p : problems) ctx.Fault(p);
        // A null value or a failed load leaves the animator's present controller in place.
        if (controller) a.SetController(std::move(controller));
    });
})

}  // namespace lantern

// The frame loop and the component lifecycle bookkeeping.
#include "platform/app/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/co/Scheduler.h"
#include "platform/core/Log.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderBackend.h"
#include "platform/res/Resources.h"
#include "platform/res/SceneFile.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/FocusScope.h"

namespace lantern {

namespace {
Engine* gEngine = nullptr;
// Long stalls (a debugger, a slow load) must not turn into a burst of fixed steps.
constexpr float kMaxFrameDelta = 0.25f;
}  // namespace

Engine::Engine(const Options& options) : options_(options) {
    if (gEngine) Log::Write("a second engine replaces the first");
    gEngine = this;
    screenSize_ = {options.width, options.height};
    resources_ = std::make_unique<Resources>(options.assetsDir);
    coroutines_ = std::make_unique<Scheduler>(time_);
    tweens_ = std::make_unique<TweenManager>();
    physics_ = std::make_unique<Physics2D>();
    pointer_ = std::make_unique<PointerEvents>();
    renderer_ = std::make_unique<NullRenderBackend>();
    scenes_ = std::make_unique<SceneManager>();
    SceneFile::Install(*this);  // scene files and the build list from assets/Scenes/
}

Engine::~Engine() {
    // Everything is torn down here, with the engine still current, so that OnDestroy hooks, the
    // frames of stopped sequences and the captures of queued actions may still reach it: the
    // objects first, then the sequences, the queued actions, tweens, physics, pointer, renderer,
    // audio, and last the resources the others may have read from.
    for (Scene* scene : {&scenes_->active(), &scenes_->persistent()}) {
        auto roots = scene->roots();
        for (auto& root : roots) DestroyNow(root.get());
    }
    // A stopped frame's clean-up may start another sequence; those are stopped too.
    while (coroutines_->Count() > 0) coroutines_->StopEverything();
    scenes_.reset();
    coroutines_.reset();
    mainThread_.Clear();
    tweens_.reset();
    physics_.reset();
    pointer_.reset();
    renderer_.reset();
    audio_.reset();
    resources_.reset();
    if (gEngine == this) gEngine = nullptr;
}

Engine& Engine::Get() {
    return *gEngine;
}
Engine* Engine::Current() {
    return gEngine;
}

void Engine::SetRenderer(std::unique_ptr<RenderBackend> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderBackend>();
}

void Engine::SetAudio(std::unique_ptr<AudioBackend> audio) {
    audio_ = std::move(audio);
}

void Engine::Step(float realDelta) {
    realDelta = std::clamp(realDelta, 0.0f, kMaxFrameDelta);
    time_.frameCount_++;
    time_.unscaledDeltaTime_ = realDelta;
    time_.unscaledTime_ += realDelta;
    time_.deltaTime_ = realDelta * time_.timeScale_;

    input_.BeginFrame();
    FocusScope::Dispatch(input_, time_.unscaledTime_);
    RunFixedSteps();
    time_.time_ += time_.deltaTime_;
    mainThread_.Drain();
    pointer_->Process(input_);
    UpdateComponents();
    coroutines_->ResumeFrame();
    tweens_->Update(time_.deltaTime_, time_.unscaledDeltaTime_);
    LateUpdateComponents();
    if (audio_) audio_->Update(realDelta);
    renderer_->Render(*this);
    coroutines_->ResumeEndOfFrame();
    FlushDestroyed();
    scenes_->EndOfFrame();
}

void Engine::StepSeconds(float seconds, float frameDelta) {
    // Whole frames, counted rather than summed, so rounding never adds a frame.
    const long frames = std::lround(seconds / frameDelta);
    for (long i = 0; i < frames; ++i) Step(frameDelta);
}

void Engine::RunFixedSteps() {
    // Fixed steps cover game time up to the end of this frame.
    const double frameEnd = time_.time_ + time_.deltaTime_;
    const double frameTime = time_.time_;
    while (time_.fixedTime_ + Time::kFixedDeltaTime <= frameEnd + 1e-9) {
        time_.fixedTime_ += Time::kFixedDeltaTime;
        time_.inFixedStep_ = true;
        time_.time_ = time_.fixedTime_;
        StartPending();
        const std::size_t count = live_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = live_[i];
            if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        physics_->FixedStep();
        coroutines_->ResumeFixedStep();
        time_.inFixedStep_ = false;
    }
    time_.time_ = frameTime;
}

void Engine::NotifyQuit() {
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count && i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && !c->destroyed_ && c->gameObject() && c->gameObject()->activeInHierarchy())
            c->OnApplicationQuit();
    }
}

void Engine::StartPending() {
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::UpdateComponents() {
    StartPending();
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count && i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

void Engine::LateUpdateComponents() {
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

void Engine::Awaken(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    c->awoken_ = true;
    c->engineSlot_ = static_cast<int>(live_.size());
    live_.push_back(c);
    c->Awake();
}

void Engine::Enable(Component* c) {
    if (c->destroyed_ || c->enableCalled_) return;
    if (!c->awoken_) Awaken(c);
    if (!c->enabled_ || !c->owner_ || !c->owner_->activeInHierarchy()) return;
    c->enableCalled_ = true;
    c->OnEnable();
}

void Engine::Disable(Component* c, bool stopSequences) {
    if (stopSequences) coroutines_->StopAll(c);
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    c->OnDisable();
}

void Engine::WakeTree(GameObject* root) {
    if (awakeHold_ > 0 || !root) return;
    // Wake the tree parent first, in child order, as a freshly built tree is expected to.
    std::vector<GameObject*> stack{root};
    std::vector<GameObject*> order;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    for (GameObject* o : order) {
        if (!o->activeInHierarchy() || o->destroyed_) continue;
        auto components = o->components_;
        for (auto& c : components) Enable(c.get());
    }
}

void Engine::Unregister(Component* c) {
    if (c->engineSlot_ >= 0 && c->engineSlot_ < static_cast<int>(live_.size()) &&
        live_[c->engineSlot_] == c) {
        live_[c->engineSlot_] = nullptr;
        liveHasGaps_ = true;
    }
    c->engineSlot_ = -1;
}

void Engine::DestroyLater(GameObject* object) {
    doomedObjects_.push_back(object->weak_from_this());
}

void Engine::DestroyLater(Component* component) {
    doomedComponents_.push_back(component->weak_from_this());
}

void Engine::DestroyNow(GameObject* object) {
    if (!object || object->destroyed_) return;
    auto keep = object->shared_from_this();
    // Children first to last, then the object itself: hooks see a parent that still exists.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto& child : o->children_) stack.push_back(child.get());
    }
    for (GameObject* o : order) {
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            Disable(c.get(), true);
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            Unregister(c.get());
        }
        o->destroyed_ = true;
    }
    keep->DetachFromOwner();
}

void Engine::FlushDestroyed() {
    // Destroying may queue more destruction (OnDestroy destroying others); drain until empty.
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        auto components = std::move(doomedComponents_);
        doomedComponents_.clear();
        for (auto& weak : components) {
            auto c = weak.lock();
            if (!c || c->destroyed_) continue;
            Disable(c.get(), true);
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            Unregister(c.get());
            if (GameObject* owner = c->owner_)
                std::erase_if(owner->components_, [&](const auto& p) { return p == c; });
        }
        auto objects = std::move(doomedObjects_);
        doomedObjects_.clear();
        for (auto& weak : objects)
            if (auto o = weak.lock()) DestroyNow(o.get());
    }
    if (liveHasGaps_) {
        std::erase(live_, nullptr);
        for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->engineSlot_ = static_cast<int>(i);
        liveHasGaps_ = false;
    }
}

}  // namespace lantern

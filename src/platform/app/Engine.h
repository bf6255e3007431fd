// The engine: owns time, input, scenes, sequences, tweens, collision, pointer dispatch and the
// render and audio backends, and runs one frame in a fixed order (see Step).
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/MainThreadQueue.h"
#include "platform/app/Time.h"
#include "platform/input/Input.h"

namespace lantern {

class Component;
class GameObject;
class Scheduler;
class SceneManager;
class TweenManager;
class Physics2D;
class PointerEvents;
class Resources;
class RenderBackend;
class AudioBackend;

class Engine {
public:
    struct Options {
        bool headless = true;
        int width = 1280;
        int height = 720;
        std::string assetsDir = "assets";
    };

    explicit Engine(const Options& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; every engine object belongs to it.
    static Engine& Get();
    static Engine* Current();

    Time& time() { return time_; }
    Input& input() { return input_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    Scheduler& coroutines() { return *coroutines_; }
    SceneManager& scenes() { return *scenes_; }
    TweenManager& tweens() { return *tweens_; }
    Physics2D& physics() { return *physics_; }
    PointerEvents& pointer() { return *pointer_; }
    Resources& resources() { return *resources_; }
    const Options& options() const { return options_; }

    RenderBackend* renderer() { return renderer_.get(); }
    void SetRenderer(std::unique_ptr<RenderBackend> renderer);
    AudioBackend* audio() { return audio_.get(); }
    void SetAudio(std::unique_ptr<AudioBackend> audio);

    glm::ivec2 screenSize() const { return screenSize_; }
    void SetScreenSize(int width, int height) { screenSize_ = {width, height}; }

    // One frame: input, fixed steps (FixedUpdate, triggers, fixed-step waits), main-thread queue,
    // pointer events, Start and Update, sequences, tweens, LateUpdate, render, end-of-frame waits,
    // deferred destruction, scene loads. `realDelta` is the real time since the last frame.
    void Step(float realDelta);
    // Steps frames of `frameDelta` until `seconds` of real time have passed.
    void StepSeconds(float seconds, float frameDelta = 1.0f / 60.0f);

    void Quit() { quitRequested_ = true; }
    // Calls OnApplicationQuit on every live component of an active object, in wake order. The
    // program loop calls it once, after its last frame and before the scenes are torn down.
    void NotifyQuit();
    bool quitRequested() const { return quitRequested_; }

    // Called by GameObject: lifecycle and deferred destruction.
    void Awaken(Component* component);
    void Enable(Component* component);
    void Disable(Component* component, bool stopSequences);
    void DestroyLater(GameObject* object);
    void DestroyLater(Component* component);
    // While held, components added are not woken until the count drops to zero (template loads
    // wake a whole tree once its fields are bound).
    void HoldAwake() { ++awakeHold_; }
    void ReleaseAwake() {
        if (awakeHold_ > 0) --awakeHold_;
    }
    // Wakes and enables the active part of a tree built while awakening was held.
    void WakeTree(GameObject* root);
    bool awakeHeld() const { return awakeHold_ > 0; }
    // Destroys `object`'s subtree now (scene unloads, engine shutdown).
    void DestroyNow(GameObject* object);

private:
    void RunFixedSteps();
    void StartPending();
    void UpdateComponents();
    void LateUpdateComponents();
    void FlushDestroyed();
    void Unregister(Component* component);

    Options options_;
    Time time_;
    Input input_;
    MainThreadQueue mainThread_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Scheduler> coroutines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<PointerEvents> pointer_;
    std::unique_ptr<RenderBackend> renderer_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<SceneManager> scenes_;
    glm::ivec2 screenSize_{1280, 720};
    bool quitRequested_ = false;
    int awakeHold_ = 0;

    std::vector<Component*> live_;  // woken components, in the order they woke
    bool liveHasGaps_ = false;
    std::vector<std::weak_ptr<GameObject>> doomedObjects_;
    std::vector<std::weak_ptr<Component>> doomedComponents_;
};

}  // namespace lantern

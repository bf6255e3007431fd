// The program loop: opens the window and the GL renderer (or falls back to drawing nothing), feeds
// SDL events into the engine's input (mouse and touch drive the primary pointer in pixels from the
// bottom left; keys and game controller buttons map to Key; the left stick to the axis), steps the
// engine and shows each frame. Headless runs use a simulated clock of 1/60 s a frame. A resting
// window shows only the frames that changed and slows its loop while nothing moves.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace lantern {

class Engine;
class Window;
class GlRenderer;
class FrameStats;

// A window-system event, described without SDL types, for tests and scripted runs to push into
// the same queue the window system fills.
struct PlatformEvent {
    enum class Type {
        MouseDown,
        MouseUp,
        MouseMove,  // left button; `position` in window points from the top left
        FingerDown,
        FingerMove,
        FingerUp,  // `position` 0..1 from the top left; `finger` identifies it
        KeyDown,
        KeyUp,  // `name` as SDL names keys: "Space", "Escape", "AC Back", "A"
        PadDown,
        PadUp,      // `name` of a controller button: "a", "b", "start", "dpleft"
        PadStickX,  // left stick, `value` -1..1
        Quit,       // the window's close button
    };
    Type type;
    glm::vec2 position{0.0f};
    std::int64_t finger = 0;
    std::string name;
    float value = 0.0f;
};

class App {
public:
    // Queues an event as if the window system had sent it; false if it cannot be queued.
    static bool Post(const PlatformEvent& event);

    struct Options {
        bool headless = false;
        bool fullscreen = false;
        int frames = -1;         // stop after this many frames; -1: until quit
        std::string screenshot;  // PNG of the last frame, written when the run ends
        int maxFps = 60;  // windowed runs sleep to this rate when the display gives none; 0: no cap
        bool noWindow = false;  // skip the window and renderer entirely (draw nothing)
        // A window that rests: a frame that looks as the last one is not drawn, and once the
        // picture has been still for a while the loop sleeps until input or a rest's end.
        bool restWhenStill = false;
        std::string statsFile;  // frame figures of the run, written when it ends (FrameStats)
        std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
    };

    App(Engine& engine, const Options& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs frames until the frame limit or a quit; returns the process exit code.
    int Run();
    // One frame: events, engine step, present.
    void Frame(float realDelta);
    // Reads pending SDL events into the engine's input.
    void PumpEvents();

    Window* window() const { return window_.get(); }
    GlRenderer* renderer() const { return renderer_; }
    int framesRun() const { return framesRun_; }

private:
    void Handle(const SDL_Event& e);
    double FrameBudget() const;
    void Pace(double spent);
    glm::vec2 FromWindow(int x, int y) const;

    Engine& engine_;
    Options options_;
    std::unique_ptr<Window> window_;
    GlRenderer* renderer_ = nullptr;  // owned by the engine
    std::unordered_map<std::int32_t, SDL_GameController*> controllers_;
    std::optional<std::int64_t> primaryFinger_;
    float lastAxis_ = 0.0f;
    int framesRun_ = 0;
    int stillFrames_ = 0;  // frames in a row that drew nothing new
    std::unique_ptr<FrameStats> stats_;
};

}  // namespace lantern

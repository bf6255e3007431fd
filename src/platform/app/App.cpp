// The frame loop and the translation of SDL events into engine input.
#include "platform/app/App.h"

#include <SDL.h>

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/app/FrameStats.h"
#include "platform/app/Window.h"
#include "platform/app/X11Errors.h"
#include "platform/core/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/scene/Scene.h"

namespace lantern {

namespace {
constexpr float kHeadlessDelta = 1.0f / 60.0f;
constexpr float kStickDeadZone = 0.2f;
constexpr double kUnseenBudget = 0.1;  // seconds a frame of a minimised or hidden window takes
// Left of a frame's budget for the swap to meet the display's refresh after the sleep.
constexpr double kSleepSlack = 0.002;
// After this many frames without a change the loop rests: it steps only every kRestBudget seconds
// (or at once on input), so a timed change starts at most that late; a typewriter or a slow tween
// changes the picture often enough never to be rested.
constexpr int kStillFramesBeforeRest = 30;
constexpr double kRestBudget = 0.1;

std::optional<Key> KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_a:
            return Key::A;
        case SDLK_d:
            return Key::D;
        case SDLK_e:
            return Key::E;
        case SDLK_w:
            return Key::W;
        case SDLK_s:
            return Key::S;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

std::optional<Key> PadKeyOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::PadY;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::PadBack;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        default:
            return std::nullopt;
    }
}
}  // namespace

bool App::Post(const PlatformEvent& p) {
    using T = PlatformEvent::Type;
    SDL_Event e{};
    switch (p.type) {
        case T::MouseDown:
        case T::MouseUp:
            e.type = p.type == T::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(p.position.x);
            e.button.y = int(p.position.y);
            break;
        case T::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.x = int(p.position.x);
            e.motion.y = int(p.position.y);
            break;
        case T::FingerDown:
        case T::FingerMove:
        case T::FingerUp:
            e.type = p.type == T::FingerDown   ? SDL_FINGERDOWN
                     : p.type == T::FingerMove ? SDL_FINGERMOTION
                                               : SDL_FINGERUP;
            e.tfinger.fingerId = p.finger;
            e.tfinger.x = p.position.x;
            e.tfinger.y = p.position.y;
            break;
        case T::KeyDown:
        case T::KeyUp:
            e.type = p.type == T::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = SDL_GetKeyFromName(p.name.c_str());
            if (e.key.keysym.sym == SDLK_UNKNOWN) return false;
            break;
        case T::PadDown:
        case T::PadUp: {
            e.type = p.type == T::PadDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(p.name.c_str());
            if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
            e.cbutton.button = Uint8(b);
            break;
        }
        case T::PadStickX:
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
            e.caxis.value = Sint16(std::clamp(p.value, -1.0f, 1.0f) * 32767.0f);
            break;
        case T::Quit:
            e.type = SDL_QUIT;
            break;
    }
    return SDL_PushEvent(&e) == 1;
}

App::App(Engine& engine, const Options& options) : engine_(engine), options_(options) {
    if (!options.statsFile.empty()) stats_ = std::make_unique<FrameStats>(options.processStart);
    if (options.noWindow) return;
    Window::Options wo;
    wo.headless = options.headless;
    wo.fullscreen = options.fullscreen;
    wo.width = engine.options().width;
    wo.height = engine.options().height;
    std::string error;
    window_ = Window::Create(wo, error);
    if (!window_) {
        Log::Line("no OpenGL window (", error, "): running without pictures");
        return;
    }
    auto renderer = std::make_unique<GlRenderer>(!options.headless);
    if (!renderer->ok()) {
        Log::Write("the OpenGL renderer could not start: running without pictures");
        return;
    }
    renderer->SetSkipStillFrames(options.restWhenStill && !options.headless);
    renderer_ = renderer.get();
    engine_.SetRenderer(std::move(renderer));
    glm::ivec2 size = window_->drawableSize();
    if (size.x > 0 && size.y > 0) engine_.SetScreenSize(size.x, size.y);
}

App::~App() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    // The renderer's GL objects go while the context still exists.
    if (renderer_) engine_.SetRenderer(nullptr);
    window_.reset();
}

glm::vec2 App::FromWindow(int x, int y) const {
    glm::ivec2 win = window_->windowSize(), px = window_->drawableSize();
    glm::vec2 scale(win.x > 0 ? float(px.x) / win.x : 1.0f, win.y > 0 ? float(px.y) / win.y : 1.0f);
    return {x * scale.x, float(px.y) - y * scale.y};
}

void App::Handle(const SDL_Event& e) {
    Input& in = engine_.input();
    switch (e.type) {
        case SDL_QUIT:
            engine_.Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                glm::ivec2 size = window_->drawableSize();
                if (size.x > 0 && size.y > 0) engine_.SetScreenSize(size.x, size.y);
            }
            // The window system may have lost what the window showed.
            if (renderer_) renderer_->Invalidate();
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                in.PointerMove(FromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            glm::vec2 p = FromWindow(e.button.x, e.button.y);
            in.PointerMove(p);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                in.PointerDown(p);
            else
                in.PointerUp(p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is the pointer until it lifts; other fingers are ignored.
            if (e.type == SDL_FINGERDOWN && !primaryFinger_) primaryFinger_ = e.tfinger.fingerId;
            if (!primaryFinger_ || *primaryFinger_ != e.tfinger.fingerId) break;
            glm::ivec2 px = window_->drawableSize();
            glm::vec2 p(e.tfinger.x * px.x, (1.0f - e.tfinger.y) * px.y);
            in.PointerMove(p);
            if (e.type == SDL_FINGERDOWN) in.PointerDown(p);
            if (e.type == SDL_FINGERUP) {
                in.PointerUp(p);
                primaryFinger_.reset();
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            if (auto k = KeyOf(e.key.keysym.sym)) {
                if (e.type == SDL_KEYDOWN)
                    in.KeyDown(*k);
                else
                    in.KeyUp(*k);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto k = PadKeyOf(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    in.KeyDown(*k);
                else
                    in.KeyUp(*k);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
                if (std::abs(v) < kStickDeadZone) v = 0.0f;
                if (v != lastAxis_) {
                    in.SetAxis(v);
                    lastAxis_ = v;
                }
            }
            break;
        default:
            break;
    }
}

void App::PumpEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void App::Frame(float realDelta) {
    const double cpuStart = stats_ ? FrameStats::ThreadCpuMs() : 0.0;
    PumpEvents();
    if (window_ && x11::WindowLost()) {
        // Nothing can be drawn any more: the run ends here, and the game closes (and saves) as
        // when the player closes the window.
        engine_.Quit();
        return;
    }
    engine_.Step(realDelta);
    const bool drawn = !renderer_ || renderer_->drewLastFrame();
    if (window_ && renderer_ && !window_->headless() && drawn) window_->Swap();
    stillFrames_ = drawn ? 0 : stillFrames_ + 1;
    ++framesRun_;
    if (stats_) {
        stats_->Add(FrameStats::ThreadCpuMs() - cpuStart,
                    renderer_ ? renderer_->stats().cpuMs : 0.0);
        stats_->SceneShown(engine_.scenes().active().name());
    }
}

// The time a windowed frame may take: one refresh of the window's display (the option's rate
// when the display does not say), and a tenth of a second while the window cannot be seen.
double App::FrameBudget() const {
    SDL_Window* w = window_ ? window_->handle() : nullptr;
    if (!w) return options_.maxFps > 0 ? 1.0 / options_.maxFps : 0.0;
    if (SDL_GetWindowFlags(w) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return kUnseenBudget;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(w, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return options_.maxFps > 0 ? 1.0 / options_.maxFps : 0.0;
}

// Sleeps out the rest of the frame's budget; a window at rest waits for input instead, up to the
// rest's end.
void App::Pace(double spent) {
    if (options_.restWhenStill && window_ && stillFrames_ >= kStillFramesBeforeRest) {
        if (spent < kRestBudget) SDL_WaitEventTimeout(nullptr, int((kRestBudget - spent) * 1000.0));
        return;
    }
    const double budget = FrameBudget();
    if (spent < budget - kSleepSlack) SDL_Delay(Uint32((budget - spent - kSleepSlack) * 1000.0));
}

int App::Run() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    while (options_.frames < 0 || framesRun_ < options_.frames) {
        float delta = kHeadlessDelta;
        if (!options_.headless) {
            Uint64 now = SDL_GetPerformanceCounter();
            delta = float((now - last) / freq);
            last = now;
        }
        Frame(delta);
        if (engine_.quitRequested()) break;
        // A window is paced to its display even when the swap claims to wait for it: some drivers
        // (a virtual X server, a compositor that drops frames) return at once and would let the
        // loop spin. Headless runs on the simulated clock step as fast as they can.
        if (!options_.headless) Pace((SDL_GetPerformanceCounter() - last) / freq);
    }
    if (stats_ && !stats_->Write(options_.statsFile)) {
        Log::Line("frame figures not written: ", options_.statsFile);
        return 1;
    }
    if (!options_.screenshot.empty()) {
        if (!engine_.renderer() || !engine_.renderer()->SaveScreenshot(options_.screenshot)) {
            Log::Line("screenshot not written: ", options_.screenshot);
            return 1;
        }
    }
    return 0;
}

}  // namespace lantern

// The program's window and its OpenGL 3.3 core context (SDL2; functions through libepoxy).
// Windowed 1280 x 720 by default, or full screen; headless runs get a hidden window on SDL's
// offscreen driver (EGL, Mesa's software rasteriser), so they draw the same pictures as tests.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace lantern {

class Window {
public:
    struct Options {
        bool headless = false;
        bool fullscreen = false;
        int width = 1280;
        int height = 720;
        std::string title = "lantern";
    };

    // Nothing (and the reason in `error`) when no window or context can be made.
    static std::unique_ptr<Window> Create(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window of this process, if one is open.
    static Window* Current();

    // Drawing area in pixels (can differ from the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    bool fullscreen() const { return fullscreen_; }
    bool headless() const { return headless_; }
    // Full screen at width x height (the desktop mode when it has that size, else the closest
    // display mode), or a centred window of that size.
    bool SetMode(int width, int height, bool fullscreen);
    void Swap();
    SDL_Window* handle() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool headless_ = false;
};

}  // namespace lantern

// SDL window and GL context creation, mode changes and buffer swaps.
#include "platform/app/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/app/X11Errors.h"
#include "platform/core/Log.h"

namespace lantern {

namespace {
Window* gWindow = nullptr;
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
}  // namespace

Window* Window::Current() {
    return gWindow;
}

std::unique_ptr<Window> Window::Create(const Options& options, std::string& error) {
    if (options.headless) {
        // One kind of picture for every headless run: the offscreen driver on the software
        // rasteriser, unless the caller chose otherwise.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (!std::getenv("LIBGL_ALWAYS_SOFTWARE")) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // Rasterise on the calling thread: headless frames are small and few, and a pool of
        // rasteriser threads torn down at exit trips the leak checker of sanitizer builds.
        if (!std::getenv("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", "0", 0);
    }
    // Touches are read as touches; SDL must not also turn them into mouse events (or back).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // The GL library stays loaded for the rest of the process, whatever windows come and go:
    // reloading the driver for each window is slow, and an unloaded driver leaves its allocations
    // looking like leaks.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!glLoaded) {
        error = std::string("OpenGL library: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    std::unique_ptr<Window> w(new Window);
    w->headless_ = options.headless;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.headless)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("window: ") + SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 core context: got version " + std::to_string(epoxy_gl_version());
        return nullptr;  // the destructor releases window and context
    }
    if (!options.headless) {
        // A window the X server loses closes the game as a normal close does.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(w->window_, &info) && info.subsystem == SDL_SYSWM_X11)
            x11::Install(info.info.x11.display);
        SDL_GL_SetSwapInterval(1);
        if (options.fullscreen) w->SetMode(1920, 1080, true);
    }
    gWindow = w.get();
    return w;
}

Window::~Window() {
    if (gWindow == this) gWindow = nullptr;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // SDL video stays initialised for the rest of the process: shutting it down unloads the GL
    // driver, whose leftovers would then read as leaks.
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

bool Window::SetMode(int width, int height, bool fullscreen) {
    if (width <= 0 || height <= 0) return false;
    if (headless_) {
        // A hidden window has no screen to fill: it takes the size, which is what gets drawn.
        SDL_SetWindowSize(window_, width, height);
        fullscreen_ = fullscreen;
        return true;
    }
    if (!fullscreen) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        fullscreen_ = false;
        return true;
    }
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_DisplayMode desktop{};
    Uint32 flag = SDL_WINDOW_FULLSCREEN;
    if (SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w == width &&
        desktop.h == height) {
        flag = SDL_WINDOW_FULLSCREEN_DESKTOP;  // no mode switch needed
    } else {
        SDL_DisplayMode want{0, width, height, 0, nullptr}, closest{};
        if (SDL_GetClosestDisplayMode(display, &want, &closest))
            SDL_SetWindowDisplayMode(window_, &closest);
        else
            flag = SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (SDL_SetWindowFullscreen(window_, flag) != 0) {
        Log::Line("full screen refused: ", SDL_GetError());
        return false;
    }
    fullscreen_ = true;
    return true;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace lantern

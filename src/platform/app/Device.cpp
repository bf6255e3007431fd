// Device services over SDL and the engine.
#include "platform/app/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"

namespace lantern {

// The device services keep no state of their own: they look up the current engine and window at
// the moment of use and cope with either being absent. Screen size and quitting go to the engine
// first, while a mode change goes to the window first, so that the engine's size stays as it was
// when the window refuses. An address must pass IsWebAddress before OpenURL hands it to SDL.
glm::ivec2 Device::screenSize() {
    if (Engine* e = Engine::Current()) return e->screenSize();
    if (Window* w = Window::Current()) return w->drawableSize();
    return {0, 0};
}

std::vector<Device::Resolution> Device::resolutions() {
    return {{1920, 1080, true}, {1280, 720, false}};
}

bool Device::fullscreen() {
    Window* w = Window::Current();
    return w && w->fullscreen();
}

bool Device::SetResolution(int width, int height, bool fullscreen) {
    if (width <= 0 || height <= 0) return false;
    Window* w = Window::Current();
    // Without a window this step is passed over: the engine simply takes the requested size and
    // `fullscreen` has no effect.
    if (w && !w->SetMode(width, height, fullscreen)) return false;
    if (Engine* e = Engine::Current()) {
        // A real window reports its new size through a resize event too; the headless one
        // changes at once.
        glm::ivec2 size = w ? w->drawableSize() : glm::ivec2(width, height);
        if (size.x > 0 && size.y > 0) e->SetScreenSize(size.x, size.y);
    }
    return true;
}

void Device::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

bool Device::IsWebAddress(const std::string& url) {
    std::string lower(url.size(), '\0');
    // Only the scheme is compared in this lowercase copy. The unsigned char parameter matters
    // because std::tolower is undefined for negative values.
    std::transform(url.begin(), url.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::size_t rest;
    if (lower.rfind("https://", 0) == 0)
        rest = 8;
    else if (lower.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`')
            return false;
    // A host: at least one character before any path, query, fragment or port, and no user part.
    std::size_t end = url.find_first_of("/?#", rest);
    // After the scheme, "example:8080/a" gives the authority "example:8080" and the host
    // "example"; ":80/" leaves an empty host and is refused.
    std::string authority =
        url.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
    if (authority.find('@') != std::string::npos) return false;
    std::string host = authority.substr(
        0, authority.rfind(':') == std::string::npos ? authority.size() : authority.rfind(':'));
    return !host.empty() && host.front() != '.' && host.front() != '-';
}

bool Device::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Line("OpenURL refused, not a web address: ", url);
        return false;
    }
    Window* w = Window::Current();
    if (!w || w->headless()) {
        Log::Line("OpenURL (headless, not opened): ", url);
        // True here means the address was accepted, not that a browser opened.
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Line("OpenURL failed: ", url, " (", SDL_GetError(), ")");
        return false;
    }
    return true;
}

}  // namespace lantern

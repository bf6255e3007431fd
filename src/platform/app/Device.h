// Services of the device the game runs on: screen size, resolution modes, quitting, and opening a
// web address in the browser. Safe to call with no window (headless runs and tests): sizes then
// come from the engine, and addresses are only logged.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace lantern {

class Device {
public:
    struct Resolution {
        int width;
        int height;
        bool fullscreen;
    };

    // The drawing area in pixels (what the engine calls the screen).
    static glm::ivec2 screenSize();
    // The modes the settings offer: 1920 x 1080 full screen and 1280 x 720 in a window.
    static std::vector<Resolution> resolutions();
    static bool fullscreen();
    // Switches mode; the engine's screen size follows. False if the window refused.
    static bool SetResolution(int width, int height, bool fullscreen);
    static void Quit();

    // True for an absolute http:// or https:// address with a host and no spaces or control
    // characters.
    static bool IsWebAddress(const std::string& url);
    // Opens the address in the default browser (never through a shell); refuses anything that is
    // not a web address. Headless runs log the address instead.
    static bool OpenURL(const std::string& url);
};

}  // namespace lantern

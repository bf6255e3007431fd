// Xlib error handlers that let a lost window end the game cleanly.
#include "platform/app/X11Errors.h"

#include <atomic>

#include "platform/core/Log.h"

#if LANTERN_X11
#include <X11/Xlib.h>
#endif

namespace lantern::x11 {

namespace {

std::atomic<bool> lost{false};

// Error codes of the core protocol (X.h) that name a window or drawable that no longer exists.
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kBadDrawable = 9;

#if LANTERN_X11
XErrorHandler previousHandler = nullptr;

int OnError(Display* display, XErrorEvent* event) {
    if (HandleError(event->error_code)) return 0;
    return previousHandler ? previousHandler(display, event) : 0;
}

int OnConnectionLost(Display*) {
    HandleConnectionLost();
    return 0;
}

void OnConnectionLostExit(Display*, void*) {
    // Returning lets the program go on with a dead connection: it quits at the end of the frame.
}
#endif

}  // namespace

bool HandleError(unsigned char errorCode) {
    if (errorCode != kBadWindow && errorCode != kBadDrawable) return false;
    if (!lost.exchange(true)) Log::Write("the window was destroyed from outside: closing the game");
    return true;
}

void HandleConnectionLost() {
    if (!lost.exchange(true))
        Log::Write("the connection to the display was lost: closing the game");
}

bool WindowLost() {
    return lost.load();
}

void ResetForTests() {
    lost = false;
}

void Install([[maybe_unused]] void* display) {
#if LANTERN_X11
    static bool installed = false;
    if (installed || !display) return;
    installed = true;
    previousHandler = XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
    XSetIOErrorExitHandler(static_cast<Display*>(display), OnConnectionLostExit, nullptr);
#endif
}

}  // namespace lantern::x11

// Analytics events and the age check at launch. Init runs once per program run: later calls (a
// second game manager, a test's fresh engine) do nothing, so "open_app" is sent exactly once.
//
//     UmengManager::Instance()->Event("start_game");
#pragma once

#include <string>

#include "core/Singeton.h"

namespace lantern {

class UmengManager : public Singeton<UmengManager> {
public:
    // Starts the analytics service with the key and channel of the build, turns its logging off,
    // sends "open_app", then starts the age check.
    void Init();
    // Sends one event named `str`, without parameters.
    void Event(const std::string& str);
    // Initialises the age check (play-time and payment limits on, account switching off) and
    // starts it for the device identifier followed by the game identifier (without a game
    // identifier in the build settings only logs that the check is not configured). Result 500
    // enters the game; 9002 starts the check again, from the main thread's next drain so that the
    // service is never re-initialised from inside its own handler; other results change nothing.
    void TapTapAntiAddiction();

    bool initialized() const { return initialized_; }

private:
    friend class Singeton<UmengManager>;
    UmengManager() = default;

    void OnAgeCheckResult(int code);

    bool initialized_ = false;
};

}  // namespace lantern

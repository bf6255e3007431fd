// The player's own settings, the volume and the screen mode, kept in the key-value store so that
// they come back at the next start: "Volume" (per mille, 0 to 1000) and "ScreenMode" (1 full
// screen, 0 windowed). The pause menu stores them when the player changes them; the program
// applies them at start-up.
#pragma once

#include <optional>

namespace lantern {

struct PlayerSettings {
    static constexpr const char* kVolumeKey = "Volume";
    static constexpr const char* kScreenModeKey = "ScreenMode";

    // The stored volume slider value (0 to 1), none when the player never chose one.
    static std::optional<float> Volume();
    // The stored screen mode, none when the player never chose one.
    static std::optional<bool> FullScreen();

    static void StoreVolume(float value);
    static void StoreScreenMode(bool fullScreen);
    // Stores the volume of the audio manager and the mode of the window, as they are now (each
    // only when it exists).
    static void Store();

    // Switches the window: 1920 x 1080 full screen or 1280 x 720 windowed, and stores the choice.
    // False when there is no window or it refused the mode (the choice is then not stored).
    static bool SetScreenMode(bool fullScreen);

    // Applies the stored settings: the volume to the audio manager and the screen mode to the
    // window, each only when it has been stored and its target exists.
    static void Apply();
};

}  // namespace lantern

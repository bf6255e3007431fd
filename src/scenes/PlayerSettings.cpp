// Keeping and applying the volume and the screen mode.
#include "scenes/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "platform/app/Device.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace lantern {

namespace {

// Keeps two integer entries in the key-value store and carries them to and from the audio manager
// and the window. Reads return none for an absent key, so Apply leaves that target as it is.
// SetScreenMode is the shared way to change the mode, and it stores the mode only after the device
// has accepted it.
constexpr int kPerMille = 1000;

}  // namespace

std::optional<float> PlayerSettings::Volume() {
    KeyValueStore& store = KeyValueStore::Get();
    if (!store.HasKey(kVolumeKey)) return std::nullopt;
    // A hand-edited or damaged entry is clamped into the slider's range.
    const int perMille = std::clamp(store.GetInt(kVolumeKey, kPerMille), 0, kPerMille);
    return float(perMille) / float(kPerMille);
}

std::optional<bool> PlayerSettings::FullScreen() {
    KeyValueStore& store = KeyValueStore::Get();
    if (!store.HasKey(kScreenModeKey)) return std::nullopt;
    return store.GetInt(kScreenModeKey, 0) != 0;
}

void PlayerSettings::StoreVolume(float value) {
    // Clamping lets NaN through, and rounding it gives no usable integer, so a non-finite value
    // leaves the old entry alone.
    if (!std::isfinite(value)) return;
    // Rounds to the nearest step: 0.4567 is stored as 457 and reads back as 0.457.
    const int perMille = int(std::lround(std::clamp(value, 0.0f, 1.0f) * kPerMille));
    KeyValueStore::Get().SetInt(kVolumeKey, perMille);
}

void PlayerSettings::StoreScreenMode(bool fullScreen) {
    KeyValueStore::Get().SetInt(kScreenModeKey, fullScreen ? 1 : 0);
}

void PlayerSettings::Store() {
    if (AudioManager* audio = AudioManager::Instance()) StoreVolume(audio->audioSEVolume);
    if (Window* window = Window::Current()) StoreScreenMode(window->fullscreen());
}

bool PlayerSettings::SetScreenMode(bool fullScreen) {
    Window* window = Window::Current();
    if (!window) return false;
    // Through the device, so the game lays out for the new size from this frame on.
    const bool done = fullScreen ? Device::SetResolution(1920, 1080, true)
                                 : Device::SetResolution(1280, 720, false);
    if (!done) {
        Log::Line(fullScreen ? "无法切换到全屏" : "无法切换到窗口");
        return false;
    }
    StoreScreenMode(fullScreen);
    return true;
}

void PlayerSettings::Apply() {
    if (auto volume = Volume())
        if (AudioManager* audio = AudioManager::Instance()) audio->SetVolumeBySlider(*volume);
    // Compares modes first, so a window already in the stored mode keeps its present size.
    if (auto fullScreen = FullScreen())
        if (Window* window = Window::Current())
            if (window->fullscreen() != *fullScreen) SetScreenMode(*fullScreen);
}

}  // namespace lantern

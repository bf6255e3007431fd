// The player's reading settings, kept in the key-value store beside the volume and applied at
// once (the dialog panel reads them for every letter and every frame): "TextSpeed", how fast the
// dialog types (0 slow to 4 instant, 1 the template's own pace), and "AutoAdvance", 1 when a
// finished line goes on by itself. A stored value that is not one of these is logged and the
// default used.
#pragma once

#include <cstddef>
#include <string>

namespace lantern {

struct ReadingSettings {
    static constexpr const char* kTextSpeedKey = "TextSpeed";
    static constexpr const char* kAutoAdvanceKey = "AutoAdvance";
    static constexpr int kSpeedCount = 5;
    static constexpr int kDefaultSpeed = 1;
    static constexpr int kInstantSpeed = kSpeedCount - 1;

    // The stored text speed, the default when none is stored or the stored one is damaged.
    static int TextSpeed();
    static void StoreTextSpeed(int speed);
    // The speed's name on the settings button.
    static std::string SpeedName(int speed);

    // The wait before each letter at the stored speed, given the template's own interval; 0 when
    // the line shows whole.
    static float LetterInterval(float templateInterval);

    static bool AutoAdvance();
    static void StoreAutoAdvance(bool on);
    // How long a finished line of `letters` letters stays before it goes on by itself.
    static float AutoAdvancePause(std::size_t letters);
};

}  // namespace lantern

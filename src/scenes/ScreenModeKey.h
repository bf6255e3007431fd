// F11 switches between the windowed and the full-screen mode anywhere in the game, and keeps the
// choice as the player's screen-mode setting, as the pause menu's buttons do.
#pragma once

#include "platform/scene/Component.h"

namespace lantern {

class ScreenModeKey : public Component {
public:
    void Update() override;
};

}  // namespace lantern

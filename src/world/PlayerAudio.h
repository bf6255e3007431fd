// The player's footsteps: the walk animation calls PlayerWalkSE at each step.
#pragma once

#include "platform/scene/Component.h"

namespace lantern {

class PlayerAudio : public Component {
public:
    // Plays the sound effect "walk".
    void PlayerWalkSE();
};

}  // namespace lantern

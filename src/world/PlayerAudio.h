// The player's footsteps: the walk animation sends the event "PlayerWalkSE" at each step.
#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"

namespace lantern {

class PlayerAudio : public Component, public AnimationEventReceiver {
public:
    // Plays the sound effect "walk".
    void PlayerWalkSE();

    void OnAnimationEvent(const std::string& name) override;
};

}  // namespace lantern

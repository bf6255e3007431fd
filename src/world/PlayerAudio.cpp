// The player's footsteps.
#include "world/PlayerAudio.h"

#include "audio/AudioManager.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

void PlayerAudio::PlayerWalkSE() {
    // Without an audio manager the step passes in silence instead of failing.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE("walk");
}

// Names are compared exactly; any other animation event is ignored.
void PlayerAudio::OnAnimationEvent(const std::string& name) {
    if (name == "PlayerWalkSE") PlayerWalkSE();
}

LANTERN_COMPONENT(PlayerAudio);

}  // namespace lantern

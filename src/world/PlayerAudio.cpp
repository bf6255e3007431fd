// The player's footsteps.
#include "world/PlayerAudio.h"

#include "audio/AudioManager.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

void PlayerAudio::PlayerWalkSE() {}

LANTERN_COMPONENT(PlayerAudio);

}  // namespace lantern

// The backend without a device (tests, --headless): voices keep their clock, loop and pause state,
// positions advance with the real time given to Update, and one-shots end at their clip's end.
#pragma once

#include "platform/audio/VoiceBackend.h"

namespace lantern {

class NullAudioBackend : public VoiceBackend {
public:
    const char* name() const override { return "null"; }
};

}  // namespace lantern

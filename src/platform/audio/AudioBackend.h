// What the engine needs of an audio device: advance playback once per frame.
#pragma once

namespace lantern {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Update(float unscaledDelta) = 0;
};

}  // namespace lantern
